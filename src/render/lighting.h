// The light levels the light messages set (0 is full daylight, larger is darker; the personal
// light is subtracted), and the light masks.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>

extern int32_t g_GlobalLightLevel;
extern int32_t g_PersonalLightLevel;

class CObj;

// The screen area a light source's mask covers is drawn again.
void DirtyLightArea(const CObj* source);

// The light masks.
namespace thelightthingie {
void startup();
void shutdown();
} // namespace thelightthingie

// Darken one rectangle of the screen just drawn by the draw pass, less where lights shine; the draw
// target still holds the rectangle's place in the ring. The coloured pass when ColoredLighting is on.
void LightPass(const plat::Rect& rect);
void ColoredLightPass(const plat::Rect& rect);

// ShadeTable[level][c] = c * (32 - level) / 32: a 5-bit channel darkened by a level 0 ... 31; level 0
// leaves it unchanged. The lighting passes, the shadow blitter and the land triangles share it.
constexpr int32_t kShadeLevels = 32;
using ShadeTableType = std::array<std::array<uint8_t, 32>, kShadeLevels>;
constexpr ShadeTableType BuildShadeTable() {
    ShadeTableType table{};
    for (int32_t level = 0; level < kShadeLevels; ++level) {
        for (int32_t c = 0; c < 32; ++c) table[level][c] = static_cast<uint8_t>(c * (32 - level) / 32);
    }
    return table;
}
inline constexpr ShadeTableType kShadeTable = BuildShadeTable();
