// The world picture course charts are drawn from: "mderodop.rle" in the data folder, a u32 width, a
// u32 height, then run bytes (bit 7 set: land, bits 0-6: the length) covering the picture row by
// row across row ends. The picture spans the world's 5120 x 4096 tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace CoursePicture {

constexpr const char* kFileName = "mderodop.rle";
constexpr int32_t kWorldWidth = 5120;
constexpr int32_t kWorldHeight = 4096;

struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Calls land(first pixel, count) for every land run, each cut to the picture. False, after the runs
// the file holds, when the header is short or empty or the runs end before the picture does.
bool ForEachLandRun(std::span<const uint8_t> file, Size* size,
                    const std::function<void(uint64_t first, uint32_t count)>& land);

} // namespace CoursePicture
