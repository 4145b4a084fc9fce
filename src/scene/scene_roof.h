// The roof cut and the hiding rules: what is left out of the picture so that the player stays
// visible under roofs, in caves and behind trees.
#pragma once

#include <cstdint>

class CObj;
class CMobile;

constexpr int32_t kNoRoof = 127;

// The lowest z of the roof tiles joined to the one at (x, y) within 6 height units of their
// neighbours, walked from referenceZ; lowest when none. Uses the 64 x 64 visited map, which the
// caller clears.
int32_t FloodFillRoof(int32_t lowest, int32_t x, int32_t y, int32_t referenceZ);
void ClearRoofVisited();
// The last fill result of the roof computation.
int32_t GetRoofFill();

// The hiding rules of CObj::IsHidden and CMobile::IsHidden (land keeps its own, by its z alone).
// Foliage answers what the last roof computation found, which asked IsFoliageCoveringPlayer.
bool IsObjHiddenByView(const CObj& obj);
// A tree in front of the player that covers him (alone, or as part of its multi-tile group).
bool IsFoliageCoveringPlayer(const CObj& foliage);
bool IsMobileHiddenByView(const CMobile& mobile);
