/*
 * Draws text with generated bitmap fonts onto small canvases and compares the pixels with stored
 * pictures or with values worked out in the test. The base sandbox is set up first, then the fonts
 * are written, then FontManager::startup loads them; a test that wants other fonts writes them and
 * calls startup again. Shading and pixel format are global options, which the fixture's teardown
 * turns off again.
 */
#include "core/config_file.h"
#include "fixtures/hues_writer.h"
#include "font_sandbox.h"
#include "render/render_hues.h"
#include "support/golden_picture.h"
#include "text_glyphs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr int kFont = 4;

class FontDraw : public vhtest::FontSandbox {
protected:
    void SetUp() override {
        vhtest::FontSandbox::SetUp();
        writeFonts(vhtest::textBitmapFont(kWhite), kFont + 1);
        FontManager::startup();
    }
    void TearDown() override {
        g_ConfigOptions.shadedFonts = false;
        g_ConfigOptions.use565 = false;
        vhtest::FontSandbox::TearDown();
    }
    static std::string picture(const vhtest::Canvas& c) { return c.picture({{kWhite, '#'}}); }
};

TEST_F(FontDraw, GoldenBlocks) {
    const struct {
        const char* name;
        const char* text;
        // A lineHeight of 0 lets each line take its own height: three lines, one with the q, give
        // 9 + 7 + 7 = 23, while a fixed 8 gives 3 * 8 = 24. The long word breaks into three lines,
        // and g and j make two of them 9 high: 25.
        int width, indent, lineHeight;
        bool centre;
        int height;
    } cases[] = {
        // Lines with a descender are 9 rows high, the others 7.
        {"font_wrap", "the quick brown fox", 40, 0, 0, false, 23},
        {"font_wrap_indent", "the quick brown fox", 40, 2, 0, false, 23},
        {"font_wrap_centre", "the quick brown fox", 40, 0, 0, true, 23},
        {"font_wrap_line_height", "the quick brown fox", 40, 0, 8, false, 24},
        {"font_wrap_long_word", "abcdefghijk", 20, 0, 0, false, 25},
        // The last character has no glyph.
        {"font_wrap_accent", "\xE9t\xE9 d\xE9j\xE0", 26, 0, 0, false, 16},
    };
    for (const auto& c : cases) {
        // Text starts at x = 2 and may be 40 wide, which leaves two blank columns on the right
        // where an overrun would show.
        vhtest::Canvas canvas(44, 40);
        EXPECT_EQ(FontManager::DrawstringBuf(2, 1, kFont, 0, c.text, c.width, canvas.data(), canvas.pitch(),
                                             canvas.all(), c.indent, c.lineHeight, c.centre),
                  c.height)
            << c.name;
        vhtest::expectGolden(c.name, picture(canvas));
    }
}

TEST_F(FontDraw, GoldenEllipsis) {
    const struct {
        const char* name;
        int right;
    } cases[] = {
        // The whole text fits: no dots.
        {"font_ellipsis_fits", 44},
        {"font_ellipsis_cut", 30},
        // Not even the dots fit: an empty text and as many dots as the clip holds whole.
        {"font_ellipsis_no_room", 5},
    };
    for (const auto& c : cases) {
        vhtest::Canvas canvas(44, 10);
        const plat::Rect clip{0, 0, c.right, 10};
        EXPECT_TRUE(
            FontManager::DrawStringBufEllips(1, 7, kFont, 0, "bad dog", canvas.data(), canvas.pitch(), clip));
        vhtest::Canvas wide(44, 10);
        EXPECT_TRUE(FontManager::DrawWideStringBufEllips(1, 7, kFont, 0, u"bad dog", wide.data(),
                                                         wide.pitch(), clip));
        EXPECT_EQ(picture(wide), picture(canvas)) << c.name;
        vhtest::expectGolden(c.name, picture(canvas));
    }
    // Units above 255 have no glyph in an 8-bit font.
    vhtest::Canvas canvas(44, 10);
    // Cut to 8 bits, U+0162 would be 0x62, the letter b. It must draw nothing and take no width,
    // so d follows b directly, at 1 + 5 = 6.
    EXPECT_TRUE(FontManager::DrawWideStringBufEllips(1, 7, kFont, 0, u"b\u0162d", canvas.data(),
                                                     canvas.pitch(), canvas.all()));
    vhtest::Canvas expected(44, 10);
    FontManager::DrawStringLine(1, 7, kFont, 0, "b", expected.data(), expected.pitch(), expected.all());
    FontManager::DrawStringLine(6, 7, kFont, 0, "d", expected.data(), expected.pitch(), expected.all());
    EXPECT_EQ(picture(canvas), picture(expected));
}

