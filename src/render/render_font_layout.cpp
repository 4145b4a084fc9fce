// Measuring 8-bit text, breaking it into lines, and the caret arithmetic of text fields.
#include "core/report_log.h"
#include "render/render_font_lines.h"
#include "render/render_font_manager.h"

#include <algorithm>
#include <cstring>

namespace FontLines {

// The view points into text, which must outlive it. A report is made only when an operation is
// named, and already at exactly kMaxTextLength characters, a length that is still kept whole.
std::string_view LimitText(const char* text, const char* operation) {
    if (text == nullptr) return {};
    const size_t length = std::strlen(text);
    if (operation != nullptr && length >= static_cast<size_t>(FontManager::kMaxTextLength))
        VHReport::message("FontManager::%s - OVERFLOW: msg is %d bytes\n", operation,
                          static_cast<int>(std::min<size_t>(length + 1, INT32_MAX)));
    return std::string_view(text, std::min<size_t>(length, FontManager::kMaxTextLength));
}

int Width(const CFont& font, std::string_view text) {
    int sum = 0;
    for (char c : text) {
        const CFont::Glyph* g = font.GetGlyph(static_cast<unsigned char>(c));
        if (g != nullptr) sum += g->width;
    }
    return sum;
}

// A baseline counts the rows a glyph hangs below the line. Glyphs of height 10 with baseline 0 and
// height 9 with baseline 3 give above 10 and below 3: height 13, and the baseline 9 rows under the
// top. Text without any glyph gives height 0 and baseline -1.
LineInfo Measure(const CFont& font, std::string_view text) {
    int below = 0;
    int above = 0;
    for (char c : text) {
        const int code = static_cast<unsigned char>(c);
        const CFont::Glyph* g = font.GetGlyph(code);
        if (g == nullptr) continue;
        below = std::max(below, font.GetBaseline(code));
        above = std::max(above, g->height - font.GetBaseline(code));
    }
    return {Width(font, text), below + above, above - 1};
}

// Returns the index of the last character that stays on the line, or -1 when all of it fits or
// even the first character is too wide. With characters 10 wide and width 40, "ab cd" passes the
// width at index 4 and breaks after index 1; "abcde" has no space and breaks after index 3.
int BreakPoint(const CFont& font, std::string_view text, int width) {
    int sum = 0;
    int lastBreak = -1;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const CFont::Glyph* g = font.GetGlyph(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
        sum += g != nullptr ? g->width : 0;
        // The first two places stay unbroken, so an indent is never a line of its own.
        if (text[static_cast<size_t>(i)] == ' ' && i >= 2) lastBreak = i - 1;
        // The space is noted before this test, so a space that itself passes the width still
        // serves as the break.
        if (sum > width) {
            if (lastBreak >= 0) return lastBreak;
            return i == 0 ? -1 : i - 1;
        }
    }
    return -1;
}

// Gives at least one line, even for empty text, and caretAt relies on that. A line's text includes
// its indent, while start and length count characters of the source without it.
std::vector<Line> Break(const CFont& font, std::string_view text, int width, int indent) {
    indent = std::clamp(indent, 0, FontManager::kMaxTextLength);
    std::vector<Line> lines;
    std::string rest(text);
    int start = 0;
    int prefix = 0;
    for (;;) {
        const int end = BreakPoint(font, rest, width);
        const int taken = end + 1;
        const int dropped =
            end >= 0 && taken < static_cast<int>(rest.size()) && rest[static_cast<size_t>(taken)] == ' ';
        // A line that would take nothing but its indent would come back unchanged for ever.
        if (end < 0 || taken + dropped <= prefix) {
            // The remainder goes out whole, even where it is wider than width.
            lines.push_back({rest, prefix, start, static_cast<int>(rest.size()) - prefix, 0});
            return lines;
        }
        lines.push_back({rest.substr(0, static_cast<size_t>(taken)), prefix, start, taken - prefix, dropped});
        // The dropped space is counted here, so starts stay true to the source: "ab cd" cut after
        // "ab" gives starts 0 and 3. This needs the prefix of the line just cut, which is why
        // prefix changes only afterwards.
        start += taken - prefix + dropped;
        rest =
            std::string(static_cast<size_t>(indent), ' ') + rest.substr(static_cast<size_t>(taken + dropped));
        prefix = indent;
    }
}

} // namespace FontLines

