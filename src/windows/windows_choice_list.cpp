// The pick lists.
#include "windows/windows_choice_list.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_shard_select.h"

#include <algorithm>
#include <cstring>

namespace {

// Shows rows of text to pick from, in a scrolling list, a bare panel and a pop-up menu, all
// sharing one entry array, a first visible row and a hovered row. AddChoice only stores entries,
// so the caller must Redraw to see them. The arrows, the thumb and sorting change what is shown
// and repaint the frame. A press is only remembered; Tick then calls the virtual SelectAt, which
// decides what a pick means: fill a field and delete the list, choose a shard, notify the panel's
// owner, or hide the menu and call its listener.
constexpr uint16_t kDefaultHue = 902;
constexpr uint16_t kHoverHue = 53;
constexpr uint16_t kPanelLitHue = 33;
constexpr int32_t kPanelFont = 9;
// The panel's rows are picked by this font's line height whatever font draws them.
constexpr int32_t kPanelPickFont = 5;
constexpr int kOrdinaryPointer = 17;
constexpr uint32_t kThumbArt = 254;
constexpr uint32_t kUpArt = 250;
constexpr uint32_t kDownArt = 252;
constexpr uint32_t kColumnBottomArt = 255;
constexpr uint32_t kColumnMiddleArt = 256;
constexpr uint32_t kColumnTopArt = 257;
// Indexed by marker number together with kMarkerX: 0 is time zone, 1 is load and 2 is ping, the
// same order as the keys in SortShards.
constexpr uint32_t kMarkerArts[3] = {2360, 2361, 2362};
constexpr int32_t kMarkerX[3] = {26, 40, 54};

// Null or a gump of another type gives null, so the button callbacks below then do nothing.
CScrollChoiceGump* listOf(CGump* gump) {
    return dynamic_cast<CScrollChoiceGump*>(gump);
}

// Cuts the text to fit and keeps it zero-terminated, which the drawing code and fillTarget rely
// on. An array of 8 would keep the first 7 characters of a longer text. For wide text the limit
// counts 16-bit units, not bytes.
template <class Char, class View>
void copyCut(std::array<Char, CScrollChoiceGump::kTextBytes>& to, View text) {
    to.fill(0);
    const size_t n = std::min(text.size(), to.size() - 1);
    std::copy_n(text.begin(), n, to.begin());
}

// At least 1, because row picking divides by this height and the drawing loops advance by it.
int32_t fontHeight(int32_t font) {
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, "Ag", &w, &h, &baseline);
    return std::max(h, 1);
}

// The row of the drawing line from a line's top.
int32_t fontBaseline(int32_t font) {
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(font, "Ag", &w, &h, &baseline);
    return std::max(baseline, 0);
}

} // namespace

// The flag can ask only for the shard or the plain layout; the pop-up layout is reached through
// the constructor below.
CScrollChoiceGump::CScrollChoiceGump(CGump* owner_, uint32_t art, int32_t x_, int32_t y_, int32_t w,
                                     int32_t h, CInputControlGump* target_, bool shardMode_, bool wide_)
    : CScrollChoiceGump(owner_, art, x_, y_, w, h, target_, shardMode_ ? Layout::Shard : Layout::Plain,
                        wide_) {}

