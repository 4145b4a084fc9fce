// The draw manager: keeps the 64 x 64 draw map centred on the player (recentre and purge), paints
// one dirty rectangle of the world view by walking the cells in a fixed back-to-front order, and
// answers which item lies under a pixel, front to back.
//
// Projection: the top corner of the diamond of tile (x, y) at height z is world pixel
// (22 * column, 22 * row - 4 * z) with column = x - y + map width and row = x + y; a world pixel
// minus the scroll offset is a back-buffer pixel.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>
#include <span>

class CDrawItem;

namespace DrawManager {

// The cells painted, as offsets from the window corner (low six bits dx, next six bits dy), back
// (top of the screen) to front: a band 59 cells wide and 67 anti-diagonals deep.
constexpr int32_t kVisibleCells = 1977;
using VisibleOrder = std::array<int32_t, kVisibleCells>;
constexpr VisibleOrder BuildVisibleOrder() {
    VisibleOrder order{};
    int32_t n = 0;
    for (int32_t sum = 0; sum <= 126; ++sum) {
        for (int32_t dx = 0; dx < 64; ++dx) {
            const int32_t dy = sum - dx;
            if (dy < 0 || dy > 63) continue;
            if (dx - dy < -29 || dx - dy > 29 || sum < 31 || sum > 97) continue;
            order[static_cast<size_t>(n++)] = dy * 64 + dx;
        }
    }
    return order;
}
std::span<const int32_t, kVisibleCells> GetVisibleOrder();

// Zeroes the cell heads without touching the items, and forces the next recentre to run.
void ClearMap();
// Logs its begin line and turns the z-clip off.
void startup();

// Follows the map manager's player position: purges the columns and rows that leave the 64 x 64
// window (everything on a jump of 64 tiles or more), and moves the ring base.
void Recentre();
// Releases every dynamic item and land tile of a cell (statics and previews stay); the player is
// re-added, party members are only unlinked.
void PurgeCell(int32_t cellX, int32_t cellY);
void PurgeAll();
// The low six bits of the window's top-left tile.
int32_t GetRingBaseX();
int32_t GetRingBaseY();

// The world-pixel position of the back buffer's top-left pixel: set by the player's walk.
int32_t GetScrollX();
int32_t GetScrollY();
void SetScroll(int32_t x, int32_t y);

// While the land under the player rises above the player: level = player z + 16.
bool IsZClipOn();
int32_t GetZClipLevel();
void SetZClip(bool on, int32_t level);
// The highest z still drawn near the player; 127 = none.
int32_t GetRoofCut();
void SetRoofCut(int32_t z);
// Recomputes the roof cut from the roofs over and diagonally in front of the player, after every
// change of the player's position; a changed cut redraws everything.
void ComputeRoofCut();

// Paints the world inside rect (back-buffer pixels) into the draw target: black first with the
// z-clip on; every item whose rectangle touches it (edges included), back to front. Hidden foliage
// is drawn see-through.
void DrawRect(const plat::Rect& rect);

// Dirties every item on screen whose in-range answer differs between the two update ranges (or,
// forced, is out of the new one).
void DirtyRangeChanges(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                       int32_t newRange, int force);

// The front-most item under a back-buffer pixel, or null. Land diamonds unless skipLand; bands,
// effects and hidden items never.
CDrawItem* PickObject(int32_t screenX, int32_t screenY, int skipLand);
// The land tile under a back-buffer pixel whose centre is nearest, hidden tiles included.
CDrawItem* PickLandTile(int32_t screenX, int32_t screenY);
// The last item of the cell of world tile (x, y); null when it is empty.
CDrawItem* GetCellTail(int32_t x, int32_t y);

// Dirties every land tile whose land id equals artId in its low 15 bits.
void DirtyLandByArt(uint16_t artId);
// Takes every linked object (not a mobile) whose graphic plus increment is graphic out of the draw
// lists and puts it back, so that its sort key and rectangle follow new art or tile data.
void ReAddByGraphic(uint16_t graphic);
// Drops the background image and clears the back buffer.
void ClearBackground();

} // namespace DrawManager

// The screen pixel of a map tile's top corner at height 0.
void TileToScreen(int32_t tileX, int32_t tileY, int32_t* screenX, int32_t* screenY);

// The run data of an animation frame (runs after its 8-byte header, ended by 0x7FFF7FFF) against a
// world point: a run at anchor + (x, y), or mirrored starting at anchor x - x - length, is hit when
// the point lies on it. Runs after the point's row end the test.
bool HitTestRuns(std::span<const uint8_t> runs, int32_t anchorX, int32_t anchorY, bool mirror, int32_t wx,
                 int32_t wy);
