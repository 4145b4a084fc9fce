#include "core/data_cache_sandbox.h"
#include "core/version_patch.h"
#include "fixtures/verdata_writer.h"
#include "font_sandbox.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Fonts = vhtest::FontSandbox;

fixtures::BitmapFont fontOfWidth(uint8_t width) {
    return fixtures::blockFont(32, 255, width, 4, 1, 0x7FFF);
}

std::vector<int> loadedFonts() {
    std::vector<int> loaded;
    for (int i = 0; i < FontManager::kFontSlots; ++i) {
        if (FontManager::IsFontLoaded(i)) loaded.push_back(i);
    }
    return loaded;
}

TEST_F(Fonts, SlotsFollowTheirPresentBytes) {
    fixtures::FontsDescription d;
    d.slots = {fontOfWidth(3), std::nullopt, fontOfWidth(5)};
    writeFonts(d);
    FontManager::startup();
    EXPECT_EQ(loadedFonts(), (std::vector<int>{0, 2}));
    EXPECT_EQ(FontManager::GetCharWidth(0, 'a'), 3);
    EXPECT_EQ(FontManager::GetCharWidth(2, 'a'), 5);
    EXPECT_EQ(FontManager::GetCharWidth(2, 233), 5);
    // Codes below 32, and fonts absent or outside the table, have no glyphs.
    EXPECT_EQ(FontManager::GetCharWidth(0, 31), 0);
    EXPECT_FALSE(FontManager::HasGlyph(1, 'a'));
    EXPECT_FALSE(FontManager::HasGlyph(25, 'a'));
    EXPECT_FALSE(FontManager::HasGlyph(-1, 'a'));
    EXPECT_TRUE(FontManager::HasGlyph(0, 'a'));

    FontManager::shutdown();
    EXPECT_TRUE(loadedFonts().empty());
}

TEST_F(Fonts, HueModesOfTheFirstNineFonts) {
    writeFonts(fontOfWidth(2), FontManager::kFontSlots);
    FontManager::startup();
    const int expected[] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i)
        EXPECT_EQ(FontManager::GetFont(i)->hueMode, expected[i]) << i;
}

// Glyph sizes come from the file: a font whose glyphs reach past its end is not loaded, nor is any
// after it (where it ends, nothing says where the next begins). The ASan build shows that nothing
// outside the file is read.
TEST_F(Fonts, ATruncatedOrCorruptFileLoadsOnlyTheFontsThatFit) {
    fixtures::FontsDescription d;
    d.slots = {fontOfWidth(2), fontOfWidth(3), fontOfWidth(4)};
    const std::vector<uint8_t> whole = fixtures::buildFonts(d);
    const size_t oneFont = 1 + fixtures::buildFontGlyphRecords(fontOfWidth(2)).size();

    // A glyph that claims 255 x 255 pixels in a file that has far fewer.
    std::vector<uint8_t> huge = whole;
    huge[oneFont + 1] = 255;
    huge[oneFont + 2] = 255;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int> loaded;
    } cases[] = {
        {"whole", whole, {0, 1, 2}},
        {"cut inside the last font", std::vector<uint8_t>(whole.begin(), whole.end() - 7), {0, 1}},
        {"cut after a present byte", std::vector<uint8_t>(whole.begin(), whole.begin() + oneFont + 1), {0}},
        {"cut inside a glyph header", std::vector<uint8_t>(whole.begin(), whole.begin() + 2), {}},
        {"a glyph larger than the file", huge, {0}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "fonts.mul", c.bytes));
        EXPECT_TRUE(FontManager::LoadFonts()) << c.name;
        EXPECT_EQ(loadedFonts(), c.loaded) << c.name;
    }
}

TEST_F(Fonts, WithoutTheFileEveryFontIsAbsentAndTextIsRefused) {
    FontManager::startup();
    EXPECT_FALSE(FontManager::LoadFonts());
    EXPECT_EQ(VHReport::lastText(), "FontManager::LoadFonts: cannot open 'fonts.mul'.\n");
    EXPECT_TRUE(loadedFonts().empty());
    int width = -1;
    EXPECT_FALSE(FontManager::CalcInfo(3, "text", &width, nullptr, nullptr));
    EXPECT_EQ(FontManager::GetStringWidthN(3, 4, "text"), 0);

    uint16_t pixels[16] = {};
    const plat::Rect clip{0, 0, 4, 4};
    EXPECT_FALSE(FontManager::DrawStringLine(0, 0, 3, 0, "a", pixels, 4, clip));
    EXPECT_FALSE(FontManager::DrawStringBufEllips(0, 0, 3, 0, "a", pixels, 4, clip));
    EXPECT_FALSE(FontManager::DrawWideStringBufEllips(0, 0, 3, 0, u"a", pixels, 4, clip));
    EXPECT_EQ(FontManager::DrawstringBuf(0, 0, 3, 0, "a", 4, pixels, 4, clip, 0, 0, false), 0);
    // One box per font and run, however many texts it refuses; ids outside the table share one.
    EXPECT_FALSE(FontManager::DrawStringLine(0, 0, 4, 0, "a", pixels, 4, clip));
    EXPECT_FALSE(FontManager::DrawStringLine(0, 0, 4, 0, "b", pixels, 4, clip));
    EXPECT_FALSE(FontManager::DrawStringLine(0, 0, 99, 0, "a", pixels, 4, clip));
    EXPECT_FALSE(FontManager::DrawStringLine(0, 0, -1, 0, "a", pixels, 4, clip));
    const std::vector<plat::MessageBoxRecord> boxes = plat::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const plat::MessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.text, "Missing Font!");
        EXPECT_EQ(box.caption, "Error");
    }
}

class FontPatches : public vhtest::DataCacheSandbox {
protected:
    void TearDown() override {
        FontManager::shutdown();
        vhtest::DataCacheSandbox::TearDown();
    }
};

// The version patch file's fonts replace the loaded ones with hue mode 0; fonts outside the table
// and a font record too short for its glyphs change nothing.
TEST_F(FontPatches, APatchedFontReplacesTheLoadedOne) {
    installRequired(Where::HD);
    fixtures::FontsDescription d;
    d.slots.assign(5, fontOfWidth(2));
    ASSERT_TRUE(fixtures::writeBytes(hd() / "fonts.mul", fixtures::buildFonts(d)));

    const std::vector<uint8_t> patched = fixtures::buildFontGlyphRecords(fontOfWidth(7));
    fixtures::VerdataDescription patches;
    patches.records = {
        {33, 3, patched, 0, {}, {}},
        {33, 25, patched, 0, {}, {}},
        {33, 1, std::vector<uint8_t>(patched.begin(), patched.end() - 1), 0, {}, {}},
    };
    ASSERT_TRUE(fixtures::writeBytes(hd() / "verdata.mul", fixtures::buildVerdata(patches)));
    FontManager::startup();
    start();
    LoadVersionFile();

    EXPECT_EQ(FontManager::GetCharWidth(3, 'x'), 7);
    EXPECT_EQ(FontManager::GetFont(3)->hueMode, 0);
    EXPECT_EQ(FontManager::GetFont(3)->GetBaseline('x'), 1);
    EXPECT_EQ(FontManager::GetCharWidth(1, 'x'), 2);
    EXPECT_EQ(FontManager::GetFont(1)->hueMode, 1);

    // After the shutdown the patch file has no font table to give its fonts to.
    FontManager::shutdown();
    LoadVersionFile();
    EXPECT_FALSE(FontManager::IsFontLoaded(3));
}

} // namespace
