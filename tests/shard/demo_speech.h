// What the demo shard says: a system line at log-in, a localised message with an affix, and the
// villager's greeting when the player comes near. The texts' ids are those of the demo world's
// localised-message section (tools/mkworld), which holds their words.
#pragma once

#include "shard/demo.h"
#include "shard/messages.h"

#include <string_view>
#include <vector>

namespace shard {

constexpr uint32_t kDemoWelcomeText = 500000;
constexpr uint32_t kDemoLightText = 500001;
constexpr const char* kDemoGreeting = "Well met, traveller!";
// Tiles: the villager greets a player this near, once a visit.
constexpr int32_t kDemoGreetingRange = 4;

// 0xC1: a localised message; arguments tab-separated, sent as little-endian units.
Message LocalizedMessage(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                         uint32_t textId, std::string_view name, std::u16string_view arguments);
// 0xCC: the same with an affix before (flags 1, 3, 5) or after it; arguments big-endian.
Message LocalizedAffix(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                       uint32_t textId, uint8_t flags, std::string_view name, std::string_view affix,
                       std::u16string_view arguments);

// The welcome system line and the affixed note about the evening light.
std::vector<Message> DemoLoginTexts();

// Where the villager stands and whether it greeted the player already while near.
struct DemoGreeter {
    bool greeted = false;
};
// After a walk to (x, y): the greeting when the player has just come within range; leaving the
// range lets the villager greet again on the next visit.
std::vector<Message> DemoGreeting(DemoGreeter& greeter, int32_t x, int32_t y);

} // namespace shard
