// The nine remap files. Only the songs are remapped: the world's songs all play the meadow tune and
// the combat songs the combat tune, so two tunes serve every song the client asks for.
#include "mkworld.h"

#include "fixtures/def_writer.h"

namespace mkworld {
namespace {

constexpr uint16_t kMeadowSong = 8;
constexpr uint16_t kCombatSong = 38;

} // namespace

void writeRemaps(WorldWriter& out) {
    fixtures::DefFilesDescription remaps;
    // An empty file is a valid table with no line.
    for (std::string_view name : fixtures::kDefFileNames) remaps.lines[std::string(name)] = {};
    std::vector<std::string>& music = remaps.lines["music.def"];
    // Every line carries its value: a line without one is left open by the reader.
    for (uint16_t song = 0; song < 8; ++song) music.push_back(fixtures::defLine({song, {kMeadowSong}, 0}));
    for (uint16_t song : {39, 40}) music.push_back(fixtures::defLine({song, {kCombatSong}, 0}));
    out.check(fixtures::writeDefFiles(out.folder(), remaps), "music.def");
}

} // namespace mkworld
