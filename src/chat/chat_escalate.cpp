// The escalation window: a parchment with the prompt, a divider and the typed text in the Unicode
// font, its own caret and keys, a thumb that scrolls the text, and a grip that makes it taller.
#include "chat/chat_escalate.h"

#include "chat/chat_help_queue.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_text.h"
#include "windows/windows_journal_frame.h"

#include <algorithm>

namespace {

// Input changes the text, caret or scroll state and sets dirty_; the picture itself is rebuilt at
// the next Draw, by render. render also settles the scrolling: it measures the wrapped text,
// derives scrollRange and clamps scrollPos, so a thumb drag works with the range of the last
// painted picture. layout places the controls at construction and after a resize, and asks for a
// repaint too. Confirming packs the action code and the typed text into a message; confirming and
// cancelling both end by closing the window.
constexpr int32_t kX = 170;
constexpr int32_t kY = 90;
constexpr int32_t kHeight = 300;
constexpr int32_t kTextX = 40;
constexpr int32_t kPromptX = 90;
constexpr int32_t kPromptY = 30;
constexpr int32_t kThumbX = 256;
constexpr int32_t kThumbY = 72;
constexpr int32_t kLineHeight = 18;
constexpr uint32_t kArtConfirm = 2074, kArtConfirmPressed = 2075, kArtConfirmOver = 2076;
constexpr uint32_t kArtCancel = 2071, kArtCancelPressed = 2072, kArtCancelOver = 2073;
using Keys = CTextInputBase<char16_t, 182>;

// The button starts at 0, 0 and gets its real place from layout.
CButtonGump* makeButton(CGump* window, ButtonCallback callback, uint32_t up, uint32_t down, uint32_t over) {
    auto* button = new CButtonGump(0, 0, window, CButtonGump::kPush, 0, callback, up, down, 0);
    button->artOver = over;
    CGumpManager::AddGump(button, window, 0);
    return button;
}

// Confirm and cancel share one callback, so the id is what tells them apart in HandleButtonPress.
CButtonGump* makeIdButton(CGump* window, int32_t id, uint32_t up, uint32_t down, uint32_t over) {
    CButtonGump* button = makeButton(window, ButtonPressCallback, up, down, over);
    button->reportsId = true;
    button->id = static_cast<uint32_t>(id);
    return button;
}

// The current Unicode font for the window's drawing and measuring, and back afterwards.
class FontScope {
public:
    // Scopes may nest: render holds one while TextTop opens another, and the inner one puts back
    // the font the outer one set.
    FontScope() : saved_(UnicodeGetFont()) { UnicodeSetFont(CEscalateGump::kFont); }
    ~FontScope() { UnicodeSetFont(saved_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    int saved_;
};

// Measures in the current font, so callers hold a FontScope. The width is kept at 1 or more for
// windows narrower than their margins.
int32_t wrappedHeight(const std::u16string& text, int32_t width) {
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(text.c_str(), std::max(width, 1), &w, &h, &baseline);
    return h;
}

} // namespace

// The children come before layout, which uses the thumb and all three buttons, and the window
// itself is added last, when it is complete. TextBottom already works for the thumb because the
// base has set height: 300 - 80 = 220.
CEscalateGump::CEscalateGump(int32_t code, CHTMLBox* box)
    : CGump(kX, kY, 0, nullptr, 2, std::max(GumpArt::Width(kArtBackground), 1), kHeight), queueBox(box),
      action(code) {
    debugName = "escalate gump";
    thumb = new CThumbGump(kThumbX, kThumbY, true, TextBottom(), this, kArtThumb);
    CGumpManager::AddGump(thumb, this, 0);
    confirmButton = makeIdButton(this, kConfirm, kArtConfirm, kArtConfirmPressed, kArtConfirmOver);
    cancelButton = makeIdButton(this, kCancel, kArtCancel, kArtCancelPressed, kArtCancelOver);
    resizeButton = makeButton(this, StartResizeBBMsgCallback, kArtResize, kArtResize, kArtResizeOver);
    layout();
    CGumpManager::AddGump(this, nullptr, 0);
}

void CEscalateGump::layout() {
    // The width rounded up to a multiple of 8: 301 gives 304, and 304 stays.
    pitch = (width + 7) / 8 * 8;
    // The buttons keep their distance from the bottom as the window grows.
    confirmButton->SetPosition(65, height - 60);
    cancelButton->SetPosition(190, height - 60);
    resizeButton->SetPosition(137, height - resizeButton->GetHeight() - 8);
    // maxY is for the thumb's top edge, so its height comes off: with TextBottom at 220, a thumb
    // 20 high stops at 200. It must not fall below minY, because the clamp on the next line needs
    // ordered bounds.
    thumb->maxY = std::max(TextBottom() - thumb->GetHeight(), thumb->minY);
    thumb->SetPosition(kThumbX, std::clamp(thumb->GetY(), thumb->minY, thumb->maxY));
    ScrollFrame::PaintMinimised(*this, kArtMinimised);
    dirty_ = true;
}

// Only the height can change; the width stays that of the background art. At the smallest height,
// 260, the text area ends at row 180.
void CEscalateGump::Resize(int32_t, int32_t h, int32_t) {
    height = std::max(h, kMinHeight);
    layout();
}

// The 8 spare rows are 4 above the divider and 4 below it. A prompt 36 high and a divider 10 high
// put the text at 30 + 36 + 10 + 8 = 84. The wrap width must match the one render draws the prompt
// with.
int32_t CEscalateGump::TextTop() const {
    const FontScope font;
    return kPromptY + wrappedHeight(prompt, width - 160) + GumpArt::Height(kArtRule) + 8;
}

// Moves the thumb alone. The text follows in render, because the callers set follow and the caret.
void CEscalateGump::thumbTo(bool bottom) {
    thumb->SetPosition(kThumbX, bottom ? thumb->maxY : thumb->minY);
}

// The flag is cleared before the early returns, so a frame that cannot be had is not asked for
// again until something changes.
void CEscalateGump::render() {
    dirty_ = false;
    currentFrame = 0;
    if (AllocateFrame(0, "framedata for CEscalateGump") == nullptr) return;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // The old text and caret would otherwise remain wherever the new picture draws nothing.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    DrawGumpArtBox(kArtBackground, kBackgroundMiddles, bitmap, 0, 0);
    const FontScope font;
    const plat::Rect whole{0, 0, bitmap.width, bitmap.height};
    UnicodeDrawStringWrap(bitmap.pixels.data(), width - 160, bitmap.width, prompt.c_str(), kPromptX, kPromptY,
                          kInk, whole, 0);
    // The divider: its left end, the middle tiled, its right end, as wide as the text.
    const int32_t ruleY = kPromptY + wrappedHeight(prompt, width - 160) + 4;
    // The text starts at 40 and wraps at width - 90, so it ends at width - 50 as well.
    const int32_t ruleEnd = width - 50, leftW = GumpArt::Width(kArtRuleLeft),
                  rightW = GumpArt::Width(kArtRuleRight);
    const int32_t middleW = GumpArt::Width(kArtRule);
    GumpArt::Draw(SpanCopyTrans, kArtRuleLeft, kTextX, ruleY, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    // The clip cuts the last tile where the right end begins. With tiles 30 wide from 50 and a
    // right end at 240, the tile at 230 shows only 10 columns. A tile width of 0 skips the loop,
    // which would never advance.
    const plat::Rect ruleClip{kTextX + leftW, ruleY, ruleEnd - rightW, bitmap.height};
    for (int32_t x = kTextX + leftW; middleW > 0 && x < ruleEnd - rightW; x += middleW)
        GumpArt::DrawClipped(SpanCopyTrans, kArtRule, ruleClip, x, ruleY, bitmap.pixels.data(), bitmap.width,
                             bitmap.height);
    GumpArt::Draw(SpanCopyTrans, kArtRuleRight, ruleEnd - rightW, ruleY, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);

    const int32_t top = TextTop(), bottom = TextBottom(), wrap = width - 90;
    const int32_t visible = std::max(bottom - top, 1);
    // Only the part that does not fit can be scrolled: text 200 high in rows 84 to 220 has 136
    // visible, so the range is 64.
    scrollRange = std::max(wrappedHeight(text, wrap) - visible, 0);
    int cx = 0, cy = 0;
    UnicodeGetCaretWrapXY(caret, text.c_str(), wrap, &cx, &cy);
    // Scrolls just far enough to show the caret's whole line. With 136 rows visible, a caret at
    // 180 needs 180 + 18 - 136 = 62. The upward test comes second, so in an area lower than one
    // line the top of the caret's line wins.
    if (follow) {
        if (cy + kLineHeight - scrollPos > visible) scrollPos = cy + kLineHeight - visible;
        if (cy < scrollPos) scrollPos = cy;
    }
    // Needed without follow too: deleted text or a taller window can leave scrollPos beyond the
    // new range.
    scrollPos = std::clamp(scrollPos, 0, scrollRange);
    // Lines scrolled partly out of view must not run over the divider or the buttons.
    const plat::Rect textClip{kTextX, top, std::min(kTextX + wrap, int32_t{bitmap.width}), bottom};
    UnicodeDrawStringWrap(bitmap.pixels.data(), wrap, bitmap.width, text.c_str(), kTextX, top - scrollPos,
                          kInk, textClip, 0);
    if (!editing) return;
    const int32_t caretX = kTextX + cx, caretTop = top - scrollPos + cy;
    // The caret is written straight into the pixels, so it has to be clipped here: its 14 rows to
    // the text area, its column to the bitmap.
    for (int32_t y = std::max(caretTop + 1, top); y < std::min(caretTop + 15, bottom); ++y)
        if (caretX >= 0 && caretX < bitmap.width)
            bitmap.pixels[static_cast<size_t>(y) * bitmap.width + static_cast<size_t>(caretX)] = kInk;
}

void CEscalateGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    // Minimised: the small picture alone, without the controls.
    if (minimized != 0) {
        // render writes frame 0 only. dirty_ is left alone here, so changes made while minimised
        // are painted once the window is back.
        currentFrame = 1;
        DrawFrame(CurrentFrame(), clip);
        return;
    }
    if (dirty_) render();
    currentFrame = 0;
    CGump::Draw(clip);
}

// queueBox is compared with the live box but never followed, as it may point to a box already
// gone. Closing comes last because the steps before it still read the window's members.
void CEscalateGump::HandleButtonPress(int32_t id) {
    if (id == kConfirm) {
        MessageBuffer message;
        PacketManager::SendEscalation(message, action, Text());
        if (g_pClientSock != nullptr) g_pClientSock->Send(message);
        // The box may have gone meanwhile; only the live queue box is closed.
        if (queueBox != nullptr && queueBox == g_pQueueBox) RunGMMenuCommand(1);
    }
    if (id == kConfirm || id == kCancel) CloseGumpCallback(this);
}

void CEscalateGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    dragging = true;
    pressX = px;
    pressY = py;
    MouseManager::SetCapture(this);
    const uint32_t now = g_TimeSource();
    // With a double-click time of 500, a press at 1000 sets the deadline to 1500: another at 1300
    // makes a double click, one at 1600 counts as a new first press.
    if (clickState == 1 && now <= clickDeadline) {
        clickState = 2;
    } else {
        clickState = 1;
        clickDeadline = now + plat::doubleClickTime();
    }
}

void CEscalateGump::HandleMouseDrag(int32_t px, int32_t py) {
    // The press point is not updated: coordinates are taken within the window, so moving by the
    // difference brings the same point back under the pointer.
    if (dragging) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CEscalateGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::SetCapture(nullptr);
    // The second press of a double click starts nothing, but brings a minimised window back.
    if (clickState == 2) {
        clickState = 0;
        if (minimized != 0) Restore();
        return;
    }
    // clickState stays 1 after a single click, so that the next press can still complete a double
    // click.
    if (minimized != 0) return;
    editing = true;
    follow = true;
    // Editing starts at the end of the text, wherever the click fell.
    caret = static_cast<int32_t>(text.size());
    CGumpManager::SetFocus(this);
    thumbTo(true);
    dirty_ = true;
}

// Only the caret disappears; the text, its caret position and the scroll stay for the next click.
void CEscalateGump::OnFocusLost() {
    editing = false;
    dirty_ = true;
}

void CEscalateGump::OnChar(int32_t key) {
    const auto length = static_cast<int32_t>(text.size());
    // erase and insert below rely on a caret within the text.
    caret = std::clamp(caret, 0, length);
    follow = true;
    dirty_ = true;
    switch (key) {
    case Keys::kKeyTab:
        return;
    case Keys::kKeyEscape:
        CGumpManager::KillFocus();
        return;
    case Keys::kKeyBackspace:
        // Removes the unit before the caret: in "abc" with the caret at 2, the b goes and the
        // caret becomes 1. Delete removes the unit after it and leaves the caret where it is.
        if (caret > 0) text.erase(static_cast<size_t>(--caret), 1);
        return;
    case Keys::kKeyDelete:
        if (caret < length) text.erase(static_cast<size_t>(caret), 1);
        return;
    case Keys::kKeyEnd:
    case Keys::kKeyDown:
        caret = length;
        thumbTo(true);
        return;
    case Keys::kKeyHome:
    case Keys::kKeyUp:
        caret = 0;
        thumbTo(false);
        return;
    case Keys::kKeyLeft:
        caret = std::max(caret - 1, 0);
        return;
    case Keys::kKeyRight:
        caret = std::min(caret + 1, length);
        return;
    default:
        break;
    }
    // Enter goes into the text as a line end; keys without a glyph insert nothing.
    const char16_t unit = key == Keys::kKeyEnter ? u'\n' : static_cast<char16_t>(key);
    const bool insertable = key == Keys::kKeyEnter || (key >= 0x20 && key < 0xE000);
    // The length is tested before inserting, so unit 255 still goes in and the next is refused. A
    // line end counts as one unit.
    if (!insertable || length >= kMaxText) return;
    text.insert(static_cast<size_t>(caret++), 1, unit);
}

void CEscalateGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    // With follow still set, render would pull the view straight back to the caret.
    follow = false;
    // The thumb's share of its travel becomes the same share of the text: position 50 of 100 with
    // a scrollRange of 64 gives 32. A thumb with no travel shows the top.
    scrollPos = range > 0 ? scrollRange * position / range : 0;
    dirty_ = true;
}

CGump* CEscalateGump::GetGumpAt(int32_t px, int32_t py, CGump* skip) {
    if (!IsPointInGump(px, py)) return nullptr;
    // The controls are not drawn while minimised, so they must not catch the pointer either.
    if (minimized != 0) return this;
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (child == skip || !child->IsVisible()) continue;
        if (child->IsPointInGump(px - child->GetX(), py - child->GetY())) return child;
    }
    return this;
}

// The whole shown rectangle counts, whatever its pixels hold.
bool CEscalateGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < ShownWidth() && py < ShownHeight();
}
