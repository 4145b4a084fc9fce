// The UTF-16 field: measured and drawn with unicode font 1 in colour 1 of its hue, whatever font
// the rest of the frame has selected.
#include "core/config_file.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"
#include "render/render_text.h"

#include <string>

namespace {

// A fixed sample gives the same baseline whatever the field holds, even when it is empty.
constexpr const char16_t* kMetricsSample = u"Aq";
// The first unit after the navigation keys, which arrive as 0xE000 plus their virtual key.
constexpr int32_t kNavigationEnd = 0xE100;
constexpr int32_t kNavigationStart = 0xE000;

// Selects the field's font for as long as it lives, then the one that was selected.
class FieldFont {
public:
    // Scopes may nest: Render holds one while the measuring functions open their own. An inner one
    // saves and restores the field's font, and the outermost brings back the font from before.
    FieldFont() : saved_(UnicodeGetFont()) { UnicodeSetFont(CUnicodeInputControlGump::kUnicodeFont); }
    ~FieldFont() { UnicodeSetFont(saved_); }
    // A copy would restore the saved font a second time, at the wrong moment.
    FieldFont(const FieldFont&) = delete;
    FieldFont& operator=(const FieldFont&) = delete;

private:
    int saved_;
};

// Colour 1 of the hue table's entry, entries counted from 0.
uint16_t inkColour(uint16_t hue) {
    // The pixel format is settled here: the table's colour is converted only when the 565 option
    // is on.
    const uint16_t colour = HueManager::HueRow(hue)[1];
    return g_ConfigOptions.use565 ? pixel::to565(colour) : colour;
}

// ASCII only: an accented letter is refused even if the font has a glyph for it.
bool isAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Losing the focus: drawn without the caret.
void commitUnicodeInputControl(CGump* gump) {
    // The cast relies on this hook being registered for the UnicodeInputControl kind alone. There
    // is nothing to store, as each key has already changed the text.
    static_cast<CUnicodeInputControlGump*>(gump)->Render();
}

} // namespace

// The parent argument is not used; the shared code asks GetParent() whenever it needs the window.
CUnicodeInputControlGump::CUnicodeInputControlGump(int32_t x, int32_t y, CGump* /*parent*/, uint32_t art,
                                                   uint16_t artAlt, uint8_t mode, int64_t maxLength,
                                                   uint16_t font, uint16_t hue, bool focusable,
                                                   bool displayMode, int32_t width)
    : CTextInputBase(x, y, art, artAlt, mode, maxLength, font, hue, focusable, displayMode, width) {
    debugName = "UnicodeInputControl gump";
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::UnicodeInputControl,
                                     commitUnicodeInputControl);
    // The first drawing has to wait for this constructor, where the virtual measuring and drawing
    // functions reach this class.
    Render();
}

CUnicodeInputControlGump::CUnicodeInputControlGump(int32_t x, int32_t y, CGump* /*parent*/,
                                                   InputControlSize size, uint8_t mode, int64_t maxLength,
                                                   uint16_t font, uint16_t hue, bool focusable,
                                                   bool displayMode, int32_t stretch)
    : CTextInputBase(x, y, size, mode, maxLength, font, hue, focusable, displayMode, stretch) {
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::UnicodeInputControl,
                                     commitUnicodeInputControl);
    Render();
}

void CUnicodeInputControlGump::Render() {
    // Without a frame there is nothing to draw into. PaintText gets the hue number, which the draw
    // functions turn into a colour.
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    const FieldFont scope;
    PaintBackground(bitmap);
    PaintText(bitmap, hue);
}

bool CUnicodeInputControlGump::ToChar(int32_t key, char16_t* unit) const {
    // Zero would end the text and values above 0xFFFF do not fit in one unit. The navigation range
    // excludes its end, so 0xE025 is refused and 0xE100 passes; unit is written only on success.
    if (key <= 0 || key > 0xFFFF || (key >= kNavigationStart && key < kNavigationEnd)) return false;
    *unit = static_cast<char16_t>(key);
    return true;
}

