// The credits file read as the credits screen reads it: text lines with the colour and font their
// directive line chose, the defaults that stay, several pairs on one line, blank lines, songs.
#include "fixtures/le_writer.h"
#include "gump/gump_controls_sandbox.h"
#include "windows/windows_credits_screen.h"

#include <gtest/gtest.h>

namespace vhtest {
namespace {

// With the sandbox's fonts, which the lines are measured in.
class CreditsScreenTest : public ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith(std::vector<fixtures::IndexedItem>{});
    }
};

TEST_F(CreditsScreenTest, DirectivesColourAndFontTheNextLinesAndListTheSongs) {
    const std::string text = "! song 7 font 2 song 9\r\n"
                             "First\r\n"
                             "Second\n"
                             "! color #ff0000\r\n"
                             "Red once\r\n"
                             "\r\n"
                             "! defaultcolor 255 bogus font 1\r"
                             "Blue from now\r\n"
                             "Still blue\r\n"
                             "! font\r\n"
                             "Last";
    ASSERT_TRUE(fixtures::writeBytes(hd() / "credits.dat", std::vector<uint8_t>(text.begin(), text.end())));
    CreditsScreen credits;
    ASSERT_TRUE(credits.Load());
    const struct {
        std::u16string text;
        uint32_t colour;
        int32_t font;
    } want[] = {
        {u"First", 0x7777, 2},
        {u"Second", 0x7777, 0},
        {u"Red once", 0x7C00, 0},
        {u"", 0x7777, 0},
        // "bogus" is no keyword: the word after it is read as the next one.
        {u"Blue from now", 0x001F, 1},
        {u"Still blue", 0x001F, 0},
        {u"Last", 0x001F, 0},
    };
    ASSERT_EQ(credits.lines.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        EXPECT_EQ(credits.lines[k].text, want[k].text) << k;
        EXPECT_EQ(credits.lines[k].colour, want[k].colour) << k;
        EXPECT_EQ(credits.lines[k].font, want[k].font) << k;
    }
    EXPECT_EQ(credits.songs.Current(), 7u);
    EXPECT_EQ(credits.songs.Next(), 9u);
    EXPECT_EQ(credits.songs.Next(), 7u);
    EXPECT_EQ(credits.scrollOffset, -30);
}

TEST_F(CreditsScreenTest, AMissingFileIsNoCredits) {
    CreditsScreen credits;
    EXPECT_FALSE(credits.Run());
    EXPECT_TRUE(credits.lines.empty());
}

} // namespace
} // namespace vhtest
