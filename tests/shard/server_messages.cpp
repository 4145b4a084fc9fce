/*
 * Builds each message by starting a Message with its id and appending the fields in wire order.
 * The builders keep no state; a size that does not fit the id shows up later through
 * Message::Problem. Names go into fixed-width fields, so the fields after them keep their offsets.
 * Signed values are cast to unsigned, which keeps their two's complement bits.
 */
#include "shard/server_messages.h"

#include <algorithm>

namespace shard {
namespace {

constexpr size_t kSlots = 5;
constexpr size_t kNameWidth = 30;
constexpr size_t kShardNameWidth = 32;
constexpr size_t kPlaceWidth = 31;

} // namespace

// Each shard takes 40 bytes: 2 for the index, 32 for the name, 1 each for the percentage and the
// time zone, 4 for the address. A time zone of -5 goes out as 0xFB.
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

// Five slots of 60 bytes are written whatever the count says: two characters give a count of 2,
// two named slots and three of zeros. Characters past the fifth are dropped.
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

// A z of -5 is widened with its sign before the cast, so it travels as 0xFFFB and its low byte is
// still 0xFB.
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

Message GlobalLight(uint8_t level) {
    Message m(0x4F);
    m.U8(level);
    return m;
}

Message MoveAck(uint8_t sequence, uint8_t notoriety) {
    Message m(0x22);
    m.U8(sequence).U8(notoriety);
    return m;
}

Message MoveReject(uint8_t sequence, uint16_t x, uint16_t y, uint8_t direction, int8_t z) {
    Message m(0x21);
    m.U8(sequence).U16(x).U16(y).U8(direction).U8(static_cast<uint8_t>(z));
    return m;
}

Message MobileMoving(const MobileData& mobile) {
    Message m(0x77);
    m.U32(mobile.serial).U16(mobile.body).U16(mobile.x).U16(mobile.y).U8(static_cast<uint8_t>(mobile.z));
    m.U8(mobile.direction).U16(mobile.hue).U8(mobile.flags).U8(mobile.notoriety);
    return m;
}

Message AsciiSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                    std::string_view name, std::string_view text) {
    Message m(0x1C);
    m.U32(serial).U16(graphic).U8(type).U16(hue).U16(font).Text(name, kNameWidth);
    // The width is the text's own length, so nothing is cut or padded, and the zero after it ends
    // the text.
    m.Text(text, text.size()).U8(0);
    return m;
}

Message UnicodeSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                      std::string_view language, std::string_view name, std::u16string_view text) {
    Message m(0xAE);
    m.U32(serial).U16(graphic).U8(type).U16(hue).U16(font).Text(language, 4).Text(name, kNameWidth);
    // Units go out one at a time because U16 fixes the byte order; a surrogate pair stays two
    // units.
    for (const char16_t unit : text) m.U16(unit);
    m.U16(0);
    return m;
}

// High bits of earlier fields announce the optional ones, so a reader knows what follows. With
// amount 5 and hue 0x21, serial 0x40000001 goes out as 0xC0000001 and y 100 as 0x8064; amount and
// hue are written, the other three skipped. Those bits must be clear in the values given, or a
// reader expects a field that is not there.
Message WorldItem(const WorldItemData& item) {
    const bool amount = item.amount != 1;
    const bool increment = item.increment != 0;
    const bool direction = item.direction != 0;
    const bool hue = item.hue != 0;
    const bool flags = item.flags != 0;
    Message m(0x1A);
    m.U32(item.serial | (amount ? 0x80000000 : 0))
        .U16(static_cast<uint16_t>(item.graphic | (increment ? 0x8000 : 0)));
    if (increment) m.U8(item.increment);
    if (amount) m.U16(item.amount);
    m.U16(static_cast<uint16_t>(item.x | (direction ? 0x8000 : 0)));
    m.U16(static_cast<uint16_t>(item.y | (hue ? 0x8000 : 0) | (flags ? 0x4000 : 0)));
    if (direction) m.U8(item.direction);
    m.U8(static_cast<uint8_t>(item.z));
    if (hue) m.U16(item.hue);
    if (flags) m.U8(item.flags);
    return m;
}

