// The least forms of the world's managers that start-up, the main loop, the application state and
// the gump framework call. Each does nothing, or keeps just the state its callers read back; the
// managers' own code replaces them here.
#include "render/render_draw_manager.h"
#include "world/animated_set.h"
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/seasons.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/weather.h"
#include "world/world_anim_data.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_test_hooks.h"

uint8_t g_CurrentFacet = 0;
std::unique_ptr<PlacementPreview> g_pPlacementPreview;

// Objects are not drawn yet: they are hidden only while not in the draw map, and their rectangles
// stay empty.
bool CObj::IsHidden() const {
    return CDrawItem::IsHidden();
}
void CObj::Draw(const plat::Rect&) {}
void CObj::ComputeRect() {}
void CPreviewObj::Draw(const plat::Rect&) {}
void CCorpse::Draw(const plat::Rect&) {}
void CCorpse::ComputeRect() {}
void CMobile::Draw(const plat::Rect&) {}
void CMobile::ComputeRect() {}
int CMobile::HitTestSitting(int32_t, int32_t) const {
    return 0;
}

void MapManager::ResetBlocks() {}

namespace {
MapManager::PlayerPosition g_mapPosition;
} // namespace

void ResetWorld() {
    // Every object goes before the player, whose worn items they may be.
    CObjectManager::shutdown();
    g_pPlayerObject.reset();
    g_CurrentFacet = 0;
    g_Season = 1;
    g_pPlacementPreview.reset();
    g_mapPosition = MapManager::PlayerPosition{};
    CObjectManager::SetScreenPickForTests(nullptr);
}

void MapManager::SetPlayerPosition(int32_t x, int32_t y, int32_t z) {
    if (x == -1 && y == -1 && z == -1) {
        ++g_mapPosition.redraws;
        return;
    }
    g_mapPosition.x = x;
    g_mapPosition.y = y;
    g_mapPosition.z = z;
}
int32_t MapManager::GetMapWidth() {
    return g_CurrentFacet == 2 ? 2304 : 6144;
}
int32_t MapManager::GetMapHeight() {
    return g_CurrentFacet == 2 ? 1600 : 4096;
}
int32_t MapManager::GetWrapWidth() {
    return g_CurrentFacet == 2 ? 2304 : 5120;
}
int32_t MapManager::GetWrapHeight() {
    return g_CurrentFacet == 2 ? 1600 : 4096;
}
// No map is read yet: every tile lies outside it.
uint16_t MapManager::GetLandTileId(int32_t, int32_t) {
    return 0x8001;
}
// Flat land at height 0, and nothing ever stands in the way.
int8_t MapManager::GetLandZ(int32_t, int32_t) {
    return 0;
}
bool MapManager::IsLineClear(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {
    return true;
}
// One confirmed step, without wrapping: there is no map to wrap yet.
void MapManager::MovePlayerBy(int32_t dx, int32_t dy, int32_t z) {
    g_mapPosition.x += dx;
    g_mapPosition.y += dy;
    g_mapPosition.z = z;
}
void MapManager::EnableBlockCheck() {
    g_mapPosition.blockCheck = true;
}
const MapManager::PlayerPosition& MapManager::GetPlayerPosition() {
    return g_mapPosition;
}

bool PlacementPreview::Cancel() {
    return false;
}
void PlacementPreview::DeleteObjects() {}
bool PlacementPreview::HasList() const {
    return false;
}
void PlacementPreview::BuildAt(int32_t, int32_t) {}
int32_t PlacementPreview::CurrentZ() const {
    return 0;
}
void MarkedMobileList::Clear() {}

void MapManager::startup() {}
void MarkedMobileList::Init() {}
void WeatherManager::startup() {}
void WeatherManager::shutdown() {}
void WeatherManager::Update() {}
void WeatherManager::Clear() {}
void WeatherManager::OffsetParticles(int32_t, int32_t) {}
