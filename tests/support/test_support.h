// Helpers shared by every test program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vhtest {

// A fresh folder under the system temp dir, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points VH_REGISTRY at <dir>/registry.cfg and XDG_DATA_HOME at <dir>/data, keeps secrets in memory
// (VH_SECRET_STORE), and registers an install
// whose HD folder is <dir>/hd/, as the client looks it up at start, with the least data files
// start-up needs. Returns the HD folder.
std::filesystem::path registerInstall(const std::filesystem::path& dir);

// The id of a process that has ended, as a crashed writer leaves it in its temporary file's name.
int endedProcessId();

// Every file and folder below root, relative to it, sorted; folders end in '/'.
std::vector<std::string> listTree(const std::filesystem::path& root);

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

// The services the windows and the gump framework lend the object model, as start-up installs them;
// the uninstall puts back the world's own, which show and tell nothing.
void InstallWorldServices();
void UninstallWorldServices();

} // namespace vhtest
