#include "core/data_cache.h"

#include "core/core_test_hooks.h"
#include "data_cache_sandbox.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>

namespace {

using CDHDCache::kNone;
using Key = std::pair<uint32_t, uint32_t>; // file, first record of the block

// A 1 MB cache: 4000 block headers and a data area of 903,976 bytes from 96,024.
constexpr uint32_t kHeaders = 4000;
constexpr uint32_t kDataStart = 96024;
constexpr uint32_t kDataSize = 903976;

class DataCacheSpace : public vhtest::DataCacheSandbox {
protected:
    // Checks the cache file's lists: every header in exactly one list with consistent links, the free
    // list by offset with no two blocks touching, and the used and free blocks tiling the data area.
    // Returns the used blocks' keys, most recently used first.
    std::vector<Key> checkCacheFile() {
        const vhtest::CacheFileView c = cacheFile();
        std::vector<int> seen(kHeaders, 0);
        std::vector<std::pair<uint32_t, uint32_t>> extents;
        const auto walk = [&](uint32_t first, uint32_t last) {
            const std::vector<uint32_t> list = c.walk(first);
            uint32_t prev = kNone;
            for (uint32_t h : list) {
                EXPECT_LT(h, kHeaders);
                if (h >= kHeaders) return list;
                ++seen[h];
                EXPECT_EQ(c.block(h).prev, prev) << "header " << h;
                prev = h;
            }
            EXPECT_EQ(last, prev);
            return list;
        };
        std::vector<Key> used;
        for (uint32_t h : walk(c.mostRecent(), c.leastRecent())) {
            used.emplace_back(c.block(h).file, c.block(h).record);
            extents.emplace_back(c.block(h).offset, c.block(h).size);
        }
        uint32_t previousEnd = 0;
        for (uint32_t h : walk(c.firstFree(), c.lastFree())) {
            const auto b = c.block(h);
            EXPECT_LT(previousEnd, b.offset) << "free blocks out of order or touching";
            previousEnd = b.offset + b.size;
            extents.emplace_back(b.offset, b.size);
        }
        walk(c.firstSpare(), c.lastSpare());
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));

        std::sort(extents.begin(), extents.end());
        uint64_t at = kDataStart;
        for (const auto& [offset, size] : extents) {
            EXPECT_EQ(offset, at) << "overlap or lost space";
            at = uint64_t{offset} + size;
        }
        EXPECT_EQ(at, uint64_t{kDataStart} + kDataSize);
        return used;
    }
};

// Recency of every block ever loaded, most recent first.
class LruModel {
public:
    void use(Key key) {
        order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
        order_.insert(order_.begin(), key);
    }
    void drop(Key key) { order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end()); }
    // Eviction takes the least recently used first, so the cache holds the newest blocks in order.
    void expectHolds(const std::vector<Key>& used) const {
        ASSERT_LE(used.size(), order_.size());
        EXPECT_TRUE(std::equal(used.begin(), used.end(), order_.begin()));
    }

private:
    std::vector<Key> order_;
};

