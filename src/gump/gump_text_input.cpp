// The 8-bit field: its measures in an 8-bit font, its drawing, and the pick of a mobile whose name
// the server then writes into it.
#include "gump/gump_text_input.h"

#include "core/name_chars.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_window_services.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "render/render_gump_art.h"

#include <algorithm>

namespace {

constexpr uint16_t kSystemTextHue = 0;
constexpr int32_t kSystemTextFont = 3;
constexpr const char* kMetricsSample = "Aq";

// Not owned. OnDoubleClick sets it, and it outlives a successful pick because the name comes
// later; OnNameAnswer or the field's destructor clears it.
CInputControlGump* g_pTargetRequester = nullptr;
// Its function pointers are null until SetTargetCursor runs, hence the null checks before the
// calls.
TargetCursor g_TargetCursor;

// Losing the focus: drawn without the caret (the manager has given a focused field's art back).
void commitInputControl(CGump* gump) {
    // The cast is unchecked and relies on the hook being registered for input controls alone.
    // Render is virtual, so a log-in field redraws in its own way.
    static_cast<CInputControlGump*>(gump)->Render();
}

} // namespace

CInputControlGump::CInputControlGump(int32_t x, int32_t y, CGump* /*parent*/, uint32_t art, uint16_t artAlt,
                                     uint8_t mode, int64_t maxLength, uint16_t font, uint16_t hue,
                                     bool focusable, bool displayMode, int32_t width)
    : CTextInputBase(x, y, art, artAlt, mode, maxLength, font, hue, focusable, displayMode, width) {
    // Each field sets the same function again, so repeats change nothing and the hook is in place
    // before the field can take the focus.
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::InputControl, commitInputControl);
    Render();
}

// The last argument has no effect here: the base is given a stretch of 0.
CInputControlGump::CInputControlGump(int32_t x, int32_t y, CGump* /*parent*/, InputControlSize size,
                                     uint8_t mode, int64_t maxLength, uint16_t font, uint16_t hue,
                                     bool focusable, bool displayMode, int32_t /*ignored*/)
    : CTextInputBase(x, y, size, mode, maxLength, font, hue, focusable, displayMode, 0) {
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::InputControl, commitInputControl);
    Render();
}

CInputControlGump::~CInputControlGump() {
    // Without this, a pick or a name arriving after the field is gone would be written into freed
    // memory.
    if (g_pTargetRequester == this) g_pTargetRequester = nullptr;
}

void SetTargetCursor(const TargetCursor& cursor) {
    g_TargetCursor = cursor;
}

const TargetCursor& GetTargetCursor() {
    return g_TargetCursor;
}

CInputControlGump* CInputControlGump::TargetRequester() {
    return g_pTargetRequester;
}

void CInputControlGump::OnDoubleClick() {
    const TargetCursor& cursor = GetTargetCursor();
    // A missing active function counts as no open request. While a request is open, the
    // double-click is dropped, so it can't take over that pick.
    if (!targetOnDoubleClick || cursor.begin == nullptr || (cursor.active != nullptr && cursor.active()))
        return;
    ShowGumpSystemText(kSystemTextHue, kSystemTextFont, "Select a player.");
    // Set before begin, so that a pick delivered during that call would already find its field.
    g_pTargetRequester = this;
    cursor.begin(OnTargetPicked);
}

// First half of the exchange: stores the serial, shows a placeholder and asks the server for the
// name, which OnNameAnswer puts in its place.
void CInputControlGump::OnTargetPicked(const TargetedObject* pick) {
    const TargetCursor& cursor = GetTargetCursor();
    CInputControlGump* requester = g_pTargetRequester;
    // A null requester means that the field was destroyed during the pick, or that none was
    // waiting; it gets the same answer as a wrong pick.
    if (pick == nullptr || !pick->isMobile || requester == nullptr) {
        ShowGumpSystemText(kSystemTextHue, kSystemTextFont, "Not a mobile.");
        if (cursor.end != nullptr) cursor.end();
        return;
    }
    requester->value = pick->serial;
    requester->SetText("(mobile)");
    requester->Render();
    // The window is told after value and text are both set, so it can read the new serial at once.
    // The steps below use the pick and no longer touch the field.
    if (CGump* window = requester->GetParent()) window->OnChildKey(requester);
    // With no connection nothing is asked, and the placeholder stays.
    if (g_pClientSock != nullptr) {
        MessageBuffer request;
        PacketManager::SendMobileNameRequest(request, pick->serial);
        g_pClientSock->Send(request);
    }
    if (cursor.end != nullptr) cursor.end();
}

void CInputControlGump::OnNameAnswer(std::string_view name) {
    CInputControlGump* requester = g_pTargetRequester;
    if (requester == nullptr) return;
    requester->SetText(name);
    requester->Render();
    // Ends the exchange: a further answer finds no requester and is dropped.
    g_pTargetRequester = nullptr;
}

void CInputControlGump::Render() {
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // The background must come first, as it clears the bitmap and would wipe the text.
    PaintBackground(bitmap);
    PaintText(bitmap, hue);
}

bool CInputControlGump::ToChar(int32_t key, char* unit) const {
    // Keys 1 to 255 pass as one byte; navigation keys such as 0xE025 are too large and are
    // refused.
    if (key <= 0 || key > 0xFF) return false;
    *unit = static_cast<char>(key);
    return true;
}

