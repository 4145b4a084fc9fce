// The demo world's ground and statics as one picture of facet 0: the meadow inside a forest rim,
// the house, the path to the campfire and the pond, the hill. The map and statics files are
// written from it, and the tests read the files back against it.
#pragma once

#include "fixtures/fixed_record_writer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mkworld {

// Facet 0 is 768 x 512 blocks of 8 x 8 cells.
constexpr uint32_t kMapBlocksDown = 512;
constexpr uint32_t kMapBlocks = 768 * kMapBlocksDown;
constexpr uint32_t mapBlockOf(int x, int y) {
    return static_cast<uint32_t>(x >> 3) * kMapBlocksDown + static_cast<uint32_t>(y >> 3);
}

class WorldLayout {
public:
    // Tiles x, y in [kFirst, kEnd); everything else is land 0 at z 0 with nothing on it.
    static constexpr int kFirst = 16;
    static constexpr int kEnd = 112;

    explicit WorldLayout(uint32_t seed);

    fixtures::MapCell land(int x, int y) const;
    // The statics of each block that has any, in the order they are written: a tree's trunk comes
    // before its canopy.
    const std::map<uint32_t, std::vector<fixtures::StaticsRecord>>& statics() const { return statics_; }

private:
    void setLand(int x, int y, fixtures::MapCell cell);
    void place(uint16_t graphic, int x, int y, int8_t z = 0);

    void shapeGround(uint32_t seed);
    void buildHouse();
    void plantRim();
    void scatter(uint32_t seed);

    std::vector<fixtures::MapCell> land_;
    std::map<uint32_t, std::vector<fixtures::StaticsRecord>> statics_;
    std::vector<uint8_t> keepClear_;
};

} // namespace mkworld
