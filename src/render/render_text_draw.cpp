// Drawing one line of UTF-16 text: glyph bits with italic, bold and compact, the underline, colour
// codes, a selected range and the ellipsis.
#include "core/config_file.h"
#include "render/render_hues.h"
#include "render/render_text.h"
#include "render/render_text_lines.h"

#include <algorithm>
#include <string_view>

// The selection drawings and a line that is cut with dots ignore this and draw "^" as text.
int32_t UnicodeColorCodes = 0;

namespace {

constexpr char16_t kSpace = 0x20;
constexpr char16_t kCaret = u'^';
constexpr char16_t kDot = u'.';
constexpr int kUnderlineRow = 14;
// Colour codes are not read while the pen has this colour: colour 30 of hue entry 53.
constexpr int32_t kGuardHueRow = 53;
constexpr int kGuardColour = 30;

struct ColourCode {
    char letter;
    uint16_t colour555;
    uint16_t colour565;
};
// The same colour in both pixel formats: the five red bits of M are 0x7C00 in 555 and 0xF800 in
// 565.
constexpr ColourCode kColourCodes[] = {
    {'F', 0x319B, 0x633B},
    {'L', 0x7FE0, 0xFFE0},
    {'M', 0x7C00, 0xF800},
    {'R', 0x4A52, 0x94B2},
};

// Holds the clip by reference, so it must not outlive the caller's rectangle. The pitch counts
// pixels, not bytes.
struct Target {
    uint16_t* buffer;
    int pitch;
    const plat::Rect& clip;

