// Overhead texts: their construction, chain, stacking, drawing, clicks and expiry.
#include "windows/windows_bark_gump.h"

#include "core/config_file.h"
#include "core/time_source.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "render/render_view.h"
#include "windows/windows_journal.h"
#include "windows/windows_object_windows.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstring>

// Builds overhead texts, keeps those of one owner stacked, and answers the mouse on them. A Create
// function makes the object, whose constructor journals the text from the shared speaker state and
// then calls build, which measures, links, places, renders, times and registers it. Texts of one
// owner form a chain from newest to oldest, and texts without an owner share one system chain.
// desiredX and desiredY hold the wished place and x and y the place forced into view, so a chain
// pushed against an edge can return when its owner moves.
bool g_DeletingObjectTexts = false;

namespace {

constexpr int32_t kOwnedWrapWidth = 200;
constexpr int32_t kSystemWrapWidth = 320;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kMillisecondsPerModifier = 40;
constexpr uint16_t kHoverHue = 53;
constexpr uint16_t kOutlineColour = 1;
constexpr int32_t kRampColour = 30;
constexpr int32_t kAnchorDrop = 4;

// The newest system text.
CBarkGump* g_SystemChain = nullptr;
BarkServices g_BarkServices;
// Set while a chain drops its oldest texts: their destruction does not stack the chain again.
bool g_TrimmingChain = false;

bool ownerHasParent(const CObj* owner) {
    return owner != nullptr && owner->IsDynamic() && owner->parent != nullptr;
}

// Gives a reference, not a copy, so that linkIntoChain and the destructor can replace the head in
// place; the owner must therefore outlive its texts.
CBarkGump*& chainHead(CObj* owner) {
    return owner != nullptr ? owner->TextChain() : g_SystemChain;
}

// The top centre of the owner's rectangle on the back buffer.
void worldAnchor(const CObj& owner, int32_t* ax, int32_t* ay) {
    const plat::Rect& r = owner.GetRect();
    *ax = (r.left + r.right) / 2 - RenderView::GetScrollX();
    *ay = r.top - RenderView::GetScrollY() + kAnchorDrop;
}

// The screen point in the owner's container window or paperdoll where the player last clicked.
void windowAnchor(const CGump& window, int32_t* ax, int32_t* ay) {
    int32_t sx = 0, sy = 0;
    window.GumpToScreenCoords(&sx, &sy);
    *ax = sx + window.pressX;
    *ay = sy + window.pressY;
}

int32_t boundX(const CObj* owner) {
    return (ownerHasParent(owner) ? BackBufferWidth() : GraphicManager::GetScreenWidth()) - 1;
}
int32_t boundY(const CObj* owner) {
    return (ownerHasParent(owner) ? BackBufferHeight() : GraphicManager::GetScreenHeight()) - 1;
}

// The bark font, selected for the call and put back after it.
template <typename Fn> void withBarkFont(Fn&& fn) {
    const int previous = UnicodeGetFont();
    UnicodeSetFont(g_ConfigOptions.barkFontNumber);
    fn();
    UnicodeSetFont(previous);
}

} // namespace

void SetBarkServices(const BarkServices& services) {
    g_BarkServices = services;
}

// The low 14 bits are the hue, counted from 1, so hue 1 reads row 0. Hue 0 has no row and gets the
// fixed colour 0x7FFF, which also keeps the index from going negative.
uint16_t BarkUnicodeColour(uint16_t hue) {
    const int32_t row = (hue & 0x3FFF) - 1;
    return row < 0 ? 0x7FFF : HueManager::HueRow(row)[kRampColour];
}

// Heights round up to whole lines: 31 pixels give (31 + 14) / 15 = 3. With a modifier of 50 the
// unit is 50 * 40 = 2000 ms, so the text lasts 6000 ms when times are scaled and 2000 ms
// otherwise. A negative modifier counts as 0.
uint32_t BarkLifetime(int32_t textHeight) {
    // A text shorter than a line still counts as one, so that it is seen at all.
    const int32_t lines = std::max(1, (std::max(textHeight, 0) + kLineHeight - 1) / kLineHeight);
    const uint32_t unit =
        static_cast<uint32_t>(std::max(g_ConfigOptions.barkTimeModifier, 0)) * kMillisecondsPerModifier;
    return g_ConfigOptions.scaleBarkTimes ? unit * static_cast<uint32_t>(lines) : unit;
}

