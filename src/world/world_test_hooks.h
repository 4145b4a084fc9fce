// Test hooks of the world: returns to the start.
#pragma once

#include <cstdint>
#include <memory>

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
class CPlayerMobile;

// The season as the season message leaves it, and the facet the map was last switched to.
void SetSeasonForTest(int32_t season);
void SetCurrentFacetForTest(uint8_t facet);
// The mobile the player last fought, as an attack leaves it.
void SetOpponentForTest(uint32_t serial);
// A placement preview waiting for its target, as a placement request leaves it.
void StartPlacementPreviewForTest();

// The player's own mobile, as the log-in confirmation makes it; null for none. Any player before it
// goes.
void SetPlayerForTest(std::unique_ptr<CPlayerMobile> player);

namespace CObjectManager {
// Tests without art or a draw map: answers GetObjAtScreenLoc in its place; null restores picking.
using ScreenPick = CObj* (*)(int32_t x, int32_t y);
void SetScreenPickForTests(ScreenPick pick);
} // namespace CObjectManager
