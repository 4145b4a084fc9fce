/*
 * Checks how one section file is read, looked up and found on disk. Most tests build the file's
 * bytes in memory and hand them to loadBytes, then ask for strings by position, by key or by
 * frame. Malformed bytes must end the program with a message, so those cases run in child
 * processes. The last test uses real files and load, which tries several languages and folders in
 * turn.
 */
#include "core/language_section.h"
#include "fixtures/iff_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fixtures::IffWriter;
using fixtures::SectionDescription;
using fixtures::writeLanguageSection;

// Makes a missing string differ from an empty one in comparisons and failure messages.
std::u16string textOf(const std::u16string* s) {
    return s ? *s : u"<null>";
}

TEST(LanguageSection, LoadsNarrowAndWideText) {
    for (int32_t charSize : {1, 2}) {
        SCOPED_TRACE(charSize);
        SectionDescription d;
        d.language = "deu";
        d.name = "intro";
        d.charSize = charSize;
        // The euro sign, U+20AC, does not fit into one byte, so it is tested in wide text only;
        // U+00DF fits into both.
        d.strings = {u"Hallo", u"", charSize == 2 ? u"Stra\u00DFe \u20AC" : u"Stra\u00DFe"};
        LanguageSection s;
        ASSERT_TRUE(s.loadBytes("intro", writeLanguageSection(d)));
        EXPECT_TRUE(s.isLoaded());
        EXPECT_EQ(s.getFileName(), "intro");
        EXPECT_EQ(s.getLanguageCode(), "deu");
        EXPECT_EQ(s.getSectionName(), "intro");
        EXPECT_EQ(s.getCount(), 3);
        EXPECT_EQ(textOf(s.getStr(0, true)), u"Hallo");
        ASSERT_NE(s.getStr(1, true), nullptr); // an empty string is still a string
        EXPECT_TRUE(s.getStr(1, true)->empty());
        EXPECT_EQ(textOf(s.getStr(2, true)), d.strings[2]);
        // Without a key table the number is a position, and one past the end or below zero gives
        // null.
        EXPECT_EQ(s.getStr(3, false), nullptr);
        EXPECT_EQ(s.getStr(-1, false), nullptr);
    }
}

TEST(LanguageSection, SkipsUnknownBlocksAndStopsAtZeroTag) {
    IffWriter w;
    w.beginForm("DATA").beginForm("LANG");
    // INFO starts with the language and the character size, here 1, and ends with the number of
    // strings, here 2. The section name stands between them.
    w.beginChunk("INFO")
        .putString("enu")
        .putInt32(1)
        .putInt32(0)
        .putString("chat")
        .putInt32(0)
        .putInt32(2)
        .endChunk();
    w.beginChunk("ZZZ1").putBytes(std::vector<uint8_t>{1, 2, 3}).endChunk();
    // A TEXT chunk inside another form is not the section's own. If it were read, "not mine" would
    // become the first string.
    w.beginForm("XTRA").beginChunk("TEXT").putString("not mine").endChunk().endForm();
    w.beginChunk("TEXT").putString("one").putString("two").endChunk();
    w.putInt32(0); // four zero bytes where a tag belongs end the walk
    // Reading this chunk as well would give more strings than the two that INFO promises.
    w.beginChunk("TEXT").putString("late").putString("late").endChunk();
    w.endForm().endForm();
    LanguageSection s;
    ASSERT_TRUE(s.loadBytes("chat", w.bytes()));
    EXPECT_EQ(textOf(s.getStr(0, true)), u"one");
    EXPECT_EQ(textOf(s.getStr(1, true)), u"two");
}

TEST(LanguageSection, KeyTableLookups) {
    SectionDescription d;
    d.strings = {u"s0", u"s1", u"s2", u"s3", u"s4", u"s5"};
    // Each entry is a string's position and the keys that lead to it. Key 1000 is listed for
    // strings 4 and 2, and the entry that comes first wins.
    d.keys = {
        {4, {1000, 1001}},
        {9, {2000}}, // names no string of the section: dropped at load, so it hides
                     // nothing
        {-1, {3000}},
        {2, {1000, 2}},
        {3, {2000}},
        {5, {7}},
    };
    LanguageSection s;
    ASSERT_TRUE(s.loadBytes("keys", writeLanguageSection(d)));
    // Once there are keys, a number is no longer a position: 4 finds nothing although s4 exists,
    // and 2 finds s2 because 2 is one of its keys. Key 2000 reaches s3, since the entry for
    // position 9 is gone, and 3000 goes with the entry for -1.
    const struct {
        int32_t key;
        std::u16string expected;
    } rows[] = {
        {1001, u"s4"},  {1000, u"s4"}, {2, u"s2"},        {7, u"s5"},
        {4, u"<null>"}, {2000, u"s3"}, {3000, u"<null>"},
    };
    for (const auto& r : rows) EXPECT_EQ(textOf(s.getStr(r.key, true)), r.expected) << r.key;
}

