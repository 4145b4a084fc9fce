/*
 * Lays out the demo area as one land cell per tile plus lists of statics kept per map block. Fixed
 * landmarks such as the house, path, pond and hill come from constants, while grass variants and
 * loose scenery come from hashes of the cell and the seed. The constructor runs everything in a
 * set order: ground first, then the house, whose floor replaces some of that ground, then the rim,
 * and last the scatter, which reads the finished heights and keeps away from the statics already
 * placed.
 */
#include "mkworld_layout.h"
#include "mkworld_ids.h"
#include "mkworld_pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mkworld {
namespace {

constexpr int kSide = WorldLayout::kEnd - WorldLayout::kFirst;
constexpr int kRim = 6;

// The player's start.
constexpr int kStartX = 64, kStartY = 64;
// The house: a ring of wall cells around a floor, the door on the south side.
constexpr int kHouseFirst = 52, kHouseLast = 57;
constexpr int kDoorX = 55;
constexpr int kLampX = 58, kLampY = 58;
constexpr int kTableX = 54, kTableY = 54;
// The campfire in its clearing, the signpost beside the path.
constexpr int kFireX = 62, kFireY = 66;
// A radius in cells: onPath turns this disc to dirt, and scatter keeps one more cell around it
// free.
constexpr float kClearing = 3;
constexpr int kSignX = 60, kSignY = 70;
// The pond, an ellipse with a sand shore; the hill with its tree.
constexpr float kPondX = 76, kPondY = 56, kPondRx = 6, kPondRy = 4, kShore = 2;
constexpr int kHillX = 48, kHillY = 76;
constexpr float kHillRadius = 9;
constexpr int kHillTreeX = 47, kHillTreeY = 75;
// A few trees in sight of the start, so that the first view of the meadow holds some.
constexpr std::pair<int, int> kGrove[] = {{66, 58}, {57, 65}, {63, 71}};
// Where the shard puts the shed (3 x 3 from its corner) and lets the slime roam.
constexpr int kShedX = 70, kShedY = 72;
constexpr int kSlimeFirstX = 68, kSlimeLastX = 80, kSlimeFirstY = 62, kSlimeLastY = 70;

struct Segment {
    Point a, b;
};
// From the door to the clearing, on to the pond's shore.
constexpr Segment kPath[] = {{{55, 58}, {62, 66}}, {{62, 66}, {70, 60}}};

// Projects p on the segment and clamps t to its ends, so beyond an end the distance is to that end
// point. The two ends must differ, or the division is by zero.
float distanceToSegment(Point p, Segment s) {
    const float ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
    const float t = std::clamp(((p.x - s.a.x) * ex + (p.y - s.a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(p.x - s.a.x - t * ex, p.y - s.a.y - t * ey);
}

// The bound of 1 is exclusive: (55, 57) lies exactly 1 from the path's start at (55, 58) and stays
// off it. The clearing's bound is inclusive, so (65, 66), 3 from the fire, is dirt.
bool onPath(int x, int y) {
    const Point centre{static_cast<float>(x), static_cast<float>(y)};
    for (const Segment& s : kPath) {
        if (distanceToSegment(centre, s) < 1.0f) return true;
    }
    return std::hypot(static_cast<float>(x - kFireX), static_cast<float>(y - kFireY)) <= kClearing;
}

// A squared distance scaled by the radii, so 1 is the edge of the ellipse widened by grow on both
// axes. Along y = 56, x = 82 gives 36/36 and is still water; x = 84 with the shore's 2 gives 64/64
// and is the last sand.
float pondDistance(int x, int y, float grow) {
    const float dx = (static_cast<float>(x) - kPondX) / (kPondRx + grow);
    const float dy = (static_cast<float>(y) - kPondY) / (kPondRy + grow);
    return dx * dx + dy * dy;
}

bool isWater(int x, int y) {
    return pondDistance(x, y, 0) <= 1;
}

bool inRim(int x, int y) {
    const auto edge = [](int v) { return v < WorldLayout::kFirst + kRim || v >= WorldLayout::kEnd - kRim; };
    return edge(x) || edge(y);
}

// Flat at the top and at the foot, without a step at the radius. The centre is 14 high, a cell 2
// away is 14 * (77/81)^2 = 12.65, rounded to 13, and from 9 cells on it is 0.
int8_t hillZ(int x, int y) {
    const float r = std::hypot(static_cast<float>(x - kHillX), static_cast<float>(y - kHillY)) / kHillRadius;
    if (r >= 1) return 0;
    const float fall = 1 - r * r;
    return static_cast<int8_t>(std::lround(14 * fall * fall));
}

} // namespace

WorldLayout::WorldLayout(uint32_t seed)
    : land_(static_cast<size_t>(kSide) * kSide), keepClear_(static_cast<size_t>(kSide) * kSide, 0) {
    // Must come before buildHouse, since it writes every land cell and would turn the wooden floor
    // back to grass.
    shapeGround(seed);
    buildHouse();
    plantRim();
    // Must come last: it marks the cells of all statics placed so far, and a later piece would go
    // unnoticed by it.
    scatter(seed);
}

fixtures::MapCell WorldLayout::land(int x, int y) const {
    if (x < kFirst || y < kFirst || x >= kEnd || y >= kEnd) return {};
    return land_[static_cast<size_t>(y - kFirst) * kSide + static_cast<size_t>(x - kFirst)];
}

void WorldLayout::setLand(int x, int y, fixtures::MapCell cell) {
    if (x < kFirst || y < kFirst || x >= kEnd || y >= kEnd) return;
    land_[static_cast<size_t>(y - kFirst) * kSide + static_cast<size_t>(x - kFirst)] = cell;
}

// Only the offset within the 8 x 8 block is stored, so x = 62 becomes 6 and the block's key holds
// the rest. Unlike setLand this checks no bounds, yet scatter indexes keepClear_ by these
// positions, so they must lie inside the area.
void WorldLayout::place(uint16_t graphic, int x, int y, int8_t z) {
    statics_[mapBlockOf(x, y)].push_back(
        {graphic, static_cast<uint8_t>(x & 7), static_cast<uint8_t>(y & 7), z, 0});
}

void WorldLayout::shapeGround(uint32_t seed) {
    for (int y = kFirst; y < kEnd; ++y) {
        for (int x = kFirst; x < kEnd; ++x) {
            const uint32_t pick = hash32(x, y, seed ^ 0x6E55u);
            fixtures::MapCell cell{static_cast<uint16_t>(ids::kGrassFirst + pick % 4), hillZ(x, y)};
            // Bare rock at the hill's top.
            if (cell.z >= 13) cell.landTile = ids::kRock;
            // Later kinds win over earlier ones. Dirt changes only the tile and keeps the hill's
            // height, while sand and water replace the whole cell, height included.
            if (onPath(x, y)) cell.landTile = static_cast<uint16_t>(ids::kDirtFirst + pick % 2);
            if (pondDistance(x, y, kShore) <= 1)
                cell = {static_cast<uint16_t>(ids::kSandFirst + pick % 2), 0};
            if (isWater(x, y)) cell = {static_cast<uint16_t>(ids::kWaterFirst + pick % 2), -3};
            setLand(x, y, cell);
        }
    }
    // The shore dips towards the water.
    for (int y = kFirst; y < kEnd; ++y) {
        for (int x = kFirst; x < kEnd; ++x) {
            // A second pass, touching sand only. (83, 56) borders the water at (82, 56) and drops
            // to -1; (84, 56) does not and stays at 0.
            if (isWater(x, y) || pondDistance(x, y, kShore) > 1) continue;
            bool nextToWater = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) nextToWater = nextToWater || isWater(x + dx, y + dy);
            }
            if (nextToWater) setLand(x, y, {land(x, y).landTile, -1});
        }
    }
}

void WorldLayout::buildHouse() {
    for (int y = kHouseFirst + 1; y < kHouseLast; ++y) {
        for (int x = kHouseFirst + 1; x < kHouseLast; ++x) setLand(x, y, {ids::kWoodFloor, 0});
    }
    // The door's cell belongs to the wall ring, outside the floor loop above, so it gets its floor
    // here; the wall loop leaves the same cell open.
    setLand(kDoorX, kHouseLast, {ids::kWoodFloor, 0});
    // Each wall stands on the edge its ring cell shares with the floor.
    for (int k = kHouseFirst + 1; k < kHouseLast; ++k) {
        place(ids::kWallSouthEast, kHouseFirst, k);
        place(ids::kWallNorthWest, kHouseLast, k);
        place(ids::kWallSouthWest, k, kHouseFirst);
        if (k != kDoorX) place(ids::kWallNorthEast, k, kHouseLast);
    }
    // Posts where the walls meet, each on the cell whose bottom corner that is.
    place(ids::kCornerPost, kHouseFirst, kHouseFirst);
    // A cell's bottom corner is its far end in both x and y: for (56, 52) that is the grid point
    // (57, 53), where the floor's own corner lies. Hence the - 1.
    place(ids::kCornerPost, kHouseLast - 1, kHouseFirst);
    place(ids::kCornerPost, kHouseFirst, kHouseLast - 1);
    place(ids::kCornerPost, kHouseLast - 1, kHouseLast - 1);
    place(ids::kTable, kTableX, kTableY);
    // The roof covers the ring as well: the roof cut looks at the cell south-east of the player.
    for (int y = kHouseFirst; y <= kHouseLast; ++y) {
        for (int x = kHouseFirst; x <= kHouseLast; ++x) place(ids::kRoof, x, y, 20);
    }
    place(ids::kLampPost, kLampX, kLampY);
    place(ids::kSignpost, kSignX, kSignY);
    place(ids::kCampfireFirst, kFireX, kFireY);
    for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}})
        place(ids::kRockStatic, kFireX + dx, kFireY + dy);
}

