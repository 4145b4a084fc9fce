/*
 * Keeps text rows in a doubly linked list beside the gump tree: the entries hold the order, while
 * the rows are children of the list gump and are drawn and deleted as such. Adding, removing and
 * scrolling change count or top together with the rows, then repaint the background. Rows report
 * back through OnChildSelect, which highlights one, and OnChildKey, which adds or drops rows as
 * text comes and goes. Rows taken out wait until the next add, selection or draw. The two concrete
 * lists supply spacing, row creation and key handling.
 */
#include "gump/gump_edit_list.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The art whose height (plus one) spaces the 8-bit rows; 16 when the art is missing.
constexpr uint32_t kRowArt = 5031;
constexpr int32_t kDefaultStep = 17;
constexpr int32_t kDragThreshold = 5;

int32_t artWidth(uint32_t art) {
    return std::max(GumpArt::Width(art), 1);
}
int32_t artHeight(uint32_t art) {
    return std::max(GumpArt::Height(art), 1);
}

// Runs from KillFocus, which picks the hook by what the old focus answers to IsEditListGump or
// IsUnicodeEditListGump; the unchecked cast relies on that match.
template <class List> void commitList(CGump* oldFocus) {
    static_cast<List*>(oldFocus)->EndEdit();
}

CButtonGump* arrow(CGump* list, int32_t x, int32_t y, uint32_t art, uint32_t over, ButtonCallback callback) {
    auto* button = new CButtonGump(x, y, list, CButtonGump::kRepeat, 0, callback, art, art, 0);
    button->artOver = over;
    button->SetVisible(0);
    CGumpManager::AddGump(button, list, 0);
    return button;
}

} // namespace

template <class Row>
EditListBase<Row>::EditListBase(int32_t x, int32_t y, uint32_t art, int32_t maxItemCount, uint32_t lines,
                                int32_t first, int32_t extra)
    : CGump(x, y, 0, nullptr, 1, artWidth(art), artHeight(art)), maxItems(maxItemCount), background(art),
      linesArt(lines), firstY(first), linesExtra(extra) {
    // GumpCurrentFrameBitmap takes the bitmap's width from pitch, so it must be set before the
    // first redraw.
    pitch = width;
    AllocateFrame(0, "framedata for CEditListGump");
    upButton = arrow(this, width - 14, 8, kArtUp, kArtUpOver, ScrollUpCallback);
    downButton = arrow(this, width - 14, height - 20, kArtDown, kArtDownOver, ScrollDownCallback);
    // With no rows yet this paints the art alone and does not reach Step(), which is still pure
    // virtual while the base constructor runs.
    RedrawBackground();
}

template <class Row> EditListBase<Row>::~EditListBase() {
    // The rows, retired ones included, are children: the base deletes them.
    for (Entry* e = head; e != nullptr;) {
        Entry* following = e->next;
        delete e;
        e = following;
    }
    head = tail = firstVisible = current = nullptr;
}

// The vector is emptied before any delete, so a call back into the list during a deletion finds
// nothing to delete twice. The validity test skips rows that are already gone.
template <class Row> void EditListBase<Row>::FlushRetired() {
    std::vector<Row*> rows;
    rows.swap(retired);
    for (Row* row : rows)
        if (VH_GUMP_VALID(row)) delete row;
}

template <class Row> void EditListBase<Row>::RedrawBackground() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, background, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    if (count > 0) {
        const plat::Rect clip{0, 0, width, (count - top) * Step() + linesExtra};
        GumpArt::DrawClipped(SpanCopyTrans, linesArt, clip, 0, 0, bitmap.pixels.data(), bitmap.width,
                             bitmap.height);
    }
}

// A full list ignores the call silently, so a filled last row then gets no empty one after it.
template <class Row> void EditListBase<Row>::AddItem(View text, uint32_t id) {
    FlushRetired();
    if (count >= maxItems) return;
    // count still excludes the new row here, so count - top is its index from the top row: with 3
    // rows and top 1 it goes to index 2.
    const int32_t rowY = RowY(count - top);
    ++count;
    // The arrow appears as soon as a second row follows the top one, even if both fit, since
    // scrolling may go on until the last row is at the top.
    if (top + 1 < count) downButton->SetVisible(1);
    auto* entry = new Entry;
    Row* row = MakeRow(rowY);
    row->ownerEntry = entry;
    row->SetVisible(RowShown(rowY) ? 1 : 0);
    CGumpManager::AddGump(row, this, 0);
    row->SetText(text);
    row->value = id;
    row->Render();
    entry->row = row;
    entry->prev = tail;
    if (tail != nullptr) tail->next = entry;
    tail = entry;
    if (head == nullptr) head = firstVisible = entry;
    RedrawBackground();
}

template <class Row> void EditListBase<Row>::MoveRows(Entry* from, int32_t dy) {
    for (Entry* e = from; e != nullptr; e = e->next) {
        e->row->y += dy;
        e->row->SetVisible(RowShown(e->row->y) ? 1 : 0);
    }
}

