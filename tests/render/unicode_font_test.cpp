/*
 * Writes small unicode font files into a sandbox and checks what the text code makes of them:
 * which font a number or a style selects, which glyphs are found and how wide text measures.
 * Measuring loads the fonts on first use, so the tests write their files before they ask for a
 * glyph. The chosen font, the style, the compact flag and the space width are state that outlasts
 * a call, hence the restores and resets between cases. The two tests that end the process run
 * their bodies in a child process.
 */
#include "font_sandbox.h"
#include "platform/msgbox.h"
#include "render/render_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using UnicodeFonts = vhtest::FontSandbox;

// Font n: 'a' is n + 2 pixels wide.
std::array<fixtures::UnicodeFontDescription, 3> numberedFonts() {
    // The measured width is the glyph's plus one pixel, so 'a' gives 3 from font 0 and 4 from font
    // 1, which tells the fonts apart.
    std::array<fixtures::UnicodeFontDescription, 3> fonts;
    for (int n = 0; n < 3; ++n)
        fonts[n].glyphs[u'a'] = fixtures::UnicodeGlyph{0, 0, static_cast<uint8_t>(n + 2), 1, {}};
    return fonts;
}

TEST_F(UnicodeFonts, AFontFileThatCannotBeFoundEndsTheClient) {
    // Only the first font's file is written, so the load gets past it and the message has to name
    // the second, unifont1.mul.
    ASSERT_TRUE(fixtures::writeBytes(hd() / "unifont.mul", fixtures::buildUnicodeFont({})));
    EXPECT_EXIT(LoadUnicodeFont(), testing::ExitedWithCode(1),
                "LoadUnicodeFont\\(\\): cannot open file '.*unifont1\\.mul'\\.");
}

