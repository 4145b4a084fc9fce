// The map and statics of facet 0 from the layout: the map file at its full length with only the
// demo area's blocks written, and a statics entry for every block.
#include "mkworld.h"
#include "mkworld_layout.h"

#include "fixtures/fixed_record_writer.h"
#include "fixtures/index_data_writer.h"

namespace mkworld {
namespace {} // namespace

void writeMapAndStatics(WorldWriter& out, const WorldOptions& options) {
    const WorldLayout layout(options.seed);

    // The area's blocks, each a piece of the file at its own place.
    constexpr int kAreaBlocks = (WorldLayout::kEnd - WorldLayout::kFirst) / 8;
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(kAreaBlocks * kAreaBlocks);
    std::vector<WorldWriter::Piece> pieces;
    for (int bx = WorldLayout::kFirst / 8; bx < WorldLayout::kEnd / 8; ++bx) {
        for (int by = WorldLayout::kFirst / 8; by < WorldLayout::kEnd / 8; ++by) {
            fixtures::MapBlock block;
            for (int cy = 0; cy < 8; ++cy) {
                for (int cx = 0; cx < 8; ++cx) {
                    block.cells[static_cast<size_t>(cx + 8 * cy)] = layout.land(bx * 8 + cx, by * 8 + cy);
                }
            }
            blocks.push_back(fixtures::buildMapBlocks(std::span(&block, 1)));
            pieces.push_back({uint64_t{mapBlockOf(bx * 8, by * 8)} * fixtures::kMapBlockSize, blocks.back()});
        }
    }
    // Blocks outside the area are holes: land 0 at z 0.
    out.writeSparse("map0.mul", uint64_t{kMapBlocks} * fixtures::kMapBlockSize, pieces);

    fixtures::IndexDataDescription statics;
    statics.entryCount = kMapBlocks;
    for (const auto& [block, records] : layout.statics())
        statics.items.push_back({block, fixtures::buildStaticsBlock(records), 0});
    out.check(fixtures::writeIndexData(out.folder(), "staidx0.mul", "statics0.mul", statics), "staidx0.mul");
}

} // namespace mkworld
