// The messages a shard sends through the log-in and the first steps in the world.
#pragma once

#include "shard/messages.h"

#include <cstdint>
#include <span>
#include <string>

namespace shard {

constexpr uint32_t kLoopback = 0x7F000001; // 127.0.0.1, host order

struct ShardEntry {
    uint16_t index = 0;
    std::string name;
    uint8_t percentFull = 0;
    int8_t timeZone = 0;
    uint32_t address = kLoopback;
};

struct StartLocation {
    uint8_t index = 0;
    std::string city;
    std::string building;
};

struct PlayerStart {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint8_t facet = 0;
};

// 0xA8: the next login key and the shards.
Message ServerList(uint8_t nextLoginKey, std::span<const ShardEntry> shards);
// 0x8C: where the game server is and the key the client connects to it with.
Message Relay(uint32_t address, uint16_t port, uint32_t key);
// 0xA9: up to five characters (without passwords), then the start locations.
Message CharacterList(std::span<const std::string> characters, std::span<const StartLocation> starts);
// 0x1B: the player's serial, body and place.
Message LoginConfirm(const PlayerStart& player);
// 0x55.
Message LoginComplete();
// 0x22: the walk request with this sequence number is accepted.
Message MoveAck(uint8_t sequence, uint8_t notoriety);
// 0x73: the answer to a keep-alive carries its value back.
Message KeepAliveAnswer(uint8_t value);

} // namespace shard
