// The files of the data cache's table that must be on the hard disk whose content has not come
// yet (sounds, the skills): at the lengths the demo's ids need, every entry absent.
#include "mkworld.h"

#include "fixtures/index_data_writer.h"

namespace mkworld {
namespace {

struct IndexedFile {
    const char* index;
    const char* data;
    uint32_t entries;
};

constexpr IndexedFile kIndexedFiles[] = {
    {"skills.idx", "skills.mul", 49},
};

// An empty file cannot be mapped, so a data file without records still holds a few bytes.
constexpr uint32_t kFillerBytes = 4;

} // namespace

void writeDataCacheFiles(WorldWriter& out, const WorldOptions& options) {
    writeMapAndStatics(out, options);
    writeArt(out, options);
    writeAnimations(out);
    writeSounds(out);
    for (const IndexedFile& file : kIndexedFiles) {
        fixtures::IndexDataDescription description;
        description.entryCount = file.entries;
        description.leadingBytes = kFillerBytes;
        out.check(fixtures::writeIndexData(out.folder(), file.index, file.data, description), file.index);
    }
}

} // namespace mkworld