// Sets the text and scroll areas from the size and layout, then adds the thumb and buttons as
// children and paints the empty list. The text area must be set before the first Redraw, and the
// frame allocated before it.
CScrollChoiceGump::CScrollChoiceGump(CGump* owner_, uint32_t art, int32_t x_, int32_t y_, int32_t w,
                                     int32_t h, CInputControlGump* target_, Layout layout, bool wide_)
    : CGump(x_, y_, 0, nullptr, 1, w, h), ownerGump(owner_), target(target_), boxArt(art),
      shardMode(layout == Layout::Shard), wide(wide_) {
    debugName = "scroll choice gump";
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CScrollChoiceGump");
    textTop = 10;
    scrollTop = 1;
    // The shard layout keeps room on the left for the three markers, at x 26, 40 and 54, and at
    // the bottom for the sort buttons. With a height of 300, text runs from y 10 to 233 and the
    // buttons stand at 260.
    if (shardMode) {
        textLeft = 74;
        textRight = w - 30;
        textBottom = h - 67;
        scrollBottom = h - 68;
    } else {
        textLeft = 20;
        textRight = w - 20;
        // At a height of 200 a pop-up has text down to 175 and its down arrow at 179, where a
        // plain list has 170 and 180.
        textBottom = layout == Layout::Popup ? h - 25 : h - 30;
        scrollTop = layout == Layout::Popup ? 0 : 1;
        scrollBottom = layout == Layout::Popup ? h - 21 : h - 20;
    }
    // Column and buttons are placed at scrollX - 1, which is w - 20, exactly where the box drawn
    // by Redraw ends. A width of 300 gives a box of 280 and a column starting at 280.
    scrollX = w - 19;
    thumb = new CThumbGump(scrollX - 1, scrollTop + 21, true, scrollBottom, this, kThumbArt);
    CGumpManager::AddGump(thumb, this, 0);
    auto* up = new CButtonGump(scrollX - 1, scrollTop, this, CButtonGump::kRepeat, 0, ScrollChoiceUp, kUpArt,
                               kUpArt + 1, 0);
    up->artOver = kUpArt;
    CGumpManager::AddGump(up, this, 0);
    auto* down = new CButtonGump(scrollX - 1, scrollBottom, this, CButtonGump::kRepeat, 0, ScrollChoiceDown,
                                 kDownArt, kDownArt + 1, 0);
    down->artOver = kDownArt;
    CGumpManager::AddGump(down, this, 0);
    if (shardMode) {
        const struct {
            int32_t x;
            uint32_t up, down, over;
            int32_t toolTip;
            ButtonCallback callback;
        } sorts[] = {{80, 2363, 2364, 2365, 100060, SortShardsByTimeZone},
                     {188, 2366, 2367, 2368, 100059, SortShardsByLoad},
                     {296, 2369, 2370, 2371, 100058, SortShardsByPing}};
        for (const auto& sort : sorts) {
            auto* button = new CButtonGump(sort.x, h - 40, this, CButtonGump::kRepeat, 0, sort.callback,
                                           sort.up, sort.down, 0);
            button->artOver = sort.over;
            button->toolTipId = sort.toolTip;
            CGumpManager::AddGump(button, this, 0);
        }
    }
    // A virtual call inside a constructor runs this class's own version, so a derived class with a
    // different Redraw has to call it again itself.
    Redraw();
}

// The form for CPanelChoiceGump: the text may use the area out to the full width and height, and
// no thumb, arrows or sort buttons are made. It does not draw, because the derived constructor has
// yet to choose the font.
CScrollChoiceGump::CScrollChoiceGump(PanelForm, int32_t x_, int32_t y_, int32_t w, int32_t h, CGump* owner_,
                                     CInputControlGump* target_, uint32_t art, bool wide_)
    : CGump(x_, y_, 0, nullptr, 1, w, h), textRight(w), textBottom(h), ownerGump(owner_), target(target_),
      boxArt(art), wide(wide_) {
    debugName = "panel choice gump";
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CPanelChoiceGump");
}

CScrollChoiceGump::~CScrollChoiceGump() {
    // The modal pointer is dropped first so that it does not outlive the list.
    if (CGumpManager::GetModalGump() == this) CGumpManager::SetModalGump(nullptr);
    // Only a list tied to a field tells its owner that it is gone, and only while the owner is
    // still a valid gump.
    if (ownerGump != nullptr && target != nullptr && VH_GUMP_VALID(ownerGump)) ownerGump->ReservedHook();
    // A pick sent the choice: the wait for the relay begins. The way back without a pick is the
    // shard screen's back arrow, which leaves through the log-in flow itself.
    if (shardMode && closedWithoutPick == 0 && LoginScreenFlow().loginActive())
        LoginScreens::ShowBox("Connecting... ", LoginScreen::None, false, false, true);
}

// A full list refuses the entry and returns false, leaving the others as they were. A hue of 0
// means the default hue when the row is drawn. The other text buffer is cleared because the array
// slot may have been used before.
bool CScrollChoiceGump::AddChoice(uint32_t id, std::string_view text, uint16_t hue) {
    if (count >= kMaxEntries) {
        VHReport::warning("CScrollChoiceGump::AddChoice(): the list holds %d entries; \"%.*s\" is left out.",
                          kMaxEntries, static_cast<int>(text.size()), text.data());
        return false;
    }
    Entry& entry = entries[static_cast<size_t>(count++)];
    entry.id = id;
    entry.hue = hue;
    copyCut(entry.text, text);
    entry.wideText.fill(0);
    return true;
}

