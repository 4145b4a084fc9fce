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

// Nothing hides objects yet but leaving the draw map.
bool CObj::IsHidden() const {
    return CDrawItem::IsHidden();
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
void GetPlayerWalkOffset(int32_t* offsetX, int32_t* offsetY) {
    if (offsetX != nullptr) *offsetX = 0;
    if (offsetY != nullptr) *offsetY = 0;
}
void HandleWalkReject(int32_t, int32_t, int32_t, int32_t) {}
void HandleWalkAck(int32_t) {}
void UpdateRange::Reset() {}
namespace {
bool g_rangeColor = true;
} // namespace
void UpdateRange::SetRangeColor(bool on) {
    g_rangeColor = on;
}
bool UpdateRange::GetRangeColor() {
    return g_rangeColor;
}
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
