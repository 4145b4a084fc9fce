// The list boxes, their rows and the message-list window.
#include "chat/chat_messenger_list.h"

#include "chat/chat_gms_line.h"
#include "chat/chat_messenger_store.h"
#include "chat/chat_messenger_windows.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/gms_sock.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <mutex>

// Shows the stored messages and the address book as scrolling rows, and turns the message window's
// buttons into replies, deletions and sub-windows. Refresh deletes the row gumps, builds new ones
// from the store under its lock and gives the bar the new scroll range. A press on a row changes
// the selection and marks the list pending; the window's next Update does the rebuild, because a
// row must not be deleted inside its own handler. Scrolling and store changes refresh at once.
// Deletions are first confirmed in a sub-window, whose answer arrives in OnSubDialogResult.
CMessageListGump* g_pMessageListGump = nullptr;

namespace {

constexpr uint32_t kArtScrollBar = 252;

int32_t roundUp18(int32_t value) {
    // 1 and 18 give 18, 19 gives 36. A negative value gives 0 or less, which the callers raise to
    // 1.
    return (value + 17) / 18 * 18;
}

std::u16string number(size_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

bool shiftOnly() {
    const auto down = [](plat::UINT vk) { return (plat::keyState(vk) & 0x8000) != 0; };
    // Shift together with Control or Alt does not count, so such a press selects a single row.
    return down(plat::VK_SHIFT) && !down(plat::VK_CONTROL) && !down(plat::VK_MENU);
}

// The message's group: the run of neighbours with the same to name (and, without one, the same from
// name).
bool sameGroup(const MessengerMessage& a, const MessengerMessage& b) {
    // The to names are already equal here, so testing one of them for emptiness covers both.
    return a.toName == b.toName && (!a.toName.empty() || a.fromName == b.fromName);
}

int32_t groupStart(int32_t index) {
    // The index must be valid, which Refresh ensures by dropping a stale selection first. Just
    // neighbours are joined: the same name further away in the list forms another group.
    const auto& messages = Messenger::g_Messages;
    while (index > 0 && sameGroup(*messages[index - 1], *messages[index])) --index;
    return index;
}

} // namespace

CMessengerRow::CMessengerRow(CMessengerListBase* list, Kind k, int32_t i, int32_t atY, int32_t w)
    : CGump(0, atY, 0, nullptr, 0, std::max(w, 1), CMessengerListBase::kRowHeight), kind(k), index(i),
      list_(list) {
    debugName = "messenger row";
    // The row becomes a child of the list, which deletes it in the next beginRefresh.
    CGumpManager::AddGump(this, list, 0);
}

CHTMLBox* CMessengerRow::AddBox(int32_t atX, int32_t w, uint32_t style, const std::u16string& text) {
    // A narrow window can leave a column no width; the row then goes without that box, and the
    // caller gets null.
    if (w < 1) return nullptr;
    auto* box = new CHTMLBox(this, 0, style, 0, true);
    box->SetRect(atX, 0, w, CMessengerListBase::kRowHeight);
    box->SetText(std::u16string(text).c_str(), 1);
    boxes.push_back(box);
    return box;
}

void CMessengerRow::SetSelected(bool on) {
    selected = on;
    // Reaches just the boxes added so far, so the callers select a row after filling it.
    for (CHTMLBox* box : boxes) {
        box->highlighted = on;
        box->Render();
    }
}

CGump* CMessengerRow::GetGumpAt(int32_t px, int32_t py, CGump*) {
    // Answers with the row and never with a text box inside it, so a press on the text arrives at
    // the row's handlers.
    return IsPointInGump(px, py) ? this : nullptr;
}

bool CMessengerRow::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CMessengerRow::HandleLButtonDown(int32_t px, int32_t py) {
    // Row coordinates become list coordinates here, and PassPress adds the list's own offset for
    // the window. The window gets the press first and so is raised before RowPressed, which may
    // call its HandleButtonPress.
    list_->PassPress(px + x, py + y);
    list_->RowPressed(*this, shiftOnly());
}

void CMessengerRow::HandleLButtonUp(int32_t px, int32_t py) {
    list_->PassRelease(px + x, py + y);
}

void CMessengerRow::HandleMouseDrag(int32_t px, int32_t py) {
    list_->PassDrag(px + x, py + y);
}

CMessengerListBase::CMessengerListBase(CGump* parent) : CGump(0, 0, 0, nullptr, 1, 1, 1) {
    if (parent != nullptr) CGumpManager::AddGump(this, parent, 0);
    // The list is 1 x 1 until SetRect gives it a place. The bar is made once and kept through
    // every refresh.
    scrollBar = new CChatScrollBar(this);
}

void CMessengerListBase::setFrameRect(const plat::Rect& rect) {
    x = rect.left;
    y = rect.top;
    width = std::max(rect.width(), 1);
    height = std::max(rect.height(), 1);
    pitch = (width + 7) / 8 * 8;
    // left, top, right and bottom bound the row area inside the frame, in list coordinates. With a
    // width of 300, a left piece of 6 and a bar of 14, rows run from 6 to 280 and the bar starts
    // at 280.
    left = MessengerArtWidth(kArtFrame + kPieceLeft);
    top = MessengerArtHeight(kArtFrame + kPieceTop);
    right = width - MessengerArtWidth(kArtScrollBar) - left;
    bottom = height - MessengerArtHeight(kArtFrame + kPieceBottom);
    // A list no taller than twice its top edge leaves the bar where it was.
    if (height > 2 * top) scrollBar->MoveAndResize(right, 0, height);
}

void CMessengerListBase::beginRefresh() {
    refreshPending = false;
    for (CGump* child = firstChild; child != nullptr;) {
        // The next sibling is read before the child is deleted. The bar is spared, because a
        // refresh may be running inside one of its notifications.
        CGump* next = child->next;
        if (child != scrollBar) delete child;
        child = next;
    }
    // A new frame is drawn as well, which wipes the titles and status text of the former refresh.
    AllocateFrame(0, "framedata for CMessengerListBox");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty()) DrawGumpArtBoxInFrame(0, 0, width, height, kArtFrame, bitmap, true);
}

