/*
 * Shows a scrolling window with a title, a profile text and a fixed text, and lets the player edit
 * the profile text if it is his own. ShowProfile creates the window or brings back the open one;
 * mouse, keyboard, thumb and resize handlers then change the text, the scroll or the size and call
 * Redraw. Redraw lays everything out again from the texts and repeats paint() while the scroll
 * still has to move. An edit stays in the window until the destructor compares it with the opening
 * text and sends it if it differs.
 */
#include "windows/windows_profile_gump.h"

#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "windows/windows_paperdoll_links.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>

namespace {

constexpr int kFont = 1;
// Each is the first of three consecutive arts, left, middle and right, which drawStrip finds by
// adding 1 and 2.
constexpr uint32_t kArtRuleLeft = 92, kArtFixedRuleLeft = 95;
constexpr int32_t kFixedRuleDrop = 9;
constexpr char16_t kCaret[] = u"_";

// The codes from 0xE000 up lie in Unicode's private use area, so they do not collide with ordinary
// typed characters. OnChar must catch them before its default case, which would take them as text.
enum Key : int32_t {
    kBackspace = 8,
    kTab = 9,
    kEnter = 13,
    kEscape = 27,
    kEnd = 0xE023,
    kHome = 0xE024,
    kLeft = 0xE025,
    kUp = 0xE026,
    kRight = 0xE027,
    kDown = 0xE028,
    kDelete = 0xE02E,
};

std::u16string widened(const std::string& text) {
    std::u16string out;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
    // becomes 0x00E9, not 0xFFE9.
    for (const char c : text.substr(0, std::min(text.size(), CProfileGump::kMaxUnits)))
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

std::u16string cut(const std::u16string& text) {
    return text.substr(0, std::min(text.size(), CProfileGump::kMaxUnits));
}

// Measures in the font that is current, so it belongs inside the font switch that Redraw makes
// around paint().
int32_t wrappedHeight(const std::u16string& text, int32_t width) {
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(text.c_str(), width, &w, &h, &baseline);
    return h;
}

// Left art, the middle art repeated (dropped by drop), right art, over length pixels; clipped.
void drawStrip(const BitmapBuf& frame, uint32_t left, int32_t x, int32_t y, int32_t length, int32_t drop,
               const plat::Rect& clip) {
    const int32_t leftWidth = GumpArt::Width(left);
    const int32_t middleWidth = GumpArt::Width(left + 1);
    const int32_t rightWidth = GumpArt::Width(left + 2);
    auto draw = [&](uint32_t art, int32_t ax, int32_t ay) {
        GumpArt::DrawClipped(SpanCopyTrans, art, clip, ax, ay, frame.pixels.data(), frame.width,
                             frame.height);
    };
    draw(left, x, y);
    // A middle art of width 0 would never advance mx. The last repeat may run under the right art,
    // which is drawn after it: with x 40, length 100, ends 10 wide and a middle of 30, the pieces
    // start at 50, 80 and 110, and the right art at 130.
    if (middleWidth > 0)
        for (int32_t mx = x + leftWidth; mx < x + length - rightWidth; mx += middleWidth)
            draw(left + 1, mx, y + drop);
    draw(left + 2, x + length - rightWidth, y);
}

} // namespace

CProfileGump::CProfileGump(const std::string& title, const std::u16string& fixedText,
                           const std::u16string& profileText, bool editable, uint32_t serial)
    : CGump(170, 90, 0, nullptr, 2, ScrollFrame::BoxWidth(), ScrollFrame::kFirstHeight), editable_(editable),
      serial_(serial), title_(widened(title)), fixedText_(cut(fixedText)), profileText_(cut(profileText)) {
    debugName = "profile gump";
    pitch = width;
    // Taken after the cut to kMaxUnits, so shortening a long text on arrival does not count as a
    // change to send.
    openingProfile_ = profileText_;
    caret_ = edited().size();
    // Must come before Redraw, which sets the thumb as soon as the text is longer than the window.
    thumb = ScrollFrame::AddControls(*this, StartResizeTextGumpCallback);
    ScrollFrame::PaintMinimised(*this, kArtMinimised);
    Redraw();
    CGumpManager::AddGump(this, nullptr, 0);
}

CProfileGump::~CProfileGump() {
    // Gives up the focus so that the manager does not keep a destroyed window as its target for
    // keys.
    if (CGumpManager::GetFocusGump() == this) CGumpManager::SetFocus(nullptr);
    if (!UpdateWanted() || !HasOutgoing()) return;
    MessageBuffer message;
    PacketManager::SendProfileUpdate(message, serial_, profileText_);
    SendOnMainConnection(message);
}

// The current font is shared state that measuring and drawing both depend on, so it is set for the
// passes and put back afterwards. Three passes are the limit, even if the scroll has not settled
// by then.
void CProfileGump::Redraw() {
    const int saved = UnicodeGetFont();
    UnicodeSetFont(kFont);
    // A pass that moves the scroll paints again; the second pass keeps it.
    for (int pass = 0; pass < 3 && !paint(); ++pass) {
    }
    UnicodeSetFont(saved);
    if (scrollMax_ > 0) thumb->SetValue(scroll_, scrollMax_);
}

bool CProfileGump::paint() {
    const BitmapBuf frame = ScrollFrame::PaintBox(*this);
    // Start-up loads the fonts; without them (a world of messages alone) there is no text to lay out.
    if (frame.pixels.empty() || !UnicodeFontsLoaded()) return true;
    uint16_t* pixels = frame.pixels.data();
    // Kept at 1 or more, as is the text width below, so that a very narrow window still gives the
    // wrapping a positive width.
    const int32_t titleWidth = std::max(width - 160, 1);
    const int32_t titleHeight = wrappedHeight(title_, titleWidth);
    UnicodeDrawStringWrap(pixels, titleWidth, pitch, title_.c_str(), 90, 56 - scroll_, kTextColour,
                          {90, 60, width - 70, height - 70}, 0);
    const plat::Rect textClip{40, 60, width - 50, height - 70};
    const int32_t textWidth = std::max(width - 90, 1);
    // Everything below hangs on the height of the wrapped title. Unscrolled, a title 18 high gives
    // y0 48 and y1 92, where the profile text begins.
    const int32_t y0 = 30 - scroll_ + titleHeight;
    const int32_t y1 = y0 + 44;
    // Our divider arts are thin: they sit just over the text they divide.
    drawStrip(frame, kArtRuleLeft, 40, y1 - 8, width - 85, 0, textClip);
    UnicodeDrawStringWrap(pixels, textWidth, pitch, profileText_.c_str(), 40, y1, kTextColour, textClip, 0);
    const int32_t profileHeight = wrappedHeight(profileText_, textWidth);
    if (editing_ && editable_) {
        int32_t cx = 0, cy = 0;
        UnicodeGetStringWrapEndXY(static_cast<int>(caret_), profileText_.c_str(), textWidth, &cx, &cy);
        UnicodeDrawString(pixels, pitch, kCaret, 40 + cx, y1 + cy, kTextColour, textClip);
        const int32_t caretFoot = y1 + cy + 18;
        // Scrolls just far enough to show the caret: in a window 300 high the text ends at 230, so
        // a caret foot at 250 adds 20. What this pass has drawn is then in the wrong place, hence
        // the false.
        if (caretFoot > height - 70) {
            scroll_ += caretFoot - (height - 70);
            return false;
        }
    }
    const int32_t y2 = y1 + profileHeight;
    int32_t y3 = y2;
    if (!fixedText_.empty()) {
        drawStrip(frame, kArtFixedRuleLeft, 40, y2 + 4, width - 85, kFixedRuleDrop, textClip);
        UnicodeDrawStringWrap(pixels, textWidth, pitch, fixedText_.c_str(), 40, y2 + 26, kTextColour,
                              textClip, 0);
        y3 = y2 + 26 + wrappedHeight(fixedText_, textWidth);
    }
    ScrollFrame::DrawArt(frame, ScrollFrame::kArtRule, 30, ScrollFrame::TopArtHeight() + 34);
    // y3 already has the scroll subtracted, so adding it back makes the range independent of the
    // current position. With height 300, y3 is 400 at scroll 0 and 300 at scroll 100; both give
    // 180.
    scrollMax_ = std::max(0, scroll_ - height + y3 + 80);
    // Deleted text or a larger window can leave the scroll beyond the new end; it is pulled back
    // and painted again.
    if (scroll_ > scrollMax_) {
        scroll_ = scrollMax_;
        return false;
    }
    return true;
}

// The repaint takes the caret away. The text stays as typed and is not sent yet.
void CProfileGump::LoseFocus() {
    editing_ = false;
    Redraw();
}

void CProfileGump::Draw(const plat::Rect& clip) {
    ScrollFrame::Draw(*this, clip);
}

bool CProfileGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < ShownWidth() && py < ShownHeight();
}