void WorldLayout::plantRim() {
    for (int y = kFirst; y < kEnd; ++y) {
        for (int x = kFirst; x < kEnd; ++x) {
            if (!inRim(x, y)) continue;
            // A chessboard of trees and bushes, so no cell of the rim is left empty.
            if ((x + y) % 2 == 0) {
                place(ids::kTreeTrunk, x, y);
                place(ids::kTreeCanopy, x, y);
            } else {
                place(ids::kBush, x, y);
            }
        }
    }
}

void WorldLayout::scatter(uint32_t seed) {
    const auto index = [](int x, int y) {
        return static_cast<size_t>(y - kFirst) * kSide + static_cast<size_t>(x - kFirst);
    };
    // Cells where the random scatter may not land, mostly landmarks with a margin of one cell. The
    // shed covers 70 to 72 by 72 to 74, so 69 to 73 by 71 to 75 is kept free.
    const auto reserved = [](int x, int y) {
        return inRim(x, y) || x < kFirst + kRim + 1 || y < kFirst + kRim + 1 || x >= kEnd - kRim - 1 ||
               y >= kEnd - kRim - 1 ||
               (x >= kHouseFirst - 1 && x <= kHouseLast + 1 && y >= kHouseFirst - 1 && y <= kHouseLast + 1) ||
               onPath(x, y) || pondDistance(x, y, kShore + 1) <= 1 ||
               std::hypot(static_cast<float>(x - kFireX), static_cast<float>(y - kFireY)) <= kClearing + 1 ||
               std::max(std::abs(x - kStartX), std::abs(y - kStartY)) <= 3 || (x == kSignX && y == kSignY) ||
               (x >= kShedX - 1 && x <= kShedX + 3 && y >= kShedY - 1 && y <= kShedY + 3) ||
               (x == kLampX && y == kLampY) || (x == kHillX && y == kHillY);
    };
    // Turns block number and offset back into tile coordinates; blocks count down a column first.
    // For (62, 66), column 7 and row 8 give 7 * 8 + 6 and 8 * 8 + 2.
    for (const auto& [block, records] : statics_) {
        for (const fixtures::StaticsRecord& s : records)
            keepClear_[index(static_cast<int>(block / kMapBlocksDown * 8 + s.x),
                             static_cast<int>(block % kMapBlocksDown * 8 + s.y))] = 1;
    }
    // Nothing within one cell of another piece of the scatter.
    const auto crowded = [&](int x, int y) {
        // Looks one cell beyond (x, y) without a bounds check, which is why the loops below stay
        // one cell inside the area.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (keepClear_[index(x + dx, y + dy)] != 0) return true;
            }
        }
        return false;
    };
    const auto roams = [](int x, int y) {
        return x >= kSlimeFirstX && x <= kSlimeLastX && y >= kSlimeFirstY && y <= kSlimeLastY;
    };
    // The trees first, then rocks, flowers and tufts.
    place(ids::kTreeTrunk, kHillTreeX, kHillTreeY, hillZ(kHillTreeX, kHillTreeY));
    place(ids::kTreeCanopy, kHillTreeX, kHillTreeY, hillZ(kHillTreeX, kHillTreeY));
    // The marks above were taken before this tree was placed, so it has to be marked by hand, as
    // does the grove.
    keepClear_[index(kHillTreeX, kHillTreeY)] = 1;
    // These trees skip the reserved and crowded tests. They stand beyond the hill's radius, so no
    // height is passed; one moved onto the hill would need hillZ.
    for (const auto& [x, y] : kGrove) {
        place(ids::kTreeTrunk, x, y);
        place(ids::kTreeCanopy, x, y);
        keepClear_[index(x, y)] = 1;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = kFirst + 1; y < kEnd - 1; ++y) {
            for (int x = kFirst + 1; x < kEnd - 1; ++x) {
                if (reserved(x, y) || crowded(x, y)) continue;
                // The value is the same in both passes. A cell below 0.003 that got no tree in the
                // first pass gets nothing in the second either, being still reserved, crowded or
                // in the slime's range, so rocks really take 0.003 to 0.01.
                const float u = hashUnit(x, y, seed ^ 0x5CA7u);
                const int8_t z = land(x, y).z;
                if (pass == 0) {
                    if (u >= 0.003f || roams(x, y)) continue;
                    place(ids::kTreeTrunk, x, y, z);
                    place(ids::kTreeCanopy, x, y, z);
                } else if (u < 0.01f) {
                    // Trees and rocks stay out of the slime's range; flowers and tufts may grow
                    // there.
                    if (roams(x, y)) continue;
                    place(ids::kRockStatic, x, y, z);
                } else if (u < 0.06f) {
                    place(ids::kFlowers, x, y, z);
                } else if (u < 0.14f) {
                    place(ids::kGrassTuft, x, y, z);
                } else {
                    continue;
                }
                // Marked at once, so cells later in the scan see this piece. Changing one
                // threshold can therefore shift what grows further on.
                keepClear_[index(x, y)] = 1;
            }
        }
    }
}

} // namespace mkworld
