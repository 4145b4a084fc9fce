// The world as a whole: where it goes, what it may replace, and the order of its parts.
#include "mkworld.h"

#include "fixtures/install_settings_writer.h"

#include <optional>
#include <system_error>

namespace mkworld {
namespace {

std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
    if (ec) path = std::filesystem::absolute(folder).lexically_normal();
    // "world/" names the same folder as "world".
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    return path;
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    return absoluteFolder(a) == absoluteFolder(b);
}

bool isEmptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec);
}

// Whatever the user keeps in a folder or names in a settings file is theirs: only a world this tool
// wrote there before is written over.
bool mayWrite(const std::filesystem::path& world, const std::filesystem::path& settings, std::string* error) {
    std::error_code ec;
    const bool settingsThere = std::filesystem::exists(settings, ec);
    const std::optional<std::filesystem::path> named =
        settingsThere ? fixtures::registeredInstallFolder(settings) : std::nullopt;
    const bool ours = named && sameFolder(*named, world);
    if (settingsThere && !ours) {
        *error = settings.string() + " is there and does not name " + world.string() +
                 "; it is left as it is (remove it, or choose another --out)";
        return false;
    }
    if (std::filesystem::exists(world, ec) && !ours && !isEmptyFolder(world)) {
        *error = world.string() + " is not empty and is not a demo world; it is left as it is";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path settingsFileFor(const std::filesystem::path& world) {
    return absoluteFolder(world).parent_path() / "registry.cfg";
}

bool writeWorld(const WorldOptions& options, std::string* error) {
    const std::filesystem::path world = absoluteFolder(options.out);
    const std::filesystem::path settings = settingsFileFor(world);
    if (!mayWrite(world, settings, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(world, ec);

    WorldWriter out(world);
    writeConfiguration(out, options);
    writeLoginServers(out, options);
    writeMacros(out, options);
    writeDataCacheFiles(out, options);
    writeTables(out, options);
    writeHues(out);
    writeFonts(out);
    writeMultis(out);
    writeMapPictures(out, options);
    writeToolTips(out);
    writeLocalizedTexts(out);
    writeChatTexts(out);
    writeOptionsTexts(out);
    writeLights(out);
    writeIntroMovie(out);
    writeCredits(out);
    writeCreationFiles(out);
    // Last, so that a world cut short is never named as an install.
    if (out.ok()) out.check(fixtures::registerInstallFolder(settings, world), settings.string());
    *error = out.error();
    return out.ok();
}

bool writeLoginFile(const WorldOptions& options, std::string* error) {
    const std::filesystem::path world = absoluteFolder(options.out);
    const std::optional<std::filesystem::path> named =
        fixtures::registeredInstallFolder(settingsFileFor(world));
    if (!named || !sameFolder(*named, world)) {
        *error = world.string() + " is not a demo world";
        return false;
    }
    WorldWriter out(world);
    writeLoginServers(out, options);
    *error = out.error();
    return out.ok();
}

} // namespace mkworld
