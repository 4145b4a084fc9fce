#include "core/config_file.h"
#include "fixtures/hues_writer.h"
#include "font_sandbox.h"
#include "render/render_hues.h"
#include "render/render_text.h"
#include "support/golden_picture.h"
#include "text_glyphs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kSelected = 0x03E0;
constexpr uint16_t kGuard = 0x1234;

const std::map<uint16_t, char> kLegend = {{kWhite, '#'}, {kSelected, 'S'}, {0x3DEF, 's'}, {0x7C00, 'M'},
                                          {0x319B, 'F'}, {0x7FE0, 'L'},    {0x4A52, 'R'}, {kGuard, 'G'}};

class UnicodeDraw : public vhtest::FontSandbox {
protected:
    void SetUp() override {
        vhtest::FontSandbox::SetUp();
        writeUnicodeFont(vhtest::textUnicodeFont());
        // The colour that keeps colour codes from being read: colour 30 of hue entry 53.
        std::vector<fixtures::HueRecord> hues(54);
        hues[53].colours[30] = kGuard;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", fixtures::buildHuesFile(hues)));
        hues_ = std::make_unique<HueManager::CHueManager>();
    }
    void TearDown() override {
        hues_.reset();
        UnicodeColorCodes = 0;
        g_ConfigOptions.use565 = false;
        vhtest::FontSandbox::TearDown();
    }

private:
    std::unique_ptr<HueManager::CHueManager> hues_;
};

TEST_F(UnicodeDraw, GoldenStyles) {
    const struct {
        const char* name;
        uint32_t style;
        uint8_t compact;
    } cases[] = {
        {"unicode_plain", 0, 0},
        {"unicode_underline", kUnicodeStyleU, 0},
        {"unicode_italic", kUnicodeStyleI, 0},
        {"unicode_bold", kUnicodeStyleB, 0},
        {"unicode_italic_bold_underline", kUnicodeStyleEm | kUnicodeStyleStrong | kUnicodeStyleLink, 0},
        {"unicode_compact", 0, 1},
        {"unicode_compact_bold", kUnicodeStyleB, 1},
    };
    for (const auto& c : cases) {
        UnicodeSetFontByStyle(c.style);
        UnicodeSetCompact(c.compact);
        vhtest::Canvas canvas(72, 18);
        UnicodeDrawString(canvas.data(), canvas.pitch(), u"jolly quay", 1, 0, kWhite, canvas.all());
        vhtest::expectGolden(c.name, canvas.picture(kLegend));
        // Measured as drawn: the underline ends where the pen does.
        int width = 0;
        UnicodeCalcInfo(u"jolly quay", &width, nullptr, nullptr);
        ASSERT_LT(width + 1, 72);
        if ((c.style & kUnicodeUnderlineBits) != 0) {
            EXPECT_EQ(canvas.at(width, 14), kWhite) << c.name;
            EXPECT_EQ(canvas.at(width + 1, 14), 0) << c.name;
        }
        UnicodeRestoreFont();
    }
}

// With colour codes on: "^" and a letter choose a colour, n goes back to the call's; while the pen
// has a colour of its own the pair is dropped, else it is text. The guard colour reads no codes.
TEST_F(UnicodeDraw, GoldenColourCodes) {
    const struct {
        const char* name;
        const char16_t* text;
        uint16_t colour;
        int32_t codes;
    } cases[] = {
        {"unicode_codes", u"^Mab^nc ^Fd^Le^Rf", kWhite, 1},
        {"unicode_codes_unknown_letter", u"^Xab", kWhite, 1},
        {"unicode_codes_last_caret", u"^Ma^", kWhite, 1},
        {"unicode_codes_guard", u"^Mab", kGuard, 1},
        {"unicode_codes_off", u"^Mab", kWhite, 0},
    };
    for (const auto& c : cases) {
        UnicodeColorCodes = c.codes;
        vhtest::Canvas canvas(64, 18);
        UnicodeDrawString(canvas.data(), canvas.pitch(), c.text, 1, 0, c.colour, canvas.all());
        vhtest::expectGolden(c.name, canvas.picture(kLegend));
    }
    // With 5-6-5 pixels the codes give their 5-6-5 colours.
    UnicodeColorCodes = 1;
    g_ConfigOptions.use565 = true;
    vhtest::Canvas canvas(64, 18);
    UnicodeDrawString(canvas.data(), canvas.pitch(), u"^Mi", 1, 0, kWhite, canvas.all());
    EXPECT_EQ(canvas.at(1, 7), 0xF800);
}

