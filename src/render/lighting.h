// The light levels the light messages set (0 is full daylight, larger is darker; the personal
// light is subtracted), and the light masks.
#pragma once

#include "platform/window.h"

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
