#include "font_sandbox.h"
#include "render/render_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr char16_t kSun = 0x65E5;

// Every letter (and the CJK sun) advances 10 pixels, the space 8.
class UnicodeLayout : public vhtest::FontSandbox {
protected:
    void SetUp() override {
        vhtest::FontSandbox::SetUp();
        fixtures::UnicodeFontDescription font = fixtures::unicodeBlockFont(u'!', u'~', 9, 12);
        font.glyphs[kSun] = font.glyphs[u'a'];
        writeUnicodeFont(font);
    }

    static std::vector<std::u16string> lines(const char16_t* text, int width) {
        std::vector<std::u16string> out;
        std::u16string rest = text;
        for (;;) {
            const int b = UnicodeFindWrapPoint(rest.c_str(), width);
            if (b == -2) break;
            const size_t length = static_cast<size_t>(b + 1);
            out.push_back(rest.substr(0, length));
            const bool dropped = length < rest.size() &&
                                 (rest[length] == u' ' || rest[length] == u'\r' || rest[length] == u'\n');
            rest.erase(0, length + (dropped ? 1 : 0));
        }
        out.push_back(rest);
        return out;
    }
};

TEST_F(UnicodeLayout, LinesBreakAtSpacesLineEndsAndBetweenCjkUnits) {
    const struct {
        const char16_t* text;
        int width;
        int wrapPoint;
        std::vector<std::u16string> lines;
    } cases[] = {
        // The sum passes 100 at the d; the space at index 5 set the last break.
        {u"hello world", 100, 4, {u"hello", u"world"}},
        {u"hello world", 200, -2, {u"hello world"}},
        // A first unit wider than the line counts as fitting.
        {u"abc", 5, -2, {u"abc"}},
        {u"abcd", 25, 1, {u"ab", u"cd"}},
        {u"", 50, -2, {u""}},
        {u"ab\r\ncd", 100, 1, {u"ab", u"", u"cd"}},
        {u"\nab", 100, -1, {u"", u"ab"}},
        {u"\u65E5\u65E5\u65E5\u65E5", 35, 2, {u"\u65E5\u65E5\u65E5", u"\u65E5"}},
    };
    for (const auto& c : cases) {
        const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(UnicodeFindWrapPoint(c.text, c.width), c.wrapPoint) << name;
        EXPECT_EQ(lines(c.text, c.width), c.lines) << name;
        int width = -1, height = -1, baseline = -1;
        UnicodeCalcInfoWrap(c.text, c.width, &width, &height, &baseline);
        EXPECT_EQ(height, 18 * static_cast<int>(c.lines.size())) << name;
        EXPECT_EQ(baseline, 0);
    }
    EXPECT_EQ(UnicodeFindWrapPoint(nullptr, 10), -2);

    int width = -1, height = -1;
    UnicodeCalcInfoWrap(u"hello world", 100, &width, &height, nullptr);
    EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>({50, 36}));
    UnicodeCalcInfoWrap(u"ab\r\ncd", 100, &width, &height, nullptr);
    EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>({20, 54}));
}

TEST_F(UnicodeLayout, CharacterAtX) {
    const struct {
        int x, index;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {29, 2}, {30, 2}, {31, 3}, {500, 3}};
    for (const auto& c : cases) EXPECT_EQ(UnicodeGetCharIndexAtX(u"abc", c.x), c.index) << c.x;
    EXPECT_EQ(UnicodeGetCharIndexAtX(u"", 50), 0);
}

// For every index of a wrapped text, the caret's position leads back to the same index; a space or
// line end dropped at a wrap has its caret at the end of the line it ended, while the plain wrap
// position of such a unit is (0, 0).
TEST_F(UnicodeLayout, TheCaretLeadsBackToItsIndex) {
    const std::u16string text = u"hello world\r\nab cd\n\nxyz";
    const int width = 60;
    ASSERT_EQ(lines(text.c_str(), width),
              (std::vector<std::u16string>{u"hello", u"world", u"", u"ab cd", u"", u"xyz"}));
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        int x = -1, y = -1;
        UnicodeGetCaretWrapXY(i, text.c_str(), width, &x, &y);
        EXPECT_EQ(UnicodeGetCharIndexAtXY(text.c_str(), width, x, y), i) << i;
    }
    const struct {
        int index, x, y;
    } carets[] = {{0, 0, 0},   {4, 40, 0},   {5, 50, 0},   {6, 0, 18},  {11, 50, 18}, {12, 0, 36},
                  {13, 0, 54}, {15, 20, 54}, {18, 48, 54}, {19, 0, 72}, {20, 0, 90},  {23, 30, 90}};
    for (const auto& c : carets) {
        int x = -1, y = -1;
        UnicodeGetCaretWrapXY(c.index, text.c_str(), width, &x, &y);
        EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({c.x, c.y})) << c.index;
    }
    // The space after hello, the CR ending world, and the line feeds ending the empty lines and ab cd.
    for (const int dropped : {5, 11, 12, 18, 19}) {
        int x = -1, y = -1;
        UnicodeGetStringWrapEndXY(dropped, text.c_str(), width, &x, &y);
        EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0})) << dropped;
    }
    int hx = -1, hy = -1;
    UnicodeGetStringWrapEndXY(5, u"hello world", 100, &hx, &hy);
    EXPECT_EQ(std::vector<int>({hx, hy}), std::vector<int>({0, 0}));
    int x = -1, y = -1;
    UnicodeGetStringWrapEndXY(0, nullptr, width, &x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0}));
    EXPECT_EQ(UnicodeGetCharIndexAtXY(text.c_str(), width, -1, -1), 0);
}

} // namespace
