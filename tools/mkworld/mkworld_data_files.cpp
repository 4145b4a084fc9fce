// The files of the data cache's table that must be on the hard disk, at the lengths the demo's
// ids need. No record has content yet: each part of the world fills its records as its reader
// lands (land and statics, art, animations, sounds, textures, gump art, the shed, the skills).
#include "mkworld.h"

#include "fixtures/fixed_record_writer.h"
#include "fixtures/index_data_writer.h"

#include <vector>

namespace mkworld {
namespace {

// Facet 0 is 768 x 512 blocks of 8 x 8 cells.
constexpr uint32_t kMapBlocks = 768 * 512;

struct IndexedFile {
    const char* index;
    const char* data;
    uint32_t entries;
};

constexpr IndexedFile kIndexedFiles[] = {
    {"staidx0.mul", "statics0.mul", kMapBlocks},
    // Up to the last cursor, art 24697.
    {"artidx.mul", "art.mul", 24698},
    // Up to the last equipment animation, 45674.
    {"anim.idx", "anim.mul", 45675},
    {"soundidx.mul", "sound.mul", 345},
    // Textures 1-4.
    {"texidx.mul", "texmaps.mul", 5},
    // Up to the last paperdoll overlay, 60460.
    {"gumpidx.mul", "gumpart.mul", 60461},
    // The garden shed.
    {"multi.idx", "multi.mul", 1},
    {"skills.idx", "skills.mul", 49},
};

// An empty file cannot be mapped, so a data file without records still holds a few bytes.
constexpr uint32_t kFillerBytes = 4;

} // namespace

void writeDataCacheFiles(WorldWriter& out, const WorldOptions&) {
    // Every block is land 0 at z 0 until the terrain is written.
    const std::vector<WorldWriter::Piece> blocks;
    out.writeSparse("map0.mul", uint64_t{kMapBlocks} * fixtures::kMapBlockSize, blocks);

    for (const IndexedFile& file : kIndexedFiles) {
        fixtures::IndexDataDescription description;
        description.entryCount = file.entries;
        description.leadingBytes = kFillerBytes;
        out.check(fixtures::writeIndexData(out.folder(), file.index, file.data, description), file.index);
    }
}

} // namespace mkworld
