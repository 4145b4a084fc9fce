// Item and record requests, the lookup hash of the blocks in the cache file, and the version hash.
#include "core/data_cache.h"

#include "core/byte_reader.h"
#include "core/config_file.h"
#include "core/data_cache_state.h"
#include "core/report_log.h"

#include <algorithm>

namespace CDHDCache {
namespace detail {

// Empties all buckets and puts every node on the free list. The loop runs backwards so that node 0
// is handed out first: three nodes are linked 0, 1, 2, kNone.
void ClearLookup(State& s) {
    s.buckets.assign(kNumDataFiles * kLookupBucketsPerFile, kNone);
    s.freeNode = kNone;
    for (uint32_t i = static_cast<uint32_t>(s.nodes.size()); i-- > 0;) {
        s.nodes[i] = LookupNode{};
        s.nodes[i].next = s.freeNode;
        s.freeNode = i;
    }
}

namespace {

// Each file owns 4096 neighbouring buckets, and the record picks one by remainder. Record 5000 of
// file 3 falls into bucket 3 * 4096 + 904 = 13192.
uint32_t& bucketOf(State& s, uint32_t file, uint32_t record) {
    return s.buckets[file * kLookupBucketsPerFile + record % kLookupBucketsPerFile];
}

} // namespace

uint32_t FindNode(const State& s, uint32_t file, uint32_t record) {
    if (s.buckets.empty()) return kNone;
    uint32_t i = s.buckets[file * kLookupBucketsPerFile + record % kLookupBucketsPerFile];
    while (i != kNone && (s.nodes[i].file != file || s.nodes[i].record != record)) i = s.nodes[i].next;
    return i;
}

void AddNode(State& s, uint32_t file, uint32_t record, uint32_t header) {
    // One node per used block and as many nodes as block headers: the pool cannot run dry.
    const uint32_t i = s.freeNode;
    s.freeNode = s.nodes[i].next;
    uint32_t& head = bucketOf(s, file, record);
    // The new node becomes the head of its chain. A prev of kNone marks a head, and RemoveNode
    // relies on that.
    s.nodes[i] = LookupNode{file, record, header, head, kNone};
    if (head != kNone) s.nodes[head].prev = i;
    head = i;
}

void RemoveNode(State& s, uint32_t i) {
    LookupNode& node = s.nodes[i];
    // A head has no node before it, so the bucket itself must be pointed at the next one.
    if (node.prev == kNone) {
        bucketOf(s, node.file, node.record) = node.next;
    } else {
        s.nodes[node.prev].next = node.next;
    }
    if (node.next != kNone) s.nodes[node.next].prev = node.prev;
    // Cleared only after the links, file and record have been used above; from here the node
    // belongs to the free list, which uses next alone.
    node = LookupNode{};
    node.next = s.freeNode;
    s.freeNode = i;
}

// Comparing recordId is enough, because each file has a bucket range of its own. Null means there
// is no replacement, which differs from a replacement of length 0: that one marks the item as
// absent.
const VersionedItem* FindVersionedItem(const State& s, uint32_t file, uint32_t recordId) {
    if (s.versionBuckets.empty()) return nullptr;
    uint32_t i = s.versionBuckets[file * kVersionBucketsPerFile + recordId % kVersionBucketsPerFile];
    while (i != kNone && s.versionItems[i].recordId != recordId) i = s.versionItems[i].next;
    return i == kNone ? nullptr : &s.versionItems[i];
}

// Unmaps the patch file too, so pointers to replacement items end here. FindVersionedItem takes
// the empty bucket list to mean that nothing is replaced.
void ClearVersionedItems(State& s) {
    BytesChanged(s);
    s.versionBuckets.clear();
    s.versionItems.clear();
    s.patchMap.reset();
    s.patchCount = 0;
}

} // namespace detail

using namespace detail;

namespace {

struct IndexEntry {
    int32_t offset;
    uint32_t length;
    uint32_t extra;
};

// Three little-endian 32-bit fields. The offset is read as signed, so FFFFFFFF becomes -1, which
// liesWithin rejects.
IndexEntry parseEntry(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    const auto offset = static_cast<int32_t>(r.ReadU32LE());
    const uint32_t length = r.ReadU32LE();
    const uint32_t extra = r.ReadU32LE();
    return {offset, length, extra};
}

// An item that does not lie wholly within its data file, or has no bytes, is absent.
bool liesWithin(const IndexEntry& e, size_t fileSize) {
    // The offset is checked first so that the subtraction cannot go below zero. In a file of 100
    // bytes, offset 90 with length 10 passes and with length 11 fails.
    return e.offset >= 0 && e.length > 0 && static_cast<size_t>(e.offset) <= fileSize &&
           e.length <= fileSize - static_cast<size_t>(e.offset);
}

bool shutdownBegun(const State& s) {
    return s.shuttingDown || (s.shutdownFlag != nullptr && *s.shutdownFlag != 0);
}

bool validFile(DataFileId file) {
    return file < kNumDataFiles;
}

// The entry must have passed liesWithin, as the copy does no check of its own. Items are keyed by
// their own id, unlike blocks of records, which are keyed by their first record.
const uint8_t* cachedItem(State& s, DataFileId dataFile, uint32_t id, const IndexEntry& e) {
    const uint32_t node = FindNode(s, dataFile, id);
    if (node != kNone) {
        const uint32_t h = s.nodes[node].header;
        TouchBlock(h);
        return s.cache + block(s, h, kOffset);
    }
    const uint32_t h = GetCacheSpace(dataFile, id, e.length);
    if (h == kNone) return nullptr;
    uint8_t* bytes = s.cache + block(s, h, kOffset);
    std::copy_n(s.files[dataFile].bytes().data() + e.offset, e.length, bytes);
    // Entered in the lookup only after the bytes are in place, so that the next request for this
    // id finds the block.
    AddNode(s, dataFile, id, h);
    return bytes;
}

const uint8_t* findItem(State& s, DataFileId indexFile, DataFileId dataFile, uint32_t id, uint32_t* length,
                        uint32_t* extra) {
    if (shutdownBegun(s)) {
        VHReport::error("CDHDCache::GetCacheItem: 'shutdownSequenceStarted'. program would probably crash if "
                        "we did not set '*size = 0' and 'return NULL'!");
        return nullptr;
    }
    if (!validFile(indexFile) || !validFile(dataFile)) return nullptr;
    if (g_ConfigOptions.useVerData) {
        if (const VersionedItem* item = FindVersionedItem(s, dataFile, id)) {
            *extra = item->extra;
            // The replacement says that the item does not exist, so the data file is not tried.
            // extra has already been set and still reaches the caller.
            if (item->length == 0) return nullptr;
            *length = item->length;
            return s.patchMap->View() + item->offset;
        }
    }

    const DataFile& index = s.files[indexFile];
    const DataFile& data = s.files[dataFile];
    if (!index.mapped()) {
        VHReport::warning("CDHDCache::GetCacheItem(1): code would have crashed. returning 0 instead.");
        return nullptr;
    }
    if (!data.mapped()) return nullptr;

    IndexEntry e{};
    // The index is read directly only when both files are on the hard disk. Otherwise GetRecord
    // fetches the entry, possibly by loading a block of the index into the cache file.
    if (index.fromHD && data.fromHD) {
        const std::span<const uint8_t> entries = index.bytes();
        if (id >= entries.size() / kIndexEntrySize) return nullptr;
        e = parseEntry(entries.subspan(size_t{id} * kIndexEntrySize, kIndexEntrySize));
    } else {
        const uint8_t* entry = GetRecord(indexFile, id);
        if (entry == nullptr) {
            VHReport::warning("CDHDCache::GetCacheItem(2): code would have crashed. returning 0 instead.");
            return nullptr;
        }
        // Parsed into a copy at once, because loading the item below may reuse the cache block
        // that holds the entry.
        e = parseEntry({entry, kIndexEntrySize});
    }
    *extra = e.extra;
    if (!liesWithin(e, data.bytes().size())) return nullptr;

    const uint8_t* bytes = data.fromHD ? data.bytes().data() + e.offset : cachedItem(s, dataFile, id, e);
    if (bytes != nullptr) *length = e.length;
    return bytes;
}

} // namespace

// length must not be null, while extra may be. Both start at 0, so a failed request never leaves
// an old length with the caller.
const uint8_t* GetCacheItem(DataFileId indexFile, DataFileId dataFile, uint32_t id, uint32_t* length,
                            uint32_t* extra) {
    uint32_t itemExtra = 0;
    *length = 0;
    const uint8_t* bytes = findItem(state(), indexFile, dataFile, id, length, &itemExtra);
    if (extra != nullptr) *extra = itemExtra;
    return bytes;
}

const uint8_t* GetRecord(DataFileId file, uint32_t n) {
    State& s = state();
    if (shutdownBegun(s)) {
        VHReport::error("CDHDCache::GetRecord: 'shutdownSequenceStarted'. returning NULL.");
        return nullptr;
    }
    // Files with items of varying size have a recordSize of -1 and cannot be read by record
    // number.
    if (!validFile(file) || DataFileTable()[file].recordSize <= 0) return nullptr;
    if (g_ConfigOptions.useVerData) {
        if (const VersionedItem* item = FindVersionedItem(s, file, n)) {
            return item->length == 0 ? nullptr : s.patchMap->View() + item->offset;
        }
    }
    const DataFile& f = s.files[file];
    const auto size = static_cast<uint64_t>(DataFileTable()[file].recordSize);
    // Computed in 64 bits, so that the highest n does not wrap to 0 and pass the check.
    if (!f.mapped() || (uint64_t{n} + 1) * size > f.bytes().size()) return nullptr;
    if (f.fromHD) return f.bytes().data() + n * size;

    const uint32_t perBlock = DataFileTable()[file].recordsPerBlock;
    // Blocks are looked up by their first record. With 4096 records a block, record 5000 belongs
    // to the block starting at 4096 and lies 904 records, or 10848 bytes for 12-byte entries, into
    // it.
    const uint32_t start = n - n % perBlock;
    const uint32_t node = FindNode(s, file, start);
    if (node == kNone) return CacheIn(file, n);
    const uint32_t h = s.nodes[node].header;
    TouchBlock(h);
    return s.cache + block(s, h, kOffset) + size * (n - start);
}

// Does not look for an existing block, so the caller has to do that first, as GetRecord does;
// otherwise the same block would be stored twice.
const uint8_t* CacheIn(DataFileId file, uint32_t n) {
    State& s = state();
    if (s.cache == nullptr) {
        VHReport::warning("CDHDCache::CacheIn: code would have crashed. returning 0 instead.");
        return nullptr;
    }
    if (!validFile(file) || DataFileTable()[file].recordSize <= 0) return nullptr;
    const DataFile& f = s.files[file];
    const auto size = static_cast<uint32_t>(DataFileTable()[file].recordSize);
    const uint32_t perBlock = DataFileTable()[file].recordsPerBlock;
    const std::span<const uint8_t> fileBytes = f.bytes();
    if ((uint64_t{n} + 1) * size > fileBytes.size()) return nullptr;

    const uint32_t start = n - n % perBlock;
    const uint32_t blockBytes = perBlock * size;
    const uint32_t h = GetCacheSpace(file, start, blockBytes);
    if (h == kNone) return nullptr;
    uint8_t* bytes = s.cache + block(s, h, kOffset);
    // The part past the end of the file holds no records; it is cleared rather than left stale.
    const size_t first = size_t{start} * size;
    // An index of 60000 bytes holds 5000 entries. Its block from 4096 starts at byte 49152, so
    // 10848 bytes are copied and the remaining 38304 of the block are cleared.
    const size_t within = std::min<size_t>(blockBytes, fileBytes.size() - first);
    std::copy_n(fileBytes.data() + first, within, bytes);
    std::fill(bytes + within, bytes + blockBytes, uint8_t{0});
    AddNode(s, file, start, h);
    return bytes + size_t{size} * (n - start);
}

} // namespace CDHDCache
