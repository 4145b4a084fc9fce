// The one way the game's large data files are read. A record comes from a replacement in the version
// patch file, else straight from the data file mapped from the hard disk, else (for files only on
// the CD) from a disk cache file with least-recently-used replacement. Pointers handed out stay valid
// until the next request that has to load a block into the cache, or until a server record re-maps
// the file; readers use the bytes at once or copy them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A row of the data-file table, 0 to 25.
using DataFileId = uint32_t;

namespace CDHDCache {

// Rows 23 to 25 are the third facet's own map and statics: it has a block grid of its own, so it
// cannot share the first facet's files.
constexpr uint32_t kNumDataFiles = 26;
// "None" in the cache file's links.
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kIndexEntrySize = 12;

constexpr uint32_t kCacheFileHeaderSize = 24;
constexpr uint32_t kBlockHeaderSize = 24;
constexpr uint32_t kBytesPerMegabyte = 1000000;
constexpr uint32_t kBlockHeadersPerMegabyte = 4000;
// The largest CacheSize whose byte count and offsets fit the file's 32-bit fields.
constexpr int32_t kMaxCacheSize = 4294;

constexpr uint32_t kLookupBucketsPerFile = 4096;
constexpr uint32_t kVersionBucketsPerFile = 1024;

struct DataFileInfo {
    uint32_t id;
    uint32_t recordsPerBlock;
    // -1: items of varying size, read through the index file with the id before it.
    int32_t recordSize;
    const char* name;
    // 1: part of the installation, must be found on the hard disk or the CD; 0: optional.
    uint32_t onCD;
};

std::span<const DataFileInfo, kNumDataFiles> DataFileTable();

// Reads the difference lists and names the cache file by instance.
void startup();
// Maps every data file; creates the cache file unless this is a maximum install. Once.
void Init();
// Deletes the cache file.
void shutdown();

// The item's bytes, or null with length 0 when it is absent or does not lie within its data file.
const uint8_t* GetCacheItem(DataFileId indexFile, DataFileId dataFile, uint32_t id, uint32_t* length,
                            uint32_t* extra);
// A fixed-size record (map blocks, index entries), or null when it does not lie within its file.
const uint8_t* GetRecord(DataFileId file, uint32_t n);

// The position in the facet's difference list (the last entry equal to block), or -1.
int32_t FindMapDiff(uint32_t block, uint32_t facet);
int32_t FindStaticsDiff(uint32_t block, uint32_t facet);
// How much of each list the server enables, in the order it sends them.
void SetDiffEnabledCounts(uint32_t statics0, uint32_t statics1, uint32_t map0, uint32_t map1);

// Loads the block of fixed-size records that holds record n; the record within it, or null.
const uint8_t* CacheIn(DataFileId file, uint32_t n);
// A newly used block of exactly bytes at the most recently used end; kNone without a cache file.
uint32_t GetCacheSpace(DataFileId file, uint32_t id, uint32_t bytes);
// Frees the cached block that holds record n, if any.
void RemoveCachedBlock(DataFileId file, uint32_t n);
// Returns the header of the free block that now holds the space.
uint32_t InsertFreeBlock(uint32_t header);
void TouchBlock(uint32_t header);

// The application's shutdown-started flag; once it is non-zero every request returns null.
void WatchShutdownFlag(const volatile uint8_t* flag);

// Counts every change that can alter or move bytes this cache hands out: a block taken for loading
// or freed, a file or the cache file mapped, unmapped or mapped again. While it stays the same, the
// bytes at an address for which HandsOut is true stay the same, so a check of them need not be
// repeated. Never 0; it only grows.
uint64_t Generation();
// True when all of [bytes, bytes + length) lies in memory this cache hands records out of (a mapped
// data file, the cache file's data area, the patch file). Only for checks to be remembered: the
// answer can change with Generation().
bool HandsOut(const uint8_t* bytes, size_t length);

} // namespace CDHDCache
