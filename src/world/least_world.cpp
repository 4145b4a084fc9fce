// The least forms of the world's managers that start-up, the main loop, the application state and
// the gump framework call. Each does nothing, or keeps just the state its callers read back; the
// managers' own code replaces them here.
#include "render/render_draw_manager.h"
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/multis.h"
#include "world/object_manager.h"
#include "world/path_manager.h"
#include "world/placement_preview.h"
#include "world/seasons.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/weather.h"
#include "world/world_anim_data.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_test_hooks.h"

std::unique_ptr<CPlayerMobile> g_pPlayerObject;
uint8_t g_CurrentFacet = 0;
std::unique_ptr<PlacementPreview> g_pPlacementPreview;

void CObjectManager::ClearWorld() {}

// Objects are not drawn yet: they are hidden only while not in the draw map, and their rectangles
// stay empty.
bool CObj::IsHidden() const {
    return CDrawItem::IsHidden();
}
void CObj::Draw(const plat::Rect&) {}
void CObj::ComputeRect() {}
void CCorpse::Draw(const plat::Rect&) {}
void CCorpse::ComputeRect() {}
void CMobile::Draw(const plat::Rect&) {}
void CMobile::ComputeRect() {}
void CMobile::UpdateAnimation() {}
ArtRecord CObj::GetArtImage() const {
    const int32_t id = GetGraphic() + GetGraphicIncrement();
    return id >= 0 && id < 0x4000 ? GetArtGraphic(kStaticArtBase + static_cast<uint32_t>(id)) : ArtRecord{};
}
bool CObj::IsPile() const {
    return false;
}
bool CObj::IsFlesh() const {
    return false;
}
ArtRecord CMobile::GetArtImage() const {
    return {};
}
int CMobile::HitTestSitting(int32_t, int32_t) const {
    return 0;
}

void UpdateAnimatedObjects() {}

// By the screen rectangles alone: the newest placed object whose rectangle holds the point.
CObj* CObjectManager::GetObjAtScreenLoc(int32_t x, int32_t y) {
    const int32_t wx = x + DrawManager::GetScrollX();
    const int32_t wy = y + DrawManager::GetScrollY();
    CObj* hit = nullptr;
    for (CObj* obj = GroundListOldest(); obj != nullptr; obj = obj->ground.next) {
        const plat::Rect& r = obj->GetRect();
        if (wx >= r.left && wx < r.right && wy >= r.top && wy < r.bottom) hit = obj;
    }
    return hit;
}
void MapManager::ResetBlocks() {}

namespace {
MapManager::PlayerPosition g_mapPosition;
} // namespace

void ResetWorld() {
    g_pPlayerObject.reset();
    g_CurrentFacet = 0;
    g_Season = 1;
    g_pPlacementPreview.reset();
    g_mapPosition = MapManager::PlayerPosition{};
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
void MapManager::EnableBlockCheck() {
    g_mapPosition.blockCheck = true;
}
const MapManager::PlayerPosition& MapManager::GetPlayerPosition() {
    return g_mapPosition;
}
void ResetWalkQueue() {}
bool IsWalkInProgress() {
    return false;
}
void HandleWalkReject(int32_t, int32_t, int32_t, int32_t) {}
void HandleWalkAck(int32_t) {}
void UpdateRange::Reset() {}
void UpdateRange::SetRangeColor(bool) {}

bool PlacementPreview::Cancel() {
    return false;
}
void PlacementPreview::DeleteObjects() {}
bool PlacementPreview::HasList() const {
    return false;
}
void PlacementPreview::BuildAt(int32_t, int32_t) {}
void MarkedMobileList::Clear() {}

// Of the movement tick only its last step exists yet: the animated items.
void CObjectManager::UpdateMovement() {
    animCrap::Update();
}
void BarkStash::Age() {}
void MapManager::startup() {}
void PathManager::startup() {}
void PathManager::shutdown() {}
void MarkedMobileList::Init() {}
void MultiParts::startup() {}
void WeatherManager::startup() {}
void WeatherManager::shutdown() {}
void WeatherManager::Update() {}
void UpdateRange::Update() {}
void UpdatePlayerWalk() {}
