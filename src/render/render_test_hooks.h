// Test hooks of the display.
#pragma once

#include "platform/window.h"
#include "render/render_art.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class AnimPalette;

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
    uint16_t height = 0;
    plat::Rect clip;
    // The record's palette; null for a shadow.
    const AnimPalette* palette = nullptr;
};
using FrameBlitSpy = void (*)(const FrameBlit& blit);
void SetFrameBlitSpy(FrameBlitSpy spy);

// Every static art image (DrawRleSprite, DrawRleSpriteNoClip) and land tile
// as it is drawn, for a benchmark's list of the same pictures in the same order; null for none.
struct SpriteBlit {
    // A land tile: landId at (x, y); else the static art record at (x, y), clipped or not.
    bool land = false;
    uint16_t landId = 0;
    ArtRecord record;
    bool clipped = true;
    int32_t x = 0;
    int32_t y = 0;
    plat::Rect clip;
};
using SpriteBlitSpy = void (*)(const SpriteBlit& blit);
void SetSpriteBlitSpy(SpriteBlitSpy spy);
// What the land tile's draw tells the spy.
void TellLandBlit(uint16_t landId, int32_t x, int32_t y, const plat::Rect& clip);

// A fresh hue table, as start-up makes it before the hue file is read.
void MakeHueManagerForTest();
// Where the ring's first pixel lies in the back buffer, as a scroll leaves it; the column and row
// are set apart, for the states a scroll would never leave.
void SetRingOffsetForTest(int32_t offset);
void SetRingCellForTest(int32_t column, int32_t row);
// The hue row the span drawers take, as an item's or an effect's draw sets it.
void SetHueRowForTest(int32_t row);
// The game area's size and its place on the screen, as the main window's layout sets them.
void SetGameAreaSizeForTest(int32_t width, int32_t height);
void SetGameAreaOffsetForTest(int32_t x, int32_t y);
// The light levels as the light messages and the player's own light leave them, and both back to
// their start, full light.
void SetGlobalLightForTest(int32_t level);
void SetPersonalLightForTest(int32_t level);
void ResetLightLevels();