void CMessengerListBase::RefreshIfPending() {
    if (refreshPending) Refresh();
}

void CMessengerListBase::OnThumbMoved(int32_t pos, int32_t max, CGump*) {
    if (max <= 0) return;
    // The thumb's share of the range is snapped down to a whole row: range 90 with pos 50 of 100
    // gives 45, and so 36.
    scrollPos = 18 * ((scrollRange * pos / max) / 18);
    Refresh();
}

void CMessengerListBase::OnScrollStep(bool down, CGump*) {
    // Clamped first, then snapped down to a row. With the smallest range of 1 a step down gives 1
    // and then 0, so a list that fits does not move, and at either end nothing is rebuilt.
    const int32_t next = std::clamp(scrollPos + (down ? 18 : -18), 0, std::max(scrollRange, 0)) / 18 * 18;
    if (next == scrollPos) return;
    scrollPos = next;
    Refresh();
}

void CMessengerListBase::PassPress(int32_t px, int32_t py) {
    // The list's offset is added to reach window coordinates. A press on a row or on the list's
    // background thus raises and drags the window like one on its frame.
    if (parent != nullptr) parent->HandleLButtonDown(px + x, py + y);
}

void CMessengerListBase::PassRelease(int32_t px, int32_t py) {
    if (parent != nullptr) parent->HandleLButtonUp(px + x, py + y);
}

void CMessengerListBase::PassDrag(int32_t px, int32_t py) {
    if (parent != nullptr) parent->HandleMouseDrag(px + x, py + y);
}

void CMessengerListBase::HandleLButtonDown(int32_t px, int32_t py) {
    PassPress(px, py);
}

void CMessengerListBase::HandleLButtonUp(int32_t px, int32_t py) {
    PassRelease(px, py);
}

void CMessengerListBase::HandleMouseDrag(int32_t px, int32_t py) {
    PassDrag(px, py);
}

void CMessengerListBase::OnEscape() {
    CGumpManager::KillFocus();
}

