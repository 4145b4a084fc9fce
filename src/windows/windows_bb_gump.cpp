// The bulletin board window, its message lines and the message window.
#include "windows/windows_bb_gump.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

// A line's threadState chooses between the two arrows: 0 draws kClosedArrow, a higher value
// kOpenArrow, and a negative one draws no arrow.
constexpr uint32_t kLineArt = 5411, kClosedArrow = 55, kOpenArrow = 56;
constexpr uint32_t kNewPostArt = 2179, kHeaderRuleArt = 2091, kGripArt = 2094, kRuleArt = 2101;
constexpr uint32_t kPostArt = 2182, kReplyArt = 2180;
constexpr uint32_t kThumbArt = 2088, kGripOverArt = 2095;
// The resize frame lets the message window grow from this height down to the client's foot.
constexpr int32_t kMinMessageHeight = 260;
// Passed as the frame height when the message window is built, in place of the art's own height.
constexpr int32_t kMessageHeight = 300;
// The strip at the left of a line that takes arrow clicks: x 0 to 21 toggles the thread, x 22 and
// beyond does not.
constexpr int32_t kArrowWidth = 22;
// The character codes that OnChar tests before its range of printable units, so neither is
// inserted as text.
constexpr int32_t kBackspace = 8, kEnter = 13;
// Navigation keys come as this plus their virtual key.
constexpr int32_t kKeyBase = 0xE000;

// One state shared by the lines of all boards, so a request pending from one line holds back
// requests from the others until it is cleared or expires.
BBRequestState g_request;

void send(const MessageBuffer& message) {
    SendOnMainConnection(message);
}

// Sets width, height and pitch; both window constructors call it before AllocateFrame. A
// frameHeight of 0 keeps the height of the art. The pitch is the width rounded up to a multiple of
// 8, so a width of 270 gives 277 / 8 * 8 = 272. Pixel rows must therefore be stepped by pitch, not
// by width.
void allocatePictureFrame(CGump& gump, uint32_t art, int32_t frameHeight) {
    GumpArt::GetSize(art, &gump.width, &gump.height);
    if (frameHeight > 0) gump.height = frameHeight;
    gump.pitch = (gump.width + 7) / 8 * 8;
}

// Selects font 1 for this one call and restores the previous font after it, so text drawn
// elsewhere keeps its font. The text is clipped to the gump, and a missing frame makes the call do
// nothing.
void drawUnicode(CGump& gump, int32_t frame, const std::u16string& text, int32_t x, int32_t y) {
    if (gump.frames == nullptr || gump.frames[frame] == nullptr) return;
    UnicodeSetFont(1);
    UnicodeDrawString(FramePixels(gump.frames[frame]), gump.pitch, text.c_str(), x, y, kBBInk,
                      {0, 0, gump.width, gump.height});
    UnicodeRestoreFont();
}

// Measures in font 1, the font drawUnicode paints with. The two must stay alike, or the caret, the
// wrapping and the values behind the labels no longer match the drawn text.
int32_t unicodeWidth(const std::u16string& text) {
    UnicodeSetFont(1);
    const int32_t w = UnicodeGetStringWidth(text.c_str());
    UnicodeRestoreFont();
    return w;
}

// A pixel of 0 counts as transparent, so the point misses the gump there. The bounds are tested
// before the index is formed, and a row is pitch pixels long, which can be more than width.
bool opaqueAt(CGump& gump, int32_t x, int32_t y) {
    const uint16_t* frame = gump.CurrentFrame();
    if (frame == nullptr || x < 0 || y < 0 || x >= gump.width || y >= gump.height) return false;
    return FramePixels(
               frame)[static_cast<size_t>(y) * static_cast<size_t>(gump.pitch) + static_cast<size_t>(x)] != 0;
}

// The kind of the parent is checked before the cast. The result is null for a line without a board
// window as parent, and the callers test for that.
CBBGump* boardOf(const CGump* line) {
    CGump* const p = line->GetParent();
    return p != nullptr && p->IsBBGump() ? static_cast<CBBGump*>(p) : nullptr;
}

// Serial 0 stands for no thread, so the post starts a thread of its own. The cast is unchecked
// because the button with this callback is created by CBBGump alone.
void newPostCallback(CGump* window) {
    auto* board = static_cast<CBBGump*>(window);
    if (board->Board() != nullptr) OpenNewBoardPost(board->Board()->GetSerial(), 0, u"");
}

void scrollUpCallback(CGump* window) {
    static_cast<CBBGump*>(window)->Scroll(-1);
}

void scrollDownCallback(CGump* window) {
    static_cast<CBBGump*>(window)->Scroll(1);
}

// Post deletes the window, so the pointer must not be used after this call.
void postCallback(CGump* window) {
    static_cast<CBBMsgGump*>(window)->Post();
}

void replyCallback(CGump* window) {
    static_cast<CBBMsgGump*>(window)->Reply();
}

// Needs no range check of its own: ScrollBodyTo clamps the line, so a step past either end stays
// at that end.
void bodyScroll(CGump* window, int32_t by) {
    auto* message = static_cast<CBBMsgGump*>(window);
    message->ScrollBodyTo(message->firstVisibleLine + by);
}

void bodyScrollUpCallback(CGump* window) {
    bodyScroll(window, -1);
}

void bodyScrollDownCallback(CGump* window) {
    bodyScroll(window, 1);
}

} // namespace

// Gives out the state itself and not a copy, so what a caller changes here decides whether the
// next requestMessage may send.
BBRequestState& BBRequest() {
    return g_request;
}

