// The renderer's data read from files written by the fixture writers: "hues.mul" with its
// repairs and the version patches' hue blocks, and art, gump art and animations through the data
// cache.
#include "core/config_file.h"
#include "core/data_cache_sandbox.h"
#include "core/report_log.h"
#include "fixtures/anim_writer.h"
#include "fixtures/art_writer.h"
#include "fixtures/gump_art_writer.h"
#include "fixtures/hues_writer.h"
#include "fixtures/verdata_writer.h"
#include "render/render_anim.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_le.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "render_reference.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using HueManager::HueRow;

class RenderFiles : public vhtest::DataCacheSandbox {
protected:
    // The hue manager and the pixel format are globals. They are put back before the sandbox goes,
    // also when a failed assertion left a test early with 5-6-5 still switched on.
    void TearDown() override {
        HueManager::g_pHueManager.reset();
        g_ConfigOptions.use565 = false;
        vhtest::DataCacheSandbox::TearDown();
    }

    // Entry k is a ramp whose colour i is 0x100 + 3k + i, so an expected value can be worked out
    // from the row and column alone. Even entry 2999 ends at 0x100 + 8997 + 31, far below bit 15,
    // so an untouched entry needs no repair.
    std::vector<fixtures::HueRecord> fullTable() {
        std::vector<fixtures::HueRecord> entries;
        for (uint16_t k = 0; k < HueManager::kHueCount; ++k)
            entries.push_back(
                fixtures::rampHue(static_cast<uint16_t>(0x100 + k * 3), "hue " + std::to_string(k)));
        return entries;
    }

    // The order matters: the file has to be on disk before FileManager starts, and the manager
    // reads it when it is made. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void loadHues(const std::vector<uint8_t>& file) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", file));
        FileManager::startup();
        MakeHueManagerForTest();
    }
};

TEST_F(RenderFiles, HuesLoadWithTheirColoursMadeVisible) {
    std::vector<fixtures::HueRecord> entries = fullTable();
    // Entry 0 becomes all zeros, range included, while entry 5 below gets a single zero inside an
    // intact ramp, so the repair is tried both with and without a range.
    entries[0].colours = {};
    entries[0].tableStart = entries[0].tableEnd = 0;
    entries[0].colours[1] = 0x8001;
    entries[0].colours[2] = 0x7FFF;
    entries[5].colours[7] = 0;
    // 0x8001 with bit 15 masked off would also give 1, but 0xFFFF would give 0x7FFF. This entry
    // therefore tells replacing the colour by 1 from merely clearing the bit.
    entries[2999].colours[31] = 0xFFFF;
    loadHues(fixtures::buildHuesFile(entries));

    EXPECT_EQ(HueRow(0)[0], 1) << "0 in an entry without a range";
    EXPECT_EQ(HueRow(0)[1], 1) << "bit 15 set";
    EXPECT_EQ(HueRow(0)[2], 0x7FFF);
    EXPECT_EQ(HueRow(5)[7], 1);
    // 0x100, plus 15 for entry 5 at three a row, plus column 8: the neighbour of a repaired colour
    // keeps its value.
    EXPECT_EQ(HueRow(5)[8], 0x100 + 15 + 8);
    EXPECT_EQ(HueRow(8)[0], 0x100 + 24) << "the header of each group is skipped";
    EXPECT_EQ(HueRow(2999)[30], 0x100 + 2999 * 3 + 30);
    EXPECT_EQ(HueRow(2999)[31], 1);
    EXPECT_EQ(HueManager::GetEntry(9).tableStart, 0x100 + 27);
    // A ramp's range runs from its first colour to its last, 31 further on.
    EXPECT_EQ(HueManager::GetEntry(9).tableEnd, 0x100 + 27 + 31);
    EXPECT_EQ(std::string(HueManager::GetEntry(9).name.data(), 5), "hue 9");
}

TEST_F(RenderFiles, AShortHueFileLeavesTheRestAtOne) {
    std::vector<uint8_t> file = fixtures::buildHuesFile(fullTable());
    // Group 0 is 708 bytes; entry 9 begins 4 + 88 bytes into group 1. Five of its colours remain.
    file.resize(708 + 4 + 88 + 10);
    // An entry takes 88 bytes and a group 4 + 8 * 88 = 708. The cut leaves ten bytes of entry 9,
    // which are its colours 0 to 4; the rest of that entry, its range and its name are gone.
    loadHues(file);
    EXPECT_EQ(HueRow(8)[31], 0x100 + 24 + 31);
    EXPECT_EQ(HueRow(9)[4], 0x100 + 27 + 4);
    EXPECT_EQ(HueRow(9)[5], 1);
    // Only colours are raised to 1. The range that was cut off stays 0.
    EXPECT_EQ(HueManager::GetEntry(9).tableStart, 0);
    for (int row : {10, 1000, 2999})
        for (int i = 0; i < 32; ++i) ASSERT_EQ(HueRow(row)[i], 1) << row;
}

