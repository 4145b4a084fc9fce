// The 8-bit bitmap fonts of "fonts.mul": loading, measuring, line breaking, the caret arithmetic of
// text fields, and drawing into 16-bit pixel buffers (the back buffer or a gump's frame); with them
// the four small primitives that gumps draw into their own bitmap buffers.
#pragma once

#include "platform/window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace FontManager {

constexpr int kFontSlots = 25;
// Glyphs for the character codes 32 to 255.
constexpr int kFirstGlyphCode = 32;
constexpr int kGlyphCount = 224;
// 8-bit texts are taken up to this many characters; a 16-bit text up to one more.
constexpr int kMaxTextLength = 255;

} // namespace FontManager

class CFont {
public:
    struct Glyph {
        uint16_t width = 0;
        uint16_t height = 0;
        // width x height 5-5-5 pixels, row by row; 0 is transparent.
        std::vector<uint16_t> pixels;
    };

    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Null for codes without a glyph (below 32, above 255).
    const Glyph* GetGlyph(int code) const;
    int32_t GetBaseline(int code) const;
    // Draws one character with its baseline on row y; the advance, or 0 when nothing was drawn (no
    // glyph, or a glyph that would cross the clip's left or right edge).
    int DrawChar(int x, int y, int code, int hue, uint16_t* buffer, int pitch, const plat::Rect& clip) const;

    // 0: every pixel takes the hue; 1: only grey pixels do.
    int32_t hueMode = 0;
    std::array<Glyph, FontManager::kGlyphCount> glyphs;
    // Rows of the glyph below the drawing line: its top row is y + baseline - height + 1.
    std::array<int32_t, FontManager::kGlyphCount> baselines{};
};

namespace FontManager {

// Loads the fonts (then the hue modes of fonts 0 to 8) and takes the version patches' fonts.
void startup();
// Frees every font; also unmaps the unicode fonts, so that a later start maps them afresh.
void shutdown();

// False when "fonts.mul" cannot be opened. A font whose glyphs reach past the end of the file is
// not loaded, and neither is any font after it.
bool LoadFonts();
bool IsFontLoaded(int font);
// True only for the first refused draw of the font since start-up, so that a broken install raises
// one "Missing Font!" box per font, not one per text; ids outside the table count as one font.
bool FirstRefusalOf(int font);
// Null for fonts outside 0 to 24 and fonts not loaded.
const CFont* GetFont(int font);
// A glyph of non-zero width.
bool HasGlyph(int font, int code);
int GetCharWidth(int font, int code);
int GetStringWidthN(int font, int count, const char* text);
// One line: the sum of the widths, the height above and below the drawing line, and the row of
// the drawing line from the top (-1 for an empty text). False without the font or text.
bool CalcInfo(int font, const char* text, int* width, int* height, int* baseline);
// Broken into lines of at most width pixels, continuation lines indented by indent spaces.
bool CalcInfoWrap(int font, const char* text, int width, int indent, int* outWidth, int* outHeight,
                  int* outBaseline);
// The index of the last character of the first line, or -1 when the text fits.
int FindWrapPoint(int font, const char* text, int width);

// Stops at the first character that draws nothing. "Missing Font!" and false without the font.
bool DrawStringLine(int x, int y, int font, int hue, const char* text, uint16_t* buffer, int pitch,
                    const plat::Rect& clip);
// A word-wrapped block with its top at y; each line advances by lineHeight, or by its own height
// when lineHeight is 0. The height of the block.
int DrawstringBuf(int x, int y, int font, int hue, const char* text, int width, uint16_t* buffer, int pitch,
                  const plat::Rect& clip, int indent, int lineHeight, bool centre);
// One line, cut with three dots where it would pass the clip's right edge.
bool DrawStringBufEllips(int x, int y, int font, int hue, const char* text, uint16_t* buffer, int pitch,
                         const plat::Rect& clip);
// The same for a 16-bit text; units above 255 have no glyph.
bool DrawWideStringBufEllips(int x, int y, int font, int hue, const char16_t* text, uint16_t* buffer,
                             int pitch, const plat::Rect& clip);

// The first character whose right edge lies at or right of x; the length when none does.
int GetCharIndexAtX(int font, const char* text, int x);
// The caret before the character at index of the wrapped text, relative to the text's top left.
void GetStringWrapEndXY(int font, int index, const char* text, int width, int* x, int* y);
// The last index whose caret lies at or above and left of (x, y); 0 when none does.
int GetCharIndexAtXY(int font, const char* text, int width, int x, int y);

} // namespace FontManager

// A gump's own bitmap: width x height pixels, row by row. The primitives draw only what lies inside
// it, and nothing into a bitmap whose pixels are fewer than its size says.
struct BitmapBuf {
    uint16_t width = 0;
    uint16_t height = 0;
    std::span<uint16_t> pixels;
};

// Pixel pairs from the even column and row at or before (x0, y0) through (x1, y1).
void FillRectBuf(int x0, int y0, int x1, int y1, uint16_t colour, const BitmapBuf& buffer);
void DrawLineBuf(int x0, int y0, int x1, int y1, uint16_t colour, const BitmapBuf& buffer);
// Each pixel of the line half way to mid grey.
void DrawLineBlendBuf(int x0, int y0, int x1, int y1, const BitmapBuf& buffer);
// The line's pixels from source into destination, two bitmaps of the same size.
void CopyLineBuf(int x0, int y0, int x1, int y1, const BitmapBuf& destination, const BitmapBuf& source);
