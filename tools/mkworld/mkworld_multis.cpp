// The multis the demo shard places: the garden shed, 3 x 3 cells from its north corner, built of the
// house's posts, walls and roof.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/multi_writer.h"

#include <vector>

namespace mkworld {
namespace {

// The shard sends the shed as graphic 0x4000 + this id.
constexpr uint32_t kShedMulti = 0;
constexpr uint32_t kPart = 1;
constexpr int16_t kShedSide = 3;
// The roof's top meets the walls' top, as on the house.
constexpr int16_t kRoofZ = 20;

std::vector<fixtures::MultiRecord> shedRecords() {
    // The item itself is the post at the north corner, on the cell the shard names.
    std::vector<fixtures::MultiRecord> records = {{ids::kCornerPost, 0, 0, 0, 0}};
    // The other posts where the walls meet, each on the cell whose bottom corner that is.
    records.push_back({ids::kCornerPost, 1, 0, 0, kPart});
    records.push_back({ids::kCornerPost, 0, 1, 0, kPart});
    records.push_back({ids::kCornerPost, 1, 1, 0, kPart});
    // The ring cells carry the wall along the edge they share with the one cell inside; the ring
    // cell on the south side is left open as the doorway.
    records.push_back({ids::kWallSouthEast, 0, 1, 0, kPart});
    records.push_back({ids::kWallNorthWest, 2, 1, 0, kPart});
    records.push_back({ids::kWallSouthWest, 1, 0, 0, kPart});
    // The roof covers the ring as well: the roof cut looks at the cell south-east of the player.
    for (int16_t y = 0; y < kShedSide; ++y) {
        for (int16_t x = 0; x < kShedSide; ++x) records.push_back({ids::kRoof, x, y, kRoofZ, kPart});
    }
    return records;
}

} // namespace

void writeMultis(WorldWriter& out) {
    fixtures::MultiDescription multis;
    multis.multis[kShedMulti] = shedRecords();
    out.check(fixtures::writeMultis(out.folder(), multis), "multi.idx");
}

} // namespace mkworld
