// The advance of unicode characters, and the widths of texts and words, in the current font and style.
#include "core/report_log.h"
#include "core/unicode_str.h"
#include "render/render_text_lines.h"
#include "render/render_unicode_font.h"

namespace {

// U+0020 has an advance but no glyph, so the functions below test for it before they ask for one.
constexpr char16_t kSpace = 0x20;

} // namespace

// A space returns its set width bare, without the compact, italic or bold terms. With xOffset 1
// and width 6, bold and not compact, a unit gives 1 + 6 + 1 + 1 = 9.
int UnicodeGetCharWidth(char16_t unit) {
    if (unit == kSpace) return UnicodeGetSpaceWidth();
    int xOffset = 0;
    int width = 0;
    UnicodeGetGlyph(unit, &xOffset, nullptr, &width, nullptr);
    return xOffset + width + (UnicodeGetCompact() != 0 ? 0 : 1) + (UnicodeStyleIsItalic() ? 1 : 0) +
           (UnicodeStyleIsBold() ? 1 : 0);
}

int UnicodeGetStringWidth(const char16_t* text) {
    int sum = 0;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) sum += UnicodeGetCharWidth(*p);
    return sum;
}

int UnicodeGetStringWidthN(int count, const char16_t* text) {
    int sum = 0;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i) sum += UnicodeGetCharWidth(text[i]);
    return sum;
}

int UnicodeGetWordWidth(const char16_t* text) {
    if (text == nullptr || text[0] == 0 || text[0] == kSpace) return 0;
    int sum = 0;
    for (int i = 0;; ++i) {
        sum += UnicodeGetCharWidth(text[i]);
        // The terminator test comes first, so text[i + 2] is read only when text[i + 1] is a real
        // unit.
        if (text[i + 1] == 0) break;
        if (text[i + 2] != 0 && UnicodeCanBreakBetween(text[i + 1], text[i + 2])) break;
        if (text[i + 1] == kSpace) break;
    }
    return sum;
}

int UnicodeTextDetail::LineWidth(std::u16string_view line) {
    int sum = 0;
    for (char16_t unit : line) {
        // Skips units that UnicodeGetStringWidth would still count as 1 plus the style's extras,
        // so the two sums can differ.
        if (UnicodeHasGlyph(unit)) sum += UnicodeGetCharWidth(unit);
    }
    return sum;
}

void UnicodeCalcInfo(const char16_t* text, int* width, int* height, int* baseline) {
    // A null text is reported but not fatal: the outputs are still filled, with width 0.
    if (text == nullptr)
        VHReport::error("UnicodeCalcInfo: text == 0. code may have crashed. setting width to 0.\n");
    if (width != nullptr) *width = text != nullptr ? UnicodeTextDetail::LineWidth(text) : 0;
    if (height != nullptr) *height = kUnicodeLineHeight;
    if (baseline != nullptr) *baseline = 0;
}

bool UnicodeHasGlyph(char16_t unit) {
    // Without the space case LineWidth would drop every space.
    return unit == kSpace || UnicodeGetGlyph(unit, nullptr, nullptr, nullptr, nullptr) != nullptr;
}
