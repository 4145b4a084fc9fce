// The book window: its page store, drawing, page turning, the commit and the editing keys.
#include "windows/windows_book_gump.h"

#include "core/time_source.h"
#include "core/unicode_str.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_sound_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "world/world_items.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kPreviousCorner = 511;
constexpr uint32_t kNextCorner = 512;
constexpr uint16_t kInk = 0xC8C6;
constexpr uint16_t kNumberInk = 0xA106;
constexpr uint16_t kCaretInk = 0x9821;
// The text area shared by both pages, 178 pixels high: at a line height of 16 it would hold 11
// lines. The left and right pages differ only in where their text starts.
constexpr int32_t kPageTop = 32;
constexpr int32_t kPageBottom = 210;
constexpr int32_t kLeftX = 38;
constexpr int32_t kRightX = 224;
constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
// Navigation keys come as this plus their virtual key.
constexpr int32_t kKeyBase = 0xE000;

// The view need not end in a zero, which the width call needs, hence the copy. The font is put
// back so that measuring does not change what the caller draws with.
int32_t fontWidth(std::u16string_view text) {
    const std::u16string copy(text);
    UnicodeSetFont(1);
    const int32_t width = UnicodeGetStringWidth(copy.c_str());
    UnicodeRestoreFont();
    return width;
}

// Gives the text as UTF-8 in a buffer of the given size, cut at the first zero. SendChanges uses
// it to limit a title or author by bytes as well as by units.
std::string encoded(const std::u16string& units, size_t bytes) {
    std::string out(bytes, '\0');
    UnicodeToUtf8(out.data(), units.c_str(), static_cast<int32_t>(bytes));
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

void send(const MessageBuffer& message) {
    SendOnMainConnection(message);
}

void playPageSound() {
    SoundManager::PlaySoundIfEnabled(kBookPageSound, 0, 0);
}

// The number of units of the line that fit in the page's width, cut after a blank where one lies
// inside; the whole line when it fits.
size_t wrapPoint(const std::u16string& line) {
    if (CBookGump::measure(line) <= kBookLineWidth) return line.size();
    // Measures ever longer beginnings of the line, so fit ends as the number of units within the
    // width.
    size_t fit = 0;
    while (fit < line.size() &&
           CBookGump::measure(std::u16string_view(line).substr(0, fit + 1)) <= kBookLineWidth)
        ++fit;
    // Looks back from the first unit that does not fit. If 7 units of "hello world" fit, the blank
    // at 5 is found and 6 is returned: "hello " stays and "world" moves on. A blank at the very
    // start is not used, as cutting there would move nearly the whole line.
    const size_t blank = line.rfind(u' ', fit);
    if (blank != std::u16string::npos && blank > 0) return blank + 1;
    // At least one unit stays, even if it is wider than the page, so wrapping makes progress and
    // comes to an end.
    return std::max<size_t>(fit, 1);
}

} // namespace

std::u16string BookTextFromUtf8(std::string_view bytes, size_t maxUnits) {
    const std::string copy(bytes);
    // A UTF-8 byte yields at most one UTF-16 unit, so the byte count plus one for the final zero
    // is room enough.
    std::u16string units(copy.size() + 1, u'\0');
    Utf8ToUnicode(units.data(), copy.c_str(), static_cast<int32_t>(copy.size() + 1));
    units.resize(std::min(std::char_traits<char16_t>::length(units.c_str()), maxUnits));
    return units;
}

// Wrapping, the caret's place and the page numbers measure through this pointer, so replacing it
// changes them together.
int32_t (*CBookGump::measure)(std::u16string_view) = fontWidth;

