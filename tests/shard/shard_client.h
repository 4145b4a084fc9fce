// A minimal client written for the shard's tests: a socket, the seed, the login stream, the game
// keystream and receive key through nettle, and a reference decoder walked bit by bit over the code
// table. It shares no code with the shard (nor with the real client), so what the two agree on is
// what the documented rules say.
#pragma once

#include "core/protocol_profile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace handclient {

using Bytes = std::vector<uint8_t>;

// Decodes a compressed stream fed in any pieces; an incomplete code waits for the next piece.
class ReferenceDecoder {
public:
    ReferenceDecoder();
    // False when the bits match no code (they always do when the table is a complete code).
    bool Feed(std::span<const uint8_t> bytes, Bytes& out);
    // The table's codes fill the tree exactly: the sum of 2^-bits is 1.
    bool Complete() const;

private:
    std::string pending_;
};

// Builders for the messages the tests send, as the wire has them.
struct Writer {
    Bytes bytes;
    Writer& U8(uint8_t v);
    Writer& U16(uint16_t v);
    Writer& U32(uint32_t v);
    Writer& Text(const std::string& text, size_t width);
    // For a variable-length message: the length word at offset 1 from the size so far.
    Writer& Length();
};

class HandClient {
public:
    explicit HandClient(ProtocolProfile profile = {});
    ~HandClient();
    HandClient(const HandClient&) = delete;
    HandClient& operator=(const HandClient&) = delete;

    // Connects to 127.0.0.1 and sends the seed in the clear (unless told not to); what follows
    // goes under the login stream.
    bool Connect(uint16_t port, uint32_t seed, bool sendSeed = true);
    // Game mode from the seed sent at connect.
    void StartGame();
    // Under the current mode.
    bool Send(Bytes message);
    bool SendRaw(std::span<const uint8_t> bytes);
    // The next message from the shard, framed by the ids these tests receive; empty after a
    // time-out, a close or an id it does not know.
    Bytes Receive();
    // True when the shard closes the connection before it sends anything more.
    bool ClosedByPeer();
    void Close();

private:
    bool Fill();

    ProtocolProfile profile_;
    int fd_ = -1;
    uint32_t seed_ = 0;
    bool game_ = false;
    uint32_t a_ = 0;
    uint32_t b_ = 0;
    uint8_t twofishKey_[16] = {};
    uint8_t block_[256] = {};
    size_t position_ = 0;
    uint8_t receiveKey_[16] = {};
    size_t receiveIndex_ = 0;
    ReferenceDecoder decoder_;
    Bytes decoded_;
};

} // namespace handclient