CMessageListBox::CMessageListBox(CGump* parent, int32_t id) : CMessengerListBase(parent), ownerId(id) {
    debugName = "message list box";
}

void CMessageListBox::SetRect(const plat::Rect& rect, int32_t from, int32_t subject, int32_t date) {
    setFrameRect(rect);
    UnicodeSetFont(2);
    // A sample date with trailing spaces sets the width of the date column, so it follows the
    // font.
    const int32_t dateWidth = UnicodeGetStringWidth(u"12/30/99    ");
    UnicodeRestoreFont();
    fromX = from >= 0 ? from : left;
    // A negative argument asks for the default: midway between the left edge and the date column.
    // With left 6, right 280 and a date width of 70, the date starts at 210 and the subject at
    // 108.
    subjectX = subject >= 0 ? subject : std::max((left - dateWidth + right) / 2, 1);
    dateX = date >= 0 ? date : std::max(right - dateWidth, 2);
    Refresh();
}

void CMessageListBox::Refresh() {
    // Held for the whole rebuild, since rows are made from references into the stored messages.
    std::lock_guard<plat::CriticalSection> lock(Messenger::g_MessengerLock);
    beginRefresh();
    // beginRefresh has deleted the rows these vectors point to, so they must be emptied before
    // anything reads them.
    messageRows.clear();
    groupRowsBefore.clear();
    groupRowsAfter.clear();
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // Without a connection the state is overwritten, so the notice is shown even when messages are
    // still stored.
    if (g_pGMSSock == nullptr || !g_pGMSSock->connected())
        Messenger::g_MessageListState = Messenger::kNotAvailable;
    const int32_t count = static_cast<int32_t>(Messenger::g_Messages.size());
    // Deletions can leave the selection past the end; it is dropped before buildRows uses it as an
    // index.
    if (firstSelected >= count || lastSelected >= count) ClearSelection();
    const int32_t at = fromX + 2;
    switch (Messenger::g_MessageListState) {
    case Messenger::kNotAvailable:
        MessengerDrawText(bitmap, 4, u"Kestova Messenger not available", at, top, 0x3c00);
        break;
    case Messenger::kRequested:
        MessengerDrawText(bitmap, 4, u"Waiting for messages...", at, top, 0x3def);
        break;
    case Messenger::kRebuilding:
        MessengerDrawText(bitmap, 4, u"Processing...", at, top, 0x3def);
        break;
    default:
        if (count == 0) {
            MessengerDrawText(bitmap, 4, u"You have no messages.", at, top, 1);
        } else {
            // The titles are drawn into the frame and not as rows, so they stay in place while the
            // rows scroll.
            for (const auto& [title, cx] :
                 {std::pair{u"From", fromX}, {u"Subject", subjectX}, {u"Date", dateX}})
                MessengerDrawText(bitmap, 36, title, cx + 2, top, 0x3def);
            buildRows();
        }
        break;
    }
    scrollBar->SetValue(scrollPos, scrollRange);
}

