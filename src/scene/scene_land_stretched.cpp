// Stretched land: the corner normals, shades and triangle split computed once, the rectangle, the
// height queries and the two triangles drawn.
#include "core/config_file.h"
#include "render/render_land.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_pool_blocks.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The light falls along this vector; the normals are scaled to 256.
constexpr int32_t kLight[3] = {100, -30, 23};
constexpr int32_t kNormalLength = 256;
constexpr int32_t kMaxShade = 15;
// At 4 pixels a step, 11 steps are the 44 pixels of a flat tile's height: from there on the bottom
// corner is level with the top one on the screen, or above it.
constexpr int32_t kBackFacingRise = 11;

struct Vector {
    int32_t x = 0, y = 0, z = 0;
};

// The sum of the normals of a tile's two triangles, whatever the split: corners in pixels.
Vector faceNormal(const std::array<int8_t, 4>& h) {
    // Only the differences across the two diagonals matter. A flat tile at any height gives (0, 0,
    // 968).
    return {22 * 4 * (h[3] - h[1]), 22 * 4 * (h[0] - h[2]), 968};
}

// The tiles around each corner, as (dx, dy) from the tile: top, right, bottom, left.
constexpr int32_t kCornerTiles[4][4][2] = {
    {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}},
    {{0, -1}, {1, -1}, {0, 0}, {1, 0}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{-1, 0}, {0, 0}, {-1, 1}, {0, 1}},
};

// Averages the four tiles that meet at the corner. Neighbours sharing the corner average the same
// four, so their shades match along the common edge.
int32_t cornerShade(const LandNeighbourhood& heights, int corner) {
    Vector sum;
    for (const auto& d : kCornerTiles[corner]) {
        const Vector n = faceNormal(heights[static_cast<size_t>(d[1] + 1)][static_cast<size_t>(d[0] + 1)]);
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
    }
    const Vector mean{sum.x >> 2, sum.y >> 2, sum.z >> 2};
    // The z part of the mean is 968 whatever the heights, so the length is not zero and the
    // division below holds.
    const double length =
        std::sqrt(double(mean.x) * mean.x + double(mean.y) * mean.y + double(mean.z) * mean.z);
    const double scale = kNormalLength / length;
    const Vector unit{static_cast<int32_t>(mean.x * scale), static_cast<int32_t>(mean.y * scale),
                      static_cast<int32_t>(mean.z * scale)};
    // Flat land has the normal (0, 0, 256), and 256 * 23 / 1000 gives shade 5. If the left corner
    // is 11 above the right in all four tiles, x and z are both 181, which gives 22 and is held at
    // 15.
    const int32_t shade = (unit.x * kLight[0] + unit.y * kLight[1] + unit.z * kLight[2]) / 1000;
    return std::clamp(shade, 0, kMaxShade);
}

// The highest of the corners in order, a later one only when strictly higher.
int32_t highest(const std::array<int8_t, 4>& z, std::initializer_list<int32_t> corners) {
    // The list must not be empty, as its first entry is read at once.
    int32_t held = *corners.begin();
    for (int32_t c : corners) {
        if (z[static_cast<size_t>(c)] > z[static_cast<size_t>(held)]) held = c;
    }
    return held;
}

bool playerIsGhost() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
}

} // namespace

LandShape ComputeLandShape(const LandNeighbourhood& heights) {
    const std::array<int8_t, 4>& z = heights[1][1];
    LandShape s;
    s.backFacing = z[2] >= z[0] + kBackFacingRise ? 1 : 0;
    for (int c = 0; c < 4; ++c) s.shade[static_cast<size_t>(c)] = cornerShade(heights, c);
    // The flatter diagonal becomes the shared edge.
    if (std::abs(z[0] - z[2]) <= std::abs(z[1] - z[3])) {
        // Split from top to bottom: A is the right half and B the left. Heights 0, 0, 10, 0 differ
        // by 10 this way and by 0 the other, so they take the branch below.
        s.triangleA = {0, 1, 2};
        s.triangleB = {2, 3, 0};
        s.highestA = highest(z, {0, 1, 2});
        s.highestB = highest(z, {2, 3, 0});
    } else {
        // Split from right to left: A is the upper half and B the lower.
        s.triangleA = {0, 1, 3};
        s.triangleB = {1, 2, 3};
        s.highestA = highest(z, {0, 1, 3});
        s.highestB = highest(z, {2, 3, 1});
    }
    return s;
}

