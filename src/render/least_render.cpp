// The least forms of the renderer's managers that the application state and the journal call: fonts
// 0 to 24 count as loaded and measure every character 8 pixels wide, and nothing is drawn. The
// renderer's own code replaces them here.
#include "render/circle_trans.h"
#include "render/dirty_rect.h"
#include "render/font_manager.h"
#include "render/lighting.h"
#include "render/render_draw_manager.h"
#include "render/unicode_font.h"

#include <cstring>

namespace {

constexpr int kLeastCharWidth = 8;
constexpr int kLeastFontHeight = 14;
constexpr int kLeastFontBaseline = 3;
constexpr int kFontSlots = 25;
constexpr int kUnicodeLineHeight = 18;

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

void DrawManager::ClearMap() {}
void DrawManager::startup() {}
int32_t DrawManager::GetScrollX() {
    return 0;
}
int32_t DrawManager::GetScrollY() {
    return 0;
}
void DrawManager::DirtyLandByArt(uint16_t) {}
void DrawManager::ReAddByGraphic(uint16_t) {}
void DrawManager::RedrawDirty() {}
void DrawManager::InvalidateAll() {}
void DrawManager::ResetView() {}
