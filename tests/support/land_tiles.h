// Land tiles for tests that walk or pick: flat tiles of one id and height over a rectangle, or a
// stretched one, taken from their pools and filed in the draw map; all given back at the end.
#pragma once

#include "scene/scene_land_tile.h"
#include "world/world_pools.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vhtest {

class LandTiles {
public:
    LandTiles() = default;
    ~LandTiles() { Release(); }
    LandTiles(const LandTiles&) = delete;
    LandTiles& operator=(const LandTiles&) = delete;

    // Flat land over [x0, x1] x [y0, y1] at height z; false when a pool is out of blocks.
    bool Flat(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t id, int16_t z) {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                CLandTile* tile = NewLandTile(id, position(x, y), z);
                if (tile == nullptr) return false;
                file(tile);
            }
        }
        return true;
    }
    // Corner heights top, right, bottom, left.
    bool Stretched(int32_t x, int32_t y, const std::array<int8_t, 4>& corners, uint16_t id) {
        CStretchedLand* tile = NewStretchedLand(id, position(x, y), corners);
        if (tile == nullptr) return false;
        file(tile);
        return true;
    }
    void Release() {
        for (CDrawItem* tile : tiles_) {
            if (tile->IsLinked()) tile->RemoveFromDrawList();
            tile->Release();
        }
        tiles_.clear();
    }

private:
    static uint32_t position(int32_t x, int32_t y) {
        return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16;
    }
    void file(CDrawItem* tile) {
        tile->AddToDrawList();
        tiles_.push_back(tile);
    }
    std::vector<CDrawItem*> tiles_;
};

} // namespace vhtest