TEST(LanguageSection, FrameTimings) {
    SectionDescription d;
    d.name = "intro";
    d.strings = {u"first", u"second"};
    d.frames = {{0, 99}, {100, 199}};
    LanguageSection s;
    ASSERT_TRUE(s.loadBytes("intro", writeLanguageSection(d)));
    // Starts at a value that no lookup returns, so the checks show that the index is written on
    // success and on failure.
    int32_t index = 7;
    // Frame 150 lies in the second range, 100 to 199, so the second string is found; 250 is past
    // both.
    EXPECT_EQ(textOf(s.getStrForFrame(150, index)), u"second");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(s.getStrForFrame(250, index), nullptr);
    EXPECT_EQ(index, -1);

    d.frames.clear();
    LanguageSection untimed;
    ASSERT_TRUE(untimed.loadBytes("intro", writeLanguageSection(d)));
    // Without timings even frame 0, which the first range covered before, finds nothing, and the
    // index is set to -1 again.
    index = 7;
    EXPECT_EQ(untimed.getStrForFrame(0, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(LanguageSectionDeathTest, MalformedSectionsStop) {
    struct Row {
        const char* name;
        SectionDescription d;
        const char* pattern;
    };
    // A valid section of three strings. Each row spoils one thing in it after being added, so the
    // message can come from that change alone.
    auto base = [] {
        SectionDescription d;
        d.strings = {u"a", u"b", u"c"};
        return d;
    };
    std::vector<Row> rows;
    rows.push_back({"one string more than the count", base(),
                    "LanguageSection::loadText: .*TOO MUCH DATA! Check string count"});
    // The stated count is separate from the strings written: INFO says 2 while TEXT holds three.
    rows.back().d.count = 2;
    rows.push_back({"one string fewer than the count", base(),
                    "LanguageSection::loadText: .*NOT ENOUGH DATA! Check string count"});
    rows.back().d.count = 4;
    rows.push_back({"character size 3", base(), "LanguageSection::load: .*Illegal character size\\."});
    rows.back().d.charSize = 3;
    rows.push_back({"count 0", base(), "stringCount <= 0\\."});
    rows.back().d.count = 0;
    rows.push_back({"table shorter than the count", base(), "Not enough data"});
    // Two fonts for three strings: the table ends before the third can be read. The colour row
    // below is the reverse, with four entries for three strings.
    rows.back().d.fonts = {1, 2};
    rows.push_back({"table longer than the count", base(), "Path:/DATA/LANG/COLR: .*extra data in CHUNK"});
    rows.back().d.colours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}};
    rows.push_back({"too many keys", base(), "Illegal key count in CHUNK TKEY\\."});
    rows.back().d.keys = {{0, std::vector<int32_t>(1001, 5)}, {1, {}}, {2, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> bytes = writeLanguageSection(row.d);
        // Leaving with 0 after a load that returns makes the row fail, as only an exit with 1 and
        // the right message passes.
        EXPECT_EXIT(
            {
                LanguageSection s;
                s.loadBytes("bad", bytes);
                std::exit(0);
            },
            testing::ExitedWithCode(1), row.pattern);
    }

    // A wide TEXT chunk with one stray byte after its last string.
    IffWriter w;
    w.beginForm("DATA").beginForm("LANG");
    // Promises one string of two-byte characters, so what follows "ab" is surplus.
    w.beginChunk("INFO")
        .putString("enu")
        .putInt32(2)
        .putInt32(0)
        .putString("x")
        .putInt32(0)
        .putInt32(1)
        .endChunk();
    w.beginChunk("TEXT").putUnits(u"ab").putBytes(std::vector<uint8_t>{'c'}).endChunk();
    w.endForm().endForm();
    const std::vector<uint8_t> strayBytes = w.bytes();
    EXPECT_EXIT(
        {
            LanguageSection s;
            s.loadBytes("bad", strayBytes);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "TOO MUCH DATA! Check string count\\.");
}

// Section files are found on the file manager's search paths, the install folder first.
class LanguageSectionFiles : public vhtest::FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        // Needed before any file is put there, as put does not create folders.
        std::filesystem::create_directory(hd() / "language");
    }

    // The INFO language names the file it came from, so a test can tell which one was taken.
    void put(const std::string& path) const {
        SectionDescription d;
        d.language = path;
        d.name = "intro";
        d.strings = {u"x"};
        const std::vector<uint8_t> bytes = writeLanguageSection(d);
        vhtest::writeFile(hd() / path, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(LanguageSectionFiles, SearchOrder) {
    // Language comes before folder: both places are tried for fra, then for deu, then for enu, and
    // for each language the top of the install comes before "language". In the last row one file
    // has another name and the other a language not asked for, so nothing loads.
    struct Row {
        std::vector<std::string> files;
        const char* expected; // empty: nothing loads
    } rows[] = {
        {{"intro.fra", "language/intro.fra", "intro.deu", "intro.enu"}, "intro.fra"},
        {{"language/intro.fra", "intro.deu"}, "language/intro.fra"},
        {{"intro.deu", "language/intro.deu", "intro.enu"}, "intro.deu"},
        {{"language/intro.deu", "intro.enu"}, "language/intro.deu"},
        {{"intro.enu", "language/intro.enu"}, "intro.enu"},
        {{"language/intro.enu", "language/chat.fra"}, "language/intro.enu"},
        {{"language/chat.enu", "intro.ita"}, ""},
    };
    for (const Row& row : rows) {
        // The files are about to be replaced, so the file manager is shut down before the next
        // search.
        FileManager::shutdown();
        for (const auto& entry : std::filesystem::directory_iterator(hd() / "language"))
            std::filesystem::remove(entry);
        for (const auto& entry : std::filesystem::directory_iterator(hd()))
            if (entry.is_regular_file()) std::filesystem::remove(entry);
        for (const std::string& f : row.files) put(f);

        LanguageSection s;
        const bool loaded = s.load("intro", "fra", "intro", "deu", "enu");
        EXPECT_EQ(loaded, *row.expected != '\0') << row.expected;
        // When nothing loads, the code is still empty, which is what the last row expects.
        EXPECT_EQ(s.getLanguageCode(), row.expected);
        if (loaded) {
            EXPECT_EQ(s.getFileName(), "intro");
        }
    }
}

} // namespace
