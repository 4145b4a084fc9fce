// Drawing 8-bit text: one character through the span functions, lines, wrapped blocks and lines
// cut with an ellipsis.
#include "core/config_file.h"
#include "core/report_log.h"
#include "render/render_clip.h"
#include "render/render_font_lines.h"
#include "render/render_font_manager.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace {

// Wide text may be one character longer than what LimitText keeps of 8-bit text.
constexpr int kMaxWideTextLength = FontManager::kMaxTextLength + 1;

// The font, or null after the "Missing Font!" box (the first time for this font).
const CFont* fontToDraw(int font) {
    const CFont* f = FontManager::GetFont(font);
    if (f == nullptr && FontManager::FirstRefusalOf(font)) ErrorBox("Missing Font!", "Error", 0);
    return f;
}

// Each channel of a non-zero pixel lowered by shade, not below 1.
uint16_t darken(uint16_t p, uint32_t shade) {
    // A 0 pixel is a hole in the glyph and must stay 0. The floor of 1 does the reverse for drawn
    // pixels, which would turn into holes if all channels reached 0: with shade 3, a channel of 10
    // becomes 7 and one of 2 becomes 1.
    if (p == 0) return 0;
    const auto lower = [shade](uint32_t c) { return c > shade ? c - shade : 1u; };
    return pixel::rgb(lower(pixel::red(p)), lower(pixel::green(p)), lower(pixel::blue(p)));
}

// One glyph row into the target, hued as the font's hue mode says; 0 source pixels stay
// transparent.
void hueRow(uint16_t* target, const uint16_t* source, int count, int hue, int32_t hueMode) {
    // Hue 0 or below means no hue; hue n takes row n - 1 of the table, so 1 is the first row.
    if (hue <= 0) {
        spans::copyTrans()(target, source, count);
    } else if (hueMode == 1) {
        spans::partialHueTransWithHue(hue - 1)(target, source, count);
    } else {
        spans::Span<true, span_op::Hue>{{HueManager::HueRow(hue - 1)}}(target, source, count);
    }
}

} // namespace

// Returns the advance, or 0 when there is no glyph, no width, no buffer, or the glyph would cross
// the clip's left or right edge. Sideways a glyph is all or nothing; up and down it is cut by
// rows, and one with no row showing still returns its width, so the line goes on.
int CFont::DrawChar(int x, int y, int code, int hue, uint16_t* buffer, int pitch,
                    const plat::Rect& clip) const {
    const Glyph* g = GetGlyph(code);
    if (g == nullptr || g->width == 0 || buffer == nullptr) return 0;
    const int width = g->width;
    // The right edge is exclusive: with clip.right at 100, a glyph 8 wide fits at x 92 and is
    // refused at 93. The 64-bit sum cannot overflow for a large x.
    if (x < clip.left || int64_t{x} + width - 1 >= clip.right) return 0;
    const bool shaded = g_ConfigOptions.shadedFonts;
    const bool to565 = g_ConfigOptions.use565;
    // With a baseline of 0 the glyph's last row lies on y: y 50 and height 10 give top 41. A
    // baseline of 2 lets it hang two rows lower.
    const int top = y + GetBaseline(code) - g->height + 1;
    const VisiblePart visible = visiblePart(clip, x, top, width, g->height);
    std::array<uint16_t, 256> row{};
    for (int r = visible.r0; r < visible.r1; ++r) {
        uint16_t* target = buffer + static_cast<ptrdiff_t>(top + r) * pitch + x;
        const uint16_t* source = g->pixels.data() + static_cast<size_t>(r) * g->width;
        // Without shading or 565 output the glyph goes straight to the target. Otherwise each row
        // is worked on in the scratch row, which leaves the font's own pixels unchanged.
        if (!shaded && !to565) {
            hueRow(target, source, width, hue, hueMode);
            continue;
        }
        // The shade grows by one every second row from the first row shown.
        const auto shade = static_cast<uint32_t>((r - visible.r0 + 1) >> 1);
        // From the first visible row the shades run 0, 1, 1, 2, 2, so a glyph cut at the top
        // starts unshaded too.
        for (int i = 0; i < width; ++i)
            row[static_cast<size_t>(i)] = shaded ? darken(source[i], shade) : source[i];
        // The hue is applied before the 565 conversion, so it works on pixels in the font's own
        // format.
        hueRow(row.data(), row.data(), width, hue, hueMode);
        if (to565) {
            for (int i = 0; i < width; ++i)
                row[static_cast<size_t>(i)] = pixel::to565(row[static_cast<size_t>(i)]);
        }
        spans::copyTrans()(target, row.data(), width);
    }
    return width;
}

