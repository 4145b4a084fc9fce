// Palette frames of the stream player's movies: key frames (LZ-compressed 8-bit indices with a
// palette) and delta frames (4 by 4 blocks moved from the frame before or taken from a table of
// new blocks), then the indices turned into 16-bit pixels through a 256-entry table.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <span>
#include <vector>

namespace movie {

constexpr int32_t kMaxFrameSide = 2048;

struct QmPaletteState {
    int32_t width = 0, height = 0; // 0 until the first key frame
    int32_t colourAdjust = 100;    // percent
    uint8_t palette[256 * 3] = {};
    uint32_t pixelTable[256] = {};
    std::vector<uint8_t> current, previous;
    std::vector<int32_t> rowOffsets; // 2 x height entries: k x width - width x height
    std::vector<uint32_t> blockIndex;
    std::vector<int32_t> vectorOffsets;
    std::vector<uint8_t> blockTable;
    bool haveKey = false;
};

// Type 1 header: size and palette; false when the header is short or the size is not one the
// decoder can hold (sides of 4..2048 in steps of 4, and the size of the first key frame after that).
bool QmParseFrameHeader(QmPaletteState& state, std::span<const uint8_t> payload, size_t* lzAt);
// Decompresses the LZ stream into out; false when a command reaches past the input or the output.
bool QmDecompressLz(std::span<const uint8_t> in, std::span<uint8_t> out);
// The whole key frame (header, buffers, indices); false fails the frame and leaves what was shown.
bool QmDecodePalettedKey(QmPaletteState& state, std::span<const uint8_t> payload);
// A delta frame on the key frame before it; false when there is none or the frame is malformed.
bool QmDecodePalettedDelta(QmPaletteState& state, std::span<const uint8_t> payload);
void QmBuildPaletteTable(QmPaletteState& state, plat::PixelFormat format, bool doubleWidth);
// Indices to pixels, at the surface's pitch; doubled in width when asked (the surface is then twice
// as wide as the frame). Rows and columns past the surface are not written.
void QmConvertPaletted(const QmPaletteState& state, const plat::Surface16& surface, bool doubleWidth);

} // namespace movie