// Fills only the wide buffer. Rows are drawn from one buffer or the other according to the wide
// flag, so the overload used must match that flag.
bool CScrollChoiceGump::AddChoice(uint32_t id, std::u16string_view text, uint16_t hue) {
    if (count >= kMaxEntries) {
        VHReport::warning("CScrollChoiceGump::AddChoice(): the list holds %d entries; an entry is left out.",
                          kMaxEntries);
        return false;
    }
    Entry& entry = entries[static_cast<size_t>(count++)];
    entry.id = id;
    entry.hue = hue;
    entry.text.fill(0);
    copyCut(entry.wideText, text);
    return true;
}

// Wipes the texts of the whole array but leaves the count, ids and hues alone; SortShards resets
// the count itself.
void CScrollChoiceGump::ClearTexts() {
    for (Entry& entry : entries) {
        entry.text.fill(0);
        entry.wideText.fill(0);
    }
}

int32_t CScrollChoiceGump::LineHeight() const {
    return fontHeight(font);
}

// Builds the track from a top piece under the up arrow, a bottom piece ending at the down arrow,
// and middle pieces repeated between them. If the gap runs from 40 to 150 and a middle piece is 32
// high, they start at 40, 72, 104 and 136, the last cut at 150.
void CScrollChoiceGump::drawScrollColumn() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    int32_t upW = 0, upH = 0, downW = 0, downH = 0, topW = 0, topH = 0, bottomW = 0, bottomH = 0, midW = 0,
            midH = 0;
    GumpArt::GetSize(kUpArt, &upW, &upH);
    GumpArt::GetSize(kDownArt, &downW, &downH);
    GumpArt::GetSize(kColumnTopArt, &topW, &topH);
    GumpArt::GetSize(kColumnBottomArt, &bottomW, &bottomH);
    GumpArt::GetSize(kColumnMiddleArt, &midW, &midH);
    const int32_t columnX = scrollX - 1;
    const int32_t top = scrollTop + upH;
    const int32_t bottom = scrollBottom - bottomH;
    GumpArt::Draw(SpanCopyTrans, kColumnTopArt, columnX, top, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    GumpArt::Draw(SpanCopyTrans, kColumnBottomArt, columnX, bottom, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    // Without a height the loop below would never advance.
    if (midH <= 0) return;
    // The middle pieces end where the bottom piece begins: the last one is cut there.
    const int32_t limit = std::clamp<int32_t>(bottom, 0, bitmap.height);
    for (int32_t y = top + topH; y < bottom; y += midH)
        GumpArt::Draw(SpanCopyTrans, kColumnMiddleArt, columnX, y, bitmap.pixels.data(), bitmap.width,
                      static_cast<uint16_t>(limit));
}

void CScrollChoiceGump::drawCaption() {
    if (caption[0] == 0) return;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    const plat::Rect clip{0, 0, bitmap.width, bitmap.height};
    FontManager::DrawstringBuf(28, height - 88, 6, 0, caption.data(), width - 40, bitmap.pixels.data(),
                               bitmap.width, clip, 0, 14, false);
}

// A marker stands beside its row's text, its middle on the row's middle: ten pixels below the top
// suits a row far taller than this list's font gives, and put it half a row too low here.
void CScrollChoiceGump::drawMarkers(int32_t index, int32_t top) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    for (size_t m = 0; m < markers.size(); ++m) {
        // Markers hold entry ids, not row numbers, so a mark stays with its entry while the list
        // scrolls. The negative test comes first because -1 turned unsigned would equal the
        // largest id.
        if (markers[m] < 0 || static_cast<uint32_t>(markers[m]) != entries[static_cast<size_t>(index)].id)
            continue;
        int32_t w = 0, h = 0;
        GumpArt::GetSize(kMarkerArts[m], &w, &h);
        GumpArt::Draw(SpanCopyTrans, kMarkerArts[m], kMarkerX[m], top + (LineHeight() - h) / 2,
                      bitmap.pixels.data(), bitmap.width, bitmap.height);
    }
}

