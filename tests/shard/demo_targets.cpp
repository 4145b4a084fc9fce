// The demo's answers to the client's target picks: the deed's placement puts the second shed on the
// tile the player chose.
#include "shard/demo.h"

namespace shard {

namespace {

constexpr uint8_t kLocationAnswer = 1;
constexpr uint16_t kNoPlace = 0xFFFF;

} // namespace

std::vector<Message> DemoTargetAnswer(ClientMessage& answer) {
    const uint8_t type = answer.U8(1);
    const uint32_t cursor = answer.U32(2);
    const uint16_t x = answer.U16(11);
    const uint16_t y = answer.U16(13);
    const auto z = static_cast<int8_t>(answer.U16(15));
    // A cancel, or an answer to a request the demo did not make, builds nothing.
    if (cursor != kDemoPlacementCursor || type != kLocationAnswer || x == kNoPlace) return {};
    WorldItemData shed;
    shed.serial = kDemoSecondShed;
    shed.graphic = 0x4000 + kDemoShedMulti;
    shed.x = x;
    shed.y = y;
    shed.z = z;
    return {WorldItem(shed)};
}

} // namespace shard