// Unlinks the entry and frees it at once, but parks its row in retired. Clearing ownerEntry is
// what makes OnChildKey ignore later keys from that row.
template <class Row> void EditListBase<Row>::RemoveEntry(Entry* entry) {
    if (entry == nullptr) return;
    if (current == entry) current = nullptr;
    if (firstVisible == entry) firstVisible = entry->next != nullptr ? entry->next : entry->prev;
    Row* row = entry->row;
    // The focus goes while the row is still linked and owned, so its commit hook runs before the
    // row is hidden and cut loose.
    if (CGumpManager::GetFocusGump() == row) CGumpManager::KillFocus();
    row->SetVisible(0);
    row->ownerEntry = nullptr;
    retired.push_back(row);
    if (head == entry) head = entry->next;
    if (tail == entry) tail = entry->prev;
    if (entry->prev != nullptr) entry->prev->next = entry->next;
    if (entry->next != nullptr) entry->next->prev = entry->prev;
    MoveRows(entry->next, -Step());
    delete entry;
    --count;
    if (top + 1 >= count) downButton->SetVisible(0);
    RedrawBackground();
}

template <class Row> void EditListBase<Row>::ScrollUpCallback(CGump* gump) {
    auto* list = static_cast<EditListBase*>(gump);
    if (list->top < 1) return;
    --list->top;
    if (list->firstVisible != nullptr && list->firstVisible->prev != nullptr)
        list->firstVisible = list->firstVisible->prev;
    // The shift starts at head, not at firstVisible, so rows above the frame keep their distance
    // from the others.
    list->MoveRows(list->head, list->Step());
    if (list->top == 0) list->upButton->SetVisible(0);
    list->downButton->SetVisible(1);
    list->RedrawBackground();
}

template <class Row> void EditListBase<Row>::ScrollDownCallback(CGump* gump) {
    auto* list = static_cast<EditListBase*>(gump);
    // The last row may rise to the top place but no further: with 4 rows, top stops at 3.
    if (list->top + 1 >= list->count) return;
    ++list->top;
    if (list->firstVisible != nullptr && list->firstVisible->next != nullptr)
        list->firstVisible = list->firstVisible->next;
    list->MoveRows(list->head, -list->Step());
    if (list->top >= list->count - 1) list->downButton->SetVisible(0);
    list->upButton->SetVisible(1);
    list->RedrawBackground();
}

template <class Row> void EditListBase<Row>::OnChildSelect(CGump* child) {
    FlushRetired();
    // The old highlight is undone here because SetFocus returns at once when the list already has
    // the focus, so EndEdit would not run.
    if (current != nullptr) {
        current->row->hue = savedHue;
        current->row->Render();
    }
    current = nullptr;
    for (Entry* e = firstVisible; e != nullptr; e = e->next)
        if (e->row == child) current = e;
    if (current == nullptr) return;
    savedHue = current->row->hue;
    current->row->hue = kHighlightHue;
    current->row->Render();
    CGumpManager::SetFocus(this);
}

template <class Row> void EditListBase<Row>::OnChildKey(CGump* child) {
    auto* row = static_cast<Row*>(child);
    auto* entry = static_cast<Entry*>(row->ownerEntry);
    if (entry == nullptr) return;
    // A filled last row gets a successor; an empty last row stays, so the list keeps a place for
    // the next entry.
    if (entry == tail) {
        if (row->TextLength() > 0) AddItem(NewRowText(), 0);
    } else if (Typed() && row->TextLength() == 0) {
        // The focus moves to the neighbour before RemoveEntry, which would otherwise find the
        // emptied row focused and leave no row with the focus.
        Entry* neighbour = entry->prev != nullptr ? entry->prev : entry->next;
        if (neighbour != nullptr) {
            CGumpManager::KillFocus();
            CGumpManager::SetFocus(neighbour->row);
            neighbour->row->OnChar(Row::kKeyEnd);
            neighbour->row->Render();
            if (neighbour->row->y < 8) ScrollUpCallback(this);
        }
        RemoveEntry(entry);
        if (parent != nullptr) parent->OnChildKey(this);
        return;
    }
    if (row->hue != kRowHue) {
        row->hue = kRowHue;
        row->Render();
    }
    if (parent != nullptr) parent->OnChildKey(this);
}

template <class Row> void EditListBase<Row>::OnTab() {
    auto* focus = CGumpManager::GetFocusGump();
    Entry* entry = nullptr;
    for (Entry* e = head; e != nullptr; e = e->next)
        if (e->row == focus) entry = e;
    if (entry == nullptr || entry->next == nullptr) return;
    Row* next = entry->next->row;
    CGumpManager::KillFocus();
    CGumpManager::SetFocus(next);
    next->Render();
    if (next->y + Step() > height) ScrollDownCallback(this);
}