bool CUnicodeInputControlGump::Accepts(char16_t unit) const {
    // The glyph test asks the selected font, so the field's own must be in place first.
    const FieldFont scope;
    if (!UnicodeHasGlyph(unit)) return false;
    return !alphanumericOnly || isAlphanumeric(unit);
}

int32_t CUnicodeInputControlGump::WidthN(const char16_t* s, int32_t count) const {
    const FieldFont scope;
    const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(s));
    // The count is cut at the terminator, so asking for 10 units of a text of 4 measures 4.
    return UnicodeGetStringWidthN(std::min(count, length), s);
}

int32_t CUnicodeInputControlGump::CharWidth(char16_t unit) const {
    const FieldFont scope;
    return UnicodeGetCharWidth(unit);
}

int32_t CUnicodeInputControlGump::IndexAtX(const char16_t* s, int32_t x) const {
    const FieldFont scope;
    return UnicodeGetCharIndexAtX(s, x);
}

int32_t CUnicodeInputControlGump::IndexAtXY(const char16_t* s, int32_t wrapWidth, int32_t x,
                                            int32_t y) const {
    const FieldFont scope;
    return UnicodeGetCharIndexAtXY(s, wrapWidth, x, y);
}

int32_t CUnicodeInputControlGump::LineWidth(const char16_t* s) const {
    const FieldFont scope;
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(s, &w, &h, &baseline);
    return w;
}

int32_t CUnicodeInputControlGump::WrappedHeight(const char16_t* s, int32_t wrapWidth) const {
    const FieldFont scope;
    int w = 0, h = 0, baseline = 0;
    // Only the height matters here: OnChar compares it with the field's height to refuse a unit
    // that would wrap past the foot.
    UnicodeCalcInfoWrap(s, wrapWidth, &w, &h, &baseline);
    return h;
}

void CUnicodeInputControlGump::CaretInWrap(const char16_t* s, int32_t index, int32_t wrapWidth, int32_t* x,
                                           int32_t* y) const {
    const FieldFont scope;
    int cx = 0, cy = 0;
    // Gives the caret's place relative to the start of the wrapped text; PaintText adds the
    // margins and the baseline.
    UnicodeGetCaretWrapXY(index, s, wrapWidth, &cx, &cy);
    *x = cx;
    *y = cy;
}

int32_t CUnicodeInputControlGump::Baseline() const {
    const FieldFont scope;
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(kMetricsSample, &w, &h, &baseline);
    return baseline;
}

void CUnicodeInputControlGump::DrawLine(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y,
                                        uint16_t ink, const plat::Rect& clip) const {
    const FieldFont scope;
    // ink is a hue number up to this point, so the text and the caret, which has a hue of its own,
    // are both converted here.
    UnicodeDrawString(bitmap.pixels.data(), bitmap.width, s, x, y, inkColour(ink), clip);
}

void CUnicodeInputControlGump::DrawWrapped(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y,
                                           int32_t wrapWidth, uint16_t ink, const plat::Rect& clip) const {
    const FieldFont scope;
    // The wrap width and the bitmap width are separate arguments: the first breaks the lines, the
    // second is the row length of the pixels.
    UnicodeDrawStringWrap(bitmap.pixels.data(), wrapWidth, bitmap.width, s, x, y, inkColour(ink), clip, 0);
}

// Too wide to centre: cut with "..." in the field's 8-bit font, where units above 255 have no glyph.
void CUnicodeInputControlGump::DrawCut(const BitmapBuf& bitmap, const char16_t* s, int32_t x, int32_t y,
                                       uint16_t ink, const plat::Rect& clip) const {
    // No FieldFont is needed, since the font is passed as an argument. ink is handed over as the
    // hue number, not as a colour as in the two functions above.
    FontManager::DrawWideStringBufEllips(x, y, font, ink, s, bitmap.pixels.data(), bitmap.width, clip);
}