void CStretchedLand::Init(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners) {
    // The position holds x in its low 16 bits and y in its high 16, both signed.
    const int32_t x = static_cast<int16_t>(position & 0xFFFF), y = static_cast<int16_t>(position >> 16);
    LandNeighbourhood heights{};
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            // The tile's own corners are the ones passed in; only the eight around it are asked of
            // the map.
            heights[static_cast<size_t>(dy + 1)][static_cast<size_t>(dx + 1)] =
                dx == 0 && dy == 0 ? corners : MapManager::GetLandCornerZ(x + dx, y + dy);
        }
    }
    Init(landId, position, heights);
}

void CStretchedLand::Init(uint16_t landId, uint32_t position, const LandNeighbourhood& heights) {
    corners_ = heights[1][1];
    // A sum of -5 gives -((5 + 3) / 4) = -2, where plain division would give -1.
    const int32_t sum = corners_[0] + corners_[1] + corners_[2] + corners_[3];
    // The floor of the mean, also for negative heights.
    const int32_t mean = sum >= 0 ? sum / 4 : -((-sum + 3) / 4);
    SetGraphic(landId);
    SetPosition(static_cast<int16_t>(position & 0xFFFF), static_cast<int16_t>(position >> 16),
                static_cast<int16_t>(mean));
    // The shape is not worked out again when drawing, so corners_ and shape_ must be set together.
    shape_ = ComputeLandShape(heights);
}

int32_t CStretchedLand::GetTopZ() const {
    // The same choice of diagonal as in ComputeLandShape, ties included. The result is the height
    // in the middle of the shared edge, rounded down, and would be off the drawn surface if the
    // two rules differed.
    const bool firstDiagonal = std::abs(corners_[0] - corners_[2]) <= std::abs(corners_[1] - corners_[3]);
    return firstDiagonal ? (corners_[0] + corners_[2]) >> 1 : (corners_[1] + corners_[3]) >> 1;
}

int32_t CStretchedLand::GetLowZ() const {
    return *std::min_element(corners_.begin(), corners_.end());
}

int32_t CStretchedLand::GetCornerZ(int32_t direction) const {
    // Odd directions name a corner and even ones the middle of an edge. Direction 1 gives corner
    // 1, direction 2 the mean of corners 1 and 2, and direction 7 wraps round to corner 0.
    const int32_t h = (direction >> 1) & 3;
    const int32_t next = (h + 1) & 3;
    if ((direction & 1) != 0) return corners_[static_cast<size_t>(next)];
    return (corners_[static_cast<size_t>(h)] + corners_[static_cast<size_t>(next)]) >> 1;
}

bool CStretchedLand::IsHidden() const {
    if (!IsLinked()) return true;
    if (!DrawManager::IsZClipOn()) return false;
    const int32_t level = DrawManager::GetZClipLevel();
    // Hidden only if both triangles reach above the level; with one still below, the tile stays
    // visible and Draw leaves out the other half.
    return corners_[static_cast<size_t>(shape_.highestA)] > level &&
           corners_[static_cast<size_t>(shape_.highestB)] > level;
}

void CStretchedLand::ComputeRect() {
    // The side corners lie 22 pixels below the top one and the bottom corner 44, each raised 4
    // pixels a step. Row 10 with heights 0, 0, 5, 0 gives 220, 242, 224 and 242, so the rectangle
    // runs from 220 to 242.
    const int32_t ys[4] = {22 * row - 4 * corners_[0], 22 * row + 22 - 4 * corners_[1],
                           22 * row + 44 - 4 * corners_[2], 22 * row + 22 - 4 * corners_[3]};
    SetRect(
        {22 * column - 22, *std::min_element(ys, ys + 4), 22 * column + 22, *std::max_element(ys, ys + 4)});
}

