// The application's data paths: the files of the hard-disk and CD data folders, which every data
// table reads through.
#include "core/file_manager.h"
#include "core/report_log.h"

namespace CApp {

std::string get_HDpath(std::string_view fileName) {
    const std::string folder = FileManager::getHDPath();
    return FileManager::inFolder(folder.empty() ? "./" : folder, fileName);
}

std::string get_CDpath(std::string_view fileName) {
    const std::string folder = FileManager::getCDPath();
    if (folder.empty())
        VHReport::fatal(
            "CApp::get_CDpath: currently no code support for this hardware version of the client.\n");
    return FileManager::inFolder(folder, fileName);
}

} // namespace CApp