// A request older than the timeout is forgotten as a whole, its thread serial included. Without
// this an answer that never came would keep pending set and block further requests.
void BBExpireRequest(uint32_t now) {
    if (g_request.pending && now - g_request.since > kBBRequestTimeout) g_request = {};
}

// --- the line ------------------------------------------------------------------------------------

CBBLineGump::CBBLineGump(int32_t x_, int32_t y_, int32_t width_, CDynamicItem* message,
                         uint32_t parentSerial_, const std::u16string& author, const std::u16string& subject,
                         const std::u16string& time)
    : CGump(x_, y_, 0, message, 1, width_, kBBLineHeight), parentSerial(parentSerial_) {
    debugName = "bbline gump";
    // The three parts become one string here and are not kept apart, for example "Guard - Lost
    // horse [Day 3]".
    text = author + u" - " + subject + u" [" + time + u"]";
    // The link back from the item lets AddMessage find the line of a summary that is sent again.
    // The destructor clears it.
    if (message != nullptr) message->gump = this;
    AllocateFrame(0, "framedata for CBBLineGump");
    Redraw();
}

// The item's pointer is cleared only while it still names this line, so a gump that has since
// taken its place stays linked.
CBBLineGump::~CBBLineGump() {
    MouseManager::ReleaseCaptureOf(this);
    if (owner != nullptr && owner->gump == this) owner->gump = nullptr;
}

CDynamicItem* CBBLineGump::Message() const {
    return owner != nullptr && owner->IsDynamic() ? static_cast<CDynamicItem*>(owner) : nullptr;
}

// Paints the whole line afresh into its one frame, so it has to be called after threadState
// changes. The fill with 0 comes first, since the art and the text are drawn over what is there
// and a former arrow would otherwise remain.
void CBBLineGump::Redraw() {
    if (frames == nullptr || frames[0] == nullptr) return;
    uint16_t* const pixels = FramePixels(frames[0]);
    std::fill(pixels, pixels + static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, kLineArt, 18, 0, pixels, pitch, height);
    if (threadState >= 0)
        GumpArt::Draw(SpanCopyTrans, threadState == 0 ? kClosedArrow : kOpenArrow, 0, 0, pixels, pitch,
                      height);
    UnicodeSetFont(1);
    int32_t w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(text.c_str(), &w, &h, &baseline);
    UnicodeRestoreFont();
    // The text is centred in the height of the line: a text 12 high in a line of 20 starts at 4. A
    // text taller than the line starts at 0 rather than above the frame.
    drawUnicode(*this, 0, text, GumpArt::Width(kLineArt) + 24, std::max((height - h) / 2, 0));
}

// The full rectangle takes the mouse, including its transparent pixels, so a click between the
// letters still reaches the line.
bool CBBLineGump::IsPointInGump(int32_t px, int32_t py) {
    return visible != 0 && px >= 0 && py >= 0 && px < width && py < height;
}

// Raises the board, as the line is only a child of it. The first press sets clickState to 1 and
// starts the clock; a second press before Tick or a release has reset the state makes it 2, and
// the release that follows asks for the message.
void CBBLineGump::HandleLButtonDown(int32_t px, int32_t py) {
    if (CBBGump* board = boardOf(this)) board->BringToFront(1);
    pressX = px;
    pressY = py;
    buttonHeld = true;
    if (clickState == 0) {
        clickState = 1;
        firstClickTime = g_TimeSource();
    } else if (clickState == 1) {
        clickState = 2;
    }
}

// Dragging a line drags the board: a press at (50, 10) with the mouse now at (58, 7) moves the
// board by (8, -3).
void CBBLineGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!buttonHeld) return;
    if (CBBGump* board = boardOf(this)) board->Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// Acts once the first click has waited longer than the double click time. If the button is still
// down, the press becomes a drag, and its release does nothing more. Otherwise the click stayed
// single and the state is free for the next one.
void CBBLineGump::Tick() {
    if (clickState != 1 || g_TimeSource() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonHeld) {
        dragging = true;
        return;
    }
    CBBGump* board = boardOf(this);
    // Reached for a press that began on the arrow but was released to the right of it. A release
    // on the arrow has already toggled the thread and reset clickState, so the thread is not
    // toggled twice.
    if (board != nullptr && pressX < kArrowWidth && threadState != -1) board->ToggleThread(this);
}

// Asks the server for the full message of this line. An outdated request is dropped first, then a
// request still pending, a line outside a board or a line without its item ends the call with
// nothing sent.
void CBBLineGump::requestMessage() {
    BBExpireRequest(g_TimeSource());
    CBBGump* board = boardOf(this);
    if (g_request.pending || board == nullptr || board->Board() == nullptr || Message() == nullptr) return;
    g_request.pending = true;
    g_request.since = g_TimeSource();
    // The parent's serial for a reply and 0 for a thread start, kept with the request because the
    // packet below does not carry it.
    g_request.threadSerial = parentSerial;
    MessageBuffer message;
    PacketManager::SendBulletinRequest(message, 3, board->Board()->GetSerial(), Message()->GetSerial());
    send(message);
}

// The order of the cases matters: the end of a drag must not count as a click, and a double click
// goes before the arrow. A single click elsewhere leaves clickState at 1, which lets a second
// press complete a double click until Tick clears it.
void CBBLineGump::HandleLButtonUp(int32_t px, int32_t) {
    buttonHeld = false;
    MouseManager::ReleaseCaptureOf(this);
    if (dragging) {
        dragging = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        requestMessage();
    } else if (px < kArrowWidth && clickState == 1 && threadState != -1) {
        clickState = 0;
        if (CBBGump* board = boardOf(this)) board->ToggleThread(this);
    }
}

