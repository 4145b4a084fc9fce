/*
 * Exercises the two ways in which installed data files are overridden: records in verdata.mul,
 * which take effect in memory, and records from the server, which are written to disk. A test lays
 * out an install, writes the patch file if it needs one, calls start() and then LoadVersionFile(),
 * and reads items back through the cache. Blocks for animations, hues and fonts go to callbacks
 * registered beforehand instead. File numbers used throughout are 3 and 4 for the art index and
 * its data, and 31 to 33 for those three tables.
 */
#include "core/version_patch.h"

#include "data_cache_sandbox.h"
#include "fixtures/verdata_writer.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace fs = std::filesystem;

// Adds to the sandbox an art pair with known contents, a way to write the patch file, and readers
// that look at the files on disk rather than at the cache, so a test can tell what was stored from
// what is merely served.
class VersionPatchFiles : public vhtest::DataCacheSandbox {
protected:
    // The tests register callbacks that capture their local variables by reference. Registering
    // empty tables drops them, so that no later load calls into a finished test.
    void TearDown() override {
        vhtest::DataCacheSandbox::TearDown();
        RegisterAnimDataTable({});
        RegisterHueTable({});
        RegisterFontTable({});
    }

    void writeVerdata(const fixtures::VerdataDescription& d) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "verdata.mul", fixtures::buildVerdata(d)));
    }

    // The art pair: items 1 to 3 in the data file, item 0 absent.
    void installArt(Where where) {
        installRequired(where);
        fixtures::IndexDataDescription art;
        art.items = {{1, bytes("0123456789"), 1}, {2, bytes("abcd"), 2}, {3, bytes("hello"), 3}};
        // These bytes count towards the data file's size, 8 + 10 + 4 + 5 = 27, from which the
        // offsets of appended records are worked out.
        art.leadingBytes = 8;
        // Absent, but with a length, as old files have it.
        art.rawEntries = {{0, -1, 50, 0}};
        writePair(3, where, where, art);
    }

    // One index record of three 32-bit words, 12 bytes in all. An offset of -1 marks an absent
    // item, whatever the length says.
    struct Entry {
        int32_t offset;
        uint32_t length;
        uint32_t extra;
        bool operator==(const Entry&) const = default;
    };
    // The user's copy of a data file once the server's records went into it, else the install's.
    fs::path current(const char* name) const {
        return fs::exists(user() / name) ? user() / name : hd() / name;
    }
    Entry entryOnDisk(uint32_t id) const {
        const std::string index = vhtest::readFile(current("artidx.mul"));
        // An id past the end of the index gives an extra of 0xDEAD, which no test expects, so a
        // missing entry cannot pass for a real one.
        if (index.size() < (id + 1) * 12) return {0, 0, 0xDEAD};
        const vhtest::CacheFileView v({reinterpret_cast<const uint8_t*>(index.data()) + id * 12, 12});
        return {static_cast<int32_t>(v.word(0)), v.word(4), v.word(8)};
    }
    std::string artData() const { return vhtest::readFile(current("art.mul")); }
};

TEST_F(VersionPatchFiles, LaterRecordsWinAndEmptyOnesRemove) {
    installArt(Where::HD);
    // Two blocks of 196 bytes: block 0 is replaced by a full-size record, while block 1 gets one
    // of 10 bytes that must be ignored.
    std::vector<fixtures::MapBlock> blocks(2);
    ASSERT_TRUE(fixtures::writeBytes(hd() / "map0.mul", fixtures::buildMapBlocks(blocks)));
    fixtures::MapBlock patched;
    patched.header = 0xABCD;
    const std::vector<uint8_t> patchedBlock = fixtures::buildMapBlocks(std::span(&patched, 1));

    fixtures::VerdataDescription d;
    // Order matters, since the later of two records for item 1 wins. Both records for item 3 reach
    // past the end of the patch file, one through 1u << 20 and the other through 1000. File 99
    // must do no harm to the records after it, and item 7 is served although the art index ends at
    // item 3.
    d.records = {
        {4, 1, bytes("first"), 10, {}, {}},
        {4, 1, bytes("second"), 11, {}, {}},
        {4, 2, {}, 12, {}, {}},
        {4, 3, bytes("x"), 13, 1u << 20, {}},
        {4, 3, bytes("y"), 14, {}, 1000},
        {0, 1, std::vector<uint8_t>(10, 1), 0, {}, {}},
        {0, 0, patchedBlock, 0, {}, {}},
        {99, 0, bytes("zz"), 0, {}, {}},
        {4, 7, bytes("beyond the index"), 17, {}, {}},
    };
    writeVerdata(d);
    start();
    LoadVersionFile();

    uint32_t extra = 0;
    EXPECT_EQ(item(3, 4, 1, &extra), "second");
    EXPECT_EQ(extra, 11u);
    EXPECT_EQ(item(3, 4, 2), "(none)");
    // The records that reach out of the patch file are skipped; the data file's item shows.
    EXPECT_EQ(item(3, 4, 3), "hello");
    EXPECT_EQ(item(3, 4, 7), "beyond the index");
    const uint8_t* map0 = CDHDCache::GetRecord(0, 0);
    ASSERT_NE(map0, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(map0, map0 + 196), patchedBlock);
    // A replacement shorter than a map block would be read past its end: the file's block stays.
    EXPECT_EQ(CDHDCache::GetRecord(0, 1), CDHDCache::DataFileBytes(0).data() + 196);
}