template <class Row> void EditListBase<Row>::EndEdit() {
    if (current == nullptr) return;
    current->row->hue = savedHue;
    current->row->Render();
    current = nullptr;
}

template <class Row> void EditListBase<Row>::Draw(const plat::Rect& clip) {
    FlushRetired();
    if (!visible) return;
    DrawFrame(CurrentFrame(), clip);
    for (CGump* child = lastChild; child != nullptr; child = child->prev)
        if (child->IsVisible()) child->Draw(clip);
}

template <class Row> bool EditListBase<Row>::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

// clickState is 0 with no click pending, 1 after a first press and 2 after a second one before the
// time ran out. held marks a press that became a drag or lasted too long; its release resets the
// sequence.
template <class Row> void EditListBase<Row>::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    pressed = true;
    BringToFront(0);
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = g_TimeSource();
    }
}

template <class Row> void EditListBase<Row>::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    if (held) {
        held = false;
        clickState = 0;
        MouseManager::SetCapture(nullptr);
        return;
    }
    if (clickState == 2) clickState = 0;
    MouseManager::SetCapture(nullptr);
}

template <class Row> void EditListBase<Row>::HandleRButtonUp(int32_t, int32_t) {
    if (parent != nullptr) parent->HandleRButtonUp(0, 0);
}

template <class Row> void EditListBase<Row>::HandleMouseDrag(int32_t px, int32_t py) {
    if (!pressed) return;
    // The threshold decides only when the press stops being a click: from (10, 10), a move to (14,
    // 12) keeps it and one to (15, 10) cancels it. The parent is moved in both cases.
    if (clickState != 0 &&
        (std::abs(px - pressX) >= kDragThreshold || std::abs(py - pressY) >= kDragThreshold)) {
        held = true;
        clickState = 0;
    }
    if (parent != nullptr) parent->Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// Only a lone first press times out; if the button is still down, the later release is treated as
// the end of a hold.
template <class Row> void EditListBase<Row>::Tick() {
    if (clickState != 1 || g_TimeSource() - clickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (pressed) held = true;
}

// The template bodies live in this source file and the header declares these two instances extern,
// so a list with another row type needs its own line here.
template class EditListBase<CInputControlGump>;
template class EditListBase<CUnicodeInputControlGump>;

// --- the 8-bit list ------------------------------------------------------------------------------

CEditListGump::CEditListGump(int32_t x, int32_t y, CGump*, int32_t, uint32_t art, int32_t maxItemCount)
    : EditListBase(x, y, art, maxItemCount, art + 1, 3, 9) {
    debugName = "edit list gump";
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::EditList, commitList<CEditListGump>);
}

int32_t CEditListGump::Step() const {
    const int32_t h = GumpArt::Height(kRowArt);
    return h > 0 ? h + 1 : kDefaultStep;
}

// Index 2 gives 2 * 17 + 3 = 37 and is moved to 38; indexes 3 and 4 end at 55 and 73. Others keep
// the plain result, such as 20 for index 1.
int32_t CEditListGump::RowY(int32_t shownIndex) const {
    const int32_t rowY = shownIndex * 17 + 3;
    // The art's row lines are not evenly spaced.
    switch (rowY) {
    case 37:
        return 38;
    case 54:
        return 55;
    case 71:
        return 73;
    default:
        return rowY;
    }
}

// playerList is read when a row is made, so it must be set before the first AddItem; rows already
// made keep their form.
CInputControlGump* CEditListGump::MakeRow(int32_t rowY) {
    auto* row = new CInputControlGump(rowX, rowY, this, InputControlSize{136, 17}, 0, maxLength, 1, kRowHue,
                                      !playerList, false, 0);
    row->targetOnDoubleClick = playerList;
    return row;
}

void CEditListGump::OnChar(int32_t key) {
    if (!playerList || key != CInputControlGump::kKeyDelete) return;
    if (current != nullptr && current != tail) RemoveEntry(current);
}

// --- the UTF-16 list -----------------------------------------------------------------------------

CUnicodeEditListGump::CUnicodeEditListGump(int32_t x, int32_t y, int32_t, int32_t, uint32_t art,
                                           int32_t maxItemCount, int32_t rowLength)
    : EditListBase(x, y, art, maxItemCount, art - 1, 7, 13) {
    debugName = "unicode edit list gump";
    maxLength = rowLength;
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::UnicodeEditList,
                                     commitList<CUnicodeEditListGump>);
}

void CUnicodeEditListGump::AddItemAscii(std::string_view text, uint32_t id) {
    if (text.size() >= 1024) return;
    std::u16string wide;
    // The step through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, where a
    // signed char would give 0xFFE9.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    AddItem(wide, id);
}

CUnicodeInputControlGump* CUnicodeEditListGump::MakeRow(int32_t rowY) {
    return new CUnicodeInputControlGump(rowX, rowY, this, InputControlSize{136, kRowStep}, 0, maxLength, 1,
                                        kRowHue, true, false, 0);
}