    bool inside(int column, int row) const {
        return row >= clip.top && row < clip.bottom && column >= clip.left && column < clip.right;
    }
    // Makes no check of its own; the caller has to test the position against the clip first.
    void put(int column, int row, uint16_t colour) const {
        buffer[static_cast<ptrdiff_t>(row) * pitch + column] = colour;
    }
};

// A snapshot of the global style, taken by the member initialisers on construction, so that one
// line is drawn in one style throughout.
struct Style {
    bool italic = UnicodeStyleIsItalic();
    bool bold = UnicodeStyleIsBold();
    bool underline = UnicodeStyleIsUnderline();
    bool compact = UnicodeGetCompact() != 0;
};

// rows is null for a space and for a unit without a glyph; a space still carries its width.
struct Glyph {
    const uint8_t* rows = nullptr;
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
};

Glyph glyphOf(char16_t unit) {
    Glyph g;
    g.rows = UnicodeGetGlyph(unit, &g.xOffset, &g.yOffset, &g.width, &g.height);
    return g;
}

// Half of each channel, in the pixel format the buffer holds.
uint16_t softened(uint16_t c) {
    // The shift drops each channel's lowest bit into the top of the next channel, and the mask
    // clears it there. White in 565 goes 0xFFFF, 0x7FFF, 0x7BEF.
    return static_cast<uint16_t>((c >> 1) & (g_ConfigOptions.use565 ? 0x7BEF : 0x3DEF));
}

// The glyph's lit bits with the pen at x; width and height count as unsigned.
void drawGlyph(const Target& t, const Glyph& g, int pen, int y, uint16_t colour, const Style& style,
               bool soften) {
    // UnicodeGetGlyph hands the header bytes out signed but checks the glyph's size with them
    // unsigned. A byte of 200 arrives as -56 and becomes 200 again here, which keeps the loops
    // within the checked rows.
    const int width = g.width & 0xFF;
    const int height = g.height & 0xFF;
    // Rows start on whole bytes: 9 pixels take 2 bytes.
    const int bytesPerRow = (width + 7) / 8;
    const int left = pen + g.xOffset;
    for (int k = 0; k < height; ++k) {
        const int row = y + g.yOffset + k;
        const uint8_t* bits = g.rows + static_cast<ptrdiff_t>(k) * bytesPerRow;
        // The top row leans furthest, the bottom row not at all.
        const int lean = style.italic ? (height - k - 1) / 2 : 0;
        // Set anew for each row, so softening takes the leftmost lit pixel of each row that is
        // inside the clip.
        bool first = true;
        for (int j = 0; j < width; ++j) {
            // The highest bit is the leftmost pixel: column 10 is bit 0x20 of byte 1.
            if ((bits[j >> 3] & (0x80 >> (j & 7))) == 0) continue;
            const int column = left + j;
            if (!t.inside(column, row)) continue;
            const uint16_t c = soften && first ? softened(colour) : colour;
            first = false;
            // The clip test above used the upright column. The lean only moves pixels right, so
            // just the right edge needs a second test. In a glyph 10 rows high the top row leans
            // (10 - 0 - 1) / 2 = 4 pixels.
            if (column + lean < t.clip.right) t.put(column + lean, row, c);
            // Bold doubles each pixel to the right; a lit neighbour then overwrites the copy with
            // its own colour.
            if (style.bold && column + lean + 1 < t.clip.right) t.put(column + lean + 1, row, c);
        }
    }
}

// The underline row from one pen position to the next.
void underline(const Target& t, int y, int from, int to, uint16_t colour) {
    const int row = y + kUnderlineRow;
    if (row < t.clip.top || row >= t.clip.bottom) return;
    // The end is exclusive, so the pieces of neighbouring units join without a gap or overlap.
    for (int column = std::max(from, t.clip.left); column < std::min(to, t.clip.right); ++column)
        t.put(column, row, colour);
}

// With an offset of 1, a width of 6 and bold, the pen moves 1 + 6 + 1 + 1 = 9 pixels. Compact is a
// parameter of its own because the ellipsis drawing leaves it out whatever the style says.
int advance(const Glyph& g, const Style& style, bool compact) {
    return g.xOffset + g.width + (compact ? 0 : 1) + (style.bold ? 1 : 0) + (style.italic ? 1 : 0);
}

// An unknown letter leaves the pen's colour as it is.
uint16_t codeColour(char letter, uint16_t current) {
    for (const ColourCode& code : kColourCodes) {
        if (code.letter == letter) return g_ConfigOptions.use565 ? code.colour565 : code.colour555;
    }
    return current;
}

// Both ends are inclusive and count from the start of the line being drawn, not of the whole text.
struct Selection {
    int first;
    int last;
    uint16_t colour;
};

// Walks the units with a pen that starts at x. Each call starts in the given colour, so a colour
// code does not carry over to the next line of a wrapped text.
void drawLine(const Target& t, std::u16string_view text, int x, int y, uint16_t colour, bool codes,
              const Selection* selection) {
    if (!UnicodeFontsLoaded()) LoadUnicodeFont();
    const Style style;
    const uint16_t guard = HueManager::HueRow(kGuardHueRow)[kGuardColour];
    int pen = x;
    uint16_t c = colour;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (selection != nullptr) {
            const auto index = static_cast<int>(i);
            // Sets the colour afresh for each unit, which would undo a colour code; the callers
            // that pass a selection therefore pass codes as false.
            c = index >= selection->first && index <= selection->last ? selection->colour : colour;
        }
        if (unit == kSpace) {
            const int from = pen;
            // A space moves the pen by the space width alone, without the extra pixels of advance.
            pen += UnicodeGetSpaceWidth();
            if (style.underline) underline(t, y, from, pen, c);
            continue;
        }
        if (codes && unit == kCaret) {
            const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
            // In "^Mab^nc" the M turns the pen red for "ab" and n brings back the call's colour
            // for "c". With the pen still in the call's colour, the unknown "^x" changes nothing
            // and is drawn as text; inside a coloured stretch it is swallowed.
            if (c != guard) {
                const auto letter = static_cast<char>(next & 0xFF);
                if (letter == 'n') {
                    c = colour;
                    ++i;
                    continue;
                }
                c = codeColour(letter, c);
            }
            // While the pen has a colour of its own the pair is a code; otherwise it is text.
            if (c != colour) {
                ++i;
                continue;
            }
        }
        const Glyph g = glyphOf(unit);
        // A unit without a glyph draws nothing and leaves the pen where it is.
        if (g.rows == nullptr) continue;
        drawGlyph(t, g, pen, y, c, style, style.compact);
        const int from = pen;
        pen += advance(g, style, style.compact);
        if (style.underline) underline(t, y, from, pen, c);
    }
}

} // namespace