TEST_F(UnicodeDraw, GoldenSelectionEllipsisAndWraps) {
    UnicodeSetFontByStyle(kUnicodeStyleU);
    vhtest::Canvas selection(64, 18);
    // The space (index 1) is not selected; b (2) and c (3) are.
    UnicodeDrawStringSel(selection.data(), selection.pitch(), u"a bcd", 1, 0, kWhite, selection.all(),
                         kSelected, 2, 3);
    vhtest::expectGolden("unicode_selection", selection.picture(kLegend));
    UnicodeRestoreFont();

    const struct {
        const char* name;
        int right;
    } ellipses[] = {
        {"unicode_ellipsis_fits", 64},
        // The cut falls before e: a, b, c, d and two dots.
        {"unicode_ellipsis_two_dots", 27},
        // The cut falls before c: a, b and three dots.
        {"unicode_ellipsis_three_dots", 18},
    };
    for (const auto& c : ellipses) {
        vhtest::Canvas canvas(32, 18);
        UnicodeDrawStringEllips(canvas.data(), canvas.pitch(), u"abcdef", 1, 0, kWhite, {0, 0, c.right, 18});
        vhtest::expectGolden(c.name, canvas.picture(kLegend));
    }

    vhtest::Canvas wrapped(48, 72);
    UnicodeDrawStringWrap(wrapped.data(), 40, wrapped.pitch(), u"the quick brown\nfox", 2, 0, kWhite,
                          wrapped.all(), 1);
    vhtest::expectGolden("unicode_wrap_centre", wrapped.picture(kLegend));
    vhtest::Canvas wrappedSel(48, 54);
    UnicodeDrawStringWrapSel(wrappedSel.data(), 40, wrappedSel.pitch(), u"the quick brown", 2, 0, kWhite,
                             wrappedSel.all(), kSelected, 7, 11);
    vhtest::expectGolden("unicode_wrap_selection", wrappedSel.picture(kLegend));
}

TEST_F(UnicodeDraw, GlyphPixelRules) {
    fixtures::UnicodeFontDescription font;
    font.glyphs[u'i'] = fixtures::unicodeGlyphFromRows({"#", "#", "#", "#", "#", "#", "#", "#", "#"});
    writeUnicodeFont(font);
    ResetUnicodeFonts();

    // Italic: the top row of a glyph of height 9 leans right by 4, the fifth by 2, the last two by 0.
    UnicodeSetFontByStyle(kUnicodeStyleI);
    vhtest::Canvas italic(8, 9);
    UnicodeDrawString(italic.data(), italic.pitch(), u"i", 0, 0, kWhite, italic.all());
    const int lean[] = {4, 3, 3, 2, 2, 1, 1, 0, 0};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(italic.at(lean[k], k), kWhite) << k;
    UnicodeRestoreFont();

    // Compact text softens the first lit pixel of each row to half of each channel, in the pixel
    // format the buffer holds.
    UnicodeSetCompact(1);
    const struct {
        bool use565;
        uint16_t colour, softened;
    } soft[] = {{false, 0x7FFF, 0x3DEF}, {true, 0xFFFF, 0x7BEF}};
    for (const auto& c : soft) {
        g_ConfigOptions.use565 = c.use565;
        vhtest::Canvas compact(8, 9);
        UnicodeDrawString(compact.data(), compact.pitch(), u"i", 0, 0, c.colour, compact.all());
        EXPECT_EQ(compact.at(0, 0), c.softened) << c.use565;
    }
    g_ConfigOptions.use565 = false;
    UnicodeSetCompact(0);

    // A space draws nothing but, underlined, a line of the space width on row y + 14.
    UnicodeSetFontByStyle(kUnicodeStyleU);
    UnicodeSetSpaceWidth(5);
    vhtest::Canvas space(10, 18);
    UnicodeDrawString(space.data(), space.pitch(), u" ", 2, 0, kWhite, space.all());
    std::string expected;
    for (int row = 0; row < 18; ++row) expected += row == 14 ? "..#####...\n" : "..........\n";
    EXPECT_EQ(space.picture({{kWhite, '#'}}), expected);
    UnicodeRestoreFont();
}

} // namespace