TEST_F(VersionPatchFiles, MalformedTablesGiveNoPatches) {
    installArt(Where::HD);
    fixtures::VerdataDescription inflated;
    inflated.records = {{4, 1, bytes("patched"), 0, {}, {}}};
    // The table is built with one record but claims 1000, so reading by the count alone would
    // leave the file.
    inflated.count = 1000;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"too short for the count", {1, 0}},
        {"a count past the end of the file", fixtures::buildVerdata(inflated)},
        {"a count of zero", {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(fixtures::writeBytes(hd() / "verdata.mul", row.bytes));
        start();
        LoadVersionFile();
        EXPECT_EQ(item(3, 4, 1), "0123456789");
        // Ends the run so that the next pass starts afresh with the patch file it writes.
        CDHDCache::shutdown();
    }
}

TEST_F(VersionPatchFiles, TableBlocksGoToTheRegisteredTables) {
    installArt(Where::HD);
    // Room for two groups of 8. Group 1 starts at entry 8; group 2 would start at 16, past the
    // registered size, and the copy in the callback would then write beyond the vector if the
    // block were passed on.
    std::vector<AnimDataPatchEntry> anim(16);
    std::vector<HuePatchEntry> hues(16);
    std::map<uint32_t, std::vector<FontPatchGlyph>> fonts;
    RegisterAnimDataTable({16, [&](uint32_t first, std::span<const AnimDataPatchEntry, 8> entries) {
                               std::copy(entries.begin(), entries.end(), anim.begin() + first);
                           }});
    RegisterHueTable({16, [&](uint32_t first, std::span<const HuePatchEntry, 8> entries) {
                          std::copy(entries.begin(), entries.end(), hues.begin() + first);
                      }});
    RegisterFontTable({3, [&](uint32_t font, std::vector<FontPatchGlyph> glyphs) { fonts[font] = glyphs; }});

    std::array<fixtures::AnimDataRecord, 8> animGroup;
    for (uint8_t i = 0; i < 8; ++i) {
        animGroup[i].frames[0] = static_cast<int8_t>(-i);
        animGroup[i].frames[63] = static_cast<int8_t>(i);
        animGroup[i].initialFrame = static_cast<uint8_t>(0x80 + i);
        // Runs from 60 to 67, but an entry has 64 frame offsets, so the last three counts must
        // arrive as 64.
        animGroup[i].frameCount = static_cast<uint8_t>(60 + i);
        animGroup[i].interval = static_cast<uint8_t>(i * 2);
        animGroup[i].startDelay = static_cast<uint8_t>(i * 3);
    }
    std::array<fixtures::HueRecord, 8> hueGroup;
    // Longer than a name may be, so it has to come back shortened and still terminated, as it is
    // read as a C string below.
    hueGroup[0].name = "xxxxxxxxxxxxxxxxxxxxxx";
    hueGroup[1].name = "gold";
    hueGroup[1].colours[31] = 0x7C00;
    hueGroup[1].tableStart = 0x1111;
    hueGroup[1].tableEnd = 0x2222;
    std::vector<fixtures::GlyphRecord> glyphs(224);
    for (uint32_t k = 0; k < glyphs.size(); ++k) {
        // Widths go 0, 1, 2 in turn, so a third of the glyphs have no pixels. Pixel values differ
        // from glyph to glyph, which would show a reader that lost its place after an empty one.
        glyphs[k] = {static_cast<uint8_t>(k % 3), 2, static_cast<uint8_t>(k), {}};
        glyphs[k].pixels.assign(size_t{k % 3} * 2, static_cast<uint16_t>(0x4000 + k));
    }
    const std::vector<uint8_t> font = fixtures::buildFontGlyphs(glyphs);
    std::vector<uint8_t> cutFont = font;
    cutFont.resize(font.size() - 1);
    // The header claims 255 x 255 = 65025 pixels in a block of 64 bytes. Like the font that is one
    // byte short, it must be dropped whole, without handing over a part.
    std::vector<fixtures::GlyphRecord> hugeGlyph(1);
    hugeGlyph[0] = {255, 255, 0, {}};
    std::vector<uint8_t> runaway = fixtures::buildFontGlyphs(hugeGlyph);
    runaway.resize(64);

    fixtures::VerdataDescription d;
    d.records = {
        {31, 1, fixtures::buildAnimDataGroup(animGroup), 0, {}, {}},
        {31, 2, fixtures::buildAnimDataGroup(animGroup), 0, {}, {}},
        {31, 0, std::vector<uint8_t>(100, 9), 0, {}, {}},
        {32, 1, fixtures::buildHueGroup(hueGroup), 0, {}, {}},
        {33, 2, font, 0, {}, {}},
        {33, 1, cutFont, 0, {}, {}},
        {33, 0, runaway, 0, {}, {}},
        {33, 3, font, 0, {}, {}},
    };
    writeVerdata(d);
    start();
    LoadVersionFile();

    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(anim[i].frameCount, 0u) << "the short block is skipped";
        const AnimDataPatchEntry& e = anim[8 + i];
        EXPECT_EQ(e.frameOffsets[0], -static_cast<int>(i));
        EXPECT_EQ(e.frameOffsets[63], static_cast<int>(i));
        EXPECT_EQ(e.initialFrame, 0x80 + i);
        EXPECT_EQ(e.frameCount, std::min(60u + i, 64u));
        EXPECT_EQ(e.frameInterval, i * 2);
        EXPECT_EQ(e.startInterval, i * 3);
    }
    EXPECT_EQ(std::string(hues[8].name.data()), "xxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(std::string(hues[9].name.data()), "gold");
    EXPECT_EQ(hues[9].colours[31], 0x7C00);
    EXPECT_EQ(hues[9].tableStart, 0x1111);
    EXPECT_EQ(hues[9].tableEnd, 0x2222);
    EXPECT_EQ(hues[0].tableStart, 0u);

    ASSERT_EQ(fonts.size(), 1u) << "only the whole font within the table is taken";
    const std::vector<FontPatchGlyph>& g = fonts[2];
    ASSERT_EQ(g.size(), 224u);
    for (uint32_t k = 0; k < g.size(); ++k) {
        ASSERT_EQ(g[k].width, k % 3);
        ASSERT_EQ(g[k].height, 2u);
        ASSERT_EQ(g[k].baseline, k & 0xFF);
        ASSERT_EQ(g[k].pixels, std::vector<uint16_t>(size_t{k % 3} * 2, static_cast<uint16_t>(0x4000 + k)));
    }
}

