// The files of the data cache's table that must be on the hard disk whose content has not come
// yet (animations, sounds, the skills): at the lengths the demo's ids need, every entry absent; and
// the garden shed's multi.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/index_data_writer.h"
#include "fixtures/multi_writer.h"

namespace mkworld {
namespace {

struct IndexedFile {
    const char* index;
    const char* data;
    uint32_t entries;
};

constexpr IndexedFile kIndexedFiles[] = {
    // Up to the last equipment animation, 45674.
    {"anim.idx", "anim.mul", 45675},
    {"soundidx.mul", "sound.mul", 345},
    {"skills.idx", "skills.mul", 49},
};

// The shed's 3 x 3 cells from the corner its item stands on: walls on the edges the ring shares
// with the middle cell, posts where they meet, a roof over all of it. Record 0 is the item itself.
fixtures::MultiRecord part(uint16_t graphic, int16_t x, int16_t y, int16_t z = 0) {
    return {graphic, x, y, z, 1};
}

fixtures::MultiDescription shed() {
    std::vector<fixtures::MultiRecord> records = {
        {ids::kCornerPost, 0, 0, 0, 0},  part(ids::kWallSouthEast, 0, 1), part(ids::kWallNorthWest, 2, 1),
        part(ids::kWallSouthWest, 1, 0), part(ids::kWallNorthEast, 1, 2), part(ids::kCornerPost, 2, 0),
        part(ids::kCornerPost, 0, 2),    part(ids::kCornerPost, 2, 2)};
    for (int16_t y = 0; y < 3; ++y) {
        for (int16_t x = 0; x < 3; ++x) records.push_back(part(ids::kRoof, x, y, 20));
    }
    fixtures::MultiDescription multis;
    multis.multis[0] = records;
    return multis;
}

// An empty file cannot be mapped, so a data file without records still holds a few bytes.
constexpr uint32_t kFillerBytes = 4;

} // namespace

void writeDataCacheFiles(WorldWriter& out, const WorldOptions& options) {
    writeMapAndStatics(out, options);
    writeArt(out, options);
    for (const IndexedFile& file : kIndexedFiles) {
        fixtures::IndexDataDescription description;
        description.entryCount = file.entries;
        description.leadingBytes = kFillerBytes;
        out.check(fixtures::writeIndexData(out.folder(), file.index, file.data, description), file.index);
    }
    out.check(fixtures::writeMultis(out.folder(), shed()), "multi.idx");
}

} // namespace mkworld