TEST_F(RenderFiles, AMissingHueFileIsReportedAndEveryColourIsOne) {
    FileManager::startup();
    MakeHueManagerForTest();
    // The whole text is compared, so a change of wording or of the final line break fails here.
    EXPECT_EQ(
        VHReport::lastText(),
        "File:client/src/shared/base/hue, Function:HueManager::CHueManager(): cannot open file ''. in-game "
        "colours may no be correct.\n");
    for (int row : {0, 1500, 2999})
        for (int i = 0; i < 32; ++i) ASSERT_EQ(HueRow(row)[i], 1) << row;
}

TEST_F(RenderFiles, VersionPatchHueBlocksReplaceEntriesAndAreMadeVisible) {
    installRequired(Where::HD);
    std::array<fixtures::HueRecord, 8> group;
    // The ramps start 40 apart and are 32 long, so no two entries of the group share a colour and
    // a value found in the table names the entry it came from.
    for (uint16_t i = 0; i < 8; ++i)
        group[i] = fixtures::rampHue(static_cast<uint16_t>(0x5000 + i * 40), "patched");
    group[2].colours[3] = 0;
    group[2].colours[4] = 0x9000;
    fixtures::VerdataDescription d;
    // A block replaces eight entries: block 1 covers entries 8 to 15. Block 375 would start at 375
    // * 8 = 3000, one past the last entry, and has no row to go to.
    d.records = {{32, 1, fixtures::buildHueGroup(group), 0, {}, {}},
                 {32, 375, fixtures::buildHueGroup(group), 0, {}, {}}};
    ASSERT_TRUE(fixtures::writeBytes(hd() / "verdata.mul", fixtures::buildVerdata(d)));
    ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", fixtures::buildHuesFile(fullTable())));
    start();
    // The manager comes before the version file, because it is through the manager's hook that the
    // patch blocks reach the table. The table from "hues.mul" is then already in place to be
    // overwritten.
    MakeHueManagerForTest();
    LoadVersionFile();

    EXPECT_EQ(HueRow(7)[0], 0x100 + 21) << "before the block";
    EXPECT_EQ(HueRow(8)[0], 0x5000);
    EXPECT_EQ(HueRow(10)[3], 1);
    EXPECT_EQ(HueRow(10)[4], 1);
    // Entry 10 is number 2 of the block: 0x5000 + 2 * 40 + 5. The colours beside the two repaired
    // ones are as patched.
    EXPECT_EQ(HueRow(10)[5], 0x5000 + 80 + 5);
    EXPECT_EQ(HueRow(15)[31], 0x5000 + 280 + 31);
    EXPECT_EQ(HueRow(16)[0], 0x100 + 48) << "after the block";
    EXPECT_EQ(std::string(HueManager::GetEntry(12).name.data()), "patched");

    // Gone with the manager: the table is empty again and the hook is taken back.
    HueManager::g_pHueManager.reset();
    // Without a manager a row reads 0, which differs from the 1 of a repaired colour. If the hook
    // were still in place, the second load would bring 0x5000 back.
    EXPECT_EQ(HueRow(8)[0], 0);
    LoadVersionFile();
    EXPECT_EQ(HueRow(8)[0], 0);
}

