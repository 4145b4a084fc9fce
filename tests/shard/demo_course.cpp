/*
 * Puts a chart into the world, opens its map on use and answers the client's 0x56 messages, with
 * DemoCourse holding the editing state and a log of those messages.
 */
#include "shard/demo_course.h"

namespace shard {

namespace {
constexpr uint8_t kToggleEdit = 6, kEditMode = 7;
} // namespace

Message DemoChartItem() {
    return WorldItem({.serial = kDemoChart,
                      .graphic = kDemoChartGraphic,
                      .x = kDemoChartX,
                      .y = kDemoChartY,
                      .z = kDemoChartZ});
}

std::vector<Message> DemoChartUse(uint32_t serial) {
    if (serial != kDemoChart) return {};
    Message m(0x90);
    m.U32(kDemoChart).U16(kDemoChartArt);
    for (const uint16_t corner : kDemoChartRegion) m.U16(corner);
    m.U16(kDemoChartWidth).U16(kDemoChartHeight);
    return {m};
}

std::vector<Message> DemoCoursePin(DemoCourse& course, ClientMessage& pin) {
    // Logging comes before the checks, so messages that get no answer are kept too.
    course.edits.emplace_back(pin.Bytes().begin(), pin.Bytes().end());
    if (pin.U32(1) != kDemoChart || pin.U8(5) != kToggleEdit) return {};
    // The first request answers 1, the next 0.
    course.editing = !course.editing;
    Message m(0x56);
    m.U32(kDemoChart).U8(kEditMode).U8(course.editing ? 1 : 0).U16(0).U16(0);
    return {m};
}

} // namespace shard
