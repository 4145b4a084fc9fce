// The least forms of the renderer's managers that start-up, the configuration, the application state
// and the journal call: fonts 0 to 24 count as loaded and measure every character 8 pixels wide, the
// game view keeps its size, and nothing is drawn. The renderer's own code replaces them here.
#include "render/circle_trans.h"
#include "render/dirty_rect.h"
#include "render/font_manager.h"
#include "render/graphic_manager.h"
#include "render/lighting.h"
#include "render/unicode_font.h"

#include <cstring>

namespace {

constexpr int kLeastCharWidth = 8;
constexpr int kLeastFontHeight = 14;
constexpr int kLeastFontBaseline = 3;
constexpr int kFontSlots = 25;
constexpr int kUnicodeLineHeight = 18;

constexpr int kSmallViewWidth = 640;
constexpr int kSmallViewHeight = 480;
constexpr int kLargeViewWidth = 800;
constexpr int kLargeViewHeight = 600;
int g_ScreenWidth = kSmallViewWidth;
int g_ScreenHeight = kSmallViewHeight;

} // namespace

void GraphicManager::startup() {
    SetScreenSize(kSmallViewWidth, kSmallViewHeight);
}
void GraphicManager::shutdown() {
    SetScreenSize(kSmallViewWidth, kSmallViewHeight);
}
int GraphicManager::GetScreenWidth() {
    return g_ScreenWidth;
}
int GraphicManager::GetScreenHeight() {
    return g_ScreenHeight;
}
int GraphicManager::GetScreenCenterX() {
    return g_ScreenWidth / 2;
}
int GraphicManager::GetScreenCenterY() {
    return g_ScreenHeight / 2;
}
void GraphicManager::SetScreenSize(int width, int height) {
    const bool large = width == kLargeViewWidth && height == kLargeViewHeight;
    g_ScreenWidth = large ? kLargeViewWidth : kSmallViewWidth;
    g_ScreenHeight = large ? kLargeViewHeight : kSmallViewHeight;
}
void CreateInitialGumps() {}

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
void CircleTrans::SetPos(int, int) {}