TEST_F(RenderFiles, ArtGumpArtAndAnimationsComeThroughTheCache) {
    installRequired(Where::HD);
    std::array<uint16_t, 44 * 44> land{};
    land.fill(0x0333);
    std::vector<uint16_t> statue(6 * 5, 0);
    // With a width of 6 the even indices are columns 0, 2 and 4 of each row, so each opaque pixel
    // is a run of its own with a gap after it.
    for (size_t i = 0; i < statue.size(); i += 2) statue[i] = static_cast<uint16_t>(0x4000 + i);
    fixtures::IndexDataDescription art;
    art.items = {{0, fixtures::encodeLandArt(land), 0}, fixtures::staticArtItem(5, 6, 5, statue)};
    // Three bytes in front put the records at odd offsets, where 16-bit values are not aligned.
    art.leadingBytes = 3;
    ASSERT_TRUE(fixtures::writeArtFiles(hd(), art));

    // Row 0: four pixels of 0x1234, then four transparent ones.
    std::vector<uint16_t> button(8 * 2, 0);
    std::fill(button.begin(), button.begin() + 4, 0x1234);
    // The only opaque pixel of row 1 is its last one, so the row begins with a gap of seven.
    button[8 + 7] = 0x7FFF;
    fixtures::IndexDataDescription gumps;
    gumps.items = {fixtures::gumpArtItem(2, 8, 2, button)};
    // Entry 3 exists in the index only, with a size of 2000 by 1 packed into its extra field. The
    // size query has to refuse it by that width.
    gumps.rawEntries = {{3, 0, 16, fixtures::gumpArtExtra(2000, 1)}};
    ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));

    fixtures::AnimRecordDescription anim;
    anim.frames = {fixtures::AnimFrameImage{0, 0, 2, 1, {1, 2}}};
    fixtures::IndexDataDescription anims;
    anims.items = {{7, fixtures::encodeAnimation(anim), 0}};
    ASSERT_TRUE(fixtures::writeAnimFiles(hd(), anims));
    start();

    const ArtRecord landRecord = GetArtGraphic(0);
    ASSERT_NE(DecodeLandArt(landRecord), nullptr);
    // A land tile is a diamond with rows of 2, 4 and so on up to 44 and back down, 2 * 506 = 1012
    // pixels, so 1011 is the last one.
    EXPECT_EQ(DecodeLandArt(landRecord)[1011], 0x0333);
    const ArtRecord statueRecord = GetArtGraphic(kStaticArtBase + 5);
    // The reference decoder first shows that the record holds the statue as written; only then
    // does the renderer's own decoder get the same bytes.
    const std::optional<ref::Picture> picture = ref::decodeStaticArt(statueRecord);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, statue);
    EXPECT_TRUE(DecodeStaticArt(statueRecord)) << "an odd offset in the data file";
    EXPECT_EQ(GetArtPixel(statueRecord, 2, 0), 0x4002);
    EXPECT_TRUE(GetArtGraphic(kStaticArtBase + 6).empty());

    // Starting at -1 makes a query that leaves its outputs alone fail.
    int32_t w = -1, h = -1;
    GumpArt::GetSize(2, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 2);
    GumpArt::GetSize(3, &w, &h);
    EXPECT_EQ(w, 0) << "wider than the line buffer";
    GumpArt::GetSize(9, &w, &h);
    EXPECT_EQ(h, 0) << "missing";
    EXPECT_EQ(GumpArt::GetPixel(2, 0, 0), 0x1234);
    EXPECT_EQ(GumpArt::GetPixel(2, 4, 0), 0);
    EXPECT_EQ(GumpArt::GetPixel(2, 7, 1), 0x7FFF);
    // Column 8 is just past the width and reads as transparent, and so does any pixel asked of the
    // missing image 9.
    EXPECT_EQ(GumpArt::GetPixel(2, 8, 1), 0);
    EXPECT_EQ(GumpArt::GetPixel(9, 0, 0), 0);
    g_ConfigOptions.use565 = true;
    // Red and green move up one bit and the new lowest green bit stays 0: 0xFFFF without 0x0020 is
    // 0xFFDF.
    EXPECT_EQ(GumpArt::GetPixel(2, 7, 1), 0xFFDF);
    g_ConfigOptions.use565 = false;

    std::vector<uint16_t> target(10 * 3, 0x0101);
    // The image is placed at 1,1, so its pixel 0,0 lands on 1,1, the transparent 4,0 leaves 5,1 as
    // it was, and 7,1 lands on 8,2.
    GumpArt::Draw(SpanCopyTrans, 2, 1, 1, target.data(), 10, 3);
    EXPECT_EQ(target[1 * 10 + 1], 0x1234);
    EXPECT_EQ(target[1 * 10 + 5], 0x0101);
    EXPECT_EQ(target[2 * 10 + 8], 0x7FFF);
    GumpArt::DrawClipped(SpanCopy, 9, {0, 0, 10, 3}, 0, 0, target.data(), 10, 3);
    EXPECT_EQ(target[0], 0x0101) << "a missing image draws nothing";

    const AnimRecord record = GetAnimation(7);
    ASSERT_TRUE(record);
    EXPECT_EQ(record.frameCount(), 1u);
    EXPECT_TRUE(record.frame(0));
    EXPECT_FALSE(GetAnimation(8));
}