void UnicodeDrawString(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                       const plat::Rect& clip) {
    if (buffer == nullptr || text == nullptr) return;
    drawLine({buffer, pitch, clip}, text, x, y, colour, UnicodeColorCodes != 0, nullptr);
}

void UnicodeDrawStringSel(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                          const plat::Rect& clip, uint16_t selectionColour, int first, int last) {
    if (buffer == nullptr || text == nullptr) return;
    const Selection selection{first, last, selectionColour};
    drawLine({buffer, pitch, clip}, text, x, y, colour, false, &selection);
}

void UnicodeDrawStringEllips(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const plat::Rect& clip) {
    if (buffer == nullptr || text == nullptr) return;
    if (!UnicodeFontsLoaded()) LoadUnicodeFont();
    const Target t{buffer, pitch, clip};
    // A text that fits goes the normal way, with colour codes and compact; the cut drawing below
    // uses neither.
    if (UnicodeGetStringWidth(text) <= clip.right - x) {
        drawLine(t, text, x, y, colour, UnicodeColorCodes != 0, nullptr);
        return;
    }
    const Style style;
    const int dotsWidth = 3 * UnicodeGetCharWidth(kDot);
    const Glyph dot = glyphOf(kDot);
    int dots = 0;
    int pen = x;
    for (const char16_t* p = text; *p != 0 && dots < 3; ++p) {
        Glyph g = glyphOf(*p);
        // A unit is drawn only if three dots still fit after it. With the right edge at 100 and
        // dots 12 wide, a glyph ending at 88 is drawn and one ending at 89 becomes the first dot.
        if (dots == 0 && pen + g.xOffset + g.width + dotsWidth <= clip.right) {
            if (g.rows != nullptr) drawGlyph(t, g, pen, y, colour, style, false);
        } else {
            // From the first dot on, each further unit is replaced by a dot until there are three
            // or the text ends, which is why fewer than three can appear.
            ++dots;
            g = dot;
            if (g.rows != nullptr) drawGlyph(t, g, pen, y, colour, style, false);
        }
        const int from = pen;
        pen += advance(g, style, false);
        if (style.underline) underline(t, y, from, pen, colour);
    }
}

void UnicodeDrawStringWrap(uint16_t* buffer, int width, int pitch, const char16_t* text, int x, int y,
                           uint16_t colour, const plat::Rect& clip, uint8_t centre) {
    if (buffer == nullptr || text == nullptr) return;
    if (!UnicodeFontsLoaded()) LoadUnicodeFont();
    const Target t{buffer, pitch, clip};
    for (const UnicodeTextDetail::Line& line : UnicodeTextDetail::Wrap(text, width)) {
        // Centring halves the room left over: a line of 60 in a width of 100 starts 20 pixels in.
        const int lineX = centre != 0 ? x + (width - UnicodeTextDetail::LineWidth(line.text)) / 2 : x;
        drawLine(t, line.text, lineX, y + line.top, colour, UnicodeColorCodes != 0, nullptr);
    }
}

void UnicodeDrawStringWrapSel(uint16_t* buffer, int width, int pitch, const char16_t* text, int x, int y,
                              uint16_t colour, const plat::Rect& clip, uint16_t selectionColour, int first,
                              int last) {
    if (buffer == nullptr || text == nullptr) return;
    if (!UnicodeFontsLoaded()) LoadUnicodeFont();
    const Target t{buffer, pitch, clip};
    for (const UnicodeTextDetail::Line& line : UnicodeTextDetail::Wrap(text, width)) {
        // Moves the range into the line's own indices. For a line that starts at 12, the range 10
        // to 15 becomes -2 to 3 and colours its first four units; a range wholly before the line
        // ends below 0 and colours none.
        const Selection selection{first - line.start, last - line.start, selectionColour};
        drawLine(t, line.text, x, y + line.top, colour, false, &selection);
    }
}
