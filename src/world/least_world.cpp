// The least forms of the world's managers that the application state calls. Each does nothing, or
// keeps just the state its callers read back; the managers' own code replaces them here.
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/world_mobile.h"
#include "world/world_object.h"

std::unique_ptr<CPlayerMobile> g_pPlayerObject;
uint8_t g_CurrentFacet = 0;
PlacementPreview* g_pPlacementPreview = nullptr;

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
void MapManager::ResetBlocks() {}

namespace {
MapManager::PlayerPosition g_mapPosition;
} // namespace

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
