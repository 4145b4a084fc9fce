// The data cache's generation: every change that can alter or move the bytes it hands out moves it
// on (checks remembered by address trust it), reads that change nothing leave it; and which bytes
// count as handed out.
#include "core/data_cache.h"

#include "core/core_test_hooks.h"
#include "core/version_patch.h"
#include "data_cache_sandbox.h"
#include "fixtures/verdata_writer.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds a small art pair, index file 3 with data file 4, and a runner that samples
// CDHDCache::Generation() before and after each step of a script.
class DataCacheGeneration : public vhtest::DataCacheSandbox {
protected:
    // The art pair: items 1 and 2, of 10 bytes each.
    void installArt(Where where) {
        // The required files come first because they include an art pair with one item; writePair
        // then replaces both of its files. The other way round the two items would be lost.
        installRequired(where);
        fixtures::IndexDataDescription art;
        art.items = {{1, fixtures::patternBytes(1, 10), 1}, {2, fixtures::patternBytes(2, 10), 2}};
        writePair(3, where, where, art);
    }

    static const uint8_t* art(uint32_t id) {
        uint32_t length = 0;
        return CDHDCache::GetCacheItem(3, 4, id, &length, nullptr);
    }

    // One action on the cache; moves says whether the generation has to differ afterwards.
    struct Step {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    // The steps share one cache and build on each other, so their order is part of the test. A
    // failed ASSERT inside a step leaves only that step's lambda: the failure is recorded and the
    // later steps still run.
    static void expectSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const uint64_t before = CDHDCache::Generation();
            step.run();
            const uint64_t after = CDHDCache::Generation();
            // The number may never fall, and it changes exactly when moves is set. By how much it
            // grows is left open.
            EXPECT_GE(after, before) << step.what;
            EXPECT_EQ(after != before, step.moves) << step.what;
        }
    }
};

TEST_F(DataCacheGeneration, EveryChangeOfTheCacheFilesBytesMovesIt) {
    installArt(Where::CD);
    fixtures::VerdataDescription d;
    // The record is for data file 4, item 5. The art index has no item 5, so art(5) can succeed
    // only through this patch.
    d.records = {{4, 5, bytes("patched"), 0, {}, {}}};
    ASSERT_TRUE(fixtures::writeBytes(hd() / "verdata.mul", fixtures::buildVerdata(d)));
    // The number is not 0 even before startup, and as the steps below never let it fall, it does
    // not reach 0 later either.
    EXPECT_NE(CDHDCache::Generation(), 0u);
    // Item 1 shows the pattern: loading it moves the number, finding it again does not, freeing it
    // does, and a second free finds nothing and does not. The patched item leaves the number alone
    // although it is asked for the first time, since mapping the patch file has already moved it.
    expectSteps({
        {"started", [] { FileManager::startup(), CDHDCache::startup(); }, true},
        {"files and the cache file mapped", [] { CDHDCache::Init(); }, true},
        {"an item loaded into the cache", [] { ASSERT_NE(art(1), nullptr); }, true},
        {"the same item found there", [] { ASSERT_NE(art(1), nullptr); }, false},
        {"a missing item", [] { ASSERT_EQ(art(7), nullptr); }, false},
        {"a block of records loaded", [] { ASSERT_NE(CDHDCache::GetRecord(0, 0), nullptr); }, true},
        {"the same block found", [] { ASSERT_NE(CDHDCache::GetRecord(0, 0), nullptr); }, false},
        {"a block freed", [] { CDHDCache::RemoveCachedBlock(4, 1); }, true},
        {"nothing to free", [] { CDHDCache::RemoveCachedBlock(4, 1); }, false},
        {"the freed item loaded again", [] { ASSERT_NE(art(1), nullptr); }, true},
        {"the patch file mapped", [] { LoadVersionFile(); }, true},
        {"a patched item", [] { ASSERT_NE(art(5), nullptr); }, false},
        {"shut down", [] { CDHDCache::shutdown(); }, true},
    });
}

TEST_F(DataCacheGeneration, ServerRecordsWrittenIntoAMappedFileMoveIt) {
    installArt(Where::HD);
    start();
    // Both new records have 10 bytes, the length of the items they replace, so they fit over the
    // old bytes. Empty bytes remove a record. The last call pairs index file 3 with 5 instead of 4
    // and is refused, so nothing may move.
    expectSteps({
        {"an item read in place", [] { ASSERT_NE(art(1), nullptr); }, false},
        {"the user's copy taken and a record written in place",
         [] { ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 1, 0, bytes("0123456789"))); }, true},
        {"another record written in place, the copy mapped again at once",
         [] { ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 2, 0, bytes("abcdefghij"))); }, true},
        {"a record removed", [] { ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 2, 0, {})); }, true},
        {"a record refused", [] { ASSERT_FALSE(CDHDCache::AddVersionedItem(3, 5, 2, 0, {})); }, false},
    });
    // Removing item 2 and the refused call have left the record written for item 1 in place.
    EXPECT_EQ(item(3, 4, 1), "0123456789");
}

TEST_F(DataCacheGeneration, OnlyTheBytesRecordsComeFromAreHandedOut) {
    for (Where where : {Where::HD, Where::CD}) {
        SCOPED_TRACE(where == Where::HD ? "hard disk" : "cache file");
        installArt(where);
        start();
        const uint8_t* one = art(1);
        ASSERT_NE(one, nullptr);
        EXPECT_TRUE(CDHDCache::HandsOut(one, 10));
        // An empty range counts as handed out when its address lies inside, but a null pointer
        // does not, even with length 0.
        EXPECT_TRUE(CDHDCache::HandsOut(one, 0));
        const std::vector<uint8_t> own(10);
        EXPECT_FALSE(CDHDCache::HandsOut(own.data(), own.size()));
        EXPECT_FALSE(CDHDCache::HandsOut(nullptr, 0));

        const std::span<const uint8_t> file = CDHDCache::DataFileBytes(4);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(CDHDCache::HandsOut(file.data(), file.size()));
        EXPECT_FALSE(CDHDCache::HandsOut(file.data() + 1, file.size())) << "one byte past the end";
        // The start plus SIZE_MAX wraps round to one byte before the start, so a check that simply
        // added the two would accept this range.
        EXPECT_FALSE(CDHDCache::HandsOut(file.data(), SIZE_MAX));

        const std::span<const uint8_t> cache = CDHDCache::CacheFileBytes();
        ASSERT_FALSE(cache.empty());
        // The header and the block headers are rewritten by every request: never handed out.
        EXPECT_FALSE(CDHDCache::HandsOut(cache.data(), 4));
        // The 1 MB cache file has a 24-byte header and 4000 block headers of 24 bytes each. Header
        // 3999 fills bytes 96000 to 96023 and is refused; the first byte that may be handed out is
        // 96024, where the next check begins.
        EXPECT_FALSE(CDHDCache::HandsOut(cache.data() + 24 + 24 * 3999, 24));
        EXPECT_TRUE(CDHDCache::HandsOut(cache.data() + 24 + 24 * 4000, 24));
        EXPECT_TRUE(CDHDCache::HandsOut(cache.data() + cache.size() - 1, 1));

        CDHDCache::shutdown();
        // Only the address is compared. The bytes behind it are no longer mapped, so nothing may
        // read through this pointer here.
        EXPECT_FALSE(CDHDCache::HandsOut(one, 10)) << "unmapped";
    }
}

} // namespace
