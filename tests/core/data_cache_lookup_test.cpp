/*
 * Checks what a lookup in the data cache gives back and when it gives nothing: items found through
 * an index file, fixed-size records found by number, and positions in the map and statics
 * difference lists. The tests write small files with known contents, start the cache and compare
 * the answers, where nullptr or -1 means not found. Many checks sit right at a limit, with the
 * last valid entry next to the first one past it. A test that starts the cache twice shuts it down
 * in between.
 */
#include "core/data_cache.h"

#include "core/core_test_hooks.h"
#include "data_cache_sandbox.h"

#include <gtest/gtest.h>

namespace {

using DataCacheLookup = vhtest::DataCacheSandbox;

TEST_F(DataCacheLookup, ItemsOutsideTheirDataFileAreAbsentOnBothPaths) {
    // A data file of 100 bytes; entries by number as the rows say.
    const struct {
        // An entry is present only if it has bytes and all of them lie inside the 100: 90 + 10 =
        // 100 just fits, 90 + 11 = 101 does not. For the row that wraps, 1 + 0xFFFFFFFF is 0 in 32
        // bits, so a sum of that width would look valid. A length of 0 counts as absent, not as an
        // empty item.
        const char* what;
        int32_t offset;
        uint32_t length;
        bool present;
    } rows[] = {
        {"inside", 90, 10, true},
        {"the whole file", 0, 100, true},
        {"absent", -1, 10, false},
        {"offset at the end", 100, 1, false},
        {"offset far past the end", 0x7FFFFFF0, 16, false},
        {"length past the end", 90, 11, false},
        {"length that wraps", 1, 0xFFFFFFFF, false},
        {"no bytes", 10, 0, false},
    };
    // Item 0 supplies the 100 data bytes. The raw entries then give each row its own index entry
    // under the row's number, with an extra value that differs from row to row.
    fixtures::IndexDataDescription art;
    art.items.push_back({0, fixtures::patternBytes(1, 100), 0});
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        art.rawEntries.push_back({i, rows[i].offset, rows[i].length, 0x00640032 + i});
    }
    const std::vector<uint8_t> data = fixtures::patternBytes(1, 100);

    for (Where where : {Where::HD, Where::CD}) {
        SCOPED_TRACE(where == Where::HD ? "hard disk" : "cache file");
        installRequired(where);
        writePair(3, where, where, art);
        start();
        for (uint32_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].what);
            // The length starts at 77, so a failed lookup that left it untouched would show up; it
            // has to be set to 0.
            uint32_t length = 77, extra = 0;
            const uint8_t* p = CDHDCache::GetCacheItem(3, 4, i, &length, &extra);
            if (!rows[i].present) {
                EXPECT_EQ(p, nullptr);
                EXPECT_EQ(length, 0u);
                continue;
            }
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(length, rows[i].length);
            EXPECT_EQ(extra, 0x00640032 + i);
            const auto from = data.begin() + rows[i].offset;
            EXPECT_EQ(std::vector<uint8_t>(p, p + length), std::vector<uint8_t>(from, from + length));
            // From the hard disk the pointer is into the mapped file itself.
            if (where == Where::HD) {
                EXPECT_EQ(p, CDHDCache::DataFileBytes(4).data() + rows[i].offset);
            }
        }
        // An item past the end of the index file, and a file that is not in the table.
        EXPECT_EQ(item(3, 4, static_cast<uint32_t>(std::size(rows))), "(none)");
        // The largest number there is: times the 12 bytes of an index entry it no longer fits in
        // 32 bits.
        EXPECT_EQ(item(3, 4, 0xFFFFFFFF), "(none)");
        EXPECT_EQ(item(3, CDHDCache::kNumDataFiles, 0), "(none)");
        CDHDCache::shutdown();
    }
}

TEST_F(DataCacheLookup, FixedRecordsStopAtTheEndOfTheirFile) {
    // 300 skills index entries: the cache reads them in blocks of 256, the second block only partly
    // inside the file. Three map blocks.
    fixtures::IndexDataDescription skills;
    // Each item is one byte, its number cut to 8 bits, and its extra value is three times the
    // number, so an entry shows which record it came from.
    for (uint32_t id = 0; id < 300; ++id) skills.items.push_back({id, {static_cast<uint8_t>(id)}, id * 3});
    std::vector<fixtures::MapBlock> blocks(3);
    for (uint32_t i = 0; i < blocks.size(); ++i)
        blocks[i].cells[63].landTile = static_cast<uint16_t>(0x100 + i);

    for (Where where : {Where::HD, Where::CD}) {
        SCOPED_TRACE(where == Where::HD ? "hard disk" : "cache file");
        installRequired(where);
        writePair(15, where, where, skills);
        ASSERT_TRUE(fixtures::writeBytes(folder(where) / "map0.mul", fixtures::buildMapBlocks(blocks)));
        start();
        // 299 goes first, so the second block is asked for before the first one. 255 and 256 are
        // the two sides of the border between the blocks.
        for (uint32_t n : {299u, 0u, 255u, 256u}) {
            const uint8_t* entry = CDHDCache::GetRecord(15, n);
            ASSERT_NE(entry, nullptr) << n;
            // The extra value is the third word of a 12-byte index entry, at byte 8; for entry 299
            // it has to be 897.
            EXPECT_EQ(vhtest::CacheFileView({entry, 12}).word(8), n * 3) << n;
        }
        EXPECT_EQ(CDHDCache::GetRecord(15, 300), nullptr);
        // 511 is the last number of the second block of 256, but the file ends after entry 299, so
        // the rest of that block must not be given out.
        EXPECT_EQ(CDHDCache::GetRecord(15, 511), nullptr);
        EXPECT_EQ(item(15, 16, 257), std::string(1, static_cast<char>(257 & 0xFF)));

        const uint8_t* map = CDHDCache::GetRecord(0, 2);
        ASSERT_NE(map, nullptr);
        // A cell takes 3 bytes after the block's first 4, so cell 63 starts at byte 193. Its land
        // tile is stored low byte first, and block 2 was given 0x100 + 2.
        EXPECT_EQ(map[4 + 3 * 63] | map[5 + 3 * 63] << 8, 0x102);
        EXPECT_EQ(CDHDCache::GetRecord(0, 3), nullptr);
        // Files of varying records have no fixed records.
        EXPECT_EQ(CDHDCache::GetRecord(16, 0), nullptr);
        CDHDCache::shutdown();
    }
}