Message MobileIncoming(const MobileData& mobile, std::span<const WornItemData> worn) {
    Message m(0x78);
    m.U32(mobile.serial).U16(mobile.body).U16(mobile.x).U16(mobile.y).U8(static_cast<uint8_t>(mobile.z));
    m.U8(mobile.direction).U16(mobile.hue).U8(mobile.flags).U8(mobile.notoriety);
    for (const WornItemData& item : worn) {
        // Bit 0x8000 of the graphic says that a hue follows, so a record is 9 bytes with a hue and
        // 7 without.
        m.U32(item.serial)
            .U16(static_cast<uint16_t>(item.graphic | (item.hue != 0 ? 0x8000 : 0)))
            .U8(item.layer);
        if (item.hue != 0) m.U16(item.hue);
    }
    // A reader tells the end by this zero, so no worn item may have a serial of 0.
    m.U32(0);
    return m;
}

Message KeepAliveAnswer(uint8_t value) {
    Message m(0x73);
    m.U8(value);
    return m;
}

namespace {

// Writes the 27 bytes both effect messages share, so the hued one differs only in its id and the 8
// bytes after them.
void effectFields(Message& m, const EffectData& e) {
    m.U8(e.type).U32(e.source).U32(e.target).U16(e.graphic);
    m.U16(e.sourceX).U16(e.sourceY).U8(static_cast<uint8_t>(e.sourceZ));
    m.U16(e.targetX).U16(e.targetY).U8(static_cast<uint8_t>(e.targetZ));
    m.U8(e.speed).U8(e.duration).U8(e.reverse).U8(e.pingPong).U8(e.fixedDirection).U8(e.explode);
}

} // namespace

Message GraphicEffect(const EffectData& effect) {
    Message m(0x70);
    effectFields(m, effect);
    return m;
}

Message HuedEffect(const EffectData& effect, uint32_t hue, uint32_t renderMode) {
    Message m(0xC0);
    effectFields(m, effect);
    m.U32(hue).U32(renderMode);
    return m;
}

Message Weather(uint8_t type, uint8_t count, int8_t temperature) {
    Message m(0x65);
    m.U8(type).U8(count).U8(static_cast<uint8_t>(temperature));
    return m;
}

Message MultiPlacement(uint32_t cursorId, uint16_t multiId, int16_t x, int16_t y, int16_t z) {
    Message m(0x99);
    m.U8(1).U32(cursorId).U32(0).Zeros(8).U16(multiId);
    m.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).U16(static_cast<uint16_t>(z));
    return m;
}

} // namespace shard

namespace shard {

namespace {

// Appends one 19-byte record, the same for a single item and for each item of a list.
Message& contained(Message& m, const ContainedItemData& item) {
    return m.U32(item.serial)
        .U16(item.graphic)
        .U8(item.increment)
        .U16(item.amount)
        .U16(item.x)
        .U16(item.y)
        .U32(item.container)
        .U16(item.hue);
}

} // namespace

Message OpenContainer(uint32_t serial, uint16_t gumpArt) {
    Message m(0x24);
    m.U32(serial).U16(gumpArt);
    return m;
}

Message ContainerContents(std::span<const ContainedItemData> items) {
    Message m(0x3C);
    m.U16(static_cast<uint16_t>(items.size()));
    for (const ContainedItemData& item : items) contained(m, item);
    return m;
}

Message AddToContainer(const ContainedItemData& item) {
    Message m(0x25);
    // contained returns a reference to the local message, so this return copies it into the
    // result.
    return contained(m, item);
}

Message RejectMoveItem(uint8_t reason) {
    Message m(0x27);
    m.U8(reason);
    return m;
}

Message PickUpDone() {
    return Message(0x29);
}

Message TargetRequest(uint8_t type, uint32_t cursor, uint8_t flags) {
    Message m(0x6C);
    m.U8(type);
    m.U32(cursor);
    m.U8(flags);
    for (int i = 0; i < 12; ++i) m.U8(0);
    return m;
}

Message QuestArrow(bool active, uint16_t x, uint16_t y) {
    Message m(0xBA);
    m.U8(active ? 1 : 0);
    m.U16(x);
    m.U16(y);
    return m;
}

} // namespace shard