CBookGump::CBookGump(int32_t x_, int32_t y_, uint32_t art, CDynamicItem* book_, std::string_view title_,
                     std::string_view author_, uint16_t pageCount_, uint8_t allPages_, uint8_t editable_,
                     uint8_t headerKind_)
    : CGump(x_, y_, 0, book_, 1, 0, 0), book(book_), allPages(allPages_), editable(editable_),
      headerKind(headerKind_), pageCount(pageCount_) {
    debugName = "book gump";
    artId = static_cast<int32_t>(art);
    GumpArt::GetSize(art, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CBookGump");
    // The book's gump slot points back at its window; the destructor clears it again.
    if (owner != nullptr) owner->gump = this;
    title = BookTextFromUtf8(title_, kBookTitleUnits);
    author = BookTextFromUtf8(author_, kBookAuthorUnits);
    // Either the whole book is held, or just the two pages of the open spread, which are then
    // asked for from the server. Page() hides the difference, and it needs this size set before
    // the first redraw.
    pages.resize(allPages != 0 ? pageCount : 2);
    RedrawPages();
    if (allPages == 0) requestShown();
    playPageSound();
}

// Only ties window and book together. It loads no art, allocates no page records, asks for nothing
// and plays no sound.
CBookGump::CBookGump(int32_t x_, int32_t y_, CDynamicItem* book_, int32_t frameCount_)
    : CGump(x_, y_, 0, book_, frameCount_, 0, 0), book(book_) {
    debugName = "book gump";
    if (owner != nullptr) owner->gump = this;
}

CBookGump::~CBookGump() {
    // Closing is also a commit: edits not yet sent go out while the book pointer and the pages
    // still exist.
    SendChanges();
    playPageSound();
    // The slot is cleared only if it still names this window; another window may have taken it
    // since.
    if (owner != nullptr && owner->gump == this) owner->gump = nullptr;
}

// A window that calls itself a book but is not a CBookGump is passed over, and the search goes on.
CBookGump* CBookGump::FindForBook(const CObj* book) {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (!g->IsBookGump() || g->owner != book) continue;
        if (auto* window = dynamic_cast<CBookGump*>(g)) return window;
    }
    return nullptr;
}

// Page numbers start at 1. With the whole book held, page 5 is record 4; otherwise records count
// from the open spread, so at spread 4 pages 4 and 5 are records 0 and 1 and page 6 gives null.
// The pointer is good only until the pages are replaced, as turnTo does when it holds a single
// spread.
BookPage* CBookGump::Page(int32_t pageNumber) {
    if (pageNumber < 1 || pageNumber > pageCount) return nullptr;
    const int32_t index = allPages != 0 ? pageNumber - 1 : pageNumber - currentPage;
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return nullptr;
    return &pages[static_cast<size_t>(index)];
}

// Side 0 is the left page and 1 the right. The cover, spread 0, has no left page, and its right
// page is page 1.
BookPage* CBookGump::shown(int32_t side) {
    if (side == 0 && currentPage == 0) return nullptr;
    return Page(currentPage + side);
}

// Takes a page's text from outside and cuts it to the line and unit limits. The result is false
// when the page is not held, as when an answer comes after the reader has turned on. The text
// replaces edits not yet sent, so the page no longer counts as changed.
bool CBookGump::ReceivePage(uint16_t pageNumber, std::vector<std::u16string> lines) {
    BookPage* record = Page(pageNumber);
    if (record == nullptr) return false;
    if (lines.size() > static_cast<size_t>(kBookPageLines)) lines.resize(kBookPageLines);
    for (std::u16string& line : lines)
        if (line.size() > kBookLineUnits) line.resize(kBookLineUnits);
    record->lines = std::move(lines);
    record->changed = false;
    // Without the whole book, a page that is held is also on show, so the numbers need no test.
    if (allPages == 0 || pageNumber == currentPage || pageNumber == currentPage + 1) RedrawPages();
    return true;
}

void CBookGump::ReplaceHeader(std::string_view title_, std::string_view author_) {
    title = BookTextFromUtf8(title_, kBookTitleUnits);
    author = BookTextFromUtf8(author_, kBookAuthorUnits);
    RedrawPages();
}

void CBookGump::requestShown() {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t number = currentPage + side;
        // Skips page 0 beside the cover and a page past the end: a 20 page book open at 20 asks
        // for page 20 alone.
        if (number < 1 || number > pageCount) continue;
        MessageBuffer message;
        PacketManager::SendBookPageRequest(message, book != nullptr ? book->GetSerial() : 0,
                                           static_cast<uint16_t>(number));
        send(message);
    }
}

