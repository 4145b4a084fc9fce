// The map manager: the player's confirmed tile position, the current facet's geometry, and the world
// around the player as the map and statics files hold it. It turns map blocks into land tiles (flat
// or stretched), keeps a 6 x 6 window of statics blocks placed as static objects, answers height and
// land queries, moves the position with wrap-around, measures distances and tests lines of sight.
// Once the server asks, every map block read is checked against a table of expected digests.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The facet byte the server last set, 0, 1 or 2; the map manager keeps its own facet beside it.
extern uint8_t g_CurrentFacet;

namespace MapManager {

constexpr int32_t kBlockTiles = 8;
constexpr uint32_t kBlockCells = 64;
// A map block: a 4-byte header, then per cell a u16 land tile id and a signed z.
constexpr uint32_t kBlockBytes = 196;
constexpr uint32_t kStaticsRecordBytes = 7;
// Land is made for the 37 x 37 tiles around the player.
constexpr int32_t kLandRadius = 18;
constexpr int32_t kStaticsWindowBlocks = 6;
constexpr int32_t kStaticsWindowSlots = kStaticsWindowBlocks * kStaticsWindowBlocks;
// The window's base while nothing is loaded.
constexpr int32_t kNoWindow = -9999;

// Outside the map (bit 15 is dropped when a land tile is made of it, giving tile 1).
constexpr uint16_t kOutsideMapTile = 0x8001;
// Beyond the wrapping area, outside its strip.
constexpr uint16_t kOutsideStripTile = 580;
// GetDistance between a point inside the wrapping area and one beyond it.
constexpr int32_t kFarDistance = 9999;
// The flag the callers of IsLineClear pass.
constexpr uint32_t kLineBlockingFlags = 0x40;

// Positions of the distance and line operations.
struct Position {
    int16_t x = 0, y = 0, z = 0;
};

void startup();

// 0, 1 or 2 (others count as 0). A change empties the statics window and the draw map and resets the
// walk queue.
void SetFacet(int32_t facet);
int32_t GetFacet();

// Redraws everything; x = -1 keeps the position. While the player is placed in the world, reloads
// around the new position and deletes the missile gumps. The fourth value is accepted and ignored.
void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t ignored = 0);
// One confirmed step: wraps inside the wrapping area (shifting every draw item across the seam),
// stores z, and while the player is placed reloads and runs the update range's position check.
void MovePlayerBy(int32_t dx, int32_t dy, int32_t z);
// Forgets the statics window and clears the draw map.
void ResetBlocks();
// Forgets only the statics window's blocks, so that the next load reads every block anew.
void ResetStaticsWindow();
// Recentres the draw map, loads the statics window, makes the missing land tiles, rebuilds an open
// radar and updates the z-clip.
void LoadAroundPlayer();

// The z of one tile (wrapped once by the map size), through the block check.
int8_t GetLandZ(int32_t x, int32_t y);
// Top, right, bottom and left corner heights; all 0 outside the map.
std::array<int8_t, 4> GetCornerZ(int32_t x, int32_t y);
// The corners of the land tile made at (x, y): those of the tile it shows, which inside the wrapping
// area is (x, y) wrapped once into it.
std::array<int8_t, 4> GetLandCornerZ(int32_t x, int32_t y);
// The season's land tile; kOutsideMapTile outside the map.
uint16_t GetLandTileId(int32_t x, int32_t y);
// A block of the current facet as read, with its difference applied; a block the file lacks reads
// as tile 0 at z 0. Valid until the next data-cache request that needs space.
std::span<const uint8_t, kBlockBytes> GetMapBlock(uint32_t block);
// The block's 7-byte statics records; empty when it has none. Valid as GetMapBlock's bytes.
std::span<const uint8_t> GetStaticsBlock(uint32_t block);

// Chebyshev distance with wrap-around; kFarDistance when exactly one point lies beyond the wrap width.
int32_t GetDistance(const Position& a, const Position& b);
int32_t GetDistanceTo(const Position& a, int32_t x, int32_t y);
// False when a ground object whose tile flags share a bit with flags stands at one of the line's
// inner points; the end points are not tested.
bool IsLineClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t flags);

// The current facet's geometry.
int32_t GetMapWidth();
int32_t GetMapHeight();
int32_t GetWrapWidth();
int32_t GetWrapHeight();
int32_t GetBlocksWide();
int32_t GetBlocksHigh();
// Columns of blocks, each blocksHigh long. Only for tiles inside the map.
uint32_t GetBlockNumber(int32_t x, int32_t y);

// Turns on the check that reports map blocks whose digest disagrees with the table; never off again.
// The table of a map file is read from the data folder when the check first needs it: one nibble per
// block, two blocks a byte, the high nibble for an even block. Without one the check is off for that
// map, which is reported once.
void EnableBlockCheck();

struct PlayerPosition {
    int32_t x = 0, y = 0, z = 0;
    // Whole-view redraws asked for.
    int32_t redraws = 0;
    bool blockCheck = false;
};
const PlayerPosition& GetPlayerPosition();

// The statics window: its base block column and row (kNoWindow when empty) and the block in each
// slot (-1 when free).
struct StaticsWindow {
    int32_t baseX = kNoWindow;
    int32_t baseY = kNoWindow;
    std::array<int32_t, kStaticsWindowSlots> slots{};
};
const StaticsWindow& GetStaticsWindow();

} // namespace MapManager

// Every global of the map manager back to its start state, the check's run-long sets included.
void ResetMapManager();