CBarkGump::CBarkGump(CObj* owner_, const char* text_, uint16_t hue_, uint16_t font_, CGump* anchorGump_,
                     int pinned_)
    : CBarkGump(owner_) {
    debugName = "bark gump";
    text = text_ != nullptr ? text_ : "";
    hue = hue_;
    font = font_;
    anchorGump = anchorGump_;
    pinned = pinned_ != 0 ? 1 : 0;
    std::memcpy(language, "enu", 4);
    // Must come before journal, which resets the speaker state this reads.
    noteClickedName();
    journal(hue, TextManager::Speaker().kind == kSpeechKindSystem);
    build(owner != nullptr ? kOwnedWrapWidth : kSystemWrapWidth);
}

CUnicodeBarkGump::CUnicodeBarkGump(CObj* owner_, const char16_t* text_, uint16_t hue_, uint16_t font_,
                                   const char* language_, CGump* anchorGump_)
    : CBarkGump(owner_) {
    debugName = "unicode bark gump";
    unicodeText = text_ != nullptr ? text_ : u"";
    // The narrow copy serves the base class code, such as Content; a unit from 0x100 up becomes a
    // question mark, while 0xE9 stays as one byte.
    for (const char16_t unit : unicodeText) text += static_cast<char>(unit < 0x100 ? unit : '?');
    hue = hue_;
    font = font_;
    anchorGump = anchorGump_;
    if (language_ != nullptr) {
        std::memcpy(language, language_, 3);
        language[3] = 0;
    } else {
        std::memcpy(language, "enu", 4);
    }
    noteClickedName();
    journal(hue, TextManager::Speaker().kind == kSpeechKindSystem);
    build(owner != nullptr ? kOwnedWrapWidth : kSystemWrapWidth);
}

void CBarkGump::noteClickedName() {
    atPressPoint = owner != nullptr && TextManager::Speaker().kind == kSpeechKindLabel &&
                   !owner->IsMobile() && !owner->IsCorpse() && !ownerHasParent(owner);
}

void CBarkGump::journal(uint16_t journalHue, bool) {
    JournalSpeaker& speaker = TextManager::Speaker();
    std::string line = text;
    if (speaker.kind == kSpeechKindSpoken) line = speaker.name + ": " + text;
    if (speaker.kind == kSpeechKindLabel) line = "You see: " + text;
    TextManager::AddJournalText(line.c_str(), journalHue);
    speaker = JournalSpeaker{};
}

void CUnicodeBarkGump::journal(uint16_t journalHue, bool) {
    JournalSpeaker& speaker = TextManager::Speaker();
    std::u16string prefix;
    if (speaker.kind == kSpeechKindSpoken) {
        // Widened through unsigned char, so a byte such as 0xE9 becomes 0x00E9 and not, where char
        // is signed, 0xFFE9.
        for (const char c : speaker.name) prefix += static_cast<char16_t>(static_cast<unsigned char>(c));
        prefix += u": ";
    }
    if (speaker.kind == kSpeechKindLabel) prefix = u"You see: ";
    TextManager::AddUnicodeJournalText((prefix + unicodeText).c_str(), journalHue);
    speaker = JournalSpeaker{};
}

void CBarkGump::measure(int32_t wrapWidth, int32_t* w, int32_t* h) {
    int baseline = 0;
    if (!FontManager::CalcInfoWrap(font, text.empty() ? " " : text.c_str(), wrapWidth, 0, w, h, &baseline))
        *w = *h = 0;
}

// The 2 extra pixels each way leave a 1-pixel border for the outline, since RenderText draws the
// glyphs from (1, 1).
void CUnicodeBarkGump::measure(int32_t wrapWidth, int32_t* w, int32_t* h) {
    withBarkFont([&] {
        int baseline = 0;
        UnicodeCalcInfoWrap(unicodeText.empty() ? u" " : unicodeText.c_str(), wrapWidth, w, h, &baseline);
    });
    *w += 2;
    *h += 2;
}

void CBarkGump::linkIntoChain() {
    CBarkGump*& head = chainHead(owner);
    older = head;
    if (older != nullptr) older->newer = this;
    head = this;
}

void CBarkGump::ownerAnchor(int32_t* px, int32_t* py) const {
    *px = *py = 0;
    if (owner == nullptr) return;
    if (ownerHasParent(owner)) {
        if (anchorGump != nullptr) windowAnchor(*anchorGump, px, py);
        return;
    }
    // A name shown on a click stands where the player clicked: the item's top may be far from it.
    if (atPressPoint && CMapGump::Instance() != nullptr)
        windowAnchor(*CMapGump::Instance(), px, py);
    else
        worldAnchor(*owner, px, py);
}

