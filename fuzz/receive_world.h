// A world for the fuzzed server stream to reach the real message handlers: an install of its own in
// a temporary folder (configuration, registry, secrets in memory), the screens' stand-ins, and no
// sockets, so that every connect a handler tries fails at once. Everything goes back to its start
// before each input.
#pragma once

#include <cstdint>
#include <span>

// How far a stream got before the world went back to its start.
struct WorldReach {
    // The id of the last message dispatched; 0 when none was.
    uint8_t lastId = 0;
    bool inWorld = false;
    bool inGame = false;
};

// Byte 0: bit 0, the connection is a game server's (its stream is compressed); bit 1, it belongs to
// an added shard and another connection is the main one; the rest, how many bytes each receive
// takes. The rest of the input is what the server sent.
WorldReach DispatchInWorld(std::span<const uint8_t> input);