// The point is turned from the line's coordinates into the board's. The board's handler can close
// the window, whose destructor deletes its lines, so this call has to stay the last.
void CBBLineGump::HandleRButtonUp(int32_t px, int32_t py) {
    CBBGump* board = boardOf(this);
    if (board == nullptr) return;
    board->HandleRButtonUp(px + x, py + y);
}

// --- the board -----------------------------------------------------------------------------------

CBBGump::CBBGump(CContainerObj* board, const std::u16string& name) : CGump(0, 0, 0, board, 1, 0, 0) {
    debugName = "bb gump";
    artId = static_cast<int32_t>(kBoardArt);
    allocatePictureFrame(*this, kBoardArt, 0);
    if (uint16_t* frame = AllocateFrame(0, "framedata for CBBGump"))
        GumpArt::Draw(SpanCopyTrans, kBoardArt, 0, 0, FramePixels(frame), pitch, height);
    // Centred in the game area, which needs the size that allocatePictureFrame has set.
    x = (g_GameAreaWidth - width) / 2;
    y = (g_GameAreaHeight - height) / 2;
    int32_t w = 0, h = 0, baseline = 0;
    UnicodeSetFont(1);
    UnicodeCalcInfo(name.c_str(), &w, &h, &baseline);
    UnicodeRestoreFont();
    // The name is centred on the point (240, 47) of the art: a name 100 wide starts at x 190.
    drawUnicode(*this, 0, name, 240 - w / 2, 47 - h / 2);
    // Records the window as the one open for this container; the destructor takes the record back.
    if (board != nullptr) board->SetOpenGump(this);
    CGumpManager::AddGump(new CButtonGump(21, 171, 92, 250, this, CButtonGump::kPush, 0, newPostCallback, 0),
                          this, 0);
    CGumpManager::AddGump(
        new CButtonGump(356, 144, 374, 156, this, CButtonGump::kRepeat, 0, scrollUpCallback, 0), this, 0);
    CGumpManager::AddGump(
        new CButtonGump(356, 320, 374, 334, this, CButtonGump::kRepeat, 0, scrollDownCallback, 0), this, 0);
    thumb = new CThumbGump(356, 162, true, 316, this, kThumbArt);
    // An empty list starts at position 0 with a range of 1, so the range is not 0. From the first
    // message on, updateThumb sets both.
    thumb->SetValue(0, 1);
    CGumpManager::AddGump(thumb, this, 0);
}

CBBGump::~CBBGump() {
    // While this is set RemoveMessage returns at once, so a call to it during the teardown cannot
    // change the list being deleted or lay out the window again.
    closing = true;
    MouseManager::ReleaseCaptureOf(this);
    CContainerObj* const board = Board();
    // A different window registered for the board meanwhile keeps its registration.
    if (board != nullptr && board->GetOpenGump() == this) board->SetOpenGump(nullptr);
    // The lines go with the window, then the messages: the next open asks for them afresh.
    for (CBBLineGump* line : lines) delete line;
    lines.clear();
    // Comes after the lines are deleted, because the destructor of a line still writes to its
    // message item.
    if (board != nullptr) board->ReleaseContents();
}

CContainerObj* CBBGump::Board() const {
    return owner != nullptr && owner->IsContainer() ? static_cast<CContainerObj*>(owner) : nullptr;
}

// Searches the top-level gumps from the topmost down and compares the owner by address, so the
// board itself is not read. Null when no window stands for it.
CBBGump* CBBGump::FindForBoard(const CObj* board) {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsBBGump() && g->owner == board) return static_cast<CBBGump*>(g);
    return nullptr;
}

// A line without its item yields 0, the same value that stands for no parent.
uint32_t CBBLineGump::Serial() const {
    const CDynamicItem* const message = Message();
    return message != nullptr ? message->GetSerial() : 0;
}

// Decides by list membership, not by position. A thread start is shown, a reply is shown while its
// start has threadState 1, and a reply whose start is not in the list is shown too, so that it
// cannot become unreachable.
bool CBBGump::shown(const CBBLineGump* line) const {
    if (line->parentSerial == 0) return true;
    for (const CBBLineGump* l : lines)
        if (l->parentSerial == 0 && l->Serial() == line->parentSerial) return l->threadState == 1;
    return true;
}

// Keeps the order of lines, with the replies of closed threads left out. Scrolling and the thumb
// count in this list, so an index into it does not fit lines.
std::vector<CBBLineGump*> CBBGump::ShownLines() const {
    std::vector<CBBLineGump*> out;
    for (CBBLineGump* l : lines)
        if (shown(l)) out.push_back(l);
    return out;
}

