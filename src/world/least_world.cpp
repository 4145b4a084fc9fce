// The least forms of the world's managers that the application state calls. Each does nothing, or
// keeps just the state its callers read back; the managers' own code replaces them here.
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/world_object.h"

std::unique_ptr<CPlayerMobile> g_pPlayerObject;
PlacementPreview* g_pPlacementPreview = nullptr;

void CObjectManager::ClearWorld() {}

// Nothing is drawn yet: objects are never hidden and have no place in a draw map.
bool CObj::IsHidden() const {
    return false;
}
void CObj::AddToDrawList() {}
void CObj::RemoveFromDrawList() {}

void ResetWalkQueue() {}
void HandleWalkReject(int32_t, int32_t, int32_t, int32_t) {}
void HandleWalkAck(int32_t) {}
void UpdateRange::Reset() {}

bool PlacementPreview::Cancel() {
    return false;
}
void PlacementPreview::DeleteObjects() {}
void MarkedMobileList::Clear() {}
