// The demo world: a small install of our own, written into one folder, with the settings file that
// names it beside the folder. Every file comes from a writer of tests/fixtures/, so the tests and
// the world share one implementation of each format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace mkworld {

struct WorldOptions {
    std::filesystem::path out;
    std::string loginHost;
    uint16_t loginPort = 0;
    // Everything generated follows from it: one seed, one world, byte for byte.
    uint32_t seed = 1;
    // The install's settings mark the client's first launch, which plays the intro once.
    bool firstLaunch = false;
};

// The settings file that names the world: "registry.cfg" in the folder that holds it.
std::filesystem::path settingsFileFor(const std::filesystem::path& world);

// Writes the whole world. A folder that holds something other than an earlier demo world, or a
// settings file that names another install, is left as it is: false, with the reason.
bool writeWorld(const WorldOptions& options, std::string* error);
// Rewrites only "login.cfg" of a world already written: the shard's port changes from run to run.
bool writeLoginFile(const WorldOptions& options, std::string* error);

// Writes the files of one part of the world into its folder and keeps the first failure.
class WorldWriter {
public:
    explicit WorldWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    bool write(std::string_view name, std::span<const uint8_t> bytes);
    bool write(std::string_view name, std::string_view text);
    // A file of length bytes holding only the given pieces; the rest is left as holes that read as
    // zeros, so a full-size map costs only the blocks that have content.
    struct Piece {
        uint64_t offset = 0;
        std::span<const uint8_t> bytes;
    };
    bool writeSparse(std::string_view name, uint64_t length, std::span<const Piece> pieces);
    // For writers that make their files themselves.
    bool check(bool written, std::string_view name);
    // A fault of the world's own making; the first one is kept.
    void fail(std::string problem);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::string error_;
};

// The parts of the world, each writing its own files.
void writeConfiguration(WorldWriter& out, const WorldOptions& options);
void writeLoginServers(WorldWriter& out, const WorldOptions& options);
// "keynames.txt" and "macros.txt": the demo character's macro keys.
void writeMacros(WorldWriter& out, const WorldOptions& options);
void writeDataCacheFiles(WorldWriter& out, const WorldOptions& options);
void writeTables(WorldWriter& out, const WorldOptions& options);
void writeTileData(WorldWriter& out);
void writeRemaps(WorldWriter& out);
void writeMapAndStatics(WorldWriter& out, const WorldOptions& options);
// Land and static art, the pointers, the textures and the gump art.
void writeArt(WorldWriter& out, const WorldOptions& options);
// The person with what it wears, the skeleton and the slime.
void writeAnimations(WorldWriter& out);
void writeHues(WorldWriter& out);
void writeFonts(WorldWriter& out);
// The radar's colours and the course map's world picture.
void writeMapPictures(WorldWriter& out, const WorldOptions& options);
// The garden shed's multi record.
void writeMultis(WorldWriter& out);
// The tool-tip texts of the log-in screens.
void writeToolTips(WorldWriter& out);
// The localised messages the demo shard sends.
void writeLocalizedTexts(WorldWriter& out);
void writeChatTexts(WorldWriter& out);
// The options window's description.
void writeOptionsTexts(WorldWriter& out);
// The light masks.
void writeLights(WorldWriter& out);
// The sounds and the two songs.
void writeSounds(WorldWriter& out);
// The skill names and use flags, and the skill group file.
void writeSkills(WorldWriter& out);
// The intro's test movie and its subtitle.
void writeIntroMovie(WorldWriter& out);
// "credits.dat" and its songs.
void writeCredits(WorldWriter& out);
// "prof.txt" and the texts of the profession screen and the start-town map.
void writeCreationFiles(WorldWriter& out);

} // namespace mkworld
