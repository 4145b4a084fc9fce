// Test hooks of the display.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// "%dx%d" as the scanf family reads it into width and height: what parses is taken, the rest keeps
// its value.
void parseFullScreenRes(std::string_view text, int32_t* width, int32_t* height);

// Back to the state before the first back buffer: no back buffer or save buffer, windowed, no
// fade, no failure reported yet, no cursor refresh asked for.
void ResetDisplayForTests();

// The dirty list back to no rectangles, no full redraw pending and the ring at 0.
void ResetDirtyRectsForTests();
// An empty draw map, the draw manager's state as at start, and the dirty list reset.
void ResetDrawMapForTests();

// Every animation frame blit and frame shadow as it is made, for tests of the drawing order; null
// for none.
struct FrameBlit {
    bool shadow = false;
    bool mirrored = false;
    uint16_t hue = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::span<const uint8_t> runs;
    uint16_t width = 0;
};
using FrameBlitSpy = void (*)(const FrameBlit& blit);
void SetFrameBlitSpy(FrameBlitSpy spy);
