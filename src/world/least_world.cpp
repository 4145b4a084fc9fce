// The least forms of the world's managers that start-up, the main loop, the application state and
// the gump framework call. Each does nothing, or keeps just the state its callers read back; the
// managers' own code replaces them here.
#include "render/dirty_rect.h"
#include "render/render_draw_manager.h"
#include "render/render_graphic_manager.h"
#include "world/animated_set.h"
#include "world/bark_stash.h"
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/path_manager.h"
#include "world/placement_preview.h"
#include "world/seasons.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/world_anim_data.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_test_hooks.h"

void UpdateAnimatedObjects() {}

// Mobiles do not walk by themselves yet: the server's positions are where they stand.
void CMobile::UpdateWalk() {}

// Nothing animates mobiles yet: the set only remembers who is in it.
void AnimatedSet::Add(CMobile* mobile) {
    if (mobile != nullptr) mobile->SetAnimatedSetState(1);
}
void AnimatedSet::Remove(CMobile* mobile, bool) {
    if (mobile == nullptr) return;
    mobile->SetAnimatedSetState(-1);
    mobile->EndSequencedAction();
}
void ResetWorld() {
    // Every object goes before the player, whose worn items they may be.
    CObjectManager::shutdown();
    g_pPlayerObject.reset();
    g_Season = 1;
    g_pPlacementPreview.reset();
    ResetMapManager();
    UpdateRange::SetRangeColor(true);
    CObjectManager::SetScreenPickForTests(nullptr);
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
void WalkFromKeyboard(int32_t, uint32_t, bool) {}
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

// Of the movement tick only its last step exists yet: the animated items.
void CObjectManager::UpdateMovement() {
    animCrap::Update();
}
void PathManager::startup() {}
void PathManager::shutdown() {}
void UpdateRange::Update() {}
// The player does not walk yet: the view only keeps the placed player centred, as the walk
// update does between steps.
void UpdatePlayerWalk() {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || player->IsFresh()) return;
    const int32_t x = player->GetX(), y = player->GetY();
    const int32_t scrollX =
        (x - y + MapManager::GetMapWidth()) * 22 - (GraphicManager::GetScreenCenterX() - 1);
    const int32_t scrollY = (x + y) * 22 - 4 * player->GetZ() - (GraphicManager::GetScreenCenterY() - 23);
    if (scrollX == DrawManager::GetScrollX() && scrollY == DrawManager::GetScrollY()) return;
    DrawManager::SetScroll(scrollX, scrollY);
    DrawManager::InvalidateAll();
}
