/*
 * Puts the shared render globals, such as the ring position, hue row, game area and light levels,
 * straight into a chosen state. The setters store what they are given without clamping, and the
 * values stay until the next write, so a test has to put back what it changed.
 */
#include "render/render_test_hooks.h"

#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_hues.h"
#include "render/render_lighting.h"
#include "render/render_spans.h"

void MakeHueManagerForTest() {
    // The assignment destroys a table that an earlier test left behind.
    HueManager::g_pHueManager = std::make_unique<HueManager::CHueManager>();
}

void SetRingOffsetForTest(int32_t offset) {
    g_RingOffset = offset;
}

void SetRingCellForTest(int32_t column, int32_t row) {
    g_RingColumn = column;
    g_RingRow = row;
}

void SetHueRowForTest(int32_t row) {
    g_CurrentHueRow = row;
}

void SetGameAreaSizeForTest(int32_t width, int32_t height) {
    g_GameAreaWidth = width;
    g_GameAreaHeight = height;
}

void SetGameAreaOffsetForTest(int32_t x, int32_t y) {
    g_GameAreaOffsetX = x;
    g_GameAreaOffsetY = y;
}

void SetGlobalLightForTest(int32_t level) {
    g_GlobalLightLevel = level;
}

void SetPersonalLightForTest(int32_t level) {
    g_PersonalLightLevel = level;
}

void ResetLightLevels() {
    g_GlobalLightLevel = 0;
    g_PersonalLightLevel = 0;
}