TEST_F(DataCacheSpace, RandomRequestsKeepLeastRecentlyUsedOrderAndLoseNoSpace) {
    installRequired(Where::CD);
    // Art: large items with the index on the hard disk, so the working set overflows the space.
    // Gumps: thousands of tiny items with the index on the CD, so the block headers run out and
    // index blocks are cached beside the items.
    std::mt19937 random(20240611);
    fixtures::IndexDataDescription art, gumps;
    std::map<Key, std::vector<uint8_t>> expected;
    for (uint32_t id = 0; id < 300; ++id) {
        if (id % 7 == 3) continue;
        art.items.push_back({id, fixtures::patternBytes(4000 + id, 500 + random() % 30000), id});
        expected[{4, id}] = art.items.back().bytes;
    }
    for (uint32_t id = 0; id < 6000; ++id) {
        gumps.items.push_back({id, fixtures::patternBytes(12000 + id, 1 + random() % 40), id});
        expected[{12, id}] = gumps.items.back().bytes;
    }
    writePair(3, Where::HD, Where::CD, art);
    writePair(11, Where::CD, Where::CD, gumps);
    std::vector<fixtures::MapBlock> blocks(200);
    for (uint32_t i = 0; i < blocks.size(); ++i) blocks[i].header = i;
    ASSERT_TRUE(fixtures::writeBytes(folder(Where::CD) / "map0.mul", fixtures::buildMapBlocks(blocks)));
    start();
    ASSERT_FALSE(CDHDCache::IsFromHardDisk(4));
    ASSERT_TRUE(CDHDCache::IsFromHardDisk(3));

    // Mixed requests, then tiny items only (the headers run out before the space), then mixed again.
    LruModel model;
    for (int step = 0; step < 14000; ++step) {
        const bool tinyOnly = step >= 4000 && step < 12000;
        const uint32_t kind = tinyOnly ? 5 : random() % 10;
        if (kind < 4) {
            const uint32_t id = random() % 300;
            uint32_t length = 0, extra = 0;
            const uint8_t* p = CDHDCache::GetCacheItem(3, 4, id, &length, &extra);
            const auto it = expected.find({4, id});
            if (it == expected.end()) {
                ASSERT_EQ(p, nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr) << "art " << id;
            ASSERT_EQ(std::vector<uint8_t>(p, p + length), it->second) << "art " << id;
            EXPECT_EQ(extra, id);
            model.use({4, id});
        } else if (kind < 9) {
            const uint32_t id = random() % 6000;
            ASSERT_EQ(item(11, 12, id), text(expected[{12, id}])) << "gump " << id;
            model.use({11, id - id % 4096});
            model.use({12, id});
        } else {
            const uint32_t n = random() % 200;
            const uint8_t* p = CDHDCache::GetRecord(0, n);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(vhtest::CacheFileView({p, 4}).word(0), n);
            model.use({0, n});
        }
        if (step % 50 == 0) model.expectHolds(checkCacheFile());
        if (HasFailure()) return;
    }
    const std::vector<Key> used = checkCacheFile();
    model.expectHolds(used);
    EXPECT_GT(used.size(), 100u);

    // Dropping blocks frees their space into the free list with their neighbours.
    for (size_t i = 0; i < used.size(); i += 3) {
        CDHDCache::RemoveCachedBlock(used[i].first, used[i].second);
        model.drop(used[i]);
    }
    model.expectHolds(checkCacheFile());
}

TEST_F(DataCacheSpace, BlocksAreCutFromTheEndAndFreedNeighboursMerge) {
    installRequired(Where::CD);
    fixtures::IndexDataDescription art;
    for (uint32_t id = 0; id < 4; ++id)
        art.items.push_back({id, fixtures::patternBytes(id, 100 * (id + 1)), 0});
    writePair(3, Where::HD, Where::CD, art);
    start();

    std::vector<uint32_t> offsets;
    uint32_t end = kDataStart + kDataSize;
    for (uint32_t id = 0; id < 4; ++id) {
        ASSERT_EQ(item(3, 4, id), text(art.items[id].bytes));
        const vhtest::CacheFileView c = cacheFile();
        end -= 100 * (id + 1);
        EXPECT_EQ(c.block(c.mostRecent()).offset, end) << id;
        EXPECT_EQ(c.block(c.firstFree()).size, end - kDataStart);
    }
    // Freeing 1 and then 2 leaves one free block over both; freeing 0 then joins it to the end.
    CDHDCache::RemoveCachedBlock(4, 1);
    CDHDCache::RemoveCachedBlock(4, 2);
    vhtest::CacheFileView c = cacheFile();
    std::vector<uint32_t> free = c.walk(c.firstFree());
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(c.block(free[1]).offset, kDataStart + kDataSize - 600);
    EXPECT_EQ(c.block(free[1]).size, 500u);
    CDHDCache::RemoveCachedBlock(4, 0);
    free = c.walk(c.firstFree());
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(c.block(free[1]).size, 600u);
    CDHDCache::RemoveCachedBlock(4, 3);
    free = c.walk(c.firstFree());
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(c.block(free[0]).size, kDataSize);
    checkCacheFile();
}

TEST_F(DataCacheSpace, WithoutASpareHeaderOlderBlocksGoUntilOneIsFree) {
    installRequired(Where::CD);
    // 3999 one-byte items use up every spare header; the space stays plentiful.
    fixtures::IndexDataDescription art;
    for (uint32_t id = 0; id < kHeaders; ++id) art.items.push_back({id, fixtures::patternBytes(id, 1), 0});
    art.items.push_back({kHeaders, fixtures::patternBytes(kHeaders, 3), 0});
    writePair(3, Where::HD, Where::CD, art);
    start();
    for (uint32_t id = 0; id < kHeaders - 1; ++id) ASSERT_EQ(item(3, 4, id), text(art.items[id].bytes));
    ASSERT_EQ(cacheFile().firstSpare(), kNone);

    // A 3-byte block needs a cut and so a header: item 0 alone frees none (its space stands apart),
    // item 1 merges with it and frees its header, and the cut is taken from the large free block.
    ASSERT_EQ(item(3, 4, kHeaders), text(art.items[kHeaders].bytes));
    const std::vector<Key> used = checkCacheFile();
    ASSERT_EQ(used.size(), kHeaders - 2);
    EXPECT_EQ(used.front(), Key(4, kHeaders));
    EXPECT_EQ(used.back(), Key(4, 2));
    const vhtest::CacheFileView c = cacheFile();
    const std::vector<uint32_t> free = c.walk(c.firstFree());
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(c.block(free[1]).size, 2u);
    EXPECT_EQ(c.block(c.mostRecent()).offset, c.block(free[0]).offset + c.block(free[0]).size);
}

TEST_F(DataCacheSpace, AnItemLargerThanTheCacheEndsTheProgram) {
    installRequired(Where::CD);
    fixtures::IndexDataDescription art;
    art.items.push_back({0, std::vector<uint8_t>(kDataSize + 1, 7), 0});
    writePair(3, Where::HD, Where::CD, art);
    start();
    EXPECT_EXIT(
        item(3, 4, 0), ::testing::ExitedWithCode(1),
        "Caching Error: Cache is entirely filled with versioned data\\.  Please increase your cache size");
}

} // namespace
