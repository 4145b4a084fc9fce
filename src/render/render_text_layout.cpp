// Breaking UTF-16 text into lines, the wrapped drawing and measuring, and the caret questions.
#include "core/unicode_str.h"
#include "render/render_text.h"
#include "render/render_text_lines.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr char16_t kSpace = 0x20;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
// Kept apart from -1, which stands for an empty first line; it also marks that no break has been
// found yet.
constexpr int kFits = -2;

// A string view must not be built from a null pointer, so null becomes an empty text.
std::u16string_view view(const char16_t* text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// Each of the two ends a line by itself: "a", carriage return, line feed, "b" gives three lines,
// the middle one empty.
bool isLineEnd(char16_t unit) {
    return unit == kLineFeed || unit == kCarriageReturn;
}

// Adds up unit widths and remembers the last place to break, as the index of the last unit that
// would stay on the line.
int findWrapPoint(std::u16string_view text, int width) {
    const auto n = static_cast<int>(text.size());
    if (n < 1) return kFits;
    int sum = 0;
    int lastBreak = kFits;
    for (int i = 0; i < n; ++i) {
        const char16_t unit = text[static_cast<size_t>(i)];
        sum += UnicodeGetCharWidth(unit);
        // Noted before the width test, so that a space which itself overflows can be the break.
        // With units 10 wide and a width of 25, "ab cd" overflows at the space and returns 1,
        // which leaves "ab".
        if (i >= 2 && (unit == kSpace || UnicodeCanBreakBetween(text[static_cast<size_t>(i) - 1], unit)))
            lastBreak = i - 1;
        // Comes before the width test, so a line end closes its line even where its own width
        // would overflow.
        if (isLineEnd(unit)) return i - 1;
        if (sum > width) {
            if (lastBreak != kFits) return lastBreak;
            // A first character wider than the line stays on it.
            return i == 0 ? kFits : i - 1;
        }
    }
    return kFits;
}

} // namespace

// The lines are views into the given text, which must outlive them. Each round cuts one line off
// the front, and start keeps its index in the whole text.
std::vector<UnicodeTextDetail::Line> UnicodeTextDetail::Wrap(std::u16string_view text, int width) {
    std::vector<Line> lines;
    int start = 0;
    for (;;) {
        const int top = static_cast<int>(lines.size()) * kUnicodeLineHeight;
        const int end = findWrapPoint(text, width);
        // Both -1 and kFits give length 0; the tests below tell them apart.
        const size_t length = static_cast<size_t>(std::max(end + 1, 0));
        // One space or line end at the break is dropped; a second one opens the next line.
        const bool dropped =
            end != kFits && length < text.size() && (text[length] == kSpace || isLineEnd(text[length]));
        const size_t consumed = length + (dropped ? 1 : 0);
        // The rest of the text becomes the last line, so the result is never empty. A text that
        // ends with a line end gets an empty last line for the caret. Stopping when nothing was
        // consumed keeps the loop from running forever.
        if (end == kFits || consumed == 0) {
            lines.push_back({text, start, top, false});
            return lines;
        }
        lines.push_back({text.substr(0, length), start, top, dropped});
        text.remove_prefix(consumed);
        start += static_cast<int>(consumed);
    }
}

namespace {

using UnicodeTextDetail::Line;

// A count past the end gives the whole line's width, and one of 0 or less gives 0.
int widthN(std::u16string_view line, int count) {
    int sum = 0;
    for (size_t i = 0; i < line.size() && static_cast<int>(i) < count; ++i)
        sum += UnicodeGetCharWidth(line[i]);
    return sum;
}

struct Caret {
    int x = 0;
    int y = 0;
};

// A caret for a dropped unit sits at the end of the line it ended; the plain position has none.
enum class Dropped { NoPlace, EndOfLine };

// For "ab cd" wrapped at its space, index 2 is the dropped space: the end of "ab" or (0, 0), as
// asked. Index 3 is the start of the second line. Where nothing was dropped, the index at a line's
// end belongs to the next line.
Caret caretAt(const std::vector<Line>& lines, int index, Dropped dropped) {
    for (const Line& line : lines) {
        const int end = line.start + static_cast<int>(line.text.size());
        if (index >= line.start && index < end) return {widthN(line.text, index - line.start), line.top};
        if (line.dropped && index == end)
            return dropped == Dropped::EndOfLine ? Caret{widthN(line.text, end - line.start), line.top}
                                                 : Caret{};
    }
    // Reached for the end of the text and beyond, which share the last line's end, and for
    // negative indices, which give (0, 0).
    const Line& last = lines.back();
    if (index < last.start) return {};
    return {widthN(last.text, index - last.start), last.top};
}

} // namespace

int UnicodeFindWrapPoint(const char16_t* text, int width) {
    return findWrapPoint(view(text), width);
}

void UnicodeCalcInfoWrap(const char16_t* text, int width, int* outWidth, int* outHeight, int* outBaseline) {
    // With a null text the outputs keep their old values.
    if (text == nullptr) return;
    const std::vector<Line> lines = UnicodeTextDetail::Wrap(text, width);
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, UnicodeTextDetail::LineWidth(line.text));
    if (outWidth != nullptr) *outWidth = widest;
    if (outHeight != nullptr) *outHeight = static_cast<int>(lines.size()) * kUnicodeLineHeight;
    if (outBaseline != nullptr) *outBaseline = 0;
}

int UnicodeGetCharIndexAtX(const char16_t* text, int x) {
    const std::u16string_view s = view(text);
    const auto n = static_cast<int>(s.size());
    const auto advanceOf = [&s](int i) {
        return UnicodeGetCharWidth(i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : 0);
    };
    if (x <= advanceOf(0)) return 0;
    for (int i = 0;;) {
        if (i >= n) return i;
        // Takes off one unit's width at a time. With units 10 wide, x = 15 leaves 5 after the
        // first unit, which lies within the second, so the result is 1.
        x -= advanceOf(i);
        ++i;
        if (i == n || x <= advanceOf(i)) return i;
    }
}

namespace {

void wrapPosition(int index, const char16_t* text, int width, Dropped dropped, int* x, int* y) {
    Caret caret;
    if (text != nullptr) caret = caretAt(UnicodeTextDetail::Wrap(text, width), index, dropped);
    // A null text still writes (0, 0).
    if (x != nullptr) *x = caret.x;
    if (y != nullptr) *y = caret.y;
}

} // namespace

void UnicodeGetStringWrapEndXY(int index, const char16_t* text, int width, int* x, int* y) {
    wrapPosition(index, text, width, Dropped::NoPlace, x, y);
}

void UnicodeGetCaretWrapXY(int index, const char16_t* text, int width, int* x, int* y) {
    wrapPosition(index, text, width, Dropped::EndOfLine, x, y);
}

int UnicodeGetCharIndexAtXY(const char16_t* text, int width, int x, int y) {
    if (text == nullptr) return 0;
    const std::u16string_view s(text);
    const std::vector<Line> lines = UnicodeTextDetail::Wrap(s, width);
    // Going backwards makes the first match the last index. Dropped units need their own place
    // here: at (0, 0) they would match ahead of the units before them.
    for (int i = static_cast<int>(s.size()); i >= 0; --i) {
        const Caret caret = caretAt(lines, i, Dropped::EndOfLine);
        if (caret.x <= x && caret.y <= y) return i;
    }
    return 0;
}