void CScrollChoiceGump::drawRowText(int32_t index, int32_t top, int32_t rowFont, uint16_t hue) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // The clip is held within the bitmap as well as the text area, so a text area larger than the
    // frame cannot draw outside it.
    const plat::Rect clip{textLeft, textTop, std::min<int32_t>(textRight, bitmap.width),
                          std::min<int32_t>(textBottom, bitmap.height)};
    const Entry& entry = entries[static_cast<size_t>(index)];
    // Callers pass the top of the row, while the text is placed by its baseline.
    top += fontBaseline(rowFont);
    if (wide)
        FontManager::DrawWideStringBufEllips(textLeft, top, rowFont, hue, entry.wideText.data(),
                                             bitmap.pixels.data(), bitmap.width, clip);
    else
        FontManager::DrawStringBufEllips(textLeft, top, rowFont, hue, entry.text.data(), bitmap.pixels.data(),
                                         bitmap.width, clip);
}

// Paints the whole frame afresh from the current state, so it can be called after any change.
// Without a frame it does nothing.
void CScrollChoiceGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    DrawGumpArtBoxInFrame(0, 0, width - 20, shardMode ? height - 45 : height, boxArt, bitmap, false);
    // The label shares the frame with the list, so it is drawn again with it.
    if (shardMode) DrawLabelInFrame(this, 0, height - 40, 160, 9, 1153, "Sort by:", false);
    drawScrollColumn();
    drawCaption();
    const int32_t line = LineHeight();
    // Only rows that fit completely are drawn. From 10 to 170 with lines of 18 there are eight:
    // the eighth ends at 154 and a ninth would end at 172.
    for (int32_t i = std::max(first, 0), top = textTop; i < count && top + line <= textBottom;
         ++i, top += line) {
        if (shardMode) drawMarkers(i, top);
        const uint16_t own = entries[static_cast<size_t>(i)].hue;
        // Hover wins over the entry's own hue, and the default is used only when that hue is 0.
        drawRowText(i, top, font, i == hover ? kHoverHue : (own != 0 ? own : kDefaultHue));
    }
}

// The right and bottom edges lie outside the area. A point past the last entry gives -1 just as
// one outside the text does.
int32_t CScrollChoiceGump::RowAt(int32_t px, int32_t py) const {
    if (px < textLeft || px >= textRight || py < textTop || py >= textBottom) return -1;
    const int32_t row = (py - textTop) / LineHeight() + first;
    return row >= 0 && row < count ? row : -1;
}

// Takes the row height as an argument because the panel's rows are not as high as its drawing
// font. With the text at 10, rows of 20 and first at 3, a pointer at y 55 is on entry 5. The frame
// is repainted only when the row changes.
void CScrollChoiceGump::updateHover(int32_t px, int32_t py, int32_t rowHeight) {
    int32_t now = -1;
    if (px >= textLeft && px < textRight && py >= textTop && py < textBottom) {
        now = (py - textTop) / rowHeight + first;
        if (now >= count) now = -1;
    }
    if (now == hover) return;
    hover = now;
    Redraw();
}

void CScrollChoiceGump::syncThumb() {
    if (thumb != nullptr) thumb->SetValue(first, count);
}

// Only the sign of the argument counts: each call moves one line. The last entry may go up to the
// top row, so with 10 entries first stops at 9.
void CScrollChoiceGump::ScrollBy(int32_t lines) {
    if (lines < 0 && first > 0) --first;
    if (lines > 0 && first < count - 1) ++first;
    Redraw();
    syncThumb();
}

// Value and text are stored before the owner is told, so its handler already finds the new choice
// in the field.
void CScrollChoiceGump::fillTarget(int32_t index) {
    const Entry& entry = entries[static_cast<size_t>(index)];
    target->value = entry.id;
    target->SetText(std::string_view(entry.text.data()));
    target->Render();
    if (ownerGump != nullptr) ownerGump->OnChildKey(target);
}

