// The map manager, as far as start-up, the application state, the log-in, the draw map and the
// objects use it.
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
// One confirmed step of the player: the position moves by (dx, dy), wrapping, and takes z.
void MovePlayerBy(int32_t dx, int32_t dy, int32_t z);
// The current facet's size in tiles, and the area inside which positions wrap around its edges.
int32_t GetMapWidth();
int32_t GetMapHeight();
int32_t GetWrapWidth();
int32_t GetWrapHeight();
// The season's land tile id of a map tile; 0x8001 outside the map.
uint16_t GetLandTileId(int32_t x, int32_t y);
// The height of one tile's land.
int8_t GetLandZ(int32_t x, int32_t y);
// Line of sight: no ground object with one of the tile flags stands between the two points.
bool IsLineClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t flags);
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
