// Item requests through the data cache: straight from files mapped from the hard disk, and through
// the cache file for files on the CD with a working set four times the cache, so eviction runs.
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "platform/registry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kItems = 4000;
constexpr uint32_t kItemBytes = 1000;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file of the installation in one folder: the art pair with kItems items, the other pairs
// with one item, one record in each file of fixed records.
void writeInstall(const fs::path& folder) {
    fs::create_directories(folder);
    for (const CDHDCache::DataFileInfo& row : CDHDCache::DataFileTable()) {
        if (!row.onCD) continue;
        if (row.recordSize == 12) {
            const uint32_t items = row.id == 3 ? kItems : 1;
            std::vector<uint8_t> index;
            for (uint32_t i = 0; i < items; ++i) {
                put32(index, i * kItemBytes);
                put32(index, kItemBytes);
                put32(index, i);
            }
            writeFile(folder / row.name, index);
            writeFile(folder / CDHDCache::DataFileTable()[row.id + 1].name,
                      std::vector<uint8_t>(size_t{items} * kItemBytes, static_cast<uint8_t>(row.id)));
        } else if (row.recordSize > 0) {
            writeFile(folder / row.name, std::vector<uint8_t>(static_cast<size_t>(row.recordSize), 0));
        }
    }
}

// A temporary install registered as the program's, started and stopped around one benchmark.
class Install {
public:
    explicit Install(bool onCD) {
        std::string tmpl = (fs::temp_directory_path() / "vhbench.XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = tmpl;
        previous_ = fs::current_path();
        fs::current_path(root_);
        setenv("VH_NS", ("bench.datacache." + std::to_string(getpid())).c_str(), 1);
        setenv("VH_REGISTRY", (root_ / "registry.cfg").c_str(), 1);
        plat::RegKey key;
        plat::RegKey::open(plat::RegRoot::LocalMachine, "SOFTWARE\\Tamberline\\Varenholt\\1.0", true, &key);
        key.setString("ExePath", (root_ / "hd" / "varenholt").string());
        key.setString("InstCDPath", (root_ / "cd").string() + "/");
        fs::create_directories(root_ / "hd");
        writeInstall(onCD ? root_ / "cd" / "client" : root_ / "hd");

        g_ConfigOptions.hdUsage = 0;
        g_ConfigOptions.cacheSize = 1;
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
    }
    ~Install() {
        CDHDCache::shutdown();
        FileManager::shutdown();
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

private:
    fs::path root_;
    fs::path previous_;
};

// The program's own generator, so that both paths see the same request order.
std::vector<uint32_t> requestOrder() {
    std::vector<uint32_t> ids(1 << 16);
    uint32_t x = 12345;
    for (uint32_t& id : ids) {
        x = x * 214013 + 2531011;
        id = ((x >> 16) & 0x7FFF) % kItems;
    }
    return ids;
}

void BM_GetCacheItem(benchmark::State& state) {
    const bool onCD = state.range(0) != 0;
    Install install(onCD);
    if (CDHDCache::IsFromHardDisk(4) == onCD) {
        state.SkipWithError("the art files were not mapped from where they were written");
        return;
    }
    const std::vector<uint32_t> ids = requestOrder();
    size_t i = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        uint32_t length = 0, extra = 0;
        const uint8_t* p = CDHDCache::GetCacheItem(3, 4, ids[i++ & (ids.size() - 1)], &length, &extra);
        benchmark::DoNotOptimize(p);
        bytes += length;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(onCD ? "cache file" : "hard disk");
}

BENCHMARK(BM_GetCacheItem)->Arg(0)->Arg(1);

} // namespace