void CScrollChoiceGump::SelectAt(int32_t px, int32_t py) {
    const int32_t row = RowAt(px, py);
    if (row < 0) return;
    const Entry& entry = entries[static_cast<size_t>(row)];
    if (target != nullptr) {
        fillTarget(row);
        // The list ends itself here, so neither this method nor its callers may touch a member
        // afterwards.
        delete this;
        return;
    }
    // Without a target only the shard list has something to do. It stays open, and the id goes to
    // the owner only if that is the current shard screen.
    if (!shardMode) return;
    if (auto* screen = dynamic_cast<CShardMapGump*>(ownerGump);
        screen != nullptr && screen == ShardMapGumpPtr)
        screen->SelectServer(static_cast<uint16_t>(entry.id));
}

// Rebuilds the list in the order of one key and scrolls back to the top. The count is reset first
// so that AddChoice starts again at index 0.
void CScrollChoiceGump::SortShards(int32_t marker) {
    static constexpr ShardSortKey kKeys[3] = {ShardSortKey::TimeZone, ShardSortKey::Load, ShardSortKey::Ping};
    if (marker < 0 || marker >= 3) return;
    count = 0;
    ClearTexts();
    for (const ShardChoice& choice : LoginScreenFlow().shardChoices(kKeys[marker]))
        AddChoice(choice.id, choice.text, 0);
    markers = {-1, -1, -1};
    // After sorting, the entry at the front leads in this key and gets the marker; the other two
    // were just cleared. An empty list has no entry to mark.
    if (count > 0) markers[static_cast<size_t>(marker)] = static_cast<int32_t>(entries[0].id);
    first = 0;
    hover = -1;
    Redraw();
    syncThumb();
}

bool CScrollChoiceGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CScrollChoiceGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressPointX = px;
    pressPointY = py;
    pressed = true;
    // Starting at 1 makes the very next Tick pick. While the button stays down, later picks come
    // on every second Tick, as the counter restarts from 0.
    tickCounter = 1;
    BringToFront(1);
}

void CScrollChoiceGump::HandleLButtonUp(int32_t, int32_t) {
    // Stops the repeat. A press released before the next Tick picks nothing, because picking
    // happens only there.
    pressed = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CScrollChoiceGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    if (!closeOnRightClick) return;
    // Set before the deletion because the destructor reads it to decide whether to show the
    // connecting box.
    closedWithoutPick = 1;
    delete this;
}

void CScrollChoiceGump::HandleMouseMove(int32_t px, int32_t py) {
    MouseManager::SetCursor(kOrdinaryPointer);
    updateHover(px, py, LineHeight());
}

void CScrollChoiceGump::HandleMouseMoveAway() {
    if (hover == -1) return;
    hover = -1;
    Redraw();
}

// Neither the hover nor the remembered press point follows a drag, so a held button keeps picking
// where it went down.
void CScrollChoiceGump::HandleMouseDrag(int32_t, int32_t) {
    MouseManager::SetCursor(kOrdinaryPointer);
}

void CScrollChoiceGump::Tick() {
    if (!pressed) return;
    if (++tickCounter < 2) return;
    tickCounter = 0;
    // The pick may delete the list: nothing after it.
    SelectAt(pressPointX, pressPointY);
}

void CScrollChoiceGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    // A thumb without a track, or a list without entries, has nothing to scroll to.
    if (range <= 0 || count <= 0) return;
    // Scales the thumb's position to an entry, in 64 bits so that the product cannot overflow.
    // With 40 entries, position 50 of 100 gives 20, while 100 of 100 gives 40 and is clamped to 39
    // below. The thumb is not set again, since it is the source of the change.
    first = static_cast<int32_t>(static_cast<int64_t>(count) * position / range);
    first = std::clamp(first, 0, count - 1);
    Redraw();
}

// --- the panel -------------------------------------------------------------------------------------

CPanelChoiceGump::CPanelChoiceGump(int32_t x_, int32_t y_, int32_t w, int32_t h, CGump* owner_,
                                   CInputControlGump* target_, uint32_t art, bool wide_)
    : CScrollChoiceGump(PanelForm{}, x_, y_, w, h, owner_, target_, art, wide_) {
    // The font comes before the first drawing because LineHeight, which centres the markers,
    // depends on it.
    font = kPanelFont;
    Redraw();
}