TEST_F(VersionPatchFiles, SwitchedOffThePatchFileIsNotOpened) {
    installArt(Where::HD);
    fixtures::VerdataDescription d;
    d.records = {{4, 1, bytes("patched"), 0, {}, {}}, {31, 0, std::vector<uint8_t>(548, 1), 0, {}, {}}};
    writeVerdata(d);
    bool animStored = false;
    RegisterAnimDataTable({8, [&](uint32_t, std::span<const AnimDataPatchEntry, 8>) { animStored = true; }});
    // Set before start(), since the patch file must not even be among the open files.
    g_ConfigOptions.useVerData = false;
    start();
    LoadVersionFile();
    EXPECT_EQ(item(3, 4, 1), "0123456789");
    EXPECT_FALSE(animStored);
    for (const FileManager::OpenFileInfo& f : FileManager::openFiles()) EXPECT_NE(f.givenName, "verdata.mul");

    // A second run with the option on finds the same patch file and uses both records, which shows
    // that the first run ignored them because of the option and not because the file was bad.
    CDHDCache::shutdown();
    g_ConfigOptions.useVerData = true;
    start();
    LoadVersionFile();
    EXPECT_EQ(item(3, 4, 1), "patched");
    EXPECT_TRUE(animStored);
}

TEST_F(VersionPatchFiles, ServerRecordsAreWrittenIntoTheUsersCopiesOfTheDataFiles) {
    installArt(Where::HD);
    start();
    const std::string installedIndex = vhtest::readFile(hd() / "artidx.mul");
    const std::string installedData = vhtest::readFile(hd() / "art.mul");
    const size_t size = artData().size();
    ASSERT_EQ(size, 8u + 10 + 4 + 5);

    // In place: no longer than the old record.
    const Entry old1 = entryOnDisk(1);
    ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 1, 11, bytes("XYZ123")));
    EXPECT_EQ(entryOnDisk(1), (Entry{old1.offset, 6, 11}));
    EXPECT_EQ(artData().size(), size);
    // Six bytes went over the first six of ten. The old tail "6789" stays in the file but is out
    // of reach, as the entry's length is now 6.
    EXPECT_EQ(artData().substr(static_cast<size_t>(old1.offset), 10), "XYZ1236789");
    EXPECT_EQ(item(3, 4, 1), "XYZ123");

    // Appended: longer than the old record.
    ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 2, 22, bytes("a longer record")));
    EXPECT_EQ(entryOnDisk(2), (Entry{static_cast<int32_t>(size), 15, 22}));
    EXPECT_EQ(artData().size(), size + 15);
    EXPECT_EQ(item(3, 4, 2), "a longer record");

    // Removed.
    ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 3, 33, {}));
    // An empty record removes the item: the offset becomes -1 and the length 0, while the extra
    // value is still stored.
    EXPECT_EQ(entryOnDisk(3), (Entry{-1, 0, 33}));
    EXPECT_EQ(item(3, 4, 3), "(none)");

    // An absent record has no place to write over, whatever length its entry gives.
    ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 0, 44, bytes("tiny")));
    // The offset is 27 + 15 = 42, right after the last appended record, so the removal before it
    // added nothing to the data file.
    EXPECT_EQ(entryOnDisk(0), (Entry{static_cast<int32_t>(size + 15), 4, 44}));

    // Past the end of the index: the entries between are absent, not empty items.
    ASSERT_TRUE(CDHDCache::AddVersionedItem(3, 4, 9, 55, bytes("nine")));
    // Item 9 needs (9 + 1) * 12 = 120 bytes of index, so entries 4 to 8 come into being as well.
    EXPECT_EQ(vhtest::readFile(user() / "artidx.mul").size(), 120u);
    for (uint32_t id = 4; id < 9; ++id) EXPECT_EQ(entryOnDisk(id), (Entry{-1, 0, 0})) << id;
    EXPECT_EQ(item(3, 4, 9), "nine");
    EXPECT_EQ(item(3, 4, 5), "(none)");

    // Refused, and nothing written.
    const std::string index = vhtest::readFile(user() / "artidx.mul");
    const std::string data = artData();
    // One byte over the limit, the shortest record that is too long.
    const std::vector<uint8_t> tooLong(CDHDCache::kMaxVersionedItemLength + 1, 1);
    const struct {
        const char* what;
        DataFileId indexFile, dataFile;
        uint32_t id;
        std::vector<uint8_t> data;
    } refused[] = {
        {"an art id past 16 bits", 3, 4, 0x10000, bytes("x")},
        {"a record too long", 3, 4, 1, tooLong},
        {"not an index and its data file", 4, 5, 1, bytes("x")},
        {"mismatched files", 3, 6, 1, bytes("x")},
    };
    for (const auto& row : refused) {
        EXPECT_FALSE(CDHDCache::AddVersionedItem(row.indexFile, row.dataFile, row.id, 0, row.data))
            << row.what;
    }
    EXPECT_EQ(vhtest::readFile(user() / "artidx.mul"), index);
    EXPECT_EQ(artData(), data);
    // An index file that may not grow: gump art has its one entry.
    const std::string gumps = vhtest::readFile(hd() / "gumpidx.mul");
    EXPECT_FALSE(CDHDCache::AddVersionedItem(11, 12, 1, 0, bytes("x")));
    EXPECT_EQ(vhtest::readFile(hd() / "gumpidx.mul"), gumps);
    EXPECT_FALSE(fs::exists(user() / "gumpidx.mul"));
    // The install itself is only read.
    EXPECT_EQ(vhtest::readFile(hd() / "artidx.mul"), installedIndex);
    EXPECT_EQ(vhtest::readFile(hd() / "art.mul"), installedData);

    // The records last beyond the run, and a patch record still comes first.
    CDHDCache::shutdown();
    // The new run shows both layers in turn: before LoadVersionFile() item 9 comes from the user's
    // copy, written in the run before, and afterwards from the patch file.
    fixtures::VerdataDescription d;
    d.records = {{4, 9, bytes("from the patch"), 0, {}, {}}};
    writeVerdata(d);
    start();
    EXPECT_EQ(item(3, 4, 2), "a longer record");
    EXPECT_EQ(item(3, 4, 9), "nine");
    LoadVersionFile();
    EXPECT_EQ(item(3, 4, 9), "from the patch");
}

// With the art pair on the CD the call returns false, the index and the served item stay as they
// were, and no copy of the index appears in the hard disk folder.
TEST_F(VersionPatchFiles, ServerRecordsForFilesOnTheCDAreDropped) {
    installArt(Where::CD);
    start();
    ASSERT_EQ(item(3, 4, 1), "0123456789");
    const std::string index = vhtest::readFile(folder(Where::CD) / "artidx.mul");
    EXPECT_FALSE(CDHDCache::AddVersionedItem(3, 4, 1, 0, bytes("new")));
    EXPECT_EQ(vhtest::readFile(folder(Where::CD) / "artidx.mul"), index);
    EXPECT_EQ(item(3, 4, 1), "0123456789");
    EXPECT_FALSE(fs::exists(hd() / "artidx.mul"));
}

} // namespace
