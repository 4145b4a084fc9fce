// Space in the cache file: the used list (most recently used first), the free list (by data offset,
// touching neighbours always merged) and the spare block headers.
#include "core/data_cache.h"

#include "core/data_cache_state.h"
#include "core/report_log.h"
#include "platform/app.h"
#include "platform/msgbox.h"

namespace CDHDCache {
namespace detail {
namespace {

// One of the three lists, by the header words that hold its ends.
struct List {
    Top head;
    Top tail;
};
constexpr List kUsed{kMostRecent, kLeastRecent};
constexpr List kFree{kFirstFree, kLastFree};
constexpr List kSpare{kFirstSpare, kLastSpare};

void unlink(State& s, List list, uint32_t h) {
    const uint32_t prev = block(s, h, kPrev);
    const uint32_t next = block(s, h, kNext);
    if (prev == kNone) {
        setTop(s, list.head, next);
    } else {
        setBlock(s, prev, kNext, next);
    }
    if (next == kNone) {
        setTop(s, list.tail, prev);
    } else {
        setBlock(s, next, kPrev, prev);
    }
    setBlock(s, h, kNext, kNone);
    setBlock(s, h, kPrev, kNone);
}

// Links h in before `before`; at the end when before is kNone.
void insertBefore(State& s, List list, uint32_t h, uint32_t before) {
    const uint32_t prev = before == kNone ? top(s, list.tail) : block(s, before, kPrev);
    setBlock(s, h, kPrev, prev);
    setBlock(s, h, kNext, before);
    if (prev == kNone) {
        setTop(s, list.head, h);
    } else {
        setBlock(s, prev, kNext, h);
    }
    if (before == kNone) {
        setTop(s, list.tail, h);
    } else {
        setBlock(s, before, kPrev, h);
    }
}

void pushFront(State& s, List list, uint32_t h) {
    insertBefore(s, list, h, top(s, list.head));
}

void retire(State& s, uint32_t h) {
    setBlock(s, h, kSize, 0);
    pushFront(s, kSpare, h);
}

uint32_t firstFit(const State& s, uint32_t bytes) {
    for (uint32_t h = top(s, kFirstFree); h != kNone; h = block(s, h, kNext)) {
        if (block(s, h, kSize) >= bytes) return h;
    }
    return kNone;
}

[[noreturn]] void cachingError() {
    plat::messageBox(nullptr,
                     "Cache is entirely filled with versioned data.  Please increase your cache size, "
                     "or buy an updated cd.",
                     "Caching Error", plat::MB_OK);
    plat::exitRuntime(1);
}

// Frees the least recently used block; the free block that now holds its space.
uint32_t evictLeastRecent(State& s) {
    const uint32_t h = top(s, kLeastRecent);
    const uint32_t node = FindNode(s, block(s, h, kFile), block(s, h, kRecord));
    if (node != kNone && s.nodes[node].header == h) RemoveNode(s, node);
    unlink(s, kUsed, h);
    return InsertFreeBlock(h);
}

} // namespace

void FormatCacheFile(State& s, uint32_t dataSize) {
    const uint32_t n = s.numHeaders;
    setTop(s, kMostRecent, kNone);
    setTop(s, kLeastRecent, kNone);
    setTop(s, kFirstFree, 0);
    setTop(s, kLastFree, 0);
    setTop(s, kFirstSpare, n > 1 ? 1 : kNone);
    setTop(s, kLastSpare, n > 1 ? n - 1 : kNone);
    setBlock(s, 0, kSize, dataSize);
    setBlock(s, 0, kFile, 0);
    setBlock(s, 0, kOffset, kCacheFileHeaderSize + kBlockHeaderSize * n);
    setBlock(s, 0, kNext, kNone);
    setBlock(s, 0, kPrev, kNone);
    setBlock(s, 0, kRecord, 0);
    for (uint32_t i = 1; i < n; ++i) {
        setBlock(s, i, kNext, i + 1 < n ? i + 1 : kNone);
        setBlock(s, i, kPrev, i > 1 ? i - 1 : kNone);
    }
}

void BuildLookup(State& s) {
    ClearLookup(s);
    // Oldest first, so that the newest node of a chain stands first, as requests would have left it.
    for (uint32_t h = top(s, kLeastRecent); h != kNone; h = block(s, h, kPrev)) {
        AddNode(s, block(s, h, kFile), block(s, h, kRecord), h);
    }
}

} // namespace detail

using namespace detail;

uint32_t GetCacheSpace(DataFileId file, uint32_t id, uint32_t bytes) {
    State& s = state();
    if (s.cache == nullptr) {
        VHReport::warning("CDHDCache::GetCacheSpace: code would have crashed. returning 0 instead.");
        return kNone;
    }
    // A cut needs a spare header as well as the space; evicting until both exist always ends,
    // because an empty cache is one free block with every other header spare.
    uint32_t candidate = firstFit(s, bytes);
    while (candidate == kNone || (block(s, candidate, kSize) > bytes && top(s, kFirstSpare) == kNone)) {
        if (top(s, kMostRecent) == kNone) cachingError();
        const uint32_t freed = evictLeastRecent(s);
        candidate = block(s, freed, kSize) >= bytes ? freed : firstFit(s, bytes);
    }

    // The block's bytes are about to be written.
    BytesChanged(s);
    uint32_t h = candidate;
    const uint32_t size = block(s, candidate, kSize);
    if (size == bytes) {
        unlink(s, kFree, candidate);
    } else {
        h = top(s, kFirstSpare);
        unlink(s, kSpare, h);
        setBlock(s, h, kSize, bytes);
        setBlock(s, h, kOffset, block(s, candidate, kOffset) + size - bytes);
        setBlock(s, candidate, kSize, size - bytes);
    }
    pushFront(s, kUsed, h);
    setBlock(s, h, kFile, file);
    setBlock(s, h, kRecord, id);
    return h;
}

uint32_t InsertFreeBlock(uint32_t h) {
    State& s = state();
    BytesChanged(s);
    const uint32_t offset = block(s, h, kOffset);
    uint32_t next = top(s, kFirstFree);
    while (next != kNone && block(s, next, kOffset) < offset) next = block(s, next, kNext);
    const uint32_t prev = next == kNone ? top(s, kLastFree) : block(s, next, kPrev);
    const auto end = [&s](uint32_t b) { return block(s, b, kOffset) + block(s, b, kSize); };

    if (prev != kNone && end(prev) == offset) {
        setBlock(s, prev, kSize, block(s, prev, kSize) + block(s, h, kSize));
        retire(s, h);
        if (next != kNone && end(prev) == block(s, next, kOffset)) {
            setBlock(s, prev, kSize, block(s, prev, kSize) + block(s, next, kSize));
            unlink(s, kFree, next);
            retire(s, next);
        }
        return prev;
    }
    if (next != kNone && offset + block(s, h, kSize) == block(s, next, kOffset)) {
        setBlock(s, next, kOffset, offset);
        setBlock(s, next, kSize, block(s, next, kSize) + block(s, h, kSize));
        retire(s, h);
        return next;
    }
    insertBefore(s, kFree, h, next);
    return h;
}

void TouchBlock(uint32_t h) {
    State& s = state();
    if (top(s, kMostRecent) == h) return;
    unlink(s, kUsed, h);
    pushFront(s, kUsed, h);
}

void RemoveCachedBlock(DataFileId file, uint32_t n) {
    State& s = state();
    if (file >= kNumDataFiles || s.cache == nullptr || s.files[file].fromHD) return;
    const uint32_t perBlock = DataFileTable()[file].recordsPerBlock;
    const uint32_t node = FindNode(s, file, n - n % perBlock);
    if (node == kNone) return;
    const uint32_t h = s.nodes[node].header;
    unlink(s, kUsed, h);
    RemoveNode(s, node);
    InsertFreeBlock(h);
}

} // namespace CDHDCache