void CMessageListBox::buildRows() {
    const auto& messages = Messenger::g_Messages;
    // The group holding the selection is the one shown open; with nothing selected all groups are
    // closed.
    const int32_t expandedGroup = firstSelected >= 0 ? groupStart(firstSelected) : -1;
    // A range extended upwards has its last index below its first, hence the ordering.
    const int32_t lo = std::min(firstSelected, lastSelected), hi = std::max(firstSelected, lastSelected);
    int32_t rows = 0;
    // Rows start one line below the titles, moved up by the scroll position.
    int32_t rowY = top + kRowHeight - scrollPos;
    const int32_t rowWidth = std::max(right - left, 1);
    bool afterExpanded = false;
    const auto place = [&](CMessengerRow::Kind kind, int32_t index) -> CMessengerRow* {
        CMessengerRow* row = nullptr;
        // A row outside the visible area is not made and the caller gets null, but the position
        // and count below still advance, so scrollRange covers hidden rows too. The limit likewise
        // counts hidden rows.
        if (rowFits(rowY, top + kRowHeight) && rows < static_cast<int32_t>(kMaxRows)) {
            row = new CMessengerRow(this, kind, index, rowY, rowWidth);
            row->SetPosition(left, rowY);
        }
        rowY += kRowHeight;
        ++rows;
        return row;
    };
    for (int32_t first = 0; first < static_cast<int32_t>(messages.size());) {
        const MessengerMessage& head = *messages[first];
        int32_t end = first + 1;
        // Ends at 0 if any message of the group is unread, and the group's line then takes the
        // unread style.
        int32_t leastRead = head.read;
        while (end < static_cast<int32_t>(messages.size()) && sameGroup(head, *messages[end]))
            leastRead = std::min(leastRead, messages[end++]->read);
        const bool many = end - first != 1;
        std::u16string text = number(static_cast<size_t>(end - first));
        if (!head.toName.empty())
            text += (many ? u" Messages for " : u" Message for ") + head.toName;
        else
            text += (many ? u" Messages from " : u" Message from ") + head.fromName;
        const bool expanded = first == expandedGroup;
        // The group row carries its first message's index, so a press on a closed group selects
        // that message and thereby opens the group.
        if (CMessengerRow* row = place(CMessengerRow::kGroup, first)) {
            row->expanded = expanded;
            row->AddBox(15, rowWidth - 15,
                        leastRead == 0 ? CMessengerRow::kStyleUnread : CMessengerRow::kStyleRead, text);
            (afterExpanded ? groupRowsAfter : groupRowsBefore).push_back(row);
        }
        if (expanded) {
            afterExpanded = true;
            for (int32_t i = first; i < end; ++i) {
                CMessengerRow* row = place(CMessengerRow::kMessage, i);
                if (row == nullptr) continue;
                const MessengerMessage& m = *messages[i];
                const uint32_t style = m.read == 0 ? CMessengerRow::kStyleUnread : CMessengerRow::kStyleRead;
                // Columns are list coordinates and boxes are row coordinates, hence the minus
                // left. The sender is indented by 30: with left and fromX 6 and subjectX 108, its
                // box starts at 30, is 72 wide and ends where the subject begins.
                row->AddBox(fromX + 30 - left, subjectX - fromX - 30, style, m.fromName);
                row->AddBox(subjectX - left, dateX - subjectX, style, m.subject);
                row->AddBox(dateX - left, right - dateX, style, m.displayDate);
                if (i >= lo && i <= hi) row->SetSelected(true);
                messageRows.push_back(row);
            }
        }
        first = end;
    }
    // The height of all rows and the title line, less the visible height. With 18-pixel rows, 20
    // of them and 284 visible, 378 - 284 = 94 is rounded up to 108. At least 1 is kept when
    // everything fits.
    scrollRange = std::max(roundUp18(kRowHeight * (rows + 1) - bottom + top), 1);
}

void CMessageListBox::select(int32_t index) {
    // A second press on the sole selected message reads it, through the window's button handler,
    // instead of changing the selection.
    if (firstSelected == index && lastSelected == index) {
        if (parent != nullptr) parent->HandleButtonPress(kActionRead);
        return;
    }
    firstSelected = lastSelected = index;
    refreshPending = true;
}

void CMessageListBox::RowPressed(const CMessengerRow& row, bool shift) {
    if (row.kind == CMessengerRow::kGroup) {
        if (row.expanded) {
            // Dropping the selection is what closes the group, since the open group is derived
            // from it.
            ClearSelection();
            refreshPending = true;
        } else {
            select(row.index);
        }
        return;
    }
    if (shift) {
        // Shift extends an existing selection and does nothing without one. firstSelected stays as
        // the anchor, so further shift presses move just the other end.
        if (firstSelected < 0) return;
        lastSelected = row.index;
        refreshPending = true;
        return;
    }
    select(row.index);
}

CAddressListBox::CAddressListBox(CGump* parent) : CMessengerListBase(parent) {
    debugName = "address list box";
}

void CAddressListBox::SetRect(const plat::Rect& rect) {
    setFrameRect(rect);
    Refresh();
}