TEST_F(DataCacheLookup, DifferenceListsUseTheLastMatchWithinTheEnabledPart) {
    installRequired(Where::HD);
    // Block 5 stands at positions 0 and 2, so the answer shows whether the last match is taken and
    // whether the enabled count is kept to.
    const std::vector<uint32_t> map0{5, 9, 5, 7};
    const std::vector<uint32_t> statics1{3, 3, 8};
    ASSERT_TRUE(fixtures::writeBytes(hd() / "mapdifl0.mul", fixtures::buildDifferenceList(map0)));
    ASSERT_TRUE(fixtures::writeBytes(hd() / "stadifl1.mul", fixtures::buildDifferenceList(statics1)));
    start();

    // One lookup: map chooses between the map and the statics list, and position is the expected
    // place in that list, or -1.
    struct Row {
        bool map;
        uint32_t block;
        uint32_t facet;
        int32_t position;
    };
    // Nothing applies until the server enables the lists.
    for (const Row& row : {Row{true, 5, 0, -1}, Row{false, 3, 1, -1}}) {
        EXPECT_EQ(row.map ? CDHDCache::FindMapDiff(row.block, row.facet)
                          : CDHDCache::FindStaticsDiff(row.block, row.facet),
                  row.position);
    }
    // The counts are statics for facets 0 and 1, then map for facets 0 and 1. With 4 map entries
    // enabled block 5 is found at 2; with 2 only {5, 9} count, so it is found at 0 and block 7 not
    // at all. A count of 1000 reaches no further than the list itself, and a count for a list
    // without a file finds nothing.
    const struct {
        uint32_t counts[4];
        std::vector<Row> rows;
    } cases[] = {
        {{0, 3, 4, 0},
         {{true, 5, 0, 2},
          {true, 9, 0, 1},
          {true, 7, 0, 3},
          {true, 6, 0, -1},
          {false, 3, 1, 1},
          {false, 8, 1, 2},
          {false, 3, 0, -1},
          {true, 5, 1, -1},
          {true, 5, 2, -1}}},
        {{0, 1, 2, 0}, {{true, 5, 0, 0}, {true, 7, 0, -1}, {false, 3, 1, 0}, {false, 8, 1, -1}}},
        {{9, 9, 1000, 9}, {{true, 7, 0, 3}, {false, 8, 1, 2}, {false, 8, 0, -1}}},
        {{0, 0, 0, 0}, {{true, 5, 0, -1}, {false, 3, 1, -1}}},
    };
    for (const auto& c : cases) {
        // Each call replaces the counts set before, also downwards: the last case turns the lists
        // off again after 1000 entries were allowed.
        CDHDCache::SetDiffEnabledCounts(c.counts[0], c.counts[1], c.counts[2], c.counts[3]);
        for (const Row& row : c.rows) {
            EXPECT_EQ(row.map ? CDHDCache::FindMapDiff(row.block, row.facet)
                              : CDHDCache::FindStaticsDiff(row.block, row.facet),
                      row.position)
                << (row.map ? "map " : "statics ") << row.block << " facet " << row.facet << " enabled "
                << c.counts[row.map ? 2 + row.facet : row.facet];
        }
    }
}

TEST_F(DataCacheLookup, NothingIsHandedOutOnceShutdownHasBegun) {
    installRequired(Where::CD);
    start();
    ASSERT_EQ(item(3, 4, 0), text(fixtures::patternBytes(3, 16)));
    volatile uint8_t shutdownStarted = 0;
    // The cache is given the address of the flag, not its value, so setting the variable later is
    // enough to stop it. With the flag still 0 the next lookup has to work.
    CDHDCache::WatchShutdownFlag(&shutdownStarted);
    ASSERT_NE(CDHDCache::GetRecord(0, 0), nullptr);
    shutdownStarted = 1;
    // The cache has not been shut down here and this same item was found before, so the flag alone
    // makes the lookup come back empty.
    EXPECT_EQ(item(3, 4, 0), "(none)");
    EXPECT_EQ(CDHDCache::GetRecord(0, 0), nullptr);
    // The flag is a local variable. TearDown clears the watch as well, but runs after the test
    // body has ended, when the address would no longer be valid.
    CDHDCache::WatchShutdownFlag(nullptr);
}

} // namespace
