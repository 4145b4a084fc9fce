// The messages a shard sends through the log-in and the first steps in the world.
#pragma once

#include "shard/messages.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// An item lying in the world. An amount of 1, and increment, direction, hue and flags of 0, are
// left out of the message.
struct WorldItemData {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
};

// One item a mobile wears; a hue of 0 is left out.
struct WornItemData {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t layer = 0;
    uint16_t hue = 0;
};

struct MobileData {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint8_t notoriety = 0;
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
// 0x4F: the light of the hour, 0 bright, larger darker.
Message GlobalLight(uint8_t level);
// 0x22: the walk request with this sequence number is accepted.
Message MoveAck(uint8_t sequence, uint8_t notoriety);
// 0x21: the walk request is refused; the player stands at (x, y, z) facing direction.
Message MoveReject(uint8_t sequence, uint16_t x, uint16_t y, uint8_t direction, int8_t z);
// 0x77: a mobile in view moves or turns.
Message MobileMoving(const MobileData& mobile);
// 0x73: the answer to a keep-alive carries its value back.
Message KeepAliveAnswer(uint8_t value);
// 0x1C: ASCII speech of the speaker (0xFFFFFFFF: the system); type 6 is a label, such as a name.
Message AsciiSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                    std::string_view name, std::string_view text);
// 0xAE: unicode speech; the language is three letters, the text big-endian units with a zero unit.
Message UnicodeSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                      std::string_view language, std::string_view name, std::u16string_view text);
// 0x1A: each optional field only with the bit that announces it.
Message WorldItem(const WorldItemData& item);
// 0x78: the mobile and what it wears, the list ended by a serial of 0.
Message MobileIncoming(const MobileData& mobile, std::span<const WornItemData> worn);

// The fields of the graphic effect messages: the kind (0 moving, 1 lightning on the source, 2
// fixed at the source location, 3 fixed on the source), the two ends by serial (0: a location)
// and by location, and how the effect runs.
struct EffectData {
    uint8_t type = 0;
    uint32_t source = 0;
    uint32_t target = 0;
    uint16_t graphic = 0;
    uint16_t sourceX = 0, sourceY = 0;
    int8_t sourceZ = 0;
    uint16_t targetX = 0, targetY = 0;
    int8_t targetZ = 0;
    uint8_t speed = 0;
    uint8_t duration = 0;
    uint8_t reverse = 0;
    uint8_t pingPong = 0;
    uint8_t fixedDirection = 0;
    uint8_t explode = 0;
};
// 0x70: a graphic effect.
Message GraphicEffect(const EffectData& effect);
// 0xC0: the same with a hue and a render mode.
Message HuedEffect(const EffectData& effect, uint32_t hue, uint32_t renderMode);
// 0x65: weather of a type (0 rain, 1 storm, 2 snow, 3 brewing, 255 none) with its particle count.
Message Weather(uint8_t type, uint8_t count, int8_t temperature);
// 0x99: the player is asked where the multi goes; its parts show at the cursor, offset by (x, y, z).
Message MultiPlacement(uint32_t cursorId, uint16_t multiId, int16_t x, int16_t y, int16_t z);

} // namespace shard

namespace shard {

// One item inside a container, as 0x25 and each record of 0x3C carry it.
struct ContainedItemData {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t container = 0;
    uint16_t hue = 0;
};

// 0x24: the container's window opens with the gump art.
Message OpenContainer(uint32_t serial, uint16_t gumpArt);
// 0x3C: the container's contents, all at once.
Message ContainerContents(std::span<const ContainedItemData> items);
// 0x25: one item into a container.
Message AddToContainer(const ContainedItemData& item);
// 0x27: the lift or drop is refused for the reason.
Message RejectMoveItem(uint8_t reason);
// 0x29: the drop is done.
Message PickUpDone();
// 0x6C from the shard: a target cursor, type 0 for an object, 1 for a place.
Message TargetRequest(uint8_t type, uint32_t cursor, uint8_t flags);
// 0xBA: the quest arrow pointed at the tile, or hidden.
Message QuestArrow(bool active, uint16_t x, uint16_t y);

} // namespace shard