TEST_F(UnicodeFonts, FontsAreChosenByNumberAndStyleWithOneLevelOfSave) {
    writeUnicodeFonts(numberedFonts());
    // Before the first load every font is absent: font 0, which stays after the load.
    UnicodeSetFont(2);
    EXPECT_EQ(UnicodeGetFont(), 0);
    EXPECT_FALSE(UnicodeFontsLoaded());
    // Measuring is what triggers the load here: the loaded flag is false just before this call and
    // true just after it.
    EXPECT_EQ(UnicodeGetCharWidth(u'a'), 3);
    EXPECT_TRUE(UnicodeFontsLoaded());
    EXPECT_EQ(UnicodeGetFont(), 0);

    // A size flag decides the font even beside a heading, while the heading keeps its other
    // effects: small with H1 gives font 2 instead of 0, yet still bold and underlined.
    const struct {
        uint32_t style;
        int font;
        bool italic, bold, underline, right, centre;
    } cases[] = {
        {0, 1, false, false, false, false, false},
        {kUnicodeStyleSmall, 2, false, false, false, false, false},
        {kUnicodeStyleBig, 0, false, false, false, false, false},
        {kUnicodeStyleH1, 0, false, true, true, false, false},
        {kUnicodeStyleH2, 0, false, true, false, false, false},
        {kUnicodeStyleH3, 0, false, false, false, false, false},
        {kUnicodeStyleH4, 1, false, true, false, false, false},
        {kUnicodeStyleH5, 1, true, false, false, false, false},
        {kUnicodeStyleH6, 1, false, false, false, false, false},
        {kUnicodeStyleSmall | kUnicodeStyleH1, 2, false, true, true, false, false},
        {kUnicodeStyleI | kUnicodeStyleU, 1, true, false, true, false, false},
        {kUnicodeStyleEm | kUnicodeStyleStrong, 1, true, true, false, false, false},
        {kUnicodeStyleB | kUnicodeStyleLink | kUnicodeStyleRight, 1, false, true, true, true, false},
        {kUnicodeStyleCenter, 1, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // Gives the restore a known font to bring back. Choosing by style saves font and style
        // together, so both are checked after the restore.
        UnicodeSetFont(1);
        UnicodeSetFontByStyle(c.style);
        EXPECT_EQ(UnicodeGetFont(), c.font) << c.style;
        EXPECT_EQ(UnicodeGetStyle(), c.style);
        EXPECT_EQ(UnicodeStyleIsItalic(), c.italic) << c.style;
        EXPECT_EQ(UnicodeStyleIsBold(), c.bold) << c.style;
        EXPECT_EQ(UnicodeStyleIsUnderline(), c.underline) << c.style;
        EXPECT_EQ(UnicodeStyleIsRight(), c.right) << c.style;
        EXPECT_EQ(UnicodeStyleIsCenter(), c.centre) << c.style;
        UnicodeRestoreFont();
        EXPECT_EQ(UnicodeGetFont(), 1);
        EXPECT_EQ(UnicodeGetStyle(), 0u);
    }

    // A second choice before the restore overwrites the one saved.
    UnicodeSetFontByStyle(kUnicodeStyleSmall);
    // Small was chosen from font 1 with style 0, and that pair was saved. This call saves font 2
    // with the small style over it, so the restore returns to font 2 and font 1 is lost.
    UnicodeSetFontByStyle(kUnicodeStyleBig);
    UnicodeRestoreFont();
    EXPECT_EQ(UnicodeGetFont(), 2);
    EXPECT_EQ(UnicodeGetStyle(), kUnicodeStyleSmall);
}

TEST_F(UnicodeFonts, AFontThatCannotBeMappedIsAbsent) {
    writeUnicodeFonts(numberedFonts());
    // Found by the file manager, but an empty file cannot be mapped.
    ASSERT_TRUE(fixtures::writeBytes(hd() / "unifont2.mul", {}));
    // An empty file lets the load return, whereas a missing one ends the process.
    LoadUnicodeFont();
    UnicodeSetFontByStyle(kUnicodeStyleSmall);
    // The small style asks for font 2, which is absent, so font 0 is taken instead; asking for it
    // by number ends the same way.
    EXPECT_EQ(UnicodeGetFont(), 0);
    UnicodeSetFont(2);
    EXPECT_EQ(UnicodeGetFont(), 0);
    // The absent font does not disturb the others: H6 still reaches font 1, whose 'a' is 3 pixels
    // wide and measures 4.
    UnicodeSetFontByStyle(kUnicodeStyleH6);
    EXPECT_EQ(UnicodeGetFont(), 1);
    EXPECT_EQ(UnicodeGetCharWidth(u'a'), 4);
}

// Every glyph read stays inside its file; the ASan build shows that nothing outside it is read.
TEST_F(UnicodeFonts, AGlyphTheFileDoesNotHoldWholeIsNoGlyph) {
    fixtures::UnicodeFontDescription d;
    d.glyphs[u'a'] = fixtures::unicodeGlyphFromRows({"#.#", ".#."});
    // Ten pixels take two bytes a row. The case that cuts one byte off the file relies on this
    // glyph's data coming last.
    d.glyphs[u'b'] = fixtures::unicodeGlyphFromRows({"##########", "#", "#"});
    const std::vector<uint8_t> whole = fixtures::buildUnicodeFont(d);
    const auto end = static_cast<uint32_t>(whole.size());

    fixtures::UnicodeFontDescription pointsOut = d;
    // Three ways to point outside: 'a' starts exactly at the end, 'c' leaves three bytes for a
    // header of four, and 'd' is so large that adding the header size in 32 bits would wrap round
    // to 3 and look valid.
    pointsOut.offsets[u'a'] = end;
    pointsOut.offsets[u'c'] = end - 3;
    pointsOut.offsets[u'd'] = 0xFFFFFFFF;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool a, b;
    } cases[] = {
        {"whole", whole, true, true},
        // b's header says 3 rows of 2 bytes: one byte short.
        {"cut inside the last glyph", std::vector<uint8_t>(whole.begin(), whole.end() - 1), true, false},
        {"shorter than its offset table", std::vector<uint8_t>(whole.begin(), whole.begin() + 1000), false,
         false},
        {"offsets past the end", fixtures::buildUnicodeFont(pointsOut), false, true},
    };
    for (const auto& c : cases) {
        // Fonts mapped for the previous case have to be dropped, or the lookups could go on
        // answering from them.
        ResetUnicodeFonts();
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(fixtures::writeBytes(hd() / fixtures::unicodeFontFileName(n), c.bytes));
        // Starting from -1 shows that a failed lookup really writes zeros to its outputs.
        int x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(UnicodeGetGlyph(u'a', &x, &y, &w, &h) != nullptr, c.a) << c.name;
        if (!c.a) {
            EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 0, 0})) << c.name;
        }
        EXPECT_EQ(UnicodeGetGlyph(u'b', nullptr, nullptr, nullptr, nullptr) != nullptr, c.b) << c.name;
        EXPECT_EQ(UnicodeGetGlyph(u'c', nullptr, nullptr, nullptr, nullptr), nullptr) << c.name;
        EXPECT_EQ(UnicodeGetGlyph(u'd', nullptr, nullptr, nullptr, nullptr), nullptr) << c.name;
    }
}