// Paints the whole frame again from the current state: art, corners, cover text or page lines,
// caret and page numbers. Methods that change text, caret or spread rely on a call to it before
// the change can be seen.
void CBookGump::RedrawPages() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artId), 0, 0, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    int32_t cornerWidth = 0, cornerHeight = 0;
    if (currentPage != 0)
        GumpArt::Draw(SpanCopyTrans, kPreviousCorner, 0, 0, bitmap.pixels.data(), bitmap.width,
                      bitmap.height);
    // The same test as in NextSpread and in the corner press, so the corner shows only where a
    // press would turn: in a 20 page book it is there at spread 18 and gone at 20.
    if (currentPage + 1 < pageCount) {
        GumpArt::GetSize(kNextCorner, &cornerWidth, &cornerHeight);
        GumpArt::Draw(SpanCopyTrans, kNextCorner, width - cornerWidth, 0, bitmap.pixels.data(), bitmap.width,
                      bitmap.height);
    }
    UnicodeSetFont(1);
    const plat::Rect all{0, 0, bitmap.width, bitmap.height};
    if (currentPage == 0) {
        UnicodeDrawStringWrap(bitmap.pixels.data(), kBookLineWidth, bitmap.width, title.c_str(), kLeftX, 62,
                              kInk, all, 0);
        UnicodeDrawString(bitmap.pixels.data(), bitmap.width, u"by", 41, 132, kNumberInk, all);
        UnicodeDrawString(bitmap.pixels.data(), bitmap.width, author.c_str(), kLeftX, 156, kInk, all);
    }
    // The caret is drawn only for the focused window, which is why a redraw after losing the focus
    // removes it.
    const bool focused = CGumpManager::GetFocusGump() == this;
    for (int32_t side = 0; side < 2; ++side) {
        const BookPage* record = shown(side);
        const int32_t px = side == 0 ? kLeftX : kRightX;
        const plat::Rect clip{px, kPageTop, px + kBookLineWidth, kPageBottom};
        if (record != nullptr) {
            for (size_t k = 0; k < record->lines.size(); ++k) {
                const int32_t top = kPageTop + static_cast<int32_t>(k) * lineHeight;
                if (top + lineHeight > kPageBottom) break;
                UnicodeDrawString(bitmap.pixels.data(), bitmap.width, record->lines[k].c_str(), px, top, kInk,
                                  clip);
            }
        }
        if (focused && caretPage == currentPage + side && record != nullptr) {
            // The caret may stand one line past the last one, where there is no text yet; an empty
            // string then stands in for it.
            const std::u16string& line =
                caretLine < static_cast<int32_t>(record->lines.size()) ? record->lines[caretLine] : u"";
            const int32_t cx =
                px + measure(std::u16string_view(line).substr(0, std::min<size_t>(caretColumn, line.size())));
            UnicodeDrawString(bitmap.pixels.data(), bitmap.width, u"_", cx,
                              kPageTop + caretLine * lineHeight + 4, kCaretInk, clip);
        }
        const int32_t number = currentPage + side;
        if (number >= 1 && number <= pageCount) {
            const std::u16string text = [number] {
                const std::string digits = std::to_string(number);
                return std::u16string(digits.begin(), digits.end());
            }();
            // The middle of each page's foot: a number 10 pixels wide on the left page starts at
            // 111.
            const int32_t centre = side == 0 ? 116 : 302;
            UnicodeDrawString(bitmap.pixels.data(), bitmap.width, text.c_str(), centre - measure(text) / 2,
                              202, kNumberInk, all);
        }
    }
    UnicodeRestoreFont();
}

// Sends what was edited, the header first and then the changed pages. Marks are cleared as
// messages go out, so it can be called on each turn and on closing without sending anything twice.
// A window that holds only one spread sends nothing.
void CBookGump::SendChanges() {
    if (allPages == 0 || book == nullptr) return;
    const uint32_t serial = book->GetSerial();
    if (headerChanged) {
        MessageBuffer message;
        // Encoding and decoding again cuts the text to what fits in 60 bytes: 30 characters of
        // three bytes each would need 90, so the title sent can be shorter than the one shown.
        const std::u16string t = BookTextFromUtf8(encoded(title, 60), kBookTitleUnits);
        const std::u16string a = BookTextFromUtf8(encoded(author, 30), kBookAuthorUnits);
        if (headerKind == 2)
            PacketManager::SendBookHeaderNew(message, serial, t, a);
        else
            PacketManager::SendBookHeader(message, serial, t, a);
        send(message);
        headerChanged = false;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].changed) continue;
        MessageBuffer message;
        // The whole book is held here, so the record's index plus one is the page number.
        PacketManager::SendBookPage(message, serial, static_cast<uint16_t>(i + 1), pages[i].lines);
        send(message);
        pages[i].changed = false;
    }
}

