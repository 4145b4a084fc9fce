// The map manager, as far as start-up, the application state and the log-in use it.
#pragma once

#include <cstdint>

// 0, 1 or 2.
extern uint8_t g_CurrentFacet;

namespace MapManager {

void startup();
// Forgets the statics window and clears the draw map.
void ResetBlocks();
// Centres the map on the player; (-1, -1, -1) redraws the whole view and keeps the position.
void SetPlayerPosition(int32_t x, int32_t y, int32_t z);
// The current facet's width in tiles.
int32_t GetMapWidth();
// Turns on the check that reports map blocks whose digest disagrees with the table.
void EnableBlockCheck();

struct PlayerPosition {
    int32_t x = 0, y = 0, z = 0;
    // Whole-view redraws asked for.
    int32_t redraws = 0;
    bool blockCheck = false;
};
const PlayerPosition& GetPlayerPosition();

} // namespace MapManager
