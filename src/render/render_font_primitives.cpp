// The small primitives gumps draw into their own bitmaps: a rectangle of pixel pairs and three
// lines. Each draws only the pixels that lie inside the bitmap.
#include "core/config_file.h"
#include "render/render_font_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// A 50 % blend with mid grey: each channel without its lowest bit, halved, plus half of white.
constexpr uint16_t kBlendMask555 = 0x7BDE;
constexpr uint16_t kHalfGrey555 = 0x3DEF;
constexpr uint16_t kBlendMask565 = 0xF7DE;
constexpr uint16_t kHalfGrey565 = 0x7BEF;

bool usable(const BitmapBuf& b) {
    return b.pixels.size() >= size_t{b.width} * b.height;
}

uint16_t* pixelAt(const BitmapBuf& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return nullptr;
    return &b.pixels[static_cast<size_t>(y) * b.width + static_cast<size_t>(x)];
}

// The points of a line from (x0, y0) to (x1, y1): the longer axis steps by one, the other is carried
// in 16.16 fixed point from the start, and the end point comes last. Only the steps whose longer
// coordinate lies in [0, extent) are walked, so a line far outside the bitmap costs nothing.
template <class Plot> void walkLine(int x0, int y0, int x1, int y1, int extentX, int extentY, Plot plot) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t length = alongX ? std::llabs(dx) : std::llabs(dy);
    if (length > 0) {
        const int64_t major0 = alongX ? x0 : y0;
        const int64_t step = (alongX ? dx : dy) > 0 ? 1 : -1;
        const int64_t extent = alongX ? extentX : extentY;
        const int64_t increment = ((alongX ? dy : dx) * 65536) / length;
        const int64_t minorFixed = int64_t{alongX ? y0 : x0} * 65536;
        int64_t first = step > 0 ? -major0 : major0 - (extent - 1);
        int64_t last = step > 0 ? extent - 1 - major0 : major0;
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, length - 1);
        for (int64_t i = first; i <= last; ++i) {
            const auto major = static_cast<int>(major0 + i * step);
            const auto minor = static_cast<int>((minorFixed + i * increment) >> 16);
            if (alongX) {
                plot(major, minor);
            } else {
                plot(minor, major);
            }
        }
    }
    plot(x1, y1);
}

} // namespace

void FillRectBuf(int x0, int y0, int x1, int y1, uint16_t colour, const BitmapBuf& buffer) {
    if (!usable(buffer)) return;
    const int64_t rows = int64_t{y1} - y0 + 1;
    const int64_t pairs = (int64_t{x1} - x0 + 1) / 2;
    const int64_t left = x0 & ~1;
    const int64_t top = y0 & ~1;
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t endRow = std::min<int64_t>(rows, buffer.height - top);
    const int64_t firstColumn = std::max<int64_t>(left, 0);
    const int64_t endColumn = std::min<int64_t>(left + 2 * std::max<int64_t>(pairs, 0), buffer.width);
    for (int64_t r = firstRow; r < endRow; ++r) {
        for (int64_t c = firstColumn; c < endColumn; ++c)
            buffer.pixels[static_cast<size_t>((top + r) * buffer.width + c)] = colour;
    }
}

void DrawLineBuf(int x0, int y0, int x1, int y1, uint16_t colour, const BitmapBuf& buffer) {
    if (!usable(buffer)) return;
    walkLine(x0, y0, x1, y1, buffer.width, buffer.height, [&](int x, int y) {
        if (uint16_t* p = pixelAt(buffer, x, y)) *p = colour;
    });
}

void DrawLineBlendBuf(int x0, int y0, int x1, int y1, const BitmapBuf& buffer) {
    if (!usable(buffer)) return;
    const bool use565 = g_ConfigOptions.use565;
    const uint16_t mask = use565 ? kBlendMask565 : kBlendMask555;
    const uint16_t halfGrey = use565 ? kHalfGrey565 : kHalfGrey555;
    walkLine(x0, y0, x1, y1, buffer.width, buffer.height, [&](int x, int y) {
        if (uint16_t* p = pixelAt(buffer, x, y))
            *p = static_cast<uint16_t>(((*p >> 1) & (mask >> 1)) + halfGrey);
    });
}

void CopyLineBuf(int x0, int y0, int x1, int y1, const BitmapBuf& destination, const BitmapBuf& source) {
    if (!usable(destination) || !usable(source) || destination.width != source.width ||
        destination.height != source.height)
        return;
    walkLine(x0, y0, x1, y1, destination.width, destination.height, [&](int x, int y) {
        uint16_t* to = pixelAt(destination, x, y);
        const uint16_t* from = pixelAt(source, x, y);
        if (to != nullptr && from != nullptr) *to = *from;
    });
}