void CAddressListBox::Refresh() {
    std::lock_guard<plat::CriticalSection> lock(Messenger::g_MessengerLock);
    beginRefresh();
    rows.clear();
    const auto& book = Messenger::g_AddressBook;
    // The book may have shrunk since the selection was made.
    if (selected >= static_cast<int32_t>(book.size())) selected = -1;
    const int32_t rowWidth = std::max(right - left, 1);
    // There is no title line here, so rows start at the top edge and the range below counts none.
    int32_t rowY = top - scrollPos;
    for (int32_t i = 0; i < static_cast<int32_t>(book.size()) && rows.size() < kMaxRows;
         ++i, rowY += kRowHeight) {
        // Hidden entries are skipped while the loop still moves rowY on; the row limit therefore
        // counts the rows made, unlike in the message list.
        if (!rowFits(rowY, top)) continue;
        auto* row = new CMessengerRow(this, CMessengerRow::kAddress, i, rowY, rowWidth);
        row->SetPosition(left, rowY);
        row->AddBox(2, rowWidth - 2, CMessengerRow::kStyleRead, Messenger::EntryLabel(i));
        if (i == selected) row->SetSelected(true);
        rows.push_back(row);
    }
    scrollRange = std::max(roundUp18(kRowHeight * static_cast<int32_t>(book.size()) - bottom + top), 1);
    scrollBar->SetValue(scrollPos, scrollRange);
}

void CAddressListBox::RowPressed(const CMessengerRow& row, bool) {
    selected = row.index;
    refreshPending = true;
}

