/*
 * Names the current character's files and reads or replaces whole files through the file manager.
 * Names stay relative until WriteUserFile has them turned into a path for writing. Failures come
 * back as an empty optional or false, so callers must test before using the result.
 */
#include "gump/gump_character_files.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/safe_path.h"
#include "platform/fs.h"
#include "world/world_text_services.h"

std::optional<std::string> CharacterFilePath(std::string_view fileName) {
    const ConfigOptions& o = g_ConfigOptions;
    if (o.shardName.empty() || o.playerName.empty()) return std::nullopt;
    return characterFile(o.acctId, o.shardName, o.playerName, fileName);
}

bool ReadGameFile(const std::string& name, std::string* bytes) {
    std::FILE* f = FileManager::open(name.c_str(), "rb");
    // The caller's bytes are left untouched on this path.
    if (f == nullptr) return false;
    *bytes = plat::readAll(f);
    FileManager::close(f);
    return true;
}

bool WriteUserFile(const std::string& name, std::string_view bytes, const char* caller) {
    const std::string path = FileManager::writePath(name.c_str());
    // As mkdir -p: every folder on the way, an existing one being no failure.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        plat::makeDir(path.substr(0, slash));
    // The results of makeDir are not looked at above; a folder that could not be made shows up
    // here as a failed write.
    if (const int err = plat::replaceFileAtomically(path, bytes); err != 0) {
        VHReport::error("%s: cannot write '%s' (error %d).\n", caller, path.c_str(), err);
        WorldTexts().ShowSystemText(0, 3, "Your settings could not be saved.");
        return false;
    }
    return true;
}
