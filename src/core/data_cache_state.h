// The data cache's global state, shared by its source files and the version patches. Not for other
// rooms: they use core/data_cache.h and core/version_patch.h.
#pragma once

#include "core/data_cache.h"
#include "core/mmf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace CDHDCache::detail {

struct DataFile {
    std::unique_ptr<CMMF> map;
    // Set only while mapped from the hard disk.
    bool fromHD = false;

    bool mapped() const { return map != nullptr && map->View() != nullptr; }
    std::span<const uint8_t> bytes() const { return map ? map->Bytes() : std::span<const uint8_t>(); }
};

struct LookupNode {
    uint32_t file = 0;
    uint32_t record = 0;
    uint32_t header = kNone;
    uint32_t next = kNone;
    uint32_t prev = kNone;
};

struct VersionedItem {
    uint32_t recordId = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t extra = 0;
    uint32_t next = kNone;
};

struct DiffList {
    std::vector<uint32_t> blocks;
    uint32_t enabled = 0;
};

struct State {
    bool started = false;
    bool initialised = false;
    bool shuttingDown = false;
    const volatile uint8_t* shutdownFlag = nullptr;

    std::array<DataFile, kNumDataFiles> files;
    std::array<DiffList, 2> mapDiffs;
    std::array<DiffList, 2> staticsDiffs;

    std::string cacheName;
    std::unique_ptr<CMMF_Wr> cacheMap;
    uint8_t* cache = nullptr;
    uint32_t numHeaders = 0;

    std::vector<uint32_t> buckets;
    std::vector<LookupNode> nodes;
    uint32_t freeNode = kNone;

    // Never reset: a memo made before a restart must not match after it.
    uint64_t generation = 1;

    std::unique_ptr<CMMF> patchMap;
    uint32_t patchCount = 0;
    std::vector<uint32_t> versionBuckets;
    std::vector<VersionedItem> versionItems;
};

State& state();

// Every change to the bytes handed out, or to where they lie, calls this (see Generation()).
inline void BytesChanged(State& s) {
    ++s.generation;
}

// HD path + name, as the application joins them (an empty HD path is the working folder); the
// user's copy of the file instead when there is one.
std::string hdPath(const char* name);

// The cache file's header words and block-header fields, by byte offset.
enum Top : uint32_t {
    kMostRecent = 0,
    kLeastRecent = 4,
    kFirstFree = 8,
    kLastFree = 12,
    kFirstSpare = 16,
    kLastSpare = 20
};
enum Field : uint32_t { kSize = 0, kFile = 4, kOffset = 8, kNext = 12, kPrev = 16, kRecord = 20 };

inline uint32_t load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void store32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint32_t top(const State& s, Top field) {
    return load32(s.cache + field);
}
inline void setTop(State& s, Top field, uint32_t v) {
    store32(s.cache + field, v);
}
inline uint32_t block(const State& s, uint32_t h, Field field) {
    return load32(s.cache + kCacheFileHeaderSize + h * kBlockHeaderSize + field);
}
inline void setBlock(State& s, uint32_t h, Field field, uint32_t v) {
    store32(s.cache + kCacheFileHeaderSize + h * kBlockHeaderSize + field, v);
}

// Writes the header of an empty cache: one free block over the whole data area, every other
// block header spare.
void FormatCacheFile(State& s, uint32_t dataSize);

// The lookup hash over the used blocks.
void ClearLookup(State& s);
uint32_t FindNode(const State& s, uint32_t file, uint32_t record);
void AddNode(State& s, uint32_t file, uint32_t record, uint32_t header);
void RemoveNode(State& s, uint32_t node);
// Rebuilt from the cache file's used list.
void BuildLookup(State& s);

// The first patch item of the file with that record id, or null.
const VersionedItem* FindVersionedItem(const State& s, uint32_t file, uint32_t recordId);
void ClearVersionedItems(State& s);

} // namespace CDHDCache::detail
