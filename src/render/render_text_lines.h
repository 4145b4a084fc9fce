// What the wrapped unicode operations share: lines as views into the text, measured and drawn
// without a terminator of their own.
#pragma once

#include <string_view>
#include <vector>

namespace UnicodeTextDetail {

// The width by UnicodeCalcInfo's rule: units other than U+0020 without a glyph add nothing.
int LineWidth(std::u16string_view line);

struct Line {
    std::u16string_view text;
    // The index of its first unit in the whole text, and its top relative to the text's.
    int start = 0;
    int top = 0;
    // The space or line end after it that the wrap dropped.
    bool dropped = false;
};

// The lines of a text broken at width; one line at least.
std::vector<Line> Wrap(std::u16string_view text, int width);

} // namespace UnicodeTextDetail