void CProfileGump::HandleLButtonDown(int32_t px, int32_t py) {
    press_.Down(*this, px, py);
}

void CProfileGump::HandleLButtonUp(int32_t, int32_t) {
    const bool restored = press_.Up(*this);
    // A click during editing leaves the caret where it is; its position is never taken from the
    // mouse.
    if (restored || minimized || !editable_ || editing_) return;
    CGumpManager::SetFocus(this);
    editing_ = true;
    Redraw();
}

void CProfileGump::HandleMouseDrag(int32_t px, int32_t py) {
    press_.Drag(*this, px, py);
}

void CProfileGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    if (range <= 0) return;
    // Multiplied in 64 bits before dividing, which avoids overflow and keeps the precision:
    // position 50 of 200 with a scroll range of 180 gives 45. The clamp keeps a thumb dragged past
    // its ends within 0 and scrollMax_.
    const int32_t scroll = static_cast<int32_t>(int64_t{scrollMax_} * std::clamp(position, 0, range) / range);
    if (scroll == scroll_) return;
    scroll_ = scroll;
    Redraw();
}

void CProfileGump::Resize(int32_t newWidth, int32_t newHeight, int32_t) {
    // Comes before the new size is stored, because the children move by the difference from the
    // old one.
    ScrollFrame::MoveChildren(*this, newWidth - width, newHeight - height, nullptr);
    width = std::max(newWidth, 8);
    height = std::max(newHeight, 1);
    ScrollFrame::PaintMinimised(*this, kArtMinimised);
    Redraw();
}

