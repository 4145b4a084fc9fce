// Test hooks of the world: returns to the start.
#pragma once

#include <cstdint>

// Every global of the world back to its start: no object and no player, facet 0, season 1, the map
// position and the placement preview forgotten.
void ResetWorld();

class CObj;

namespace CObjectManager {
// Tests without art or a draw map: answers GetObjAtScreenLoc in its place; null restores picking.
using ScreenPick = CObj* (*)(int32_t x, int32_t y);
void SetScreenPickForTests(ScreenPick pick);
} // namespace CObjectManager