void CBarkGump::build(int32_t wrapWidth) {
    int32_t px = 0, py = 0;
    if (owner != nullptr) {
        ownerAnchor(&px, &py);
    } else {
        px = 0;
        // Before a back buffer exists the screen alone bounds it.
        const int32_t buffer = BackBufferHeight();
        const int32_t bottom = buffer > 0 ? std::min(GraphicManager::GetScreenHeight(), buffer)
                                          : GraphicManager::GetScreenHeight();
        py = bottom - systemBottomGap();
    }
    anchorX = px;
    anchorY = py;
    // Standing at the press point, it still follows the item from where the item stood.
    if (atPressPoint) worldAnchor(*owner, &anchorX, &anchorY);
    linkIntoChain();

    int32_t w = 0, h = 0;
    measure(wrapWidth, &w, &h);
    width = std::max(w, 0);
    height = std::max(h, 0);
    pitch = width;

    const int32_t bx = boundX(owner), by = boundY(owner);
    // Centred on the anchor and, below, standing on it: anchor (100, 80) with a 60 by 15 text
    // gives a desired corner of (70, 65). The desired values are stored before the clamp, so the
    // wished place is not lost at an edge.
    if (owner != nullptr) px -= width / 2;
    desiredX = px;
    px = std::max(std::min(px, bx - width), 0);
    py -= height;
    desiredY = py;
    py = std::max(std::min(py, by - height), 0);
    x = px;
    y = py;

    if (AllocateFrame(0, "framedata for CBarkGump") != nullptr) RenderText(hue);

    // The new text takes the place at the anchor, so each older one moves up by its height: a
    // desired y of 65 becomes 50 above a new 15-pixel text.
    for (CBarkGump* b = older; b != nullptr; b = b->older) {
        b->desiredY -= height;
        b->y = std::max(std::min(b->desiredY, by + 1 - b->height), 0);
    }
    UpdateStackPosition();
    SetTiming(g_TimeSource(), BarkLifetime(height));
    CGumpManager::AddGump(this, nullptr, 0);
}

