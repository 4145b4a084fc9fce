// The light levels the light messages set: 0 is full daylight, larger is darker; the personal
// light is subtracted.
#pragma once

#include "platform/window.h"

#include <cstdint>

extern int32_t g_GlobalLightLevel;
extern int32_t g_PersonalLightLevel;

// Darken one rectangle of the screen just drawn by the draw pass, less where lights shine; the draw
// target still holds the rectangle's place in the ring. The coloured pass when ColoredLighting is on.
void LightPass(const plat::Rect& rect);
void ColoredLightPass(const plat::Rect& rect);
