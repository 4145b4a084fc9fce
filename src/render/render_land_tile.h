// Land tiles, as far as the draw map uses them: one land draw item per map tile around the player,
// flat (a 44 x 44 art diamond) or stretched over its four corner heights. Their graphic is the land
// tile id. The land code fills in the rest.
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
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    // left = 22 * column - 22, top = 22 * row - 4 * z, 44 x 44.
    void ComputeRect() override;
    // Key z - 1; among equal keys before every item that is not land.
    void AddToDrawList() override;
};

class CStretchedLand : public CDrawItem {
public:
    // corners: the heights of the top, right, bottom and left corners.
    void Init(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners);
    // Back to its pool.
    void Release() override;
    bool IsLandTile() const override { return true; }
    bool IsStretchedLand() const override { return true; }
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    // Key GetTopZ (as a 16-bit value) - 1, with the land tie-break.
    void AddToDrawList() override;
};
