// The scene's face to the world: what the object model tells the draw map when something moved,
// appeared or must be filed again, and the little it asks of it. The scene defines these.
#pragma once

#include <array>
#include <cstdint>

class CDrawItem;
class CMobile;

namespace SceneFace {

// The draw map follows the player's position; everything on it goes.
void Recentre();
void PurgeAll();

// The back buffer's top-left pixel in world pixels.
int32_t GetScrollX();
int32_t GetScrollY();
void SetScroll(int32_t x, int32_t y);

bool IsZClipOn();
int32_t GetZClipLevel();
void SetZClip(bool on, int32_t level);
void ComputeRoofCut();

void DirtyRangeChanges(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                       int32_t newRange, int force);
// New art or tile data for a land id or a graphic: what shows it is redrawn or filed again.
void DirtyLandByArt(uint16_t artId);
void ReAddByGraphic(uint16_t graphic);

CDrawItem* PickObject(int32_t screenX, int32_t screenY, int skipLand);
CDrawItem* GetCellTail(int32_t x, int32_t y);

// A land tile from the scene's pools, not yet filed; stretched by its corner heights (top, right,
// bottom, left) or flat at the first. Null when no block can be had.
CDrawItem* NewLandDrawItem(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners,
                           bool stretched);

// The mobile goes: its effects touch it no more.
void DeleteEffectsOfMobile(const CMobile* mobile);
// While a sequence is being recorded the action joins it (true) instead of playing.
bool RecordAction(uint32_t mobile, uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                  uint16_t backward, uint16_t bounce);
// What the sequence of this id waited for ended.
void AdvanceSequence(uint32_t sequenceId);
void StrikeLightning(int16_t tileX, int16_t tileY, int16_t tileZ);

} // namespace SceneFace