// The spread is named by its left page, an even number, 0 for the cover. Changes are sent before
// the pages can be replaced, and currentPage is set before requestShown reads it. resetCaret is
// false when the caret has already been moved and the spread only has to follow it.
void CBookGump::turnTo(uint16_t spread, bool resetCaret) {
    SendChanges();
    currentPage = spread;
    if (allPages == 0) {
        // Emptied so that the old spread's text does not stand under the new page numbers until
        // the answers arrive.
        pages.assign(2, BookPage{});
        requestShown();
    }
    if (Editable() && resetCaret) {
        // The cover has no left page, so there the caret goes to page 1.
        caretPage = std::max<int32_t>(currentPage, 1);
        caretLine = 0;
        caretColumn = 0;
    }
    RedrawPages();
    playPageSound();
}

void CBookGump::NextSpread() {
    BringToFront(1);
    if (currentPage + 1 >= pageCount) return;
    turnTo(static_cast<uint16_t>(currentPage + 2), true);
}

void CBookGump::PreviousSpread() {
    BringToFront(1);
    if (currentPage == 0) return;
    // Spreads are even and the cover has returned above, so taking 2 away cannot pass below 0.
    turnTo(static_cast<uint16_t>(currentPage - 2), true);
}

void CBookGump::Draw(const plat::Rect& clip) {
    CGump::Draw(clip);
}

bool CBookGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

// Tries the corners first, then the text area. A press in the text of an editable book sets the
// focus and the caret; one that hits neither starts dragging the window.
void CBookGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    pressX = px;
    pressY = py;
    dragging = false;
    int32_t cw = 0, ch = 0;
    // A second press on a corner within the double-click time goes on to the cover or the last spread.
    const uint32_t now = g_TimeSource();
    const bool again = now - cornerPressTime <= plat::doubleClickTime();
    GumpArt::GetSize(kPreviousCorner, &cw, &ch);
    if (currentPage != 0 && px < cw && py < ch) {
        // cornerPressed is -1 for the left corner, 1 for the right and 0 for a press elsewhere, so
        // both presses must hit the same corner. The first press has already turned one spread:
        // from 8, two quick presses on the left go to 6 and then to 0.
        const bool jump = again && cornerPressed == -1;
        cornerPressed = -1;
        cornerPressTime = now;
        return jump ? turnTo(0, true) : PreviousSpread();
    }
    GumpArt::GetSize(kNextCorner, &cw, &ch);
    if (currentPage + 1 < pageCount && px >= width - cw && py < ch) {
        const bool jump = again && cornerPressed == 1;
        cornerPressed = 1;
        cornerPressTime = now;
        // The last spread: 20 for a book of 20 pages as well as for one of 21.
        return jump ? turnTo(static_cast<uint16_t>(pageCount - pageCount % 2), true) : NextSpread();
    }
    cornerPressed = 0;
    if (!Editable() || py < kPageTop || py >= kPageBottom) {
        dragging = true;
        return;
    }
    // The gap between the pages and the outer margins give -1, which makes the press a drag.
    const int32_t side = px >= kLeftX && px < kLeftX + kBookLineWidth     ? 0
                         : px >= kRightX && px < kRightX + kBookLineWidth ? 1
                                                                          : -1;
    BookPage* record = side < 0 ? nullptr : shown(side);
    if (record == nullptr) {
        dragging = true;
        return;
    }
    // Must come before the redraw, which draws the caret only in the focused window.
    CGumpManager::SetFocus(this);
    caretPage = currentPage + side;
    // A press below the text goes to the spot just after the last line, if the page has room for
    // one more: on a page with 3 lines that is index 3, a line insertUnit creates when something
    // is typed.
    caretLine = std::clamp<int32_t>(
        (py - kPageTop) / lineHeight, 0,
        std::min<int32_t>(static_cast<int32_t>(record->lines.size()), fittingLines() - 1));
    const std::u16string line =
        caretLine < static_cast<int32_t>(record->lines.size()) ? record->lines[caretLine] : u"";
    caretColumn = UnicodeGetCharIndexAtX(line.c_str(), px - (side == 0 ? kLeftX : kRightX));
    caretColumn = std::clamp<int32_t>(caretColumn, 0, static_cast<int32_t>(line.size()));
    RedrawPages();
}

void CBookGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CBookGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CBookGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!dragging) return;
    Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// At least 1, so that the last fitting index, one less, is not negative. The line height is taken
