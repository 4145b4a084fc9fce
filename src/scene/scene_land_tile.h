// Land tiles: one land draw item per map tile around the player. Flat ground is a 44 x 44 art diamond
// (`CLandTile`); sloped ground with a texture is two textured, shaded triangles over the four corner
// heights (`CStretchedLand`). Their graphic is the land tile id. Both come from pools of 128 that
// never give their blocks back (world/world_pool_blocks.h); Release returns a tile to its pool.
#pragma once

#include "render/render_draw_item.h"

#include <array>
#include <cstdint>

class CLandTile : public CDrawItem {
public:
    // position: x | y << 16.
    void Init(uint16_t landId, uint32_t position, int16_t tileZ);
    // Back to its pool.
    void Release() override;

    bool IsLandTile() const override { return true; }
    // With the z-clip on, hidden above its level.
    bool IsHidden() const override;
    // The art diamond, grey for a ghost; the art remap's id 2 marks ground that is not drawn.
    void Draw(const plat::Rect& clip) override;
    // left = 22 * column - 22, top = 22 * row - 4 * z, 44 x 44.
    void ComputeRect() override;
    // Key z - 1; among equal keys before every item that is not land.
    void AddToDrawList() override;
};

// The corner heights of a tile and its eight neighbours, [dy + 1][dx + 1] for the tile (x + dx,
// y + dy); each in the order top, right, bottom, left.
using LandNeighbourhood = std::array<std::array<std::array<int8_t, 4>, 3>, 3>;

// What a stretched tile computes once when it is made.
struct LandShape {
    // Darkness 0 ... 15 at each corner, from the corner normals against the light.
    std::array<int32_t, 4> shade{};
    // The two triangles' corners: the flatter diagonal is their shared edge.
    std::array<int32_t, 3> triangleA{};
    std::array<int32_t, 3> triangleB{};
    int32_t highestA = 0;
    int32_t highestB = 0;
    // Corner 2 at least 11 above corner 0: the diamond would fold over, and is not drawn.
    uint32_t backFacing = 0;
};
LandShape ComputeLandShape(const LandNeighbourhood& heights);

class CStretchedLand : public CDrawItem {
public:
    // position: x | y << 16; corners: the heights of the top, right, bottom and left corners. z
    // becomes the floor of the corners' mean; the neighbours' corners for the shading come from the
    // map manager.
    void Init(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners);
    // The same with the neighbourhood given: heights[1][1] are the tile's own corners.
    void Init(uint16_t landId, uint32_t position, const LandNeighbourhood& heights);
    // Back to its pool.
    void Release() override;
    bool IsLandTile() const override { return true; }
    bool IsStretchedLand() const override { return true; }
    // With the z-clip on, hidden when the highest corners of both triangles lie above its level.
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    // Across the diamond; from the highest to the lowest corner on screen.
    void ComputeRect() override;
    // Key GetTopZ (as a 16-bit value) - 1, with the land tie-break.
    void AddToDrawList() override;

    // The mean of the flatter diagonal's corners.
    int32_t GetTopZ() const override;
    int32_t GetLowZ() const override;
    // The height of the tile's edge or corner in direction 0 ... 7.
    int32_t GetCornerZ(int32_t direction) const override;

    const std::array<int8_t, 4>& GetCorners() const { return corners_; }
    const LandShape& GetShape() const { return shape_; }

private:
    std::array<int8_t, 4> corners_{};
    LandShape shape_;
};

// The land tile id the art remap draws in its place (the remap of the .def tables, seed 0).
uint16_t RemapLandArt(uint16_t landId);
// Ground marked as having no ground: never drawn, still picked.
constexpr uint16_t kNoGroundArt = 2;

constexpr uint32_t kLandTileBlock = 128;
// position: x | y << 16. Null when no block can be had.
CLandTile* NewLandTile(uint16_t landId, uint32_t position, int16_t tileZ);
// corners: the heights of the top, right, bottom and left corners.
CStretchedLand* NewStretchedLand(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners);
