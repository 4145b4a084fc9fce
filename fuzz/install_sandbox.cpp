/*
 * Builds a temporary install on first use and lets fuzz targets swap its files between inputs.
 * Every file path goes through Hd(), so the first write or removal also sets the environment,
 * registers the install and starts the file manager. The folder then serves the whole process and
 * is deleted at exit. The poison calls work on memory alone and do nothing without
 * AddressSanitizer.
 */
#include "install_sandbox.h"

#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "fuzz_check.h"
#include "platform/registry.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_ASAN 1
#endif
#ifdef FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace fs = std::filesystem;

namespace fuzzinstall {

namespace {

// Global because an atexit handler takes no argument.
fs::path g_root;

void removeInstall() {
    // The error code keeps a failed removal from throwing out of the exit handler, which would
    // terminate the process.
    std::error_code ec;
    fs::remove_all(g_root, ec);
}

fs::path makeInstall() {
    // The final 0 keeps a value already in the environment; the later calls pass 1 and replace it.
    setenv("VH_PLATFORM", "headless", 0);
    char pattern[] = "/tmp/vhfuzz.XXXXXX";
    const char* made = mkdtemp(pattern);
    FUZZ_CHECK(made != nullptr);
    const fs::path root = made;
    g_root = root;
    std::atexit(removeInstall);
    const fs::path hd = root / "hd";
    fs::create_directories(hd);
    fs::create_directories(root / "cd" / "client");
    // Set before the key is opened, so that the registration goes to this folder.
    setenv("VH_REGISTRY", (root / "registry.cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    plat::RegKey key;
    FUZZ_CHECK(plat::RegKey::open(plat::RegRoot::LocalMachine, "SOFTWARE\\Tamberline\\Varenholt\\1.0", true,
                                  &key) == 0u);
    FUZZ_CHECK(key.setString("ExePath", (hd / "varenholt").string()) == 0u);
    FUZZ_CHECK(key.setString("InstCDPath", (root / "cd").string() + "/") == 0u);
    resetConfigForTests();
    FileManager::startup();
    return hd;
}

[[maybe_unused]] std::span<const uint8_t> pageRest(std::span<const uint8_t> mapping) {
    if (mapping.empty()) return {};
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t end = reinterpret_cast<uintptr_t>(mapping.data() + mapping.size());
    // Rounds up to a page boundary: with 4096-byte pages, a page-aligned mapping of 5000 bytes
    // ends at 8192, leaving 3192; one of 4096 leaves none.
    const uintptr_t pageEnd = (end + page - 1) / page * page;
    return {mapping.data() + mapping.size(), static_cast<size_t>(pageEnd - end)};
}

} // namespace

const fs::path& Hd() {
    static const fs::path hd = makeInstall();
    return hd;
}

void WriteFile(const char* name, std::span<const uint8_t> bytes) {
    // Truncation keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream out(Hd() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

void RemoveFile(const char* name) {
    // A file that does not exist is no error here.
    std::error_code ec;
    fs::remove(Hd() / name, ec);
}

void PoisonPastEnd([[maybe_unused]] std::span<const uint8_t> mapping) {
#ifdef FUZZ_ASAN
    const std::span<const uint8_t> rest = pageRest(mapping);
    if (!rest.empty()) __asan_poison_memory_region(rest.data(), rest.size());
#endif
}

void UnpoisonPastEnd([[maybe_unused]] std::span<const uint8_t> mapping) {
#ifdef FUZZ_ASAN
    // Recomputed from the span, so pass the same mapping that was poisoned.
    const std::span<const uint8_t> rest = pageRest(mapping);
    if (!rest.empty()) __asan_unpoison_memory_region(rest.data(), rest.size());
#endif
}

} // namespace fuzzinstall