void CBarkGump::RenderText(uint16_t renderHue) {
    uint16_t* pixels = FramePixels(CurrentFrame());
    if (pixels == nullptr) return;
    // The same frame is rendered again on hover, so the former glyphs are cleared first.
    std::fill_n(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    FontManager::DrawstringBuf(0, 0, font, renderHue, text.empty() ? " " : text.c_str(), width, pixels, pitch,
                               {0, 0, width, height}, 0, 0, false);
}

void CUnicodeBarkGump::RenderText(uint16_t renderHue) {
    uint16_t* pixels = FramePixels(CurrentFrame());
    if (pixels == nullptr) return;
    std::fill_n(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    withBarkFont([&] {
        UnicodeDrawStringWrap(pixels, width, pitch, unicodeText.c_str(), 1, 1, BarkUnicodeColour(renderHue),
                              {0, 0, width, height}, 0);
    });
    DrawTextOutline(pixels, width, height, kOutlineColour);
}

// Shared first step of both public constructors: the text stays unsized and unlinked until their
// bodies call build, when the class's own measure and RenderText apply.
CBarkGump::CBarkGump(CObj* owner_) : CGump(0, 0, 0, owner_, 1, 0, 0) {
    artId = -1;
}

CBarkGump::~CBarkGump() {
    CBarkGump*& head = chainHead(owner);
    if (head == this) head = older;
    if (older != nullptr && older->newer == this) older->newer = newer;
    if (newer != nullptr && newer->older == this) newer->older = older;
    CBarkGump* restack = head;
    older = newer = nullptr;
    // No restacking while a chain is trimmed or an object's texts go together: UpdateStackPosition
    // is still walking the chain, or the remaining texts are about to go too.
    if (g_TrimmingChain || g_DeletingObjectTexts || restack == nullptr || restack == this) return;
    for (CBarkGump* b = restack; b != nullptr; b = b->older) b->UpdatePosition();
    restack->UpdateStackPosition();
}

// Must run on the newest text of a chain, since it sums heights only from here to the older ones.
// It drops the oldest until the rest fit, then moves the whole stack if an end leaves the view,
// because clamping each text alone would pile them onto one another at the edge.
void CBarkGump::UpdateStackPosition() {
    int32_t total = 0;
    CBarkGump* oldest = this;
    for (CBarkGump* b = this; b != nullptr; b = b->older) {
        total += b->height;
        oldest = b;
    }
    const int32_t limit = (IsGameAreaRelative() ? GraphicManager::GetScreenHeight() : BackBufferHeight()) - 1;
    // On a 600-pixel screen the limit is 599: 41 texts of 15 pixels total 615, so two go and 585
    // remain. The newest is never dropped, even if it alone is taller than the limit.
    while (total > limit && oldest != this) {
        // Taken before the delete, as the links are gone afterwards.
        CBarkGump* newerOne = oldest->newer;
        total -= oldest->height;
        const bool was = g_TrimmingChain;
        g_TrimmingChain = true;
        delete oldest;
        g_TrimmingChain = was;
        oldest = newerOne;
    }
    // Past the top edge the oldest is set to 0 and the newer ones follow below it: with 15-pixel
    // texts at 0, 15, 30. desiredY stays as it was, for the next UpdatePosition.
    if (oldest->desiredY < 0) {
        oldest->y = 0;
        for (CBarkGump* b = oldest; b->newer != nullptr && b != this; b = b->newer)
            b->newer->y = b->y + b->height;
    } else if (desiredY + height > limit + 1) {
        // Past the bottom edge the newest ends on the last row and the older ones stack upward:
        // with limit 599 and 15-pixel texts, y is 585, then 570.
        y = limit + 1 - height;
        for (CBarkGump* b = this; b->older != nullptr; b = b->older) b->older->y = b->y - b->older->height;
    }
}

void CBarkGump::UpdateStackPosition(CObj* owner_) {
    if (owner_ == nullptr) return;
    CBarkGump* head = owner_->TextChain();
    if (head == nullptr) return;
    for (CBarkGump* b = head; b != nullptr; b = b->older) b->UpdatePosition();
    head->UpdateStackPosition();
}

// Shifts by the anchor's change since the last call, which keeps the stacking offsets in desiredY:
// an owner moving 8 pixels right takes desiredX from 70 to 78. Texts without an owner, in windows,
// or over the player keep their place.
void CBarkGump::UpdatePosition() {
    if (owner == nullptr || ownerHasParent(owner)) return;
    if (static_cast<const void*>(owner) == static_cast<const void*>(g_pPlayerObject.get())) return;
    int32_t ax = 0, ay = 0;
    worldAnchor(*owner, &ax, &ay);
    desiredX += ax - anchorX;
    desiredY += ay - anchorY;
    anchorX = ax;
    anchorY = ay;
    clampIntoBounds();
}

void CBarkGump::clampIntoBounds() {
    const bool gameArea = IsGameAreaRelative();
    const int32_t bx = (gameArea ? GraphicManager::GetScreenWidth() : BackBufferWidth()) - 1;
    const int32_t by = (gameArea ? GraphicManager::GetScreenHeight() : BackBufferHeight()) - 1;
    x = std::max(std::min(desiredX, bx - width), 0);
    y = std::max(std::min(desiredY, by - height), 0);
}

bool CBarkGump::IsGameAreaRelative() const {
    if (owner == nullptr || !owner->IsDynamic()) return true;
    return owner->parent == nullptr;
}

BarkContent CBarkGump::Content() const {
    BarkContent content;
    content.text = text;
    content.timing[0] = creationTime;
    content.timing[1] = lifetime;
    content.hue = hue;
    content.font = font;
    return content;
}

bool IsCovered(const CBarkGump* bark) {
    int32_t sx = 0, sy = 0;
    bark->GumpToScreenCoords(&sx, &sy);
    // Only overhead texts reached through prev count, and the walk gives up at an invalid gump.
    // The comparisons are strict: a text from x 0 to 60 and another starting at 60 do not overlap.
    for (const CGump* g = bark->prev; g != nullptr; g = g->prev) {
        if (!VH_GUMP_VALID(g)) return false;
        if (!g->IsBark()) continue;
        int32_t gx = 0, gy = 0;
        g->GumpToScreenCoords(&gx, &gy);
        if (gx < sx + bark->width && sx < gx + g->width && gy < sy + bark->height && sy < gy + g->height)
            return true;
    }
    return false;
}

void CBarkGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    if (!IsCovered(this)) {
        CGump::Draw(clip);
        return;
    }
    const uint16_t* frame = CurrentFrame();
    uint16_t* target = BackBufferPixels();
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    const plat::Rect rect{std::max(sx, clip.left), std::max(sy, clip.top), std::min(sx + width, clip.right),
                          std::min(sy + height, clip.bottom)};
    if (frame == nullptr || target == nullptr || rect.left >= rect.right || rect.top >= rect.bottom) return;
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    BlitBuffer16Clipped(
        SpanBlend50Trans, FramePixels(frame),
        {rect.left + shift.dx, rect.top + shift.dy, rect.right + shift.dx, rect.bottom + shift.dy}, pitch,
        height, sx + shift.dx, sy + shift.dy, target, BackBufferWidth(), BackBufferHeight());
}

// clickState is 0 at rest, 1 after a first press and 2 after a second press that came before Tick
// settled the first. Only the first press starts the clock.
void CBarkGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressPointX = px;
    pressPointY = py;
    buttonDown = true;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = g_TimeSource();
    }
}

