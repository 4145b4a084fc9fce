// The files of the data cache's table that must be on the hard disk.
#include "mkworld.h"

namespace mkworld {

void writeDataCacheFiles(WorldWriter& out, const WorldOptions& options) {
    writeMapAndStatics(out, options);
    writeArt(out, options);
    writeAnimations(out);
    writeSounds(out);
    writeSkills(out);
}

} // namespace mkworld