// Places the lines from firstVisible downward and sets the thumb. Code that changes the list, a
// thread state or firstVisible calls this afterwards. When firstVisible is gone or folded away,
// the first shown line takes its place.
void CBBGump::layout() {
    const std::vector<CBBLineGump*> all = ShownLines();
    auto first = std::find(all.begin(), all.end(), firstVisible);
    if (first == all.end()) firstVisible = all.empty() ? nullptr : all.front();
    first = std::find(all.begin(), all.end(), firstVisible);
    const int32_t firstIndex = static_cast<int32_t>(first - all.begin());
    // Lines of closed threads are not in the list walked below, so they have to be hidden here.
    for (CBBLineGump* l : lines) l->SetVisible(0);
    for (size_t i = 0; i < all.size(); ++i) {
        CBBLineGump* const l = all[i];
        // Counted from the top line: with firstIndex 3, index 5 stands two line heights below
        // list.top, and index 2 stands one above it and is hidden.
        const int32_t top = list.top + (static_cast<int32_t>(i) - firstIndex) * kBBLineHeight;
        l->SetPosition(l->parentSerial != 0 ? list.left + 20 : list.left, top);
        // A line that would be cut by the lower edge of the list is hidden as a whole.
        l->SetVisible(top >= list.top && top + kBBLineHeight <= list.bottom ? 1 : 0);
    }
    updateThumb();
}

// Makes the line, puts it into its thread and lays the list out. A null message is ignored.
void CBBGump::AddMessage(CDynamicItem* message, uint32_t parentSerial, const std::u16string& author,
                         const std::u16string& subject, const std::u16string& time) {
    if (message == nullptr) return;
    // A summary sent again replaces the line it had.
    if (message->gump != nullptr && VH_GUMP_VALID(message->gump) && message->gump->IsBBLineGump())
        RemoveMessage(static_cast<CBBLineGump*>(message->gump));
    ++messageCount;
    CBBLineGump* parentLine = nullptr;
    // Only a thread start can be a parent, so threads are one level deep and a serial that belongs
    // to a reply finds nothing.
    if (parentSerial != 0)
        for (CBBLineGump* l : lines)
            if (l->Serial() == parentSerial && l->parentSerial == 0) parentLine = l;
    const bool reply = parentLine != nullptr;
    const int32_t left = reply ? list.left + 20 : list.left;
    // Both edges of the list are inclusive. With left 100 and right 299 a start is 200 wide; a
    // reply begins 20 further right and is 180 wide, so both end at 299.
    const int32_t lineWidth = reply ? list.right - list.left - 19 : list.right - list.left + 1;
    // A reply whose thread start is not listed stands as a thread of its own.
    auto* line =
        new CBBLineGump(left, list.top, lineWidth, message, reply ? parentSerial : 0, author, subject, time);
    CGumpManager::AddGump(line, this, 0);
    if (reply) {
        // The first reply turns a plain line into a closed thread, so the reply stays hidden until
        // the player opens it.
        if (parentLine->threadState == -1) {
            parentLine->threadState = 0;
            parentLine->Redraw();
        }
        // After the thread's last reply.
        auto at = std::find(lines.begin(), lines.end(), parentLine) + 1;
        while (at != lines.end() && (*at)->parentSerial == parentSerial) ++at;
        // The replies of a thread stand together right behind their start: in A, a1, a2, B a new
        // reply to A goes in before B. The search for this place relies on that grouping.
        lines.insert(at, line);
    } else {
        lines.push_back(line);
    }
    if (firstVisible == nullptr) firstVisible = line;
    layout();
}

// Takes the line out and deletes it. Whatever needs the line or its place among the others, such
// as the thread's arrow, the new top line and the serial, is settled before the erase. A line that
// is not in the list is left alone.
void CBBGump::RemoveMessage(CBBLineGump* line) {
    if (closing || line == nullptr) return;
    const auto it = std::find(lines.begin(), lines.end(), line);
    if (it == lines.end()) return;
    if (line->parentSerial != 0) {
        // With no other reply under the same parent, the start goes back to -1 and loses its
        // arrow.
        const bool lastReply = std::none_of(lines.begin(), lines.end(), [line](const CBBLineGump* l) {
            return l != line && l->parentSerial == line->parentSerial;
        });
        if (lastReply) {
            for (CBBLineGump* l : lines) {
                if (l->parentSerial != 0 || l->Serial() != line->parentSerial) continue;
                l->threadState = -1;
                l->Redraw();
            }
        }
    }
    // The top line moves to the next shown line, or to the one before when there is no next: of A,
    // B, C, removing B leaves C on top, and removing C leaves B. This has to happen while the line
    // is still in the list.
    if (firstVisible == line) {
        const std::vector<CBBLineGump*> all = ShownLines();
        const auto at = std::find(all.begin(), all.end(), line);
        firstVisible = nullptr;
        if (at != all.end() && at + 1 != all.end())
            firstVisible = *(at + 1);
        else if (at != all.end() && at != all.begin())
            firstVisible = *(at - 1);
    }
    // A thread start's replies stay until their own messages go; with no start they stand alone.
    if (line->parentSerial == 0) {
        // Read before the line is deleted. Replies with this parent get parentSerial 0, which
        // makes them starts, and layout then shows them at the left edge.
        const uint32_t serial = line->Serial();
        for (CBBLineGump* l : lines)
            if (l->parentSerial == serial) l->parentSerial = 0;
    }
    lines.erase(std::find(lines.begin(), lines.end(), line));
    delete line;
    --messageCount;
    layout();
}

// A line without replies has state -1 and is left as it is. Closing a thread can hide the line at
// the top of the view; layout then picks another.
void CBBGump::ToggleThread(CBBLineGump* start) {
    if (start == nullptr || start->threadState == -1) return;
    start->threadState = start->threadState == 0 ? 1 : 0;
    start->Redraw();
    layout();
}

