// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "render/circle_trans.h"
#include "render/dirty_rect.h"
#include "render/lighting.h"
#include "render/render_draw_manager.h"

int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;
int32_t g_RingOffset = 0;
int32_t g_RingColumn = 0;
int32_t g_RingRow = 0;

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
void DrawManager::ClearBackground() {}
void DrawManager::RedrawDirty() {}
void DrawManager::InvalidateAll() {}
void DrawManager::ResetView() {}
void CircleTrans::SetPos(int, int) {}

void thelightthingie::startup() {}
void thelightthingie::shutdown() {}
void DirtyLightArea(const CObj*) {}