// as at least 1 to avoid dividing by zero.
int32_t CBookGump::fittingLines() const {
    return std::max<int32_t>(1, (kPageBottom - kPageTop) / std::max<int32_t>(lineHeight, 1));
}

// Moves what is too wide for the line to the front of the next one and then wraps that one too,
// across pages if needed. The result is false when nothing had to move; true also covers text
// dropped at the end of the book.
bool CBookGump::WrapLine(int32_t pageNumber, int32_t line) {
    BookPage* record = Page(pageNumber);
    if (record == nullptr || line < 0 || line >= static_cast<int32_t>(record->lines.size())) return false;
    std::u16string& text = record->lines[line];
    const size_t cut = wrapPoint(text);
    if (cut >= text.size()) return false;
    std::u16string tail = text.substr(cut);
    text.resize(cut);
    record->changed = true;
    // A caret at the cut stays at the end of the upper line, one beyond it moves along: with a cut
    // at 6, a caret at 8 comes to column 2 of the next line.
    const bool caretMoves =
        caretPage == pageNumber && caretLine == line && caretColumn > static_cast<int32_t>(cut);
    int32_t nextPage = pageNumber;
    int32_t nextLine = line + 1;
    if (nextLine >= static_cast<int32_t>(record->lines.size())) {
        if (nextLine < fittingLines()) {
            // Adding a line can move the strings in memory, so text must not be used from here on.
            record->lines.emplace_back();
        } else {
            nextPage = pageNumber + 1;
            nextLine = 0;
            BookPage* following = Page(nextPage);
            // The last page loses what does not fit.
            if (following == nullptr) {
                if (caretMoves) caretColumn = static_cast<int32_t>(cut);
                return true;
            }
            // The page is full, so the rest opens a new first line on the next page and pushes
            // that page's lines down.
            following->lines.insert(following->lines.begin(), std::u16string());
            if (static_cast<int32_t>(following->lines.size()) > fittingLines()) {
                // The overfull page pushes its own last line on.
                std::u16string last = following->lines.back();
                following->lines.pop_back();
                if (BookPage* after = Page(nextPage + 1)) {
                    after->lines.insert(after->lines.begin(), std::move(last));
                    after->changed = true;
                }
            }
        }
    }
    BookPage* target = Page(nextPage);
    std::u16string& next = target->lines[static_cast<size_t>(nextLine)];
    next = tail + next;
    if (next.size() > kBookLineUnits) next.resize(kBookLineUnits);
    target->changed = true;
    if (caretMoves) {
        caretColumn -= static_cast<int32_t>(cut);
        caretPage = nextPage;
        caretLine = nextLine;
    }
    // The next line has grown and may now be too wide itself. The recursion ends at a line that
    // fits or at the last page held.
    WrapLine(nextPage, nextLine);
    return true;
}

// Types one unit at the caret. On the spot after the last line the missing line is made first; a
// line already at its unit limit takes nothing more.
void CBookGump::insertUnit(char16_t unit) {
    BookPage* record = Page(caretPage);
    if (record == nullptr) return;
    if (caretLine >= static_cast<int32_t>(record->lines.size())) {
        if (caretLine >= fittingLines()) return;
        record->lines.resize(static_cast<size_t>(caretLine) + 1);
    }
    std::u16string& line = record->lines[static_cast<size_t>(caretLine)];
    if (line.size() >= kBookLineUnits) return;
    caretColumn = std::clamp<int32_t>(caretColumn, 0, static_cast<int32_t>(line.size()));
    line.insert(line.begin() + caretColumn, unit);
    ++caretColumn;
    record->changed = true;
    // Also carries the caret to the next line, or page, when the typed unit lands past the cut.
    WrapLine(caretPage, caretLine);
}

