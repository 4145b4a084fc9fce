#include "shard/server_messages.h"

#include <algorithm>

namespace shard {
namespace {

constexpr size_t kSlots = 5;
constexpr size_t kNameWidth = 30;
constexpr size_t kShardNameWidth = 32;
constexpr size_t kPlaceWidth = 31;

} // namespace

Message ServerList(uint8_t nextLoginKey, std::span<const ShardEntry> shards) {
    Message m(0xA8);
    m.U8(nextLoginKey).U16(static_cast<uint16_t>(shards.size()));
    for (const ShardEntry& shard : shards) {
        m.U16(shard.index).Text(shard.name, kShardNameWidth).U8(shard.percentFull);
        m.U8(static_cast<uint8_t>(shard.timeZone)).U32(shard.address);
    }
    return m;
}

Message Relay(uint32_t address, uint16_t port, uint32_t key) {
    Message m(0x8C);
    m.U32(address).U16(port).U32(key);
    return m;
}

Message CharacterList(std::span<const std::string> characters, std::span<const StartLocation> starts) {
    const size_t count = std::min(characters.size(), kSlots);
    Message m(0xA9);
    m.U8(static_cast<uint8_t>(count));
    for (size_t slot = 0; slot < kSlots; ++slot) {
        m.Text(slot < count ? characters[slot] : std::string(), kNameWidth).Zeros(kNameWidth);
    }
    m.U8(static_cast<uint8_t>(starts.size()));
    for (const StartLocation& start : starts) {
        m.U8(start.index).Text(start.city, kPlaceWidth).Text(start.building, kPlaceWidth);
    }
    return m;
}

Message LoginConfirm(const PlayerStart& player) {
    Message m(0x1B);
    m.U32(player.serial).Zeros(4).U16(player.body).U16(player.x).U16(player.y);
    // z travels as a u16 whose low byte is the world's z.
    m.U16(static_cast<uint16_t>(static_cast<int16_t>(player.z))).U8(player.direction).U8(player.facet);
    m.Zeros(18);
    return m;
}

Message LoginComplete() {
    return Message(0x55);
}

Message MoveAck(uint8_t sequence, uint8_t notoriety) {
    Message m(0x22);
    m.U8(sequence).U8(notoriety);
    return m;
}

Message KeepAliveAnswer(uint8_t value) {
    Message m(0x73);
    m.U8(value);
    return m;
}

} // namespace shard