// The position is the index of the top line and the range is the last index: with 10 shown lines
// and the third on top, the thumb gets 2 of 9.
void CBBGump::updateThumb() {
    if (thumb == nullptr) return;
    const std::vector<CBBLineGump*> all = ShownLines();
    const auto at = std::find(all.begin(), all.end(), firstVisible);
    const auto index = at == all.end() ? 0 : static_cast<int32_t>(at - all.begin());
    // A list of one line has the thumb at the top.
    thumb->SetValue(index, std::max<int32_t>(static_cast<int32_t>(all.size()), 2) - 1);
}

void CBBGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    const std::vector<CBBLineGump*> all = ShownLines();
    if (range <= 0 || all.empty()) return;
    const int64_t count = static_cast<int64_t>(all.size());
    const int64_t target = std::min(count * std::clamp(position, 0, range) / range, count - 1);
    firstVisible = all[static_cast<size_t>(target)];
    layout();
}

// A step that would leave the list is dropped, not shortened. The last line can be scrolled up to
// the top of the view.
void CBBGump::Scroll(int32_t by) {
    const std::vector<CBBLineGump*> all = ShownLines();
    const auto at = std::find(all.begin(), all.end(), firstVisible);
    if (at == all.end()) return;
    const int32_t index = static_cast<int32_t>(at - all.begin()) + by;
    if (index < 0 || index >= static_cast<int32_t>(all.size())) return;
    firstVisible = all[static_cast<size_t>(index)];
    layout();
}

// The outline of the board picture decides, so a click on a transparent pixel does not hit the
// window.
bool CBBGump::IsPointInGump(int32_t px, int32_t py) {
    return opaqueAt(*this, px, py);
}

// The press point is kept so that a drag can move the window by the distance from it.
void CBBGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    buttonHeld = true;
    pressX = px;
    pressY = py;
}

void CBBGump::HandleLButtonUp(int32_t, int32_t) {
    buttonHeld = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CBBGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CBBGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (buttonHeld) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// --- the message window --------------------------------------------------------------------------

CBBMsgGump::CBBMsgGump(uint32_t board, uint32_t message, uint32_t threadSerial_,
                       const std::u16string& author_, const std::u16string& subject_,
                       const std::u16string& time_, bool newPost_)
    : CGump(0, 0, 0, nullptr, 2, 0, 0), boardSerial(board), messageSerial(message),
      threadSerial(threadSerial_), newPost(newPost_), author(author_), subject(subject_), time(time_) {
    debugName = "bbmsg gump";
    allocatePictureFrame(*this, kBoardMessageArt, kMessageHeight);
    x = std::max((g_GameAreaWidth - width) / 2, 0);
    y = std::max((g_GameAreaHeight - height) / 2, 0);
    // Frame 1 holds the background with the header, frame 0 what is shown. RedrawBody copies the
    // one into the other and adds the text, so typing and scrolling need not paint the art again.
    AllocateFrame(0, "framedata for CBBMsgGump");
    AllocateFrame(1, "framedata for CBBMsgGump");
    // Resize uses the same formula; a change here has to be made there as well.
    body.bottom = height - GumpArt::Height(kGripArt) - 50;
    UnicodeSetFont(1);
    int32_t w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(u"Aq", &w, &h, &baseline);
    UnicodeRestoreFont();
    // Taken from a sample with a tall letter and a descender. At least 1, because the row of a
    // click and the number of visible rows are found by dividing by it.
    lineHeight = std::max(h, 1);
    // Gives a new post an empty first line for the caret to stand on.
    if (newPost) lines.emplace_back();
    paintBackground();
    if (newPost) {
        // The field starts 4 pixels behind the label, where paintBackground puts the subject of a
        // message that is only read. Its width reaches to the right edge of the body, with 8 as
        // the least.
        const int32_t left = 30 + unicodeWidth(u"Subject:") + 4;
        subjectControl = new CUnicodeInputControlGump(left, 74, this, 0, 0, 0, 60, 1, 0, true, false,
                                                      std::max(body.right - left, 8));
        subjectControl->SetText(subject);
        CGumpManager::AddGump(subjectControl, this, 0);
        // Typing goes to the subject first; a click into the body moves the focus to the window
        // itself.
        CGumpManager::SetFocus(subjectControl);
    }
    const uint32_t button = newPost ? kPostArt : kReplyArt;
    CGumpManager::AddGump(new CButtonGump(37, height - GumpArt::Height(button) - 24, this, CButtonGump::kPush,
                                          0, newPost ? postCallback : replyCallback, button, button, 0),
                          this, 0);
    CGumpManager::AddGump(
        new CButtonGump(246, 106, this, CButtonGump::kRepeat, 0, bodyScrollUpCallback, 2084, 2084, 0), this,
        0);
    CGumpManager::AddGump(new CButtonGump(246, body.bottom - 2, this, CButtonGump::kRepeat, 0,
                                          bodyScrollDownCallback, 2085, 2085, 0),
                          this, 0);
    thumb = new CThumbGump(254, body.top, true, body.bottom, this, kThumbArt);
    thumb->SetValue(0, 1);
    CGumpManager::AddGump(thumb, this, 0);
    auto* grip = new CButtonGump(139, height - GumpArt::Height(kGripArt) - 3, this, CButtonGump::kPush, 0,
                                 StartResizeBBMsgCallback, kGripArt, kGripArt, 0);
    grip->artOver = kGripOverArt;
    CGumpManager::AddGump(grip, this, 0);
    // Comes last, as it needs the background painted and the line height and body area set.
    RedrawBody();
}

// Clamps the line to the text, so an empty body gives 0, and moves the thumb along. It redraws
// even when the line stays the same; OnChar and Resize rely on that to show their changes.
void CBBMsgGump::ScrollBodyTo(int32_t line) {
    const auto count = static_cast<int32_t>(lines.size());
    firstVisibleLine = std::clamp(line, 0, std::max(count - 1, 0));
    if (thumb != nullptr) thumb->SetValue(firstVisibleLine, count);
    RedrawBody();
}

void CBBMsgGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    if (range <= 0) return;
    const int64_t count = static_cast<int64_t>(lines.size());
    ScrollBodyTo(static_cast<int32_t>(count * std::clamp(position, 0, range) / range));
}