TEST_F(UnicodeFonts, AdvancesAndWidths) {
    fixtures::UnicodeFontDescription d;
    // The plain advance is offset 1 + width 6 + one pixel of spacing = 8. The glyphs need no pixel
    // rows, since measuring goes by the header.
    d.glyphs[u'a'] = fixtures::UnicodeGlyph{1, 2, 6, 0, {}};
    // Header bytes are signed when measured.
    d.glyphs[u'n'] = fixtures::UnicodeGlyph{-2, -1, 4, 0, {}};
    d.glyphs[u'b'] = fixtures::UnicodeGlyph{0, 0, 3, 0, {}};
    d.glyphs[0x65E5] = fixtures::UnicodeGlyph{0, 0, 9, 0, {}};
    writeUnicodeFont(d);

    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_NE(UnicodeGetGlyph(u'n', &x, &y, &w, &h), nullptr);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({-2, -1, 4, 0}));
    // The space only advances, by the space width.
    EXPECT_EQ(UnicodeGetGlyph(u' ', &x, &y, &w, &h), nullptr);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 8, 0}));
    // The space counts as present although the lookup just above returned no glyph for it.
    EXPECT_TRUE(UnicodeHasGlyph(u' '));
    EXPECT_FALSE(UnicodeHasGlyph(u'z'));

    // Compact drops the spacing pixel, while italic and bold add one each: 'a' goes from 8 to 7
    // when compact, to 10 with both styles, and back to 8 for compact with the italic H5. A
    // missing glyph follows the same sums from a width of zero, and the space ignores them.
    const struct {
        uint8_t compact;
        uint32_t style;
        int a, missing, space;
    } cases[] = {
        {0, 0, 8, 1, 8},
        {1, 0, 7, 0, 8},
        {0, kUnicodeStyleI | kUnicodeStyleB, 10, 3, 8},
        {1, kUnicodeStyleH5, 8, 1, 8},
    };
    for (const auto& c : cases) {
        UnicodeSetCompact(c.compact);
        UnicodeSetFontByStyle(c.style);
        EXPECT_EQ(UnicodeGetCharWidth(u'a'), c.a) << int{c.compact} << " " << c.style;
        EXPECT_EQ(UnicodeGetCharWidth(u'z'), c.missing) << int{c.compact} << " " << c.style;
        EXPECT_EQ(UnicodeGetCharWidth(u' '), c.space);
        // Measured as it draws, a unit without a glyph adds nothing; the plain widths count it.
        int width = -1, height = -1, baseline = -1;
        // In the plain case this gives 8 + 8 = 16, while the string width below also counts the
        // missing z and gives 17.
        UnicodeCalcInfo(u"a z", &width, &height, &baseline);
        EXPECT_EQ(std::vector<int>({width, height, baseline}), std::vector<int>({c.a + c.space, 18, 0}));
        EXPECT_EQ(UnicodeGetStringWidth(u"a z"), c.a + c.space + c.missing);
        EXPECT_EQ(UnicodeGetStringWidthN(2, u"a z"), c.a + c.space);
        UnicodeRestoreFont();
    }
    // The word widths further down count the spacing pixel: "ab" is 8 + 4 = 12, where compact text
    // would give 7 + 3 = 10.
    UnicodeSetCompact(0);
    EXPECT_EQ(UnicodeGetStringWidthN(0, u"a"), 0);
    EXPECT_EQ(UnicodeGetStringWidth(nullptr), 0);

    int width = -1, height = -1, baseline = -1;
    // Null text still gets the line height of 18; only the width falls to 0, and a report is
    // written.
    UnicodeCalcInfo(nullptr, &width, &height, &baseline);
    EXPECT_EQ(std::vector<int>({width, height, baseline}), std::vector<int>({0, 18, 0}));
    EXPECT_EQ(VHReport::lastText(),
              "UnicodeCalcInfo: text == 0. code may have crashed. setting width to 0.\n");

    // The first word: up to a space, the end, or a place where CJK text may break.
    EXPECT_EQ(UnicodeGetWordWidth(u"ab ba"), 12);
    EXPECT_EQ(UnicodeGetWordWidth(u"ab"), 12);
    // A leading space ends the word at once, so the width is 0 and the following word is not
    // measured.
    EXPECT_EQ(UnicodeGetWordWidth(u" ab"), 0);
    EXPECT_EQ(UnicodeGetWordWidth(u""), 0);
    EXPECT_EQ(UnicodeGetWordWidth(u"a\u65E5\u65E5"), 8);
}

