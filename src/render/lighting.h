// The light levels the light messages set (0 is full daylight, larger is darker; the personal
// light is subtracted), and the light masks.
#pragma once

#include <cstdint>

extern int32_t g_GlobalLightLevel;
extern int32_t g_PersonalLightLevel;

// The light masks.
namespace thelightthingie {
void startup();
void shutdown();
} // namespace thelightthingie
