// How the 8-bit fonts break a text into lines, shared by the measuring and the drawing.
#pragma once

#include "render/render_font_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace FontLines {

struct Line {
    // The indent's spaces, then the characters taken from the text.
    std::string text;
    int indent = 0;
    // The index in the text of the first character taken from it, and how many were taken.
    int start = 0;
    int length = 0;
    // 1 when the space after the line was dropped.
    int dropped = 0;
};

struct LineInfo {
    int width = 0;
    int height = 0;
    int baseline = -1;
};

// The text up to its 255th character. With an operation's name, a text of 255 characters or more
// is reported with its length plus one.
std::string_view LimitText(const char* text, const char* operation = nullptr);
int Width(const CFont& font, std::string_view text);
LineInfo Measure(const CFont& font, std::string_view text);
// The index of the last character of the first line, or -1 when the text is one line.
int BreakPoint(const CFont& font, std::string_view text, int width);
// Every line of the text, continuation lines starting with indent spaces. Always one line at least.
std::vector<Line> Break(const CFont& font, std::string_view text, int width, int indent);

} // namespace FontLines