TEST_F(UnicodeFonts, ASpaceWidthOutsideOneToTwentyIsReportedAndKept) {
    writeUnicodeFont({});
    // 1 and 20 are the inclusive limits, tried together with their neighbours 0 and 21. A value
    // outside them raises the message box but is used all the same, even a negative one.
    const struct {
        int width;
        bool box;
    } cases[] = {{0, true}, {1, false}, {20, false}, {21, true}, {-3, true}};
    for (const auto& c : cases) {
        // Emptied for each case so that the count below covers this call alone.
        plat::clearRecordedMessageBoxes();
        UnicodeSetSpaceWidth(c.width);
        EXPECT_EQ(UnicodeGetSpaceWidth(), c.width);
        EXPECT_EQ(UnicodeGetCharWidth(u' '), c.width);
        const std::vector<plat::MessageBoxRecord> boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u) << c.width;
        if (c.box) {
            EXPECT_EQ(boxes[0].text, "Unreasonable width of space character.");
            EXPECT_EQ(boxes[0].caption, "UnicodeSetSpaceWidth()");
        }
    }
}

// The program shuts the font managers down from its exit operations, which are registered at
// start-up, long before the first tool tip maps the unicode fonts: the fonts' state must outlive
// them.
class UnicodeFontsAtExit : public vhtest::FileManagerSandbox {};

TEST_F(UnicodeFontsAtExit, FontsFirstMappedAfterTheExitOperationsAreRegisteredCloseCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: nothing touched the fonts yet
    auto body = [this] {
        // Exit handlers and the destructors of static objects run in reverse order of
        // registration. Font state first built by the load below, with a destructor of its own,
        // would be destroyed before this handler ran, and shutdown would then touch a dead object.
        std::atexit([] { FontManager::shutdown(); });
        const fixtures::UnicodeFontDescription font = fixtures::unicodeBlockFont(u'a', u'z', 4, 6);
        // _Exit skips the exit handlers, so a failed write shows as code 2 without running the
        // shutdown under test.
        if (!fixtures::writeUnicodeFonts(hd(), std::array{font, font, font})) std::_Exit(2);
        FileManager::startup();
        LoadUnicodeFont();
        // A normal exit is needed here, because it runs the registered shutdown. Code 3 means the
        // fonts never loaded, and a crash during shutdown would also miss the expected 0.
        std::exit(UnicodeFontsLoaded() ? 0 : 3);
    };
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
}

} // namespace
