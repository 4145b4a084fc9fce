// The connection list: one shard record per server connection, in creation order, each polled by the
// main loop; and what happens to a record and its connection when the connection is lost.
#pragma once

#include "net/polled_connection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

class CClientSock;

struct ShardRecord final : PolledConnection {
    ~ShardRecord() override;

    // Set by the close command: the next poll closes the connection, and the loss logic removes the
    // record.
    bool CloseRequested() const override { return closeFlag != 0; }
    void CloseSocket() override;
    // Makes this the current record while its connection is polled. The poll may free the record.
    void SelectPoll() override;
    bool Backlogged() const override;

    // Empty for the record of a plain log-in until a later step names it. The shard's name: the
    // commands find the record by it.
    std::string name;
    // The character that plays on this shard, from its character list.
    std::string characterName;
    // Owned.
    CClientSock* connection = nullptr;
    int32_t closeFlag = 0;

    // What the log-in confirmation on this connection gave; a secondary connection keeps its
    // player only here.
    uint32_t serial = 0xFFFFFFFF;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint32_t loginValueA = 0;
    uint8_t loginValueB = 0;
    // A switch to this shard waiting for its confirmation; -1 when none.
    int32_t switchRequest = -1;
    // The season this shard last set, for a connection that is not the main one.
    int32_t season = 1;
    uint8_t facet = 0;
    // The walk keys this shard gave while it was not the main connection.
    std::array<uint32_t, 5> walkKeys{};
    uint8_t updateRange = 18;
    // The mobiles this shard marked for the highlighted drawing.
    std::set<uint32_t> markedMobiles;
};

// The record being polled or whose message is being dispatched, so that handlers know which shard
// spoke; null outside.
extern ShardRecord* g_pCurrentRecord;

// Appends a record that owns the connection and registers it with the main loop.
ShardRecord* AddShardRecord(std::unique_ptr<CClientSock> connection, std::string_view name);
std::span<ShardRecord* const> ConnectionList();
// The first record whose connection this is; null when none.
ShardRecord* FindShardRecord(const CClientSock* connection);
// The shard of the main connection marked the mobile (message 0xC4) for the highlighted drawing.
bool IsMarkedMobile(uint32_t serial);
// Frees every record and its connection, as a log-out does.
void FreeConnectionList();

// A connection that a relay or a loss replaced while its own code may still run. It is deleted by
// the next log-in confirmation, or by a later retirement once none of its code runs and it is no
// longer the main connection.
void RetireConnection(std::unique_ptr<CClientSock> connection);
void DeleteRetiredConnections();
bool IsRetired(const CClientSock* connection);
// The connection while it is still in use by the program: a record's or the main one, and not
// retired. The pointer is only compared, so one that a loss has freed meanwhile finds nothing.
CClientSock* LiveConnection(const CClientSock* connection);

// Makes the record's connection the main one: the application empties the world of the old shard
// and restores the player of this one. Until it installs its own, only the main connection changes.
using ShardActivationHook = void (*)(ShardRecord& record);
void SetShardActivationHook(ShardActivationHook hook);
// The record's connection becomes the main one, unless it is already.
void SwitchToShardRecord(ShardRecord& record);

// The log-in flow's part of a loss that no other shard takes over: the "Connection lost" box and the
// reconnect.
using ConnectionLossHook = void (*)(CClientSock& connection, const char* reason);
void SetConnectionLossHook(ConnectionLossHook hook);

// The lost connection's record is removed and its connection retired; when it was the main
// connection, the first remaining record's connection becomes the main one. Without a record to
// take over, the hook runs.
void OnConnectionLost(CClientSock& connection, const char* reason);

// Called as a connection is destroyed: no record, retirement or main pointer is left naming it.
void ForgetConnection(const CClientSock* connection);