void CBarkGump::HandleLButtonUp(int32_t, int32_t) {
    buttonDown = false;
    // Tick has already settled a long press, so its release only clears the flag. A release in
    // state 1 decides nothing yet, as a second press may still follow.
    if (longPress) {
        longPress = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        CObj* speaker = owner;
        if (speaker != nullptr && (speaker->IsMobile() || speaker->IsCorpse()) &&
            CMapGump::Instance() != nullptr)
            CMapGump::Instance()->HandleDoubleClick(speaker);
    }
    MouseManager::ReleaseCaptureOf(this);
}

void CBarkGump::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

void CBarkGump::HandleMouseMove(int32_t, int32_t) {
    if (CGumpManager::GetTopGump() != this) BringToFront(0);
    // The hover colour is passed as an argument and hue stays unchanged, so HandleMouseMoveAway
    // can render the text in its own colour again.
    if (IsSolidBark(this) && !IsItemPropGump()) RenderText(kHoverHue);
}

void CBarkGump::HandleMouseMoveAway() {
    if (IsSolidBark(this)) RenderText(hue);
}

// A first press becomes a single click only once the double-click time is over. If the button is
// still down then, it is a long press, and no click follows.
void CBarkGump::Tick() {
    if (clickState != 1 || g_TimeSource() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonDown)
        longPress = true;
    else
        SingleClick();
}

std::u16string CBarkGump::textForTranslation() const {
    std::u16string unicode;
    for (const char c : text) unicode += static_cast<char16_t>(static_cast<unsigned char>(c));
    return unicode;
}

void CBarkGump::SingleClick() {
    CObj* speaker = owner;
    const TargetCursor& cursor = GetTargetCursor();
    if (speaker != nullptr && (speaker->IsMobile() || speaker->IsCorpse()) && cursor.active != nullptr &&
        cursor.active() && CMapGump::Instance() != nullptr)
        CMapGump::Instance()->TargetObject(speaker);
    if (g_ConfigOptions.translationServerAutomatic) return;
    const std::u16string shown = textForTranslation();
    const uint32_t serial = speaker != nullptr && speaker->IsDynamic()
                                ? static_cast<const CDynamicItem*>(speaker)->GetSerial()
                                : 0;
    g_BarkServices.translate(language, shown.c_str(), serial);
}

namespace {

// An item in a container or on a mobile shows its text only in that open window.
bool shownNowhere(CObj* owner, CGump** anchor) {
    // An anchor the caller gave is kept; otherwise the open window is looked up and handed back
    // through anchor.
    if (!ownerHasParent(owner)) return false;
    if (*anchor == nullptr) *anchor = FindParentObjectGump(owner);
    return *anchor == nullptr;
}

} // namespace

CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t, int pin) {
    if (text == nullptr) return nullptr;
    CGump* anchor = nullptr;
    // Asked before anything is built, since a constructed text links and registers itself. The
    // text still reaches the journal, without a speaker prefix, and the speaker state is reset
    // here because no constructor runs to do it. The caller gets null.
    if (shownNowhere(owner, &anchor)) {
        TextManager::AddJournalText(text, hue);
        TextManager::Speaker() = JournalSpeaker{};
        return nullptr;
    }
    return new CBarkGump(owner, text, hue, static_cast<uint16_t>(font), anchor, pin);
}

CBarkGump* CreateUnicodeBarkGump(CObj* owner, const char16_t* text, uint16_t hue, int font,
                                 const char* language, CGump* parent) {
    if (text == nullptr) return nullptr;
    CGump* anchor = parent;
    if (shownNowhere(owner, &anchor)) {
        TextManager::AddUnicodeJournalText(text, hue);
        TextManager::Speaker() = JournalSpeaker{};
        return nullptr;
    }
    return new CUnicodeBarkGump(owner, text, hue, static_cast<uint16_t>(font), language, anchor);
}

void DeleteBarkGump(CBarkGump* bark) {
    // The destructor takes the text out of its chain; a null pointer does nothing.
    delete bark;
}

void ObjectWindows::MobileHidden(CMobile& mobile) {
    mobile.DeleteAllBarks();
}