namespace {

// Pixels from the top left of the text block; y is the top of the caret's line.
struct Caret {
    int x = 0;
    int y = 0;
};

// The caret before the character at index. A space dropped at a wrap has its caret at the end of
// the line it ended, so that every index has a place of its own.
Caret caretAt(const CFont& font, const std::vector<FontLines::Line>& lines, int index) {
    int y = 0;
    for (const FontLines::Line& line : lines) {
        // The index is applied to line.text directly, which holds only for lines broken with an
        // indent of 0, as both callers do.
        if (index >= line.start && index < line.start + line.length)
            return {FontLines::Width(
                        font, std::string_view(line.text).substr(0, static_cast<size_t>(index - line.start))),
                    y};
        // In "ab cd" wrapped after "ab", index 2 stands behind the "b" and index 3 begins the
        // second line.
        if (line.dropped != 0 && index == line.start + line.length)
            return {FontLines::Width(font, line.text), y};
        // The last line's height is left out, so that an index past the end gets the top of that
        // line below.
        if (&line != &lines.back()) y += FontLines::Measure(font, line.text).height;
    }
    const FontLines::Line& last = lines.back();
    // The loop has placed every index within the text, so only a negative one returns here; one
    // past the end is held to the last line's length.
    if (index < last.start) return {};
    const size_t count = static_cast<size_t>(std::min(index - last.start, last.length));
    return {FontLines::Width(font, std::string_view(last.text).substr(0, count)), y};
}

} // namespace

namespace FontManager {

int GetStringWidthN(int font, int count, const char* text) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr || count < 1) return 0;
    const std::string_view s = FontLines::LimitText(text);
    return FontLines::Width(*f, s.substr(0, std::min(s.size(), static_cast<size_t>(count))));
}

// Measures the text as a single line. On false the outputs are left untouched; each of them may be
// null.
bool CalcInfo(int font, const char* text, int* width, int* height, int* baseline) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr) return false;
    const FontLines::LineInfo info = FontLines::Measure(*f, FontLines::LimitText(text));
    if (width != nullptr) *width = info.width;
    if (height != nullptr) *height = info.height;
    if (baseline != nullptr) *baseline = info.baseline;
    return true;
}

// Breaks lines just as DrawstringBuf does, so for the same arguments the height matches what that
// returns with a lineHeight of 0.
bool CalcInfoWrap(int font, const char* text, int width, int indent, int* outWidth, int* outHeight,
                  int* outBaseline) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr) return false;
    const std::string_view s = FontLines::LimitText(text, "CalcInfoWrap");
    int widest = 0;
    int height = 0;
    int baseline = 0;
    bool baselineFound = false;
    for (const FontLines::Line& line : FontLines::Break(*f, s, width, indent)) {
        const FontLines::LineInfo info = FontLines::Measure(*f, line.text);
        widest = std::max(widest, info.width);
        height += info.height;
        // The first line whose baseline is not 0 settles the result, and later lines no longer
        // change it.
        if (!baselineFound) baseline = info.baseline;
        baselineFound = baselineFound || baseline != 0;
    }
    if (outWidth != nullptr) *outWidth = widest;
    if (outHeight != nullptr) *outHeight = height;
    if (outBaseline != nullptr) *outBaseline = baseline;
    return true;
}

// -1 stands for a missing font or text as well as for no place to wrap.
int FindWrapPoint(int font, const char* text, int width) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr) return -1;
    return FontLines::BreakPoint(*f, FontLines::LimitText(text), width);
}

void GetStringWrapEndXY(int font, int index, const char* text, int width, int* x, int* y) {
    // Zeroed first, so each early return leaves the caret at the origin.
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
    if (text == nullptr) return;
    VHReport::message("FontManager::GetStringWrapEndXY - msg is %d bytes\n",
                      static_cast<int>(std::min<size_t>(std::strlen(text) + 1, INT32_MAX)));
    const std::string_view s = FontLines::LimitText(text, "GetStringWrapEndXY");
    const CFont* f = GetFont(font);
    if (f == nullptr) return;
    const Caret caret = caretAt(*f, FontLines::Break(*f, s, width, 0), index);
    if (x != nullptr) *x = caret.x;
    if (y != nullptr) *y = caret.y;
}

int GetCharIndexAtX(int font, const char* text, int x) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr) return 0;
    const std::string_view s = FontLines::LimitText(text);
    int right = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        right += FontLines::Width(*f, s.substr(i, 1));
        // The first character whose right edge reaches x wins: with characters 10 wide, x 10 gives
        // 0 and x 11 gives 1. Beyond the last one the text's length is returned.
        if (right >= x) return static_cast<int>(i);
    }
    return static_cast<int>(s.size());
}

int GetCharIndexAtXY(int font, const char* text, int width, int x, int y) {
    const CFont* f = GetFont(font);
    if (f == nullptr || text == nullptr) return 0;
    const std::string_view s = FontLines::LimitText(text, "GetStringWrapEndXY");
    const std::vector<FontLines::Line> lines = FontLines::Break(*f, s, width, 0);
    for (int i = static_cast<int>(s.size()); i >= 0; --i) {
        const Caret caret = caretAt(*f, lines, i);
        if (caret.x <= x && caret.y <= y) return i;
    }
    return 0;
}

} // namespace FontManager