// The order matters: the new size first, then frames of that size, the body area, the background,
// and the text on top. A height under the minimum is raised to it.
void CBBMsgGump::Resize(int32_t newWidth, int32_t newHeight, int32_t) {
    ResizeWithThumb(*this, newWidth, std::max(newHeight, kMinMessageHeight), thumb);
    AllocateFrame(0, "framedata for CBBMsgGump");
    AllocateFrame(1, "framedata for CBBMsgGump");
    body.bottom = height - GumpArt::Height(kGripArt) - 50;
    paintBackground();
    ScrollBodyTo(firstVisibleLine);
}

CBBMsgGump::~CBBMsgGump() {
    MouseManager::ReleaseCaptureOf(this);
}

// Paints frame 1 from nothing and has to run again after the size changes. What is drawn here
// becomes visible with the next RedrawBody.
void CBBMsgGump::paintBackground() {
    if (frames == nullptr || frames[1] == nullptr) return;
    uint16_t* const pixels = FramePixels(frames[1]);
    std::fill(pixels, pixels + static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    // The width given is the pitch, so that the rows of the bitmap match those of the frame.
    const BitmapBuf bitmap{
        static_cast<uint16_t>(pitch), static_cast<uint16_t>(height),
        std::span<uint16_t>(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height))};
    DrawGumpArtBox(kBoardMessageArt, 2, bitmap, 0, 0);
    if (newPost) GumpArt::Draw(SpanCopyTrans, kNewPostArt, 97, 12, pixels, pitch, height);
    GumpArt::Draw(SpanCopyTrans, kHeaderRuleArt, 30, 34, pixels, pitch, height);
    // Lies 2 pixels below body.bottom, which is set 50 and not 48 above the grip, and so moves
    // with the height of the window.
    GumpArt::Draw(SpanCopyTrans, kHeaderRuleArt, 30, height - GumpArt::Height(kGripArt) - 48, pixels, pitch,
                  height);
    const struct {
        const char16_t* label;
        const std::u16string* value;
        int32_t y;
    } rows[] = {{u"Author:", &author, 40}, {u"Time:", &time, 58}, {u"Subject:", &subject, 76}};
    for (const auto& row : rows) {
        drawUnicode(*this, 1, row.label, 30, row.y);
        // The row is recognised by the address of its value, not by its text. In a new post the
        // input field stands here instead.
        if (row.value == &subject && newPost) continue;
        drawUnicode(*this, 1, *row.value, 30 + unicodeWidth(row.label) + 4, row.y);
    }
    // The rule is repeated across the window: 100 wide in a window of 270, it is drawn at 30, 130
    // and 230, the last one clipped. A width of 0 has to be kept out, as the loop would not end.
    const int32_t ruleWidth = GumpArt::Width(kRuleArt);
    if (ruleWidth > 0)
        for (int32_t rx = 30; rx < width; rx += ruleWidth)
            GumpArt::DrawClipped(SpanCopyTrans, kRuleArt, {0, 0, width, height}, rx, 110, pixels, pitch,
                                 height);
}

// Lines beyond the limit are dropped and long ones cut at kBBLineUnits. Nothing is drawn here, so
// RedrawBody or ScrollBodyTo has to follow once the lines are in.
void CBBMsgGump::AddBodyLine(const std::u16string& text) {
    if (lines.size() >= kBBMaxBodyLines) return;
    lines.push_back(text.substr(0, kBBLineUnits));
}

void CBBMsgGump::RedrawBody() {
    if (frames == nullptr || frames[0] == nullptr || frames[1] == nullptr) return;
    const size_t count = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    // The copy also wipes the former text and caret, so the text area needs no clearing.
    std::copy(FramePixels(frames[1]), FramePixels(frames[1]) + count, FramePixels(frames[0]));
    // True when the body has the focus; while the subject field has it, no caret is drawn here.
    const bool focused = CGumpManager::GetFocusGump() == this;
    int32_t top = body.top;
    for (size_t i = static_cast<size_t>(std::max(firstVisibleLine, 0)); i < lines.size(); ++i) {
        // A line that does not fit into the body in full is not drawn.
        if (top + lineHeight > body.bottom) break;
        drawUnicode(*this, 0, lines[i], body.left, top);
        if (focused && static_cast<int32_t>(i) == caretLine) {
            // The column can lie beyond the end of the line, and the caret is then drawn at the
            // end.
            const size_t column = std::min<size_t>(static_cast<size_t>(caretColumn), lines[i].size());
            drawUnicode(*this, 0, u"_", body.left + unicodeWidth(lines[i].substr(0, column)), top + 3);
        }
        top += lineHeight;
    }
    // The caret may stand one past the last line, where there is no text to draw it with, as in a
    // body emptied by backspace. After the loop, top is the place of that next line.
    if (focused && caretLine >= static_cast<int32_t>(lines.size()) && top + lineHeight <= body.bottom)
        drawUnicode(*this, 0, u"_", body.left, top + 3);
}

