// The light levels the light messages set (0 is full daylight, larger is darker; the personal
// light is subtracted), the light masks, the shade tables and the light passes.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>
#include <span>

extern int32_t g_GlobalLightLevel;
extern int32_t g_PersonalLightLevel;

class CObj;

// --- shade tables ----------------------------------------------------------------------------------

// ShadeTable[level][c] = c * (32 - level) / 32: level 0 leaves a channel as it is, level 31 takes
// it to 0.
using ShadeRows = std::array<std::array<uint8_t, 32>, 32>;
// The same values for the radar: as they are (blue), at the green and at the red position.
struct ChannelShadeTables {
    std::array<std::array<uint16_t, 32>, 32> blue{}, green{}, red{};
};
constexpr ShadeRows BuildShadeTables() {
    ShadeRows rows{};
    for (int level = 0; level < 32; ++level)
        for (int c = 0; c < 32; ++c) rows[level][c] = static_cast<uint8_t>(c * (32 - level) / 32);
    return rows;
}
ChannelShadeTables BuildChannelShadeTables();
extern const ShadeRows ShadeTable;
extern const ChannelShadeTables g_ChannelShade;

// --- the light masks -------------------------------------------------------------------------------

namespace thelightthingie {
// Maps "lightidx.mul" and "light.mul" from the hard-disk data path; a missing one stays empty.
void startup();
void shutdown();
} // namespace thelightthingie

// A mask's intensities, row after row; empty for an id of 100 or more, an absent entry or one that
// does not fit in "light.mul".
struct LightMask {
    std::span<const int8_t> intensities;
    int32_t width = 0;
    int32_t height = 0;
    bool empty() const { return intensities.empty(); }
};
constexpr uint32_t kLightIds = 100;
LightMask GetLightMask(uint32_t id);

// --- the rules of a light --------------------------------------------------------------------------

// The darkness of the hour for a global and a personal level, 0 ... 31.
int32_t LightDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost);
// The darkness of the current levels, options and player.
int32_t CurrentDarkness();
// The colour a light-list object shines with in the coloured pass (666 is white).
int32_t LightColour(uint16_t graphic);
// Takes a light of colour and mask intensity m (0 ... 31) off one pixel's red, green and blue
// darkness, each kept at 0 or more.
void ApplyLightKernel(int32_t colour, int32_t m, uint8_t* rgb);
// A pixel darkened channel by channel, 5-5-5 or 5-6-5 (green's lowest bit becomes 0).
uint16_t ShadePixel(uint16_t p, uint8_t red, uint8_t green, uint8_t blue, bool is565);

// --- the passes ------------------------------------------------------------------------------------

// The screen area a light source's mask covers is drawn again (CMobile::RefreshLights does it for
// the lights a mobile wears).
void DirtyLightArea(const CObj* source);

// Darken one rectangle of the screen just drawn by the draw pass, less where lights shine. The
// coloured pass when ColoredLighting is on.
void LightPass(const plat::Rect& rect);
void ColoredLightPass(const plat::Rect& rect);
