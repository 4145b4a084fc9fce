/*
 * Gives tests a throwaway folder, a minimal registered install, an ended process id, file helpers
 * and the world's services. A failed mkdtemp, install or child process aborts the whole program,
 * so no test goes on with a half-made setup. registerInstall changes environment variables and the
 * service calls change global state; both outlast the call, so the caller undoes them when its
 * test ends.
 */
#include "support/test_support.h"

#include "fixtures/install_settings_writer.h"
#include "fixtures/minimal_install.h"
#include "gump/gump_world_services.h"
#include "windows/windows_world_services.h"
#include "world/world_gump_services.h"
#include "world/world_object_windows.h"
#include "world/world_text_services.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vhtest {

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so the template needs a writable buffer of its own.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vhtest.XXXXXX").string();
    // Never fall back to a shared folder: the destructor removes whatever path_ names.
    char* made = mkdtemp(tmpl.data());
    if (!made) std::abort();
    path_ = made;
}

TempDir::~TempDir() {
    // With an error_code a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path registerInstall(const std::filesystem::path& dir) {
    const std::filesystem::path hd = dir / "hd";
    std::filesystem::create_directories(hd);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // No test reaches the desktop's secret service.
    setenv("VH_SECRET_STORE", "memory", 1);
    if (!fixtures::registerInstallFolder(dir / "registry.cfg", hd) || !fixtures::writeMinimalInstall(hd))
        std::abort();
    return hd;
}

int endedProcessId() {
    const pid_t child = fork();
    // _exit skips exit handlers and stdio flushing, so output buffered before the fork is not
    // written twice.
    if (child == 0) _exit(0);
    // Reaping the child leaves not even a zombie under its id.
    if (child < 0 || waitpid(child, nullptr, 0) != child) std::abort();
    return child;
}

std::vector<std::string> listTree(const std::filesystem::path& root) {
    std::vector<std::string> entries;
    std::error_code ec;
    // An error ends the walk with what was gathered so far; a missing root gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = std::filesystem::relative(it->path(), root).string();
        if (it->is_directory()) name += '/';
        entries.push_back(std::move(name));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void InstallWorldServices() {
    InstallWorldWindowServices();
    InstallWorldGumpServices();
}

void UninstallWorldServices() {
    SetObjectWindowServices(nullptr);
    SetWorldTextServices(nullptr);
    SetWorldGumpServices(nullptr);
}

} // namespace vhtest