// Breaks the line at the caret: the part behind it becomes a line of its own below, and overfull
// pages hand their last line on until one has room.
void CBookGump::splitLine() {
    BookPage* record = Page(caretPage);
    if (record == nullptr) return;
    if (caretLine >= static_cast<int32_t>(record->lines.size()))
        record->lines.resize(static_cast<size_t>(caretLine) + 1);
    std::u16string& line = record->lines[static_cast<size_t>(caretLine)];
    caretColumn = std::clamp<int32_t>(caretColumn, 0, static_cast<int32_t>(line.size()));
    std::u16string tail = line.substr(static_cast<size_t>(caretColumn));
    line.resize(static_cast<size_t>(caretColumn));
    record->lines.insert(record->lines.begin() + caretLine + 1, std::move(tail));
    record->changed = true;
    // Lines past the page's foot move on to the next page, or are lost on the last one.
    for (int32_t p = caretPage; Page(p) != nullptr; ++p) {
        BookPage* here = Page(p);
        if (static_cast<int32_t>(here->lines.size()) <= fittingLines()) break;
        std::u16string last = here->lines.back();
        here->lines.pop_back();
        BookPage* after = Page(p + 1);
        if (after == nullptr) break;
        after->lines.insert(after->lines.begin(), std::move(last));
        after->changed = true;
    }
    caretColumn = 0;
    // On the page's last line the new line has just been pushed to the top of the next page, so
    // the caret goes there and the spread follows. At the end of the last page the caret keeps its
    // line.
    if (caretLine + 1 < fittingLines()) {
        ++caretLine;
    } else if (Page(caretPage + 1) != nullptr) {
        ++caretPage;
        caretLine = 0;
        followCaret();
    }
}

// Removes the unit before the caret, joins the line to the one above at a line's start, or to the
// previous page at the page's start. On the spot after the last line nothing happens.
void CBookGump::backspace() {
    BookPage* record = Page(caretPage);
    if (record == nullptr || caretLine >= static_cast<int32_t>(record->lines.size())) return;
    std::u16string& line = record->lines[static_cast<size_t>(caretLine)];
    if (caretColumn > 0) {
        caretColumn = std::min<int32_t>(caretColumn, static_cast<int32_t>(line.size()));
        line.erase(line.begin() + caretColumn - 1);
        --caretColumn;
        // A page left with one empty line goes back to having no lines.
        if (record->lines.size() == 1 && line.empty()) record->lines.clear();
        record->changed = true;
        return;
    }
    if (caretLine == 0) return joinWithPreviousPage();
    std::u16string& previous = record->lines[static_cast<size_t>(caretLine) - 1];
    // Taken before the join, so the caret stands where the two lines meet. WrapLine may then split
    // the joined line again and take the caret along.
    caretColumn = static_cast<int32_t>(previous.size());
    previous += line;
    if (previous.size() > kBookLineUnits) previous.resize(kBookLineUnits);
    record->lines.erase(record->lines.begin() + caretLine);
    --caretLine;
    record->changed = true;
    WrapLine(caretPage, caretLine);
}

// Moves the page's first line up to the end of the previous page's last line, with the caret at
// the joint. On page 1, or when the previous page is not held, nothing happens.
void CBookGump::joinWithPreviousPage() {
    BookPage* previous = Page(caretPage - 1);
    BookPage* record = Page(caretPage);
    if (previous == nullptr || record == nullptr) return;
    const std::u16string moved = record->lines.empty() ? std::u16string() : record->lines.front();
    if (!record->lines.empty()) record->lines.erase(record->lines.begin());
    record->changed = true;
    previous->changed = true;
    --caretPage;
    // An empty page gets a line, so that there is a last line to append to.
    if (previous->lines.empty()) previous->lines.emplace_back();
    caretLine = static_cast<int32_t>(previous->lines.size()) - 1;
    std::u16string& last = previous->lines.back();
    caretColumn = static_cast<int32_t>(last.size());
    last = (last + moved).substr(0, kBookLineUnits);
    WrapLine(caretPage, caretLine);
    // Comes after WrapLine, which may have carried the caret back over to the next page.
    followCaret();
}

// A missing page counts as having no lines, so navigate can ask about neighbouring pages without
// checking that they exist.
int32_t CBookGump::lineCount(int32_t pageNumber) {
    const BookPage* record = Page(pageNumber);
    return record != nullptr ? static_cast<int32_t>(record->lines.size()) : 0;
}

int32_t CBookGump::lineLength(int32_t pageNumber, int32_t line) {
    const BookPage* record = Page(pageNumber);
    if (record == nullptr || line < 0 || line >= static_cast<int32_t>(record->lines.size())) return 0;
    return static_cast<int32_t>(record->lines[static_cast<size_t>(line)].size());
}

