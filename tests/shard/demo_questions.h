// The demo's questions to the player: the signpost, served as an item, answers a help request with
// a little HTML and a double click with the text menu "Where to?"; the dye tub by the shed opens
// the hue window and dyes the player's tunic, and a single click on it or on the apples shows their
// property lists; a placed shed asks for its name and says it back.
#pragma once

#include "shard/demo.h"
#include "shard/messages.h"

#include <vector>

namespace shard {

constexpr uint32_t kDemoSignpost = 0x40000210;
constexpr uint16_t kDemoSignpostGraphic = 1030;
constexpr uint16_t kDemoSignpostX = 60, kDemoSignpostY = 70;
constexpr uint32_t kDemoDyeTub = 0x40000211;
// The demo's tub is a flask of dye: the potion's art in a deep blue.
constexpr uint16_t kDemoDyeTubGraphic = 1101;
constexpr uint16_t kDemoDyeTubHue = 0x0059;
constexpr uint16_t kDemoDyeTubX = 66, kDemoDyeTubY = 68;
constexpr uint16_t kDemoRoadMenu = 0x0301;
constexpr uint16_t kDemoDyeRequest = 0x0302;
constexpr uint16_t kDemoShedQuery = 0x0303;
constexpr uint16_t kDemoSnackMenu = 0x0304;
constexpr const char* kDemoRoadTitle = "Where to?";
constexpr const char* kDemoShedTitle = "Name your shed";
inline const char* const kDemoRoads[] = {"The Harbour Inn", "The North Gate", "The Pond"};
constexpr const char* kDemoSnackTitle = "What will you have?";
// The picture menu the apples open: each entry an item's art with its name.
struct DemoSnack {
    uint16_t graphic;
    const char* name;
};
inline constexpr DemoSnack kDemoSnacks[] = {{1100, "an apple"}, {1101, "a potion"}, {3821, "a coin"}};

// The signpost and the dye tub, as items with serials.
std::vector<Message> DemoQuestionItems();
// 0xB6: the signpost's help text (0xB7); nothing for any other serial.
std::vector<Message> DemoHelpAnswer(ClientMessage& request);
// 0x06: the signpost's menu, the apples' picture menu, the tub's hue window, else the demo's other uses
// (DemoUse).
std::vector<Message> DemoUseOrAsk(uint32_t serial);
// 0x6C: the target answer (DemoTargetAnswer), and once a shed stands, the question of its name.
std::vector<Message> DemoTargetAnswerAndAsk(ClientMessage& answer);
// The localised texts of the items' property lists (tools/mkworld).
constexpr uint32_t kDemoTubTitleText = 500010;
constexpr uint32_t kDemoUsesText = 500011;
constexpr uint32_t kDemoWeightText = 500012;
constexpr uint32_t kDemoApplesTitleText = 500013;
constexpr uint32_t kDemoApples = 0x40000201;
// 0x09: the property list (0xBF sub-command 16) of the tub or the apples, else the name label a
// single click shows (DemoNameOf).
std::vector<Message> DemoNameOrProperties(uint32_t serial);
// 0x7D: the road or the snack chosen, said as a system line; nothing for none chosen or another
// menu.
std::vector<Message> DemoMenuAnswer(ClientMessage& answer);
// 0x95: the player's tunic in the chosen hue.
std::vector<Message> DemoHueAnswer(ClientMessage& answer);
// 0xAC: the shed's name said back; nothing when the player cancelled.
std::vector<Message> DemoQueryAnswer(ClientMessage& answer);

} // namespace shard