bool CInputControlGump::Accepts(char unit) const {
    // The cast undoes a signed char: key 0xE9 may be held as -23, but the font needs glyph 233.
    if (!FontManager::HasGlyph(font, static_cast<unsigned char>(unit))) return false;
    const bool alphanumeric = plat::isAsciiDigit(unit) || plat::isAsciiLetter(unit);
    if (nameCharsOnly && !alphanumeric && !IsNamePunctuation(unit)) return false;
    // The filters add up: with both flags set, only letters and digits remain, because name
    // punctuation fails here.
    return !alphanumericOnly || alphanumeric;
}

// From here to DrawCut the overrides hand the shared layout code's questions to FontManager with
// this field's font, so measuring and drawing agree. Mind the argument order, which differs: here
// the count goes before the string.
int32_t CInputControlGump::WidthN(const char* s, int32_t count) const {
    return FontManager::GetStringWidthN(font, count, s);
}

int32_t CInputControlGump::CharWidth(char unit) const {
    return FontManager::GetCharWidth(font, static_cast<unsigned char>(unit));
}

int32_t CInputControlGump::IndexAtX(const char* s, int32_t x) const {
    return FontManager::GetCharIndexAtX(font, s, x);
}

int32_t CInputControlGump::IndexAtXY(const char* s, int32_t wrapWidth, int32_t x, int32_t y) const {
    return FontManager::GetCharIndexAtXY(font, s, wrapWidth, x, y);
}

int32_t CInputControlGump::LineWidth(const char* s) const {
    int w = 0;
    FontManager::CalcInfo(font, s, &w, nullptr, nullptr);
    return w;
}

int32_t CInputControlGump::WrappedHeight(const char* s, int32_t wrapWidth) const {
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfoWrap(font, s, wrapWidth, 0, &w, &h, &baseline);
    return h;
}

void CInputControlGump::CaretInWrap(const char* s, int32_t index, int32_t wrapWidth, int32_t* x,
                                    int32_t* y) const {
    FontManager::GetStringWrapEndXY(font, index, s, wrapWidth, x, y);
}

// Measured on a fixed sample instead of the field's text, so the line doesn't depend on what is
// typed and exists for an empty field too.
int32_t CInputControlGump::Baseline() const {
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, kMetricsSample, &w, &h, &baseline);
    return baseline;
}

void CInputControlGump::DrawLine(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y, uint16_t ink,
                                 const plat::Rect& clip) const {
    FontManager::DrawStringLine(x, y, font, ink, s, bitmap.pixels.data(), bitmap.width, clip);
}

void CInputControlGump::DrawWrapped(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y,
                                    int32_t wrapWidth, uint16_t ink, const plat::Rect& clip) const {
    FontManager::DrawstringBuf(x, y, font, ink, s, wrapWidth, bitmap.pixels.data(), bitmap.width, clip, 0, 0,
                               false);
}

void CInputControlGump::DrawCut(const BitmapBuf& bitmap, const char* s, int32_t x, int32_t y, uint16_t ink,
                                const plat::Rect& clip) const {
    FontManager::DrawStringBufEllips(x, y, font, ink, s, bitmap.pixels.data(), bitmap.width, clip);
}

CLoginInputControlGump::CLoginInputControlGump(int32_t x, int32_t y, CGump* parent, InputControlSize size,
                                               uint8_t mode, int64_t maxLength, uint16_t font, uint16_t hue,
                                               bool focusable, bool displayMode, int32_t ignored)
    : CInputControlGump(x, y, parent, size, mode, maxLength, font, hue, focusable, displayMode, ignored) {
    // The base constructor's Render call can't reach this class's override, as the object is still
    // a plain input control then. This call replaces that first picture with the stone box.
    Render();
}

void CLoginInputControlGump::Render() {
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    FillFrameWithGumpArtBox(kBoxArt, bitmap, false);
    uint16_t ink = hue;
    // Selection wins over hover, and a hue of 0 means none: a selected field without a selection
    // hue still takes the hover hue while the pointer is on it.
    if (selected && hueSelected != 0) {
        ink = hueSelected;
    } else if (hover && hueHover != 0) {
        ink = hueHover;
    }
    PaintText(bitmap, ink);
    if (artIcon < 0) return;
    int32_t w = 0, h = 0;
    GumpArt::GetSize(static_cast<uint32_t>(artIcon), &w, &h);
    // Drawn after the text, so the icon covers text that reaches it. Three columns stay free at
    // the right: in a field 200 wide, an icon 16 wide starts at 181 and ends at 196.
    GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artIcon), width - w - 3, 2, bitmap.pixels.data(),
                  bitmap.width, bitmap.height);
}

void CLoginInputControlGump::HandleMouseMove(int32_t x, int32_t y) {
    CGump::HandleMouseMove(x, y);
    // Moves keep coming while the pointer is inside; only the first one changes the state and may
    // redraw.
    if (hover) return;
    hover = true;
    if (artHover != 0 || hueHover != 0) Render();
}

void CLoginInputControlGump::HandleMouseMoveAway() {
    if (!hover) return;
    hover = false;
    // The same test as on entry, so a field that was redrawn for hover is drawn again without it;
    // hover is cleared first because Render reads it.
    if (artHover != 0 || hueHover != 0) Render();
}
