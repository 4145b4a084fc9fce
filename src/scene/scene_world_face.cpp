// The scene's face to the world, on the scene's own managers.
#include "world/world_scene_face.h"

#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"

namespace SceneFace {

void Recentre() {
    DrawManager::Recentre();
}

void PurgeAll() {
    DrawManager::PurgeAll();
}

int32_t GetScrollX() {
    return DrawManager::GetScrollX();
}

int32_t GetScrollY() {
    return DrawManager::GetScrollY();
}

// Nothing is kept on this side: the scroll goes to the manager that SitPoseHitTest asks when it
// turns world points into pose pixels.
void SetScroll(int32_t x, int32_t y) {
    DrawManager::SetScroll(x, y);
}

bool IsZClipOn() {
    return DrawManager::IsZClipOn();
}

int32_t GetZClipLevel() {
    return DrawManager::GetZClipLevel();
}

void SetZClip(bool on, int32_t level) {
    DrawManager::SetZClip(on, level);
}

void ComputeRoofCut() {
    DrawManager::ComputeRoofCut();
}

void DirtyRangeChanges(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                       int32_t newRange, int force) {
    DrawManager::DirtyRangeChanges(oldX, oldY, oldRange, newX, newY, newRange, force);
}

void DirtyLandByArt(uint16_t artId) {
    DrawManager::DirtyLandByArt(artId);
}

void ReAddByGraphic(uint16_t graphic) {
    DrawManager::ReAddByGraphic(graphic);
}

CDrawItem* PickObject(int32_t screenX, int32_t screenY, int skipLand) {
    return DrawManager::PickObject(screenX, screenY, skipLand);
}

CDrawItem* GetCellTail(int32_t x, int32_t y) {
    return DrawManager::GetCellTail(x, y);
}

CDrawItem* NewLandDrawItem(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners,
                           bool stretched) {
    // Only stretched land uses all four corners; a flat tile takes the first as its height.
    if (stretched) return NewStretchedLand(landId, position, corners);
    return NewLandTile(landId, position, corners[0]);
}

// The leading :: is needed: without it the name would find this very function, which would call
// itself without end.
void DeleteEffectsOfMobile(const CMobile* mobile) {
    ::DeleteEffectsOfMobile(mobile);
}

bool RecordAction(uint32_t mobile, uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                  uint16_t backward, uint16_t bounce) {
    // False means that nothing was recorded and the action is still the caller's to play.
    if (!Sequencing::IsRecording()) return false;
    SequenceRecord record;
    record.kind = kRecordAction;
    // Filled by position, so the order must follow ActionArgs; most fields share one type, and a
    // swap would still compile. The replay hands on only action, frameCount and delay.
    record.action = {mobile, action, frameCount, delay, repeatCount, backward, bounce};
    Sequencing::Record(record);
    return true;
}

// The following records play within this call, up to the next one that waits. If none does and no
// pass is left, the sequence is gone on return.
void AdvanceSequence(uint32_t sequenceId) {
    Sequencing::Advance(sequenceId);
}

void StrikeLightning(int16_t tileX, int16_t tileY, int16_t tileZ) {
    MakeLightningAt(tileX, tileY, tileZ);
}

} // namespace SceneFace