// A new post has its subject in the input field, as typed so far; a message that is read has the
// fixed one.
std::u16string CBBMsgGump::Subject() const {
    if (subjectControl == nullptr) return subject;
    return std::u16string(subjectControl->text.data(), static_cast<size_t>(subjectControl->TextLength()));
}

// Builds the packet from the field and the body lines, sends it and closes the window. After the
// delete no member may be touched, so it stays the last step.
void CBBMsgGump::Post() {
    MessageBuffer message;
    PacketManager::SendBulletinPost(message, 5, boardSerial, threadSerial, Subject(), lines);
    send(message);
    delete this;
}

// A reply joins the thread of the message, or, when threadSerial is 0, the message is itself the
// start and its own serial is used. The message window stays open beside the new one.
CBBMsgGump* CBBMsgGump::Reply() const {
    const uint32_t thread = threadSerial != 0 ? threadSerial : messageSerial;
    return OpenNewBoardPost(boardSerial, thread, u"RE: " + subject);
}

// Serves new threads, with threadSerial 0, and replies. Without a current record the author stays
// empty.
CBBMsgGump* OpenNewBoardPost(uint32_t board, uint32_t threadSerial, const std::u16string& subject) {
    std::u16string author;
    if (g_pCurrentRecord != nullptr)
        for (const char c : g_pCurrentRecord->characterName) author.push_back(static_cast<unsigned char>(c));
    auto* window = new CBBMsgGump(board, 0, threadSerial, author, subject, u"-/-", true);
    CGumpManager::AddGump(window, nullptr, 0);
    return window;
}

// Unlike the board, the window is hit anywhere in its rectangle, whatever the pixel there.
bool CBBMsgGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

// Begins a drag of the window, unless the press falls into the body of a new post, where it sets
// the caret instead.
void CBBMsgGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    buttonHeld = true;
    pressX = px;
    pressY = py;
    if (!newPost || px < body.left || px >= body.right || py < body.top || py >= body.bottom) return;
    CGumpManager::SetFocus(this);
    const int32_t count = static_cast<int32_t>(lines.size());
    caretLine = std::min(firstVisibleLine + (py - body.top) / lineHeight, count);
    if (caretLine < count) {
        const std::u16string& line = lines[static_cast<size_t>(caretLine)];
        UnicodeSetFont(1);
        caretColumn = std::clamp(UnicodeGetCharIndexAtX(line.c_str(), px - body.left), 0,
                                 static_cast<int32_t>(line.size()));
        UnicodeRestoreFont();
    } else {
        caretColumn = 0;
    }
    // A press into the text must not drag the window along.
    buttonHeld = false;
    RedrawBody();
}

