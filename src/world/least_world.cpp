// The least forms of the world's managers that the application state calls. Each does nothing, or
// keeps just the state its callers read back; the managers' own code replaces them here.
#include "world/animated_set.h"
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/world_mobile.h"
#include "world/world_object.h"

PlacementPreview* g_pPlacementPreview = nullptr;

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
// Mobiles do not walk by themselves yet: the server's positions are where they stand.
void CMobile::UpdateWalk() {}

// Nothing animates mobiles yet: the set only remembers who is in it.
void AnimatedSet::Add(CMobile* mobile) {
    if (mobile != nullptr) mobile->SetAnimatedSetState(1);
}
void AnimatedSet::Remove(CMobile* mobile, bool) {
    if (mobile != nullptr) mobile->SetAnimatedSetState(-1);
}
void ResetWalkQueue() {}
bool IsWalkInProgress() {
    return false;
}
void ClearStepPending() {}
void ClearResyncSent() {}
int32_t PlayerFrameCounter() {
    return 0;
}
bool IsPlayerRunning() {
    return false;
}
void HandleWalkReject(int32_t, int32_t, int32_t, int32_t) {}
void HandleWalkAck(int32_t) {}
void UpdateRange::Reset() {}
void UpdateRange::SetRangeColor(bool) {}
void UpdateRange::OnPlayerMoved() {}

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
