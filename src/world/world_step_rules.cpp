/*
 * Decides which height a mover gets when it steps onto a tile, using surface records alone.
 * GetStepStartZ reads the records of the tile being left and gives the floor under the mover and
 * the highest level it can reach. ChooseWalkZ then sorts the records of the tile entered, closes
 * them with the sentinel and looks for gaps between solid surfaces where a reachable surface has
 * headroom. The start must therefore be worked out before the choice, from a different set.
 */
#include "world/world_step_rules.h"

#include "core/report_log.h"
#include "world/world_test_hooks.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Stands above every reachable surface and closes the last gap under an open sky.
constexpr WalkSurface kSentinel = {kSurfaceSolid, 128, 128, 128, nullptr, false, {}};
constexpr int32_t kHeadroom = 16;
constexpr int32_t kNoZ = -128;

bool g_ReportedBadOffset = false;

bool has(const WalkSurface& surface, uint8_t kind) {
    return (surface.kind & kind) != 0;
}

} // namespace

bool WalkSurfaceSet::Add(const WalkSurface& surface) {
    if (Full()) return false;
    records[static_cast<size_t>(count++)] = surface;
    return true;
}

int32_t LandEdgeZ(const std::array<int8_t, 4>& corners, int32_t direction) {
    // Directions 2h and 2h + 1 share the side from corner h to the next. Direction 7 gives h = 3
    // and next = 0, so it wraps round to the top corner, while direction 0 averages top and right.
    const size_t h = static_cast<size_t>((direction >> 1) & 3);
    const size_t next = (h + 1) & 3;
    if ((direction & 1) != 0) return corners[next];
    return (corners[h] + corners[next]) >> 1;
}

bool FlatterDiagonalIsFirst(const std::array<int8_t, 4>& corners) {
    return std::abs(corners[0] - corners[2]) <= std::abs(corners[1] - corners[3]);
}

int32_t GetZVal(const std::array<int8_t, 4>& corners, bool firstDiagonal, int32_t offset, int32_t direction) {
    // The shift rounds down, also below zero: corners -1 and -2 give -2, where a division would
    // give -1.
    const int32_t base = firstDiagonal ? (corners[0] + corners[2]) >> 1 : (corners[1] + corners[3]) >> 1;
    if (offset < 0 || offset > 2) {
        if (!g_ReportedBadOffset) {
            g_ReportedBadOffset = true;
            ErrorBox("Someone tried to call GetZVal with theOffset not between 0 and 2", "Bugger", 0);
        }
        return base;
    }
    if (offset == 0) return base;
    if (direction < 0 || direction > 7) {
        ErrorBox("Someone tried to call GetZVal with theDir not between 0 and 7", "Bugger", 0);
        return base;
    }
    const int32_t edge = LandEdgeZ(corners, direction);
    return offset == 2 ? edge : (edge + base) >> 1;
}

int CompareWalkSurfaces(const WalkSurface& a, const WalkSurface& b) {
    if (a.base != b.base) return a.base < b.base ? -1 : 1;
    if (a.height != b.height) return a.height < b.height ? -1 : 1;
    return 0;
}

StepStart GetStepStartZ(std::span<const WalkSurface> tileLeft, int32_t z, int32_t direction) {
    StepStart start{kNoZ, z};
    // The records are taken as they come, unsorted. Land counts by its edge in the direction of
    // travel, so walking up a slope raises both floor and reach.
    for (const WalkSurface& surface : tileLeft) {
        if (surface.land && surface.top <= z) {
            const int32_t edge = LandEdgeZ(surface.corners, direction);
            start.floor = std::max(start.floor, edge);
            start.reach = std::max(start.reach, edge);
            continue;
        }
        if (has(surface, kSurfaceSolid) && surface.top <= z)
            start.floor = std::max<int32_t>(start.floor, surface.top);
        // A stair with base 0, height 10 and top 5 gives a mover at 5 a reach of 10, then 12 with
        // the 2 added below. This test follows the solid one because a solid stair first lifts the
        // floor to its top and must then lower it to its base.
        if (has(surface, kSurfaceClimbable) && surface.top == z) {
            start.reach = std::max(start.reach, surface.base + surface.height);
            start.floor = std::min<int32_t>(start.floor, surface.base);
        }
    }
    start.reach += 2;
    return start;
}

bool ChooseWalkZ(WalkSurfaceSet& entered, const StepStart& start, int32_t z, int32_t* newZ) {
    std::span<WalkSurface> records = entered.Collected();
    std::sort(records.begin(), records.end(),
              [](const WalkSurface& a, const WalkSurface& b) { return CompareWalkSurfaces(a, b) < 0; });
    // Index count is valid even for a full set, as the buffer has one spare record. The count
    // stays as it was, so Collected() leaves the sentinel out.
    entered.records[static_cast<size_t>(entered.count)] = kSentinel;
    records = std::span(entered.records).first(static_cast<size_t>(entered.count) + 1);

    if (z < start.floor) z = start.floor;
    int32_t best = 1000000;
    int32_t chosen = kNoZ;
    int32_t curTop = start.floor;
    int32_t maxTop = kNoZ;
    for (size_t r = 0; r < records.size(); ++r) {
        const WalkSurface& roof = records[r];
        if (!has(roof, kSurfaceSolid)) continue;
        // With surfaces at 0 and at 20 to 21, and a reach of 2, the gap below 20 is tall enough
        // and yields 0; the gap below the sentinel offers only 21, which is too high.
        if (roof.base - curTop >= kHeadroom) {
            for (size_t c = r; c-- > 0;) {
                const WalkSurface& floor = records[c];
                const bool standable = has(floor, kSurfaceStandable);
                const bool climbable = has(floor, kSurfaceClimbable);
                if (!standable && !climbable) continue;
                // Anything below the highest solid top passed so far is covered and cannot be
                // stood on.
                if (floor.top < maxTop || roof.base - floor.top < kHeadroom) continue;
                // A climbable surface is judged by its base, so a stair from 0 to 5 can be entered
                // with a reach of 2.
                if (!((standable && floor.top <= start.reach) || (climbable && floor.base <= start.reach)))
                    continue;
                const int32_t distance = std::abs(floor.top - z);
                if (distance < best) {
                    best = distance;
                    chosen = floor.top;
                }
            }
        }
        curTop = std::max<int32_t>(curTop, roof.top);
        maxTop = std::max<int32_t>(maxTop, roof.top);
    }
    *newZ = chosen;
    // On failure *newZ already holds -128, so callers must test the result, not the height.
    return chosen != kNoZ;
}

void ResetStepRules() {
    g_ReportedBadOffset = false;
}
