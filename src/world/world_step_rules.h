// The step rules: whether a tile can be entered from a height in one of the eight directions, and at
// which height the mover then stands. Everything on the tile left and the tile entered becomes a
// surface record with a base, a top and a kind; the reachable surface nearest the current height
// that leaves 16 units of headroom wins. Plain functions without state of their own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CDrawItem;

enum WalkSurfaceKind : uint8_t {
    // Fills its height.
    kSurfaceSolid = 1,
    // Its top can be stood on.
    kSurfaceStandable = 2,
    // Can be stepped onto from its bottom.
    kSurfaceClimbable = 4,
};

// Plain data without initialisers, so that a set's buffer costs nothing until it is filled; make
// one with {} to have it zeroed.
struct WalkSurface {
    uint8_t kind;
    int16_t base;
    int16_t top;
    int16_t height;
    const CDrawItem* item;
    // Land: the heights of its top, right, bottom and left corners, for its edge in a direction.
    bool land;
    std::array<int8_t, 4> corners;
};

// One tile's records: at most 256 are collected, and the choice of a height appends a sentinel
// behind them, so the buffer holds one more. Only the first count records are ever read.
struct WalkSurfaceSet {
    static constexpr int32_t kMaxCollected = 256;
    std::array<WalkSurface, kMaxCollected + 1> records;
    int32_t count = 0;

    std::span<WalkSurface> Collected() { return std::span(records).first(static_cast<size_t>(count)); }
    std::span<const WalkSurface> Collected() const {
        return std::span(records).first(static_cast<size_t>(count));
    }
    bool Full() const { return count >= kMaxCollected; }
    // False (nothing added) once 256 are there.
    bool Add(const WalkSurface& surface);
};

enum class WalkMode : uint8_t {
    Normal,
    // A ghost body, or body 987 for a client without privileges.
    Ghost,
    // Riding the sea mount.
    Sea,
};

// The player's walk mode now; normal without a player.
WalkMode GetWalkMode();

// The tile deltas of directions 0 ... 7, clockwise from north; entries 8 and 9 repeat 0 and 1 so that
// direction + 1 can be looked up for direction 7.
inline constexpr std::array<int32_t, 10> kWalkDeltaX = {0, 1, 1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr std::array<int32_t, 10> kWalkDeltaY = {-1, -1, 0, 1, 1, 1, 0, -1, -1, -1};

// The height of a land tile's edge (even direction) or corner (odd direction) in direction 0 ... 7.
int32_t LandEdgeZ(const std::array<int8_t, 4>& corners, int32_t direction);
// The diagonal whose corners differ less: true for top-bottom (0-2), false for right-left (1-3).
bool FlatterDiagonalIsFirst(const std::array<int8_t, 4>& corners);

// The height on a land tile's surface: offset 0 the middle of the chosen diagonal, 2 the edge in
// direction, 1 halfway between. A bad offset shows a box the first time and a bad direction every
// time; both give the middle.
int32_t GetZVal(const std::array<int8_t, 4>& corners, bool firstDiagonal, int32_t offset, int32_t direction);

// Base ascending, equal bases by height ascending.
int CompareWalkSurfaces(const WalkSurface& a, const WalkSurface& b);

// What the mover stands on and can climb to, from the records of the tile it leaves.
struct StepStart {
    int32_t floor = -128;
    int32_t reach = 0;
};
StepStart GetStepStartZ(std::span<const WalkSurface> tileLeft, int32_t z, int32_t direction);

// The choice among the records of the tile entered: sorts them, appends the sentinel and gives the
// height reached from z, or false when no surface can be reached.
bool ChooseWalkZ(WalkSurfaceSet& entered, const StepStart& start, int32_t z, int32_t* newZ);

// The corner heights of a land draw item, top, right, bottom, left.
std::array<int8_t, 4> LandCorners(const CDrawItem& land);

// The records of the things on tile (x, y) in the draw map, for the walk mode.
int32_t CollectWalkSurfaces(WalkSurfaceSet& records, int32_t x, int32_t y, WalkMode mode);
// The start of a step into tile (x, y) in direction, looked up on the tile it leaves.
StepStart GetStepStartZ(int32_t x, int32_t y, int32_t z, int32_t direction, WalkMode mode);
// Whether tile (x, y) can be entered from z in direction, and the height there.
bool CalcWalkZ(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ);