namespace {

// Characters from x on; each advances by what it drew, and the first that draws nothing ends the
// line.
void drawLine(const CFont& font, int x, int y, int hue, std::string_view text, uint16_t* buffer, int pitch,
              const plat::Rect& clip) {
    for (char c : text) {
        const int advance = font.DrawChar(x, y, static_cast<unsigned char>(c), hue, buffer, pitch, clip);
        // A code without a glyph also gives 0 and so cuts off the text behind it, as does a start
        // left of the clip.
        if (advance == 0) return;
        x += advance;
    }
}

// Codes of a line cut with three dots where it would pass the clip's right edge.
template <class Code>
void drawEllipsisLine(const CFont& font, int x, int y, int hue, std::span<const Code> text, uint16_t* buffer,
                      int pitch, const plat::Rect& clip) {
    const auto width = [&font](Code c) {
        const CFont::Glyph* g = font.GetGlyph(static_cast<int>(c));
        return g != nullptr ? int{g->width} : 0;
    };
    int total = 0;
    for (Code c : text) total += width(c);
    const bool ellipsis = x + total > clip.right;
    if (ellipsis) {
        // Characters leave from the end until the dots fit as well. With x 0, clip.right 100,
        // twelve characters of 10 and dots of 4, the total falls from 120 to 80, since 90 + 12
        // would still pass 100.
        const int dots = 3 * width(Code{'.'});
        while (x + dots + total > clip.right && !text.empty()) {
            total -= width(text.back());
            text = text.first(text.size() - 1);
        }
    }
    // Unlike drawLine this goes on after a 0, so a code without a glyph is skipped, just as it was
    // measured as 0 wide.
    for (Code c : text) x += font.DrawChar(x, y, static_cast<int>(c), hue, buffer, pitch, clip);
    if (!ellipsis) return;
    for (int i = 0; i < 3; ++i) x += font.DrawChar(x, y, '.', hue, buffer, pitch, clip);
}

// 8-bit characters are unsigned everywhere.
std::span<const unsigned char> unsignedText(std::string_view text) {
    // Read as signed, a character above 127 would reach GetGlyph as a negative code.
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

} // namespace

namespace FontManager {

// Here y is the baseline row, not the top. True means that the font was found, not that anything
// was drawn; null text counts as empty.
bool DrawStringLine(int x, int y, int font, int hue, const char* text, uint16_t* buffer, int pitch,
                    const plat::Rect& clip) {
    const CFont* f = fontToDraw(font);
    if (f == nullptr) return false;
    drawLine(*f, x, y, hue, FontLines::LimitText(text), buffer, pitch, clip);
    return true;
}

// Here y is the top of the block, and each line's measured baseline leads down to the row drawLine
// needs. Returns the height the lines take up, whether or not the clip let them show, and 0
// without a font or text.
int DrawstringBuf(int x, int y, int font, int hue, const char* text, int width, uint16_t* buffer, int pitch,
                  const plat::Rect& clip, int indent, int lineHeight, bool centre) {
    const CFont* f = fontToDraw(font);
    if (f == nullptr) return 0;
    if (text == nullptr) return 0;
    const std::string_view s = FontLines::LimitText(text, "DrawstringBuf");
    int offset = 0;
    for (const FontLines::Line& line : FontLines::Break(*f, s, width, indent)) {
        const FontLines::LineInfo info = FontLines::Measure(*f, line.text);
        const int lineX = centre ? x + (width - info.width) / 2 : x;
        drawLine(*f, lineX, y + offset + info.baseline, hue, line.text, buffer, pitch, clip);
        offset += lineHeight != 0 ? lineHeight : info.height;
    }
    return offset;
}

bool DrawStringBufEllips(int x, int y, int font, int hue, const char* text, uint16_t* buffer, int pitch,
                         const plat::Rect& clip) {
    const CFont* f = fontToDraw(font);
    if (f == nullptr) return false;
    drawEllipsisLine(*f, x, y, hue, unsignedText(FontLines::LimitText(text, "DrawStringBufEllips")), buffer,
                     pitch, clip);
    return true;
}

bool DrawWideStringBufEllips(int x, int y, int font, int hue, const char16_t* text, uint16_t* buffer,
                             int pitch, const plat::Rect& clip) {
    const CFont* f = fontToDraw(font);
    if (f == nullptr) return false;
    // Null becomes an empty view, so the call draws nothing and still returns true.
    std::u16string_view s = text != nullptr ? std::u16string_view(text) : std::u16string_view();
    s = s.substr(0, std::min<size_t>(s.size(), kMaxWideTextLength));
    drawEllipsisLine(*f, x, y, hue, std::span<const char16_t>(s), buffer, pitch, clip);
    return true;
}

} // namespace FontManager
