#include "font_sandbox.h"
#include "render/render_font_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide, 12 high with 3 rows below the drawing line.
class FontLayout : public vhtest::FontSandbox {
protected:
    static constexpr int kFont = 4;

    void SetUp() override {
        vhtest::FontSandbox::SetUp();
        writeFonts(fixtures::blockFont(32, 255, 10, 12, 3, 0x7FFF), kFont + 1);
        FontManager::startup();
    }

    static const CFont& font() { return *FontManager::GetFont(kFont); }

    static std::vector<std::string> lines(const std::string& text, int width, int indent) {
        std::vector<std::string> out;
        for (const FontLines::Line& line : FontLines::Break(font(), text, width, indent))
            out.push_back(line.text);
        return out;
    }
};

TEST_F(FontLayout, LinesBreakAtTheLastSpaceOrBeforeTheOverflow) {
    const struct {
        const char* text;
        int width;
        int indent;
        int wrapPoint;
        std::vector<std::string> lines;
    } cases[] = {
        // The width holds the first word, the space and one letter: the space is dropped.
        {"ab cd", 40, 0, 1, {"ab", "cd"}},
        // A word wider than the line breaks before the character that overflows.
        {"abcdef", 35, 0, 2, {"abc", "def"}},
        // A first character alone wider than the line stays unbroken.
        {"abc", 5, 0, -1, {"abc"}},
        {"abc", 30, 0, -1, {"abc"}},
        {"", 30, 0, -1, {""}},
        // A space at index 1 is no break.
        {"a bcd", 30, 0, 2, {"a b", "cd"}},
        // Continuation lines start with the indent's spaces.
        {"aa bb cc dd", 50, 2, 4, {"aa bb", "  cc", "  dd"}},
        // An indent the line cannot get past would come back for ever: the rest is the last line.
        {"aaaaaa bb", 25, 3, 1, {"aa", "   aaaa bb"}},
        {"\xE9\xE9 \xE9", 25, 0, 1, {"\xE9\xE9", "\xE9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontManager::FindWrapPoint(kFont, c.text, c.width), c.wrapPoint) << c.text;
        EXPECT_EQ(lines(c.text, c.width, c.indent), c.lines) << c.text;
    }
}

TEST_F(FontLayout, Measures) {
    int width = 0, height = 0, baseline = 0;
    ASSERT_TRUE(FontManager::CalcInfo(kFont, "abc", &width, &height, &baseline));
    EXPECT_EQ(std::vector<int>({width, height, baseline}), std::vector<int>({30, 12, 8}));
    ASSERT_TRUE(FontManager::CalcInfo(kFont, "", &width, &height, &baseline));
    EXPECT_EQ(std::vector<int>({width, height, baseline}), std::vector<int>({0, 0, -1}));
    // Codes without a glyph add nothing.
    ASSERT_TRUE(FontManager::CalcInfo(kFont, "a\x01", &width, &height, &baseline));
    EXPECT_EQ(width, 10);

    ASSERT_TRUE(FontManager::CalcInfoWrap(kFont, "aa bb cc dd", 50, 2, &width, &height, &baseline));
    EXPECT_EQ(std::vector<int>({width, height, baseline}), std::vector<int>({50, 36, 8}));
    EXPECT_EQ(FontManager::GetStringWidthN(kFont, 2, "\xE9\xE9\xE9"), 20);
    EXPECT_EQ(FontManager::GetStringWidthN(kFont, 9, "ab"), 20);
    EXPECT_EQ(FontManager::GetStringWidthN(kFont, 0, "ab"), 0);

    // The first character whose right edge reaches x; codes without a glyph have no width.
    const struct {
        const char* text;
        int x, index;
    } under[] = {{"abc", 0, 0},  {"abc", 10, 0}, {"abc", 11, 1},    {"abc", 30, 2},
                 {"abc", 31, 3}, {"", 5, 0},     {"a\x01b", 10, 0}, {"a\x01b", 11, 2}};
    for (const auto& c : under)
        EXPECT_EQ(FontManager::GetCharIndexAtX(kFont, c.text, c.x), c.index) << c.text << " " << c.x;
    EXPECT_EQ(FontManager::GetCharIndexAtX(kFont + 1, "abc", 15), 0) << "no font";
}

TEST_F(FontLayout, TextsAreTakenUpToTheir255thCharacter) {
    const struct {
        size_t length;
        bool logged;
    } cases[] = {{254, false}, {255, true}, {300, true}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'a');
        VHReport::message("before");
        int width = 0;
        ASSERT_TRUE(FontManager::CalcInfoWrap(kFont, text.c_str(), 100000, 0, &width, nullptr, nullptr));
        EXPECT_EQ(width, 10 * static_cast<int>(std::min<size_t>(c.length, 255))) << c.length;
        const std::string logLine =
            "FontManager::CalcInfoWrap - OVERFLOW: msg is " + std::to_string(c.length + 1) + " bytes\n";
        EXPECT_EQ(VHReport::lastText(), c.logged ? logLine : std::string("before")) << c.length;
    }
}

// For every index of a wrapped text, the caret's position leads back to the same index; a space
// dropped at a wrap has its caret at the end of the line it ended.
TEST_F(FontLayout, TheCaretLeadsBackToItsIndex) {
    const std::string text = "aa bbb c dd eeeee";
    const int width = 50;
    ASSERT_EQ(lines(text, width, 0), (std::vector<std::string>{"aa", "bbb c", "dd", "eeeee"}));
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        int x = -1, y = -1;
        FontManager::GetStringWrapEndXY(kFont, i, text.c_str(), width, &x, &y);
        EXPECT_EQ(FontManager::GetCharIndexAtXY(kFont, text.c_str(), width, x, y), i) << i;
    }
    const struct {
        int index, x, y;
    } carets[] = {{0, 0, 0},   {1, 10, 0}, {2, 20, 0},   {3, 0, 12},
                  {8, 50, 12}, {9, 0, 24}, {16, 40, 36}, {17, 50, 36}};
    for (const auto& c : carets) {
        int x = -1, y = -1;
        FontManager::GetStringWrapEndXY(kFont, c.index, text.c_str(), width, &x, &y);
        EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({c.x, c.y})) << c.index;
    }
    // Left of and above the text: index 0.
    EXPECT_EQ(FontManager::GetCharIndexAtXY(kFont, text.c_str(), width, -5, -5), 0);
    int x = -1, y = -1;
    FontManager::GetStringWrapEndXY(kFont, 1, "ab", 100, &x, &y);
    EXPECT_EQ(VHReport::lastText(), "FontManager::GetStringWrapEndXY - msg is 3 bytes\n");
    FontManager::GetStringWrapEndXY(kFont + 1, 1, "ab", 100, &x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0}));
}

} // namespace