void CProfileGump::OnChar(int32_t key) {
    if (!editable_ || !editing_) return;
    std::u16string& text = edited();
    caret_ = std::min(caret_, text.size());
    switch (key) {
    case kBackspace:
        if (caret_ == 0) return;
        // The caret steps back first and the unit it then stands on goes: with the caret at 3 in
        // "abcd", "c" is removed and the caret is at 2.
        text.erase(--caret_, 1);
        break;
    case kTab:
        return;
    // Ends editing by giving up the focus; nothing typed is undone.
    case kEscape:
        CGumpManager::KillFocus();
        return;
    // Up and Down do not go by lines: they jump to the ends of the text like Home and End.
    case kEnd:
    case kDown:
        caret_ = text.size();
        break;
    case kHome:
    case kUp:
        caret_ = 0;
        break;
    case kLeft:
        if (caret_ > 0) --caret_;
        break;
    case kRight:
        caret_ = std::min(caret_ + 1, text.size());
        break;
    case kDelete:
        if (caret_ < text.size()) text.erase(caret_, 1);
        break;
    default: {
        // A received text may already be longer than kMaxTyped. It is kept whole, but takes new
        // characters only once it has been shortened to 510 units or fewer.
        if (key < 0 || key > 0xFFFF || text.size() >= kMaxTyped) return;
        const int saved = UnicodeGetFont();
        UnicodeSetFont(kFont);
        // Enter is stored as a line break and needs no glyph. Other keys must have one in this
        // window's font, which is why the font is switched around the question.
        const bool drawable =
            key == kEnter || (UnicodeFontsLoaded() && UnicodeHasGlyph(static_cast<char16_t>(key)));
        UnicodeSetFont(saved);
        if (!drawable) return;
        text.insert(caret_++, 1, static_cast<char16_t>(key));
        break;
    }
    }
    Redraw();
}

void ShowProfile(uint32_t serial, const std::string& title, const std::u16string& fixedText,
                 const std::u16string& profileText) {
    // The texts that just arrived are dropped here, so a repeated request does not overwrite what
    // the player is typing.
    if (CProfileGump* open = FindProfileGump(serial)) {
        open->ClampToScreen();
        return;
    }
    const bool own = g_pPlayerObject != nullptr && g_pPlayerObject->GetSerial() == serial;
    // The pointer is not kept here: the constructor adds the window to the gump manager, and
    // FindProfileGump finds it there.
    new CProfileGump(title, fixedText, profileText, own, serial);
}

void PaperdollLinks::RequestProfile(CMobile& mobile) {
    MessageBuffer message;
    PacketManager::SendProfileRequest(message, mobile.GetSerial());
    SendOnMainConnection(message);
}

CProfileGump* FindProfileGump(uint32_t serial) {
    // The kind is tested before the cast, since the list holds other gumps too.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsProfileGump() && static_cast<CProfileGump*>(g)->Serial() == serial)
            return static_cast<CProfileGump*>(g);
    return nullptr;
}

void InstallProfileWindow() {
    // Without this hook editing_ would stay set after the focus moved on, and the caret would
    // remain. The cast relies on the hook being called with profile windows only.
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::Profile,
                                     [](CGump* gump) { static_cast<CProfileGump*>(gump)->LoseFocus(); });
}