void CStretchedLand::Draw(const plat::Rect& clip) {
    const uint16_t art = RemapLandArt(graphic);
    if (shape_.backFacing != 0 || art == kNoGroundArt) return;
    const LandTexture texture = GetLandTexture(GetLandTileData(graphic).textureId);
    const int32_t left = GetRect().left - DrawManager::GetScrollX();
    // Taken from the row and not from the rectangle, whose top already has the corner heights in
    // it.
    const int32_t rowY = 22 * row - DrawManager::GetScrollY();
    if (!texture) {
        // A texture that cannot be trusted gives the flat art in its place.
        if (texture.refused) DrawFlatLand(art, left, rowY - 4 * z, clip);
        return;
    }
    const std::array<int8_t, 4>& c = corners_;
    // Not the corners of ComputeRect: on level ground the right one lies 46 pixels across and the
    // bottom one 45 down, past the 44 of the flat tile.
    std::array<LandVertex, 4> v = {
        LandVertex{left + 22, rowY - 4 * c[0] - 1, 1}, LandVertex{left + 46, rowY - 4 * c[1] + 22, 2},
        LandVertex{left + 23, rowY - 4 * c[2] + 45, 3}, LandVertex{left, rowY - 4 * c[3] + 22, 4}};
    const bool grey = playerIsGhost() || (g_ConfigOptions.colorOutOfRange && !InUpdateRange());
    const auto fill = grey ? DrawTexturedTriangleGrey : DrawTexturedTriangle;
    // Reads v by reference, so a vertex moved between two calls affects only the later one.
    const auto triangle = [&](const std::array<int32_t, 3>& corners) {
        const std::array<LandVertex, 3> t = {v[static_cast<size_t>(corners[0])],
                                             v[static_cast<size_t>(corners[1])],
                                             v[static_cast<size_t>(corners[2])]};
        const std::array<int32_t, 3> shades = {shape_.shade[static_cast<size_t>(corners[0])],
                                               shape_.shade[static_cast<size_t>(corners[1])],
                                               shape_.shade[static_cast<size_t>(corners[2])]};
        fill(g_DrawTarget, texture, t, shades, clip);
    };
    // Each half is judged by its own highest corner and is drawn whole or not at all. This path
    // returns before the seam adjustment below.
    if (DrawManager::IsZClipOn()) {
        const int32_t level = DrawManager::GetZClipLevel();
        if (c[static_cast<size_t>(shape_.highestA)] <= level) triangle(shape_.triangleA);
        if (c[static_cast<size_t>(shape_.highestB)] <= level) triangle(shape_.triangleB);
        return;
    }
    // Has to be drawn before v[0] moves. In the case below, as with heights 0, 0, 0, 21, the split
    // runs from top to bottom, so both triangles use that vertex.
    triangle(shape_.triangleA);
    // A steep drop on the left alone: the second triangle starts a pixel right, closing its seam.
    if (c[0] == c[1] && c[1] == c[2] && c[3] - c[0] > 20) ++v[0].x;
    triangle(shape_.triangleB);
}

namespace {

auto& stretchedPool() {
    return PoolBlocks::pool<CStretchedLand, kLandTileBlock>();
}

} // namespace

// Returns null when the pool has no tile to give, which callers must allow for. The tile goes back
// through Release, not delete.
CStretchedLand* NewStretchedLand(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners) {
    CStretchedLand* const tile = stretchedPool().Take();
    if (tile != nullptr) tile->Init(landId, position, corners);
    return tile;
}

void CStretchedLand::Release() {
    // Unlinked before it goes back to the pool; otherwise the draw list would still point at a
    // tile the pool may hand out again. The pointer must not be used afterwards.
    if (IsLinked()) RemoveFromDrawList();
    stretchedPool().Give(this);
}
