/*
 * Checks how the data cache comes up and goes down: the layout of a new cache file, the settings
 * that give none, the folder each data file is taken from, and the messages that end the program
 * when files cannot be had. The installed files and the settings in g_ConfigOptions have to be in
 * place before start(), which depends on both.
 */
#include "core/data_cache.h"

#include "core/core_test_hooks.h"
#include "data_cache_sandbox.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using CDHDCache::kNone;
using DataCacheInit = vhtest::DataCacheSandbox;

TEST_F(DataCacheInit, CacheFileOfTwentyFiveMegabytesStartsEmptyAndIsDeletedAtShutdown) {
    installRequired(Where::CD);
    g_ConfigOptions.cacheSize = 25;
    start();
    const fs::path name = user() / "cache0.vh";
    EXPECT_EQ(CDHDCache::CacheFileName(), name.string());
    EXPECT_FALSE(fs::exists(hd() / "cache0.vh")) << "the install is only read";
    ASSERT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::file_size(name), 25000000u);

    const vhtest::CacheFileView c = cacheFile();
    // CacheFileView reads words without a range check, so the size has to be right before any
    // header is looked at.
    ASSERT_EQ(c.size(), 25000000u);
    EXPECT_EQ(c.mostRecent(), kNone);
    EXPECT_EQ(c.leastRecent(), kNone);
    EXPECT_EQ(c.firstFree(), 0u);
    EXPECT_EQ(c.lastFree(), 0u);
    EXPECT_EQ(c.firstSpare(), 1u);
    EXPECT_EQ(c.lastSpare(), 99999u);
    // The one free block covers everything behind the headers. 100000 headers of 24 bytes after
    // the 24-byte file header end at 2400024, and 25000000 - 2400024 leaves 22599976 bytes.
    const auto free = c.block(0);
    EXPECT_EQ(free.size, 22599976u);
    EXPECT_EQ(free.offset, 2400024u);
    EXPECT_EQ(free.next, kNone);
    EXPECT_EQ(free.prev, kNone);
    const std::vector<uint32_t> spare = c.walk(c.firstSpare());
    ASSERT_EQ(spare.size(), 99999u);
    // The spare headers 1 to 99999 form one list in rising order, linked both ways; header 0 is
    // left out because it describes the free block.
    for (uint32_t i = 0; i < spare.size(); ++i) {
        ASSERT_EQ(spare[i], i + 1);
        ASSERT_EQ(c.block(i + 1).prev, i == 0 ? kNone : i);
    }

    // A second Init changes nothing: what was cached stays cached.
    EXPECT_EQ(item(3, 4, 0), text(fixtures::patternBytes(3, 16)));
    CDHDCache::Init();
    // Takes a new view of the file. Had the second Init laid the file out again, the most recent
    // entry would be kNone, as it was after start().
    EXPECT_NE(cacheFile().mostRecent(), kNone);

    CDHDCache::shutdown();
    EXPECT_FALSE(fs::exists(name));
    // After shutdown a request has to answer with nothing rather than reach into unmapped memory.
    EXPECT_EQ(item(3, 4, 0), "(none)");
}

TEST_F(DataCacheInit, NoCacheFileWithoutACacheSize) {
    const struct {
        const char* what;
        int32_t hdUsage;
        int32_t cacheSize;
    } rows[] = {
        {"maximum install", 1, 0},
        {"maximum install ignores the size", 1, 25},
        {"every file on the hard disk", 0, 0},
        {"negative size", 0, -5},
    };
    // Everything is on the hard disk, since files on the CD could not be read without a cache
    // file.
    installRequired(Where::HD);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        g_ConfigOptions.hdUsage = row.hdUsage;
        g_ConfigOptions.cacheSize = row.cacheSize;
        start();
        EXPECT_TRUE(CDHDCache::CacheFileBytes().empty());
        EXPECT_FALSE(fs::exists(user() / "cache0.vh"));
        EXPECT_TRUE(CDHDCache::IsFromHardDisk(4));
        EXPECT_EQ(item(3, 4, 0), text(fixtures::patternBytes(3, 16)));
        // The next row's start() has to set the cache up anew from that row's settings.
        CDHDCache::shutdown();
    }
}

TEST_F(DataCacheInit, FilesFromTheHardDiskFirstThenTheCD) {
    installRequired(Where::CD);
    fixtures::IndexDataDescription art;
    // Item 0 gets a text of its own here, while the CD's item 0 holds pattern bytes, so the
    // content shows which copy was read.
    art.items.push_back({0, bytes("from the hard disk"), 0});
    writePair(3, Where::HD, Where::HD, art);
    start();
    EXPECT_TRUE(CDHDCache::IsFromHardDisk(3));
    EXPECT_TRUE(CDHDCache::IsFromHardDisk(4));
    EXPECT_FALSE(CDHDCache::IsFromHardDisk(5));
    // A file taken from the CD is mapped too, so its bytes are there although IsFromHardDisk is
    // false.
    EXPECT_FALSE(CDHDCache::DataFileBytes(5).empty());
    EXPECT_EQ(item(3, 4, 0), "from the hard disk");
    EXPECT_EQ(item(5, 6, 0), text(fixtures::patternBytes(5, 16)));
    // The optional difference files are simply not there.
    EXPECT_TRUE(CDHDCache::DataFileBytes(17).empty());
    EXPECT_EQ(item(17, 18, 0), "(none)");
}

TEST_F(DataCacheInit, MissingFilesStopTheProgram) {
    installRequired(Where::CD);
    fs::remove(folder(Where::CD) / "art.mul");
    // EXPECT_EXIT runs start() in a child process, so the exit ends only the child, and the cache
    // in this process stays unstarted for the next case.
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                "cannot open file 'art\\.mul' from either HD or CD\\. Please insert the Varenholt CD and try "
                "again\\..*support@");

    // A maximum install looks on the hard disk only.
    g_ConfigOptions.hdUsage = 1;
    // Puts art.mul back, so that the set on the CD is complete and only hdUsage can cause the
    // failure.
    installRequired(Where::CD);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                "Failed to open '.*map0\\.mul' from HD using a maximum "
                "install\\.");

    // Files on the CD cannot be read without a cache file.
    g_ConfigOptions.hdUsage = 0;
    g_ConfigOptions.cacheSize = 0;
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                "'map0\\.mul' is read from the CD, which needs a cache file on the hard disk, but none could "
                "be made \\(CacheSize is 0\\)\\. Set CacheSize in vh\\.cfg");
}

} // namespace