// Records the cache hands out are checked once per generation of the cache: a block freed and
// loaded again with other bytes at the same address, or a file written and mapped again, is
// checked anew, so a damaged record never passes as the good one that stood there before.
TEST_F(RenderFiles, CachedRecordsReusedWithOtherBytesAreCheckedAgain) {
    std::vector<uint16_t> pixels(12 * 9, 0x1234);
    const std::vector<uint8_t> goodArt = fixtures::encodeStaticArt(12, 9, pixels);
    std::vector<uint8_t> badArt = goodArt;
    // An 8-byte header and nine 2-byte row offsets come before the first run, whose own offset is
    // set here: 12 pixels starting at column 12 of a row 12 wide.
    badArt[8 + 18] = 12; // the first run of row 0 leaves the width
    fixtures::AnimRecordDescription anim;
    anim.frames = {fixtures::AnimFrameImage{0, 0, 2, 1, {1, 2}}};
    const std::vector<uint8_t> goodAnim = fixtures::encodeAnimation(anim);
    std::vector<uint8_t> badAnim = goodAnim;
    // After 512 bytes of palette comes the frame count, then at 516 the first frame's offset,
    // counted from 512. The frame's 8-byte header is skipped to reach its first run.
    const size_t run = 512 + readLe32(goodAnim.data() + 516) + 8;
    // The low 12 bits of a run's header hold its length, so these two bytes make it 0xFFF, or 4095
    // pixels.
    badAnim[run] = 0xFF; // the first run's length runs past the record
    badAnim[run + 1] |= 0x0F;
    const auto item = [](uint32_t id, const std::vector<uint8_t>& bytes) {
        return fixtures::IndexedItem{id, bytes, 0};
    };

    // CD loads records into blocks of memory that can be freed, while HD maps the file. Each gives
    // other bytes at a known address in its own way.
    for (Where where : {Where::CD, Where::HD}) {
        SCOPED_TRACE(where == Where::HD ? "written and mapped again" : "freed and loaded again");
        installRequired(where);
        fixtures::IndexDataDescription art;
        art.items = {item(1, goodArt), item(2, badArt)};
        ASSERT_TRUE(fixtures::writeArtFiles(folder(where), art));
        fixtures::IndexDataDescription anims;
        anims.items = {item(1, goodAnim), item(2, badAnim)};
        ASSERT_TRUE(fixtures::writeAnimFiles(folder(where), anims));
        start();
        ClearCheckedStaticArt();
        // The index blocks stay in the cache; each item then takes the same place when loaded alone.
        GetArtGraphic(1);
        GetAnimation(1);
        CDHDCache::RemoveCachedBlock(kArtDataFile, 1);
        CDHDCache::RemoveCachedBlock(kAnimDataFile, 1);

        const uint8_t* artAt = nullptr;
        const uint8_t* animAt = nullptr;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            // Good and bad alternate over four rounds, so a remembered good answer meets bad bytes
            // and a remembered bad answer meets good ones.
            const bool good = round % 2 == 0;
            uint32_t id = good ? 1 : 2;
            if (where == Where::HD) {
                // Written over the record in place, the file mapped again.
                ASSERT_TRUE(
                    CDHDCache::AddVersionedItem(kArtIndexFile, kArtDataFile, 1, 0, good ? goodArt : badArt));
                ASSERT_TRUE(CDHDCache::AddVersionedItem(kAnimIndexFile, kAnimDataFile, 1, 0,
                                                        good ? goodAnim : badAnim));
                id = 1;
            }
            const ArtRecord record = GetArtGraphic(id);
            const AnimRecord animation = GetAnimation(id);
            uint32_t length = 0;
            const uint8_t* animBytes =
                CDHDCache::GetCacheItem(kAnimIndexFile, kAnimDataFile, id, &length, nullptr);
            if (where == Where::CD && round > 0) {
                // Without the same address nothing would be reused and the checks below would
                // prove nothing, so the test stops here if the block landed elsewhere.
                ASSERT_EQ(record.data(), artAt) << "the block freed before";
                ASSERT_EQ(animBytes, animAt) << "the block freed before";
            }
            artAt = record.data();
            animAt = animBytes;
            ASSERT_EQ(record.size(), goodArt.size());
            ASSERT_TRUE(animation);
            // Twice: the second answer is the remembered one.
            for (int draw = 0; draw < 2; ++draw) {
                EXPECT_EQ(static_cast<bool>(DecodeStaticArt(record)), good) << "draw " << draw;
                const AnimFrame frame = animation.frame(0);
                EXPECT_EQ(static_cast<bool>(frame), good) << "draw " << draw;
                if (good) {
                    // The runs reach from the first run's header to just before the 4 bytes that
                    // close the frame.
                    EXPECT_EQ(frame.runs.size(), goodAnim.size() - run - 4);
                }
            }
            EXPECT_EQ(CheckedStaticArtBytes(), 0u) << "no copy is kept of what the cache hands out";
            if (where == Where::CD) {
                // Freeing the block here is what lets the next round's record, of equal size, take
                // its place.
                CDHDCache::RemoveCachedBlock(kArtDataFile, id);
                CDHDCache::RemoveCachedBlock(kAnimDataFile, id);
            }
        }
        // The cache is shut down so that the next pass opens the files of its own folder.
        CDHDCache::shutdown();
    }
}

} // namespace