// Draws neither box nor scroll column, only caption, markers and rows. Rows advance by the pick
// font's height, the same step SelectAt and the hover use, so the drawn and the picked row agree.
void CPanelChoiceGump::Redraw() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    drawCaption();
    const int32_t line = fontHeight(kPanelPickFont);
    for (int32_t i = std::max(first, 0), top = textTop; i < count && top + line <= textBottom;
         ++i, top += line) {
        drawMarkers(i, top);
        const uint16_t own = entries[static_cast<size_t>(i)].hue;
        // While the pointer is anywhere inside, every row is lit, not just the one beneath it.
        const bool lit = i == hover || pointerInside != 0;
        drawRowText(i, top, kPanelFont, lit ? kPanelLitHue : (own != 0 ? own : kDefaultHue));
    }
}

// Unlike the list, the panel stays after a pick. With a target the owner is told twice: first with
// the field, from fillTarget, and then with the panel itself.
void CPanelChoiceGump::SelectAt(int32_t px, int32_t py) {
    if (px < textLeft || px >= textRight || py < textTop || py >= textBottom) return;
    const int32_t row = (py - textTop) / fontHeight(kPanelPickFont) + first;
    if (row < 0 || row >= count) return;
    if (target != nullptr) fillTarget(row);
    if (ownerGump != nullptr) ownerGump->OnChildKey(this);
}

void CPanelChoiceGump::HandleLButtonDown(int32_t px, int32_t py) {
    CScrollChoiceGump::HandleLButtonDown(px, py);
    // The owner hears of the press at once, even where no row lies under it; a row picked on a
    // later Tick notifies it again.
    if (ownerGump != nullptr) ownerGump->OnChildKey(this);
}

void CPanelChoiceGump::HandleMouseMove(int32_t px, int32_t py) {
    MouseManager::SetCursor(kOrdinaryPointer);
    // Entering changes the colour of all rows, so it needs its own repaint even when the hovered
    // row stays the same.
    if (pointerInside == 0) {
        pointerInside = 1;
        Redraw();
    }
    updateHover(px, py, fontHeight(kPanelPickFont));
}

void CPanelChoiceGump::HandleMouseMoveAway() {
    if (hover == -1 && pointerInside == 0) return;
    hover = -1;
    pointerInside = 0;
    Redraw();
}

// --- the pop-up ------------------------------------------------------------------------------------

CPopupChoiceGump::CPopupChoiceGump(CGump* owner_, uint32_t art, int32_t w, int32_t h)
    : CScrollChoiceGump(owner_, art, 0, 0, w, h, nullptr, Layout::Popup, false) {
    // The base was given no target, so a pick fills no field and the destructor does not call the
    // owner's hook.
    debugName = "popup choice gump";
}

void CPopupChoiceGump::Draw(const plat::Rect& clip) {
    if (visible != 0) CScrollChoiceGump::Draw(clip);
}

// Hides the menu instead of deleting it, so the object and the picked row are still there when the
// listener runs.
void CPopupChoiceGump::SelectAt(int32_t px, int32_t py) {
    // Picked once: a press still held on the hidden menu picks nothing more.
    if (visible == 0) return;
    const int32_t row = RowAt(px, py);
    if (row < 0) return;
    SetVisible(0);
    if (listener == nullptr) return;
    // Stored before the call so that the listener can read which row was chosen.
    picked = row;
    listener->OnChoice(listenerArgument);
}

// --- the callbacks -------------------------------------------------------------------------------

void ScrollChoiceUp(CGump* list) {
    if (CScrollChoiceGump* choice = listOf(list)) choice->ScrollBy(-1);
}
void ScrollChoiceDown(CGump* list) {
    if (CScrollChoiceGump* choice = listOf(list)) choice->ScrollBy(1);
}
void SortShardsByTimeZone(CGump* list) {
    if (CScrollChoiceGump* choice = listOf(list)) choice->SortShards(0);
}
void SortShardsByLoad(CGump* list) {
    if (CScrollChoiceGump* choice = listOf(list)) choice->SortShards(1);
}
void SortShardsByPing(CGump* list) {
    CScrollChoiceGump* choice = listOf(list);
    if (choice == nullptr) return;
    // The ping request goes out before the list is rebuilt in ping order.
    LoginScreenFlow().pingServers();
    choice->SortShards(2);
}