void CBBMsgGump::HandleLButtonUp(int32_t, int32_t) {
    buttonHeld = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CBBMsgGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CBBMsgGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (buttonHeld) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// Breaks a line that is too wide and puts its rest before the next line, which may then be too
// wide in turn, so the loop goes down until a line fits. Other lines are not pulled up to fill
// gaps. The caret goes along with the text it stands in.
void CBBMsgGump::wrap(int32_t index) {
    const int32_t room = body.right - body.left - 2;
    while (index >= 0 && index < static_cast<int32_t>(lines.size())) {
        std::u16string& line = lines[static_cast<size_t>(index)];
        if (unicodeWidth(line) <= room) return;
        size_t fit = 0;
        while (fit < line.size() && unicodeWidth(line.substr(0, fit + 1)) <= room) ++fit;
        // The break comes behind the last blank at or before the first unit that no longer fits.
        // In "hello brave world" with 13 units fitting, the blank at 11 gives a cut at 12: "hello
        // brave " stays and "world" moves on. Without a usable blank the word itself is cut, after
        // at least one unit, so that the loop makes headway.
        const size_t blank = line.rfind(u' ', fit);
        size_t cut = blank != std::u16string::npos && blank > 0 ? blank + 1 : std::max<size_t>(fit, 1);
        std::u16string tail = line.substr(cut);
        line.resize(cut);
        // A caret right at the cut stays at the end of this line; one beyond it moves, so column
        // 14 with a cut at 12 becomes column 2 of the next line.
        const bool caretMoves = caretLine == index && caretColumn > static_cast<int32_t>(cut);
        if (index + 1 >= static_cast<int32_t>(lines.size())) {
            // No line may be added, so the rest is dropped, bodyFull records it, and a caret in
            // the dropped part goes to the end of what is kept.
            if (lines.size() >= kBBMaxPostLines) {
                bodyFull = true;
                if (caretMoves) caretColumn = static_cast<int32_t>(cut);
                return;
            }
            lines.emplace_back();
        }
        // Fetched after emplace_back, which can move the strings and leave the earlier reference
        // line dangling. From here on line must not be used.
        std::u16string& next = lines[static_cast<size_t>(index) + 1];
        next = (tail + next).substr(0, kBBLineUnits);
        if (caretMoves) {
            caretColumn -= static_cast<int32_t>(cut);
            caretLine = index + 1;
        }
        ++index;
    }
}

// Typing one past the last line first adds that line, while the limit allows it. A unit for a line
// already at kBBLineUnits is ignored.
void CBBMsgGump::insertUnit(char16_t unit) {
    if (caretLine >= static_cast<int32_t>(lines.size())) {
        if (lines.size() >= kBBMaxPostLines) return;
        lines.emplace_back();
        caretLine = static_cast<int32_t>(lines.size()) - 1;
        caretColumn = 0;
    }
    std::u16string& line = lines[static_cast<size_t>(caretLine)];
    if (line.size() >= kBBLineUnits) return;
    caretColumn = std::clamp(caretColumn, 0, static_cast<int32_t>(line.size()));
    line.insert(line.begin() + caretColumn, unit);
    ++caretColumn;
    // Reset before wrap, which sets it again if the text still does not fit.
    bodyFull = false;
    wrap(caretLine);
}

// Breaks the line at the caret: "abcd" with the caret at 2 becomes "ab" and "cd", with the caret
// at the start of "cd". Nothing happens once the body has kBBMaxPostLines lines.
void CBBMsgGump::splitLine() {
    if (lines.size() >= kBBMaxPostLines) return;
    if (caretLine >= static_cast<int32_t>(lines.size())) {
        lines.emplace_back();
        caretLine = static_cast<int32_t>(lines.size()) - 1;
    }
    std::u16string& line = lines[static_cast<size_t>(caretLine)];
    caretColumn = std::clamp(caretColumn, 0, static_cast<int32_t>(line.size()));
    std::u16string tail = line.substr(static_cast<size_t>(caretColumn));
    line.resize(static_cast<size_t>(caretColumn));
    lines.insert(lines.begin() + caretLine + 1, std::move(tail));
    ++caretLine;
    caretColumn = 0;
}

// Deletes the unit before the caret or, at column 0, joins the line to the one above. At the very
// start of the text, or past the last line, there is nothing to delete.
void CBBMsgGump::backspace() {
    if (caretLine >= static_cast<int32_t>(lines.size())) return;
    std::u16string& line = lines[static_cast<size_t>(caretLine)];
    if (caretColumn > 0) {
        caretColumn = std::min(caretColumn, static_cast<int32_t>(line.size()));
        line.erase(line.begin() + caretColumn - 1);
        --caretColumn;
        // A body whose last unit is gone has no lines at all. The caret is then one past the end,
        // which RedrawBody draws and insertUnit handles.
        if (lines.size() == 1 && line.empty()) lines.clear();
        return;
    }
    if (caretLine == 0) return;
    std::u16string& previous = lines[static_cast<size_t>(caretLine) - 1];
    // The caret goes to the seam, so the length has to be read before the lines are joined.
    caretColumn = static_cast<int32_t>(previous.size());
    previous = (previous + line).substr(0, kBBLineUnits);
    lines.erase(lines.begin() + caretLine);
    --caretLine;
    // The joined line can be too wide, and its excess then moves down again.
    wrap(caretLine);
}

// Moves the caret and nothing else; OnChar scrolls and redraws afterwards. Left and right cross
// over to the neighbouring line at the ends of a line, while down and right stop at the last line.
void CBBMsgGump::navigate(uint32_t key) {
    const int32_t count = static_cast<int32_t>(lines.size());
    auto length = [this](int32_t line) {
        return line >= 0 && line < static_cast<int32_t>(lines.size())
                   ? static_cast<int32_t>(lines[static_cast<size_t>(line)].size())
                   : 0;
    };
    switch (key) {
    case plat::VK_HOME:
        caretColumn = 0;
        break;
    case plat::VK_END:
        caretColumn = length(caretLine);
        break;
    case plat::VK_LEFT:
        if (caretColumn > 0) {
            --caretColumn;
        } else if (caretLine > 0) {
            --caretLine;
            caretColumn = length(caretLine);
        }
        break;
    case plat::VK_RIGHT:
        if (caretColumn < length(caretLine)) {
            ++caretColumn;
        } else if (caretLine + 1 < count) {
            ++caretLine;
            caretColumn = 0;
        }
        break;
    case plat::VK_UP:
        if (caretLine > 0) --caretLine;
        break;
    case plat::VK_DOWN:
        if (caretLine + 1 < count) ++caretLine;
        break;
    case plat::VK_PRIOR:
        caretLine = 0;
        break;
    case plat::VK_NEXT:
        caretLine = std::max(count - 1, 0);
        break;
    default:
        break;
    }
    // After a move up or down the column may lie beyond the new line: from column 20 onto a line
    // of 5 units it becomes 5. The old column is not remembered.
    caretColumn = std::clamp(caretColumn, 0, length(caretLine));
}

// Takes keys for the body of a new post, and only while the window itself has the focus, not its
// subject field. Values from 0x20 up to but not including kKeyBase are inserted; higher ones are
// navigation keys, so 0xE025 reaches navigate as 0x25.
void CBBMsgGump::OnChar(int32_t key) {
    if (!newPost || CGumpManager::GetFocusGump() != this) return;
    if (key == kEnter)
        splitLine();
    else if (key == kBackspace)
        backspace();
    else if (key >= 0x20 && key < kKeyBase)
        insertUnit(static_cast<char16_t>(key));
    else if (key > kKeyBase)
        navigate(static_cast<uint32_t>(key - kKeyBase));
    else
        return;
    // The view follows the caret.
    const int32_t rows = std::max((body.bottom - body.top) / lineHeight, 1);
    int32_t first = firstVisibleLine;
    if (caretLine < first) first = caretLine;
    if (caretLine >= first + rows) first = caretLine - rows + 1;
    ScrollBodyTo(first);
}

// The caret depends on the focus, so the body is redrawn through this hook when the focus is
// committed. The cast is unchecked: the hook may be called with message windows only.
void InstallBoardFocusHook() {
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::BBMsg,
                                     [](CGump* window) { static_cast<CBBMsgGump*>(window)->RedrawBody(); });
}
