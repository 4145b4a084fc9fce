// Test hooks of the world: returns to the start.
#pragma once

#include <cstdint>

// Every global of the world back to its start: no object and no player, facet 0, season 1, the map
// position and the placement preview forgotten.
void ResetWorld();
// The step rules' one-time report of a bad offset may come again.
void ResetStepRules();

// The step test of the path search; null restores the step rules (CalcWalkZ).
using PathStepRuleFn = bool (*)(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ);
void SetPathStepRule(PathStepRuleFn rule);
// The search finds known nodes by walking its open and closed lists instead of its index: the
// reference the index is measured and checked against.
void SetPathLinearLookup(bool linear);
// Nodes the last search still holds.
int32_t PathNodesInUse();
// The walk state, the path-request countdown and the speech style source back to their start.
void ResetWalk();
// The opponent forgotten, and the one-time report of zero moves per tile may come again.
void ResetMovement();
// The update range as after start-up, with the colouring last applied back to on.
void ResetUpdateRange();

class CObj;

namespace CObjectManager {
// Tests without art or a draw map: answers GetObjAtScreenLoc in its place; null restores picking.
using ScreenPick = CObj* (*)(int32_t x, int32_t y);
void SetScreenPickForTests(ScreenPick pick);
} // namespace CObjectManager
