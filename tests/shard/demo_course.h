// The chart on the house table: a double click opens its course map (0x90) over the demo area; the
// pin edits the client sends (0x56) are kept, a request to edit is granted and a second one takes
// editing back (0x56 action 7).
#pragma once

#include "shard/demo.h"

#include <cstdint>
#include <vector>

namespace shard {

constexpr uint32_t kDemoChart = 0x40000208;
constexpr uint16_t kDemoChartGraphic = 1107;
// On the house table.
constexpr uint16_t kDemoChartX = 54, kDemoChartY = 54;
constexpr int8_t kDemoChartZ = 6;
// The chart's region of the world and its picture's size: one pixel a tile, the demo area and its
// forest rim with a margin.
constexpr uint16_t kDemoChartArt = 5021;
constexpr uint16_t kDemoChartRegion[4] = {4, 4, 124, 124};
constexpr uint16_t kDemoChartWidth = 120, kDemoChartHeight = 120;

struct DemoCourse {
    bool editing = false;
    // Every 0x56 the client sent, as it came.
    std::vector<std::vector<uint8_t>> edits;
};

Message DemoChartItem();
// The course map for a double click on the chart; nothing for any other serial.
std::vector<Message> DemoChartUse(uint32_t serial);
std::vector<Message> DemoCoursePin(DemoCourse& course, ClientMessage& pin);

} // namespace shard