// A character is drawn whole or not at all across the clip's left and right edges, row by row across
// its top and bottom; a line ends at the first character that draws nothing.
TEST_F(FontDraw, ClippedCharactersAndLines) {
    const CFont& font = *FontManager::GetFont(kFont);
    vhtest::Canvas canvas(20, 12);
    // The right edge is exclusive. A b is 5 wide: at x = 1 it crosses the left edge, at 8 it would
    // end at 13, and at 7 it ends at 12 and just fits.
    const plat::Rect clip{2, 3, 12, 8};
    EXPECT_EQ(font.DrawChar(1, 8, 'b', 0, canvas.data(), canvas.pitch(), clip), 0);
    EXPECT_EQ(font.DrawChar(8, 8, 'b', 0, canvas.data(), canvas.pitch(), clip), 0);
    EXPECT_EQ(font.DrawChar(7, 8, 'b', 0, canvas.data(), canvas.pitch(), clip), 5);
    EXPECT_EQ(font.DrawChar(2, 8, 'x', 0, canvas.data(), canvas.pitch(), clip), 5);
    EXPECT_EQ(font.DrawChar(2, 8, 1, 0, canvas.data(), canvas.pitch(), clip), 0);
    // Between 2 and 12 there is room for two characters of 5, so a third x would cross the edge;
    // the call still returns true.
    EXPECT_TRUE(FontManager::DrawStringLine(2, 1, kFont, 0, "xxxx", canvas.data(), canvas.pitch(), clip));
    vhtest::expectGolden("font_clip", picture(canvas));
}

// Hue mode 0 hues every pixel by its red channel, mode 1 only the grey ones; shaded fonts darken
// each row by half its number first; with 5-6-5 pixels every pixel drawn is converted.
TEST_F(FontDraw, HuesShadingAndPixelFormat) {
    constexpr uint16_t kGrey = 0x4210;
    constexpr uint16_t kRed = 0x7C00;
    fixtures::FontsDescription d;
    fixtures::BitmapFont two;
    two.glyphs['a'] = fixtures::glyphFromRows({"gr", "gr", "gr", "g."}, 0, 0, {{'g', kGrey}, {'r', kRed}});
    // The same glyph in all slots leaves the slot number as the only difference: font 4 hues every
    // pixel, font 0 only the grey ones.
    d.slots = {two, two, two, two, two};
    writeFonts(d);
    FontManager::startup();
    std::vector<fixtures::HueRecord> hues(7);
    // Hue numbers start at 1, so hue 7 in the cases is record 6, and 0 means no hue.
    hues[6] = fixtures::rampHue(0x0100);
    ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", fixtures::buildHuesFile(hues)));
    const HueManager::CHueManager hueTable;
    const auto hue = [](uint16_t p) { return static_cast<uint16_t>(0x0100 + (p >> 10)); };
    // Packs the channels expected after shading. With rows numbered from 1, halving and rounding
    // down takes 0, 1, 1 and 2 off: grey 16 becomes 16, 15, 15, 14. No channel ends below 1, so
    // pure red's green and blue come out as 1.
    const auto dark = [](int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); };

    const struct {
        const char* name;
        int font, hue;
        bool shaded, use565;
        // Row by row, left to right; the last pixel is transparent in the glyph and stays 0 in
        // every case. In 5-6-5 the grey's green 16 doubles to 32, which turns 0x4210 into 0x8410.
        std::vector<uint16_t> pixels;
    } cases[] = {
        {"plain", 4, 0, false, false, {kGrey, kRed, kGrey, kRed, kGrey, kRed, kGrey, 0}},
        {"every pixel hued",
         4,
         7,
         false,
         false,
         {hue(kGrey), hue(kRed), hue(kGrey), hue(kRed), hue(kGrey), hue(kRed), hue(kGrey), 0}},
        {"grey pixels hued",
         0,
         7,
         false,
         false,
         {hue(kGrey), kRed, hue(kGrey), kRed, hue(kGrey), kRed, hue(kGrey), 0}},
        {"shaded",
         4,
         0,
         true,
         false,
         {dark(16, 16, 16), dark(31, 1, 1), dark(15, 15, 15), dark(30, 1, 1), dark(15, 15, 15),
          dark(30, 1, 1), dark(14, 14, 14), 0}},
        {"shaded and hued",
         4,
         7,
         true,
         false,
         {hue(dark(16, 16, 16)), hue(dark(31, 1, 1)), hue(dark(15, 15, 15)), hue(dark(30, 1, 1)),
          hue(dark(15, 15, 15)), hue(dark(30, 1, 1)), hue(dark(14, 14, 14)), 0}},
        {"5-6-5", 4, 0, false, true, {0x8410, 0xF800, 0x8410, 0xF800, 0x8410, 0xF800, 0x8410, 0}},
    };
    for (const auto& c : cases) {
        g_ConfigOptions.shadedFonts = c.shaded;
        g_ConfigOptions.use565 = c.use565;
        vhtest::Canvas canvas(2, 4);
        EXPECT_EQ(FontManager::GetFont(c.font)->DrawChar(0, 3, 'a', c.hue, canvas.data(), 2, canvas.all()),
                  2);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 2; ++x) pixels.push_back(canvas.at(x, y));
        }
        EXPECT_EQ(pixels, c.pixels) << c.name;
    }
}

} // namespace
