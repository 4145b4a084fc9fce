// The least forms of the world's managers that start-up, the main loop and the application state
// call. Each does nothing, or keeps just the state its callers read back; the managers' own code
// replaces them here.
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/multis.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/seasons.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/weather.h"
#include "world/world_anim_data.h"
#include "world/world_object.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"

std::unique_ptr<CPlayerMobile> g_pPlayerObject;
uint8_t g_CurrentFacet = 0;
std::unique_ptr<PlacementPreview> g_pPlacementPreview;

void CObjectManager::ClearWorld() {}

// Nothing is drawn yet: objects are never hidden and have no place in a draw map.
bool CObj::IsHidden() const {
    return false;
}
void CObj::AddToDrawList() {}
void CObj::RemoveFromDrawList() {}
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
void MapManager::EnableBlockCheck() {
    g_mapPosition.blockCheck = true;
}
const MapManager::PlayerPosition& MapManager::GetPlayerPosition() {
    return g_mapPosition;
}
void ResetWalkQueue() {}
void HandleWalkReject(int32_t, int32_t, int32_t, int32_t) {}
void HandleWalkAck(int32_t) {}
void UpdateRange::Reset() {}
void UpdateRange::SetRangeColor(bool) {}

bool PlacementPreview::Cancel() {
    return false;
}
void PlacementPreview::DeleteObjects() {}
void MarkedMobileList::Clear() {}

// Of the movement tick only its last step exists yet: the animated items.
void CObjectManager::UpdateMovement() {
    animCrap::Update();
}
void BarkStash::Age() {}
void MapManager::startup() {}
void MarkedMobileList::Init() {}
void MultiParts::startup() {}
void WeatherManager::startup() {}
void WeatherManager::shutdown() {}
void WeatherManager::Update() {}
void UpdateRange::Update() {}
void UpdatePlayerWalk() {}

// Nothing stands in the draw map yet: every step is refused.
WalkMode GetWalkMode() {
    return WalkMode::Normal;
}
int32_t CollectWalkSurfaces(WalkSurfaceSet& records, int32_t, int32_t, WalkMode) {
    records.count = 0;
    return 0;
}
StepStart GetStepStartZ(int32_t, int32_t, int32_t z, int32_t, WalkMode) {
    return {-128, z + 2};
}
bool CalcWalkZ(int32_t, int32_t, int32_t, int32_t, int32_t* newZ) {
    *newZ = -128;
    return false;
}
