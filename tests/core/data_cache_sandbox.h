// A data-cache test in its own install: the HD folder and the CD's client folder of the file
// manager sandbox, the configuration set for the CD mode with a 1 MB cache, and helpers that write
// the installation's files and read the cache file's lists back.
#pragma once

#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/data_cache.h"
#include "fixtures/fixed_record_writer.h"
#include "fixtures/index_data_writer.h"
#include "fixtures/le_writer.h"
#include "support/file_manager_sandbox.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vhtest {

// The cache file's header and block headers as the file holds them.
class CacheFileView {
public:
    explicit CacheFileView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint32_t word(size_t offset) const {
        return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<uint32_t>(bytes_[offset + 3]) << 24;
    }
    uint32_t mostRecent() const { return word(0); }
    uint32_t leastRecent() const { return word(4); }
    uint32_t firstFree() const { return word(8); }
    uint32_t lastFree() const { return word(12); }
    uint32_t firstSpare() const { return word(16); }
    uint32_t lastSpare() const { return word(20); }

    struct Block {
        uint32_t size, file, offset, next, prev, record;
    };
    Block block(uint32_t h) const {
        const size_t at = 24 + size_t{h} * 24;
        return {word(at), word(at + 4), word(at + 8), word(at + 12), word(at + 16), word(at + 20)};
    }
    size_t size() const { return bytes_.size(); }

    // The headers of a list from its first to its last, following next.
    std::vector<uint32_t> walk(uint32_t first) const {
        std::vector<uint32_t> list;
        for (uint32_t h = first; h != CDHDCache::kNone && list.size() <= bytes_.size() / 24;
             h = block(h).next) {
            list.push_back(h);
        }
        return list;
    }

private:
    std::span<const uint8_t> bytes_;
};

class DataCacheSandbox : public FileManagerSandbox {
protected:
    enum class Where { HD, CD };

    void SetUp() override {
        FileManagerSandbox::SetUp();
        g_ConfigOptions.hdUsage = 0;
        g_ConfigOptions.cacheSize = 1;
        g_ConfigOptions.useVerData = true;
    }

    void TearDown() override {
        CDHDCache::shutdown();
        CDHDCache::WatchShutdownFlag(nullptr);
        FileManagerSandbox::TearDown();
    }

    std::filesystem::path folder(Where where) const { return where == Where::HD ? hd() : cd() / "client"; }

    // Every file the installation needs, each with one small item (or record), in that folder.
    void installRequired(Where where) {
        for (const CDHDCache::DataFileInfo& row : CDHDCache::DataFileTable()) {
            if (!row.onCD) continue;
            if (row.recordSize == 12) {
                const std::string data = CDHDCache::DataFileTable()[row.id + 1].name;
                fixtures::IndexDataDescription d;
                d.items.push_back({0, fixtures::patternBytes(row.id, 16), 0});
                ASSERT_TRUE(fixtures::writeIndexData(folder(where), row.name, data, d));
            } else if (row.recordSize > 0) {
                const std::vector<fixtures::MapBlock> blocks(1);
                ASSERT_TRUE(fixtures::writeBytes(folder(where) / row.name, fixtures::buildMapBlocks(blocks)));
            }
        }
    }

    // An index and data pair, each file in its own folder.
    void writePair(DataFileId indexFile, Where indexWhere, Where dataWhere,
                   const fixtures::IndexDataDescription& d) {
        const fixtures::IndexDataFiles files = fixtures::buildIndexData(d);
        const auto table = CDHDCache::DataFileTable();
        ASSERT_TRUE(fixtures::writeBytes(folder(indexWhere) / table[indexFile].name, files.index));
        ASSERT_TRUE(fixtures::writeBytes(folder(dataWhere) / table[indexFile + 1].name, files.data));
    }

    void start() {
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
    }

    CacheFileView cacheFile() const { return CacheFileView(CDHDCache::CacheFileBytes()); }

    // The bytes of an item, or "(none)" when absent.
    static std::string item(DataFileId indexFile, DataFileId dataFile, uint32_t id,
                            uint32_t* extra = nullptr) {
        uint32_t length = 0;
        const uint8_t* p = CDHDCache::GetCacheItem(indexFile, dataFile, id, &length, extra);
        if (p == nullptr) return length == 0 ? "(none)" : "(null with a length)";
        return std::string(reinterpret_cast<const char*>(p), length);
    }

    static std::string text(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
    static std::vector<uint8_t> bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }
};

} // namespace vhtest
