// Test hooks of the network: the receive paths for fuzzing, and a return to the start.
#pragma once

#include <cstdint>
#include <span>

// Runs arbitrary bytes through the receive path as a connection would (first byte: bit 0 selects a
// compressed game stream, the rest sets how the bytes are cut into receives).
void FuzzReceivePath(std::span<const uint8_t> data);

class CClientSock;
// A connection without a socket hears what it is given: the bytes go through its receive path as
// if the socket had received them, as many at a time as there is room for, until the stream ends
// (a handler closed or lost the connection, or a protocol error).
void ReceiveWithoutSocket(CClientSock& connection, std::span<const uint8_t> bytes);

// How long a connection's poll dispatches (CClientSock::kDispatchBudgetMs at start).
void SetDispatchBudgetForTest(uint32_t ms);

// What a relay message leaves for the next connect's seed.
void SetConnectionSeedForTest(uint32_t seed);
// As a configuration that names an edit server leaves it (no seed, no cipher), or one that does not.
void SetEditServerForTest(bool editServer);
struct ShardRecord;
// The record whose connection speaks, as the dispatch sets it before a handler runs.
void SetCurrentRecordForTest(ShardRecord* record);

// Creates the second-service connection when there is none and connects it to a test peer, as the
// service's own connect would once its host is known; false when the peer does not answer.
bool ConnectGMSSockForTest(uint32_t address, uint16_t port);

// Frees the connection list and the retired connections, forgets the main connection (outside the
// list it is its maker's to free: the exit path, the log-in flow's reset, or a test), and puts the
// handler table, the loss hook, the seed, the protocol settings and the in-world flags back. Each
// sandbox resets the rooms it uses.
void ResetNet();