CMessageListGump::CMessageListGump(int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CMessengerGump(atX, atY, w, h, nullptr) {
    debugName = "message list gump";
    g_pMessageListGump = this;
    minWidth = 400;
    minHeight = 300;
    title = u"Messages";
    // Two names for one box: the base places and refreshes it through messageList, this class
    // reads the selection through listBox. It must exist before finish, whose Layout sizes it.
    listBox = messageList = new CMessageListBox(this, 0);
    // Pairs of button and position. From left to right the bottom row reads 12, 7, 9, 10, 8, 13;
    // the positions given for 0 to 2 are not used by Layout.
    finish({{1, 0}, {2, 0}, {0, 0}, {12, 1}, {7, 6}, {9, 7}, {10, 8}, {8, 9}, {13, 5}}, w, h);
}

CMessageListGump::~CMessageListGump() {
    Messenger::g_PendingRead = {};
    // Deleting a null pointer does nothing. These windows leave the shared window list as they go,
    // so the base destructor does not delete them a second time.
    delete g_pComposeGump;
    delete g_pReadMessageGump;
    delete g_pAddressBookGump;
    delete g_pAddressPickerGump;
    GMS::SendLine(GMS::kCloseMessageList, {});
    if (g_pMessageListGump == this) g_pMessageListGump = nullptr;
}

// Runs on every draw, so the buttons follow the selection and the compose window without being
// told of a change.
void CMessageListGump::UpdateButtons() {
    const bool composing = g_pComposeGump != nullptr;
    const bool chosen = listBox->HasSelection();
    const auto enable = [this](int32_t i, bool on) {
        if (buttons[i] != nullptr) buttons[i]->disabled = !on;
    };
    enable(12, !composing);
    enable(7, !composing && chosen);
    enable(10, !composing && chosen);
    enable(8, chosen);
    enable(9, chosen);
    enable(13, true);
}

void CMessageListGump::HandleButtonPress(int32_t id) {
    const int32_t first = listBox->firstSelected;
    const bool range = listBox->HasRange();
    switch (id) {
    case 12:
        // One compose window at a time: this and the reply branch do nothing while one is open,
        // whereas reading stays possible.
        if (g_pComposeGump == nullptr) new CReplyMessageGump(this, 5, 5, width, height, -1, -1, -1);
        break;
    case 7:
    case 10:
        if (first >= 0 && g_pComposeGump == nullptr) Messenger::ReplyForwardOrRead(this, id, first);
        break;
    case kActionRead:
        if (first >= 0) Messenger::ReplyForwardOrRead(this, id, first);
        break;
    case 8:
        if (first < 0) break;
        // The action tells the answer handler whether one message or a range was meant, since the
        // box hands back just that number.
        CMessengerYesNoGump::Ask(this, 260, 190, range ? kActionDeleteRange : kActionDeleteOne,
                                 range ? u"Are you sure you want to delete these messages?"
                                       : u"Are you sure you want to delete this message?");
        break;
    case 9:
        if (first < 0) break;
        if (range)
            CMessengerYesNoGump::Ask(this, 260, 190, kActionDeleteGivenRange,
                                     u"This will permanently delete all of these greeting cards. Are you "
                                     u"sure you want to do this?");
        else
            CMessengerYesNoGump::Ask(this, 260, 190, kActionDeleteGiven,
                                     u"This will permanently delete the greeting card you gave " +
                                         Messenger::g_Messages[first]->fromName +
                                         u". Are you sure you want to do this?");
        break;
    case 13:
        if (g_pAddressBookGump != nullptr)
            g_pAddressBookGump->Raise();
        else
            new CAddressBookGump(this, x + width / 4, y + height / 4, width / 2, height / 2);
        break;
    default:
        break;
    }
}

bool CMessageListGump::OnSubDialogResult(int32_t action, const char16_t*, int32_t) {
    // The selection is read when the answer comes, not when the question was put, so a change made
    // in between decides what is deleted.
    const int32_t lo = std::min(listBox->firstSelected, listBox->lastSelected);
    const int32_t hi = std::max(listBox->firstSelected, listBox->lastSelected);
    // With nothing selected lo is negative, and an answer deletes nothing.
    if (lo >= 0) {
        switch (action) {
        case kActionDeleteOne:
            Messenger::DeleteMessages(listBox->firstSelected, listBox->firstSelected, false);
            break;
        case kActionDeleteRange:
            Messenger::DeleteMessages(lo, hi, false);
            break;
        case kActionDeleteGiven:
            Messenger::DeleteMessages(listBox->firstSelected, listBox->firstSelected, true);
            break;
        case kActionDeleteGivenRange:
            Messenger::DeleteMessages(lo, hi, true);
            break;
        default:
            break;
        }
        // The indexes pointed at messages asked to be deleted; kept, they would select whatever
        // moved into their places.
        if (action == kActionDeleteOne || action == kActionDeleteRange || action == kActionDeleteGiven ||
            action == kActionDeleteGivenRange)
            listBox->ClearSelection();
    }
    // Sets the list's rectangle again, which rebuilds its rows. The true below lets the asking box
    // close.
    Layout();
    return true;
}

void CGumpManager::OpenMessageList() {
    // Sent even when the window is already open, so opening it again also asks for a fresh list.
    GMS::SendLine(GMS::kGetMessageList, {});
    if (g_pMessageListGump != nullptr) {
        g_pMessageListGump->Raise();
        return;
    }
    const ChatWindowPlace& place = g_MessageListPlace;
    // A negative x marks that no place is stored, and the default place and size are used.
    if (place.x < 0) {
        new CMessageListGump(120, 90, 400, 400);
        return;
    }
    auto* list = new CMessageListGump(place.x, place.y, place.width, place.height);
    // Minimised after construction, so the window is first laid out at its full stored size.
    if (place.minimized) list->Minimize();
}

void InstallMessageListServices(GMS::GMSServices& lines, Messenger::StoreServices& store) {
    // The callbacks capture nothing and look the windows up when called, so they stay valid as
    // windows open and close.
    lines.messageListOpen = [] { return g_pMessageListGump != nullptr; };
    store.messageListChanged = [] {
        if (g_pMessageListGump != nullptr) g_pMessageListGump->listBox->Refresh();
    };
    store.addressBookChanged = [] {
        // The casts give both pointers one type for the list; either may be null.
        for (CMessengerGump* window : {static_cast<CMessengerGump*>(g_pAddressBookGump),
                                       static_cast<CMessengerGump*>(g_pAddressPickerGump)})
            if (window != nullptr && window->addressList != nullptr) window->addressList->Refresh();
    };
    store.redrawViews = Messenger::LayOutViews;
}
