// The least forms of the renderer's managers that start-up, the application state and the journal call: fonts
// 0 to 24 count as loaded and measure every character 8 pixels wide, and nothing is drawn. The
// renderer's own code replaces them here.
#include "render/circle_trans.h"
#include "render/dirty_rect.h"
#include "render/display_surfaces.h"
#include "render/draw_manager.h"
#include "render/font_manager.h"
#include "render/graphic_manager.h"
#include "render/hue_manager.h"
#include "render/lighting.h"
#include "render/skip_draw.h"
#include "render/unicode_font.h"

#include <cstring>

namespace {

constexpr int kLeastCharWidth = 8;
constexpr int kLeastFontHeight = 14;
constexpr int kLeastFontBaseline = 3;
constexpr int kFontSlots = 25;
constexpr int kUnicodeLineHeight = 18;

int g_ScreenWidth = 640;
int g_ScreenHeight = 480;

} // namespace

int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;
int32_t g_RingOffset = 0;
int32_t g_RingColumn = 0;
int32_t g_RingRow = 0;

bool FontManager::IsFontLoaded(int font) {
    return font >= 0 && font < kFontSlots;
}

bool FontManager::CalcInfo(int font, const char* text, int* width, int* height, int* baseline) {
    if (!IsFontLoaded(font) || text == nullptr) return false;
    if (width != nullptr) *width = static_cast<int>(std::strlen(text)) * kLeastCharWidth;
    if (height != nullptr) *height = kLeastFontHeight;
    if (baseline != nullptr) *baseline = kLeastFontBaseline;
    return true;
}

void UnicodeCalcInfo(const char16_t* text, int* width, int* height, int* baseline) {
    int units = 0;
    while (text != nullptr && text[units] != 0) ++units;
    if (width != nullptr) *width = units * kLeastCharWidth;
    if (height != nullptr) *height = kUnicodeLineHeight;
    if (baseline != nullptr) *baseline = 0;
}

void CircleTrans::SetRadius(int) {}

void GraphicManager::startup() {}
void GraphicManager::shutdown() {}
int GraphicManager::GetScreenWidth() {
    return g_ScreenWidth;
}
int GraphicManager::GetScreenHeight() {
    return g_ScreenHeight;
}
void GraphicManager::SetScreenSize(int width, int height) {
    g_ScreenWidth = width;
    g_ScreenHeight = height;
}

void DrawManager::ClearMap() {}
void DrawManager::startup() {}
void DrawManager::InvalidateAll() {}
void SkipDrawHandler::startup() {}
std::unique_ptr<HueManager::CHueManager> HueManager::g_pHueManager;
HueManager::CHueManager::CHueManager() = default;
void FontManager::startup() {}
void FontManager::shutdown() {}
void thelightthingie::startup() {}
void thelightthingie::shutdown() {}
void CreateInitialGumps() {}

// Nothing draws the world or the gumps into the back buffer yet.
void RenderFrame() {
    PresentFrame();
}
