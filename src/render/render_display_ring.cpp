// The ring arithmetic of the back buffer: where the window starts in it, the pieces that tile the
// window, the runs into a locked surface, and the fade's darkening step.
#include "render/render_display.h"
#include "render/render_pixels.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs that never cross a target row (unless the rows are contiguous): row and column from the
// target index, W pixels a row.
template <typename Move>
void copyRuns(uint16_t* surface, const uint16_t* backBuffer, int32_t target, int32_t source, int32_t width,
              int32_t pitch, int32_t count, Move move) {
    if (width <= 0) return;
    // Rows without a gap between them make the whole count one run.
    if (pitch == width) {
        if (count > 0) move(surface + target, backBuffer + source, count);
        return;
    }
    while (count > 0) {
        const int32_t row = target / width, column = target % width;
        const int32_t run = std::min(width - column, count);
        move(surface + static_cast<int64_t>(row) * pitch + column, backBuffer + source, run);
        target += run;
        source += run;
        count -= run;
    }
}

} // namespace

int32_t RingWindowStart(int32_t ringOffset, int32_t offX, int32_t offY, int32_t width, int32_t height) {
    const int64_t size = static_cast<int64_t>(width) * height;
    if (size <= 0) return 0;
    const int64_t b = (static_cast<int64_t>(ringOffset) - static_cast<int64_t>(offY) * width - offX) % size;
    return static_cast<int32_t>(b < 0 ? b + size : b);
}

void CopyRingToSurface(uint16_t* surface, const uint16_t* backBuffer, int32_t targetStart,
                       int32_t sourceStart, int32_t width, int32_t pitch, int32_t count) {
    copyRuns(surface, backBuffer, targetStart, sourceStart, width, pitch, count,
             [](uint16_t* to, const uint16_t* from, int32_t n) {
                 std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint16_t));
             });
}

void CopyRingToSurface565(uint16_t* surface, const uint16_t* backBuffer, int32_t targetStart,
                          int32_t sourceStart, int32_t width, int32_t pitch, int32_t count) {
    copyRuns(surface, backBuffer, targetStart, sourceStart, width, pitch, count,
             [](uint16_t* to, const uint16_t* from, int32_t n) {
                 for (int32_t i = 0; i < n; ++i) to[i] = pixel::to565(from[i]);
             });
}

int RingPieces(int32_t b, int32_t width, int32_t height, RingPiece (&pieces)[4]) {
    if (b == 0) {
        pieces[0] = {0, 0, width, height, 0, 0};
        return 1;
    }
    const int32_t r = b / width, c = b % width;
    int n = 0;
    pieces[n++] = {0, 0, width - c, height - r, c, r};
    // The ring runs on from the end of one buffer row into the start of the next.
    if (c != 0) pieces[n++] = {width - c, 0, c, height - r - 1, 0, r + 1};
    if (r != 0) pieces[n++] = {0, height - r, width - c, r, c, 0};
    if (c != 0) pieces[n++] = {width - c, height - r - 1, c, r + 1, 0, 0};
    return n;
}

void DarkenPixels(uint16_t* pixels, int32_t count, plat::PixelFormat format) {
    const bool is565 = format == plat::PixelFormat::Rgb565;
    const uint16_t redMask = is565 ? 0xF800 : 0x7C00, redOne = is565 ? 0x0800 : 0x0400;
    const uint16_t greenMask = is565 ? 0x07C0 : 0x03E0, greenOne = is565 ? 0x0040 : 0x0020;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        const uint16_t r = p & redMask, g = p & greenMask, b = p & 0x001F;
        pixels[i] = static_cast<uint16_t>((r ? r - redOne : 0) | (g ? g - greenOne : 0) | (b ? b - 1 : 0));
    }
}