// Opens the spread that holds the caret's page: pages 4 and 5 both give 4, page 1 gives the cover.
// A real change goes through turnTo, so moving the caret across spreads also sends the edits made
// so far.
void CBookGump::followCaret() {
    const uint16_t spread = static_cast<uint16_t>(caretPage - caretPage % 2);
    if (spread != currentPage) turnTo(spread, false);
}

// Puts the caret as near to the wanted place as the text allows. The line is settled before the
// column, whose limit depends on it. A page that is not held leaves the caret where it was, which
// is how navigate stops at the ends of the book.
void CBookGump::moveCaretTo(int32_t pageNumber, int32_t line, int32_t column) {
    if (Page(pageNumber) == nullptr) return;
    caretPage = pageNumber;
    caretLine = std::clamp(line, 0, std::min(lineCount(pageNumber), fittingLines() - 1));
    caretColumn = std::clamp(column, 0, lineLength(pageNumber, caretLine));
    followCaret();
}

void CBookGump::navigate(uint32_t key) {
    const int32_t lines = lineCount(caretPage);
    // The last line the caret may stand on: the one after the last line, when it fits.
    const int32_t lastSpot = std::min(lines, fittingLines() - 1);
    switch (key) {
    case plat::VK_HOME:
        caretColumn = 0;
        break;
    case plat::VK_END:
        caretColumn = lineLength(caretPage, caretLine);
        break;
    // Left and right cross lines but stay on the page; only the vertical keys go on to another
    // one.
    case plat::VK_LEFT:
        if (caretColumn > 0)
            --caretColumn;
        else if (caretLine > 0)
            moveCaretTo(caretPage, caretLine - 1, lineLength(caretPage, caretLine - 1));
        break;
    case plat::VK_RIGHT:
        if (caretColumn < lineLength(caretPage, caretLine))
            ++caretColumn;
        else if (caretLine + 1 < lines)
            moveCaretTo(caretPage, caretLine + 1, 0);
        break;
    // From the first line, up goes only from a right page to the left page beside it, 5 to 4, so
    // it does not turn the spread. Down mirrors this from left to right.
    case plat::VK_UP:
        if (caretLine > 0)
            moveCaretTo(caretPage, caretLine - 1, caretColumn);
        else if (caretPage % 2 == 1 && caretPage > 1)
            moveCaretTo(caretPage - 1, lineCount(caretPage - 1), caretColumn);
        break;
    case plat::VK_DOWN:
        if (caretLine < lastSpot)
            moveCaretTo(caretPage, caretLine + 1, caretColumn);
        else if (caretPage % 2 == 0)
            moveCaretTo(caretPage + 1, 0, caretColumn);
        break;
    // The first press goes to the top of the page, the next to the top of the page before, turning
    // the spread when needed.
    case plat::VK_PRIOR:
        if (caretLine > 0)
            moveCaretTo(caretPage, 0, caretColumn);
        else if (caretPage > 1)
            moveCaretTo(caretPage - 1, 0, caretColumn);
        break;
    case plat::VK_NEXT:
        if (caretLine < lastSpot)
            moveCaretTo(caretPage, lastSpot, caretColumn);
        else
            moveCaretTo(caretPage + 1, lineCount(caretPage + 1), caretColumn);
        break;
    // Done as a step to the right and a backspace: in "abc" with the caret at 1 it moves to 2,
    // removes the b and is back at 1. At a line's end the step leads to the next line, which is
    // joined on. If the caret could not move, there is nothing behind it to delete.
    case plat::VK_DELETE: {
        const int32_t page = caretPage, line = caretLine, column = caretColumn;
        navigate(plat::VK_RIGHT);
        if (caretPage != page || caretLine != line || caretColumn != column) backspace();
        break;
    }
    default:
        break;
    }
}

// Enter and backspace are tested before the character range, which starts at 0x20. Values above
// 0xE000 are navigation: Home, 0x24, comes as 0xE024. Other values return without a redraw.
void CBookGump::OnChar(int32_t key) {
    if (!Editable() || CGumpManager::GetFocusGump() != this) return;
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
    RedrawPages();
}

// The hook only redraws: the caret goes because the window no longer has the focus, so it depends
// on the focus having moved by the time it runs.
void InstallBookFocusHooks() {
    // Losing the focus takes the caret away.
    CGumpManager::SetFocusCommitHook(CGumpManager::FocusCommit::Book,
                                     [](CGump* book) { static_cast<CBookGump*>(book)->RedrawPages(); });
}
