// The light levels the light messages set (0 is full daylight, larger is darker; the personal
// light is subtracted), and the light masks.
#pragma once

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
