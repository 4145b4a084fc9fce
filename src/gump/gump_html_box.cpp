// The HTML box: geometry, painting, editing of the first run, the keys, and following links.
#include "gump/gump_html_box.h"

#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each callback in here may be null and is tested before it is called.
HtmlBoxServices g_services;
// One clipboard for all boxes, kept inside the program: Shift+Delete fills it and Shift+Insert
// reads it.
std::u16string g_clipboard;
// Size is recorded during a resize, position when a move is released.
CHTMLBox::Place g_lastPlace;

// These codes are 0xE000 plus the Windows virtual-key code, for example 0x23 for End. That lies in
// Unicode's private use area, so they do not collide with the control codes and ordinary
// characters OnChar also receives.
constexpr int32_t kKeyEnd = 0xE023;
constexpr int32_t kKeyHome = 0xE024;
constexpr int32_t kKeyLeft = 0xE025;
constexpr int32_t kKeyUp = 0xE026;
constexpr int32_t kKeyRight = 0xE027;
constexpr int32_t kKeyDown = 0xE028;
constexpr int32_t kKeyInsert = 0xE02D;
constexpr int32_t kKeyDelete = 0xE02E;

bool held(plat::UINT vk) {
    return plat::keyState(vk) < 0;
}

// Shift alone: the keys extend the selection.
bool extending() {
    return held(plat::VK_SHIFT) && !held(plat::VK_CONTROL) && !held(plat::VK_MENU);
}

// Only the text is folded to lower case, so the prefix itself must be given in lower case.
bool startsWithAscii(const std::u16string& text, const char* prefix) {
    for (size_t k = 0; prefix[k] != 0; ++k) {
        if (k >= text.size()) return false;
        char16_t c = text[k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != static_cast<unsigned char>(prefix[k])) return false;
    }
    return true;
}

void appendEncoded(std::string* out, uint32_t byte) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", byte & 0xFF);
    *out += escape;
}

} // namespace

void SetHtmlBoxServices(const HtmlBoxServices& services) {
    g_services = services;
}

// Returns an empty string for any other scheme, which the caller takes as a refusal. Printable
// ASCII passes unchanged, including %, so escapes already in the link are not encoded twice.
// Everything else becomes percent-encoded UTF-8: a space gives %20 and U+00E9 gives %C3%A9.
std::string SafeBrowserAddress(const std::u16string& href) {
    if (!startsWithAscii(href, "http://") && !startsWithAscii(href, "https://")) return {};
    std::string out;
    for (size_t k = 0; k < href.size(); ++k) {
        uint32_t c = href[k];
        if (c > 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < href.size() && href[k + 1] >= 0xDC00 &&
            href[k + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The extra step of k skips the low half, which would otherwise be encoded
            // again as a stray.
            c = 0x10000 + ((c - 0xD800) << 10) + (href[k + 1] - 0xDC00);
            ++k;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Half a pair has no valid UTF-8 form, so the replacement character goes out as
            // %EF%BF%BD.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            appendEncoded(&out, c);
        } else if (c < 0x800) {
            appendEncoded(&out, 0xC0 | (c >> 6));
            appendEncoded(&out, 0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            appendEncoded(&out, 0xE0 | (c >> 12));
            appendEncoded(&out, 0x80 | ((c >> 6) & 0x3F));
            appendEncoded(&out, 0x80 | (c & 0x3F));
        } else {
            appendEncoded(&out, 0xF0 | (c >> 18));
            appendEncoded(&out, 0x80 | ((c >> 12) & 0x3F));
            appendEncoded(&out, 0x80 | ((c >> 6) & 0x3F));
            appendEncoded(&out, 0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The box starts as one pixel without a document; SetRect gives it its size and SetText its
// content, and Render does nothing until a document exists.
CHTMLBox::CHTMLBox(CGump* parent, int32_t boxId, uint32_t boxStyle, int32_t tab, bool addToParent)
    : CGump(0, 0, 0, nullptr, 1, 1, 1), id(boxId), tabToParent(tab), style(boxStyle) {
    debugName = "HTMLBox";
    AllocateFrame(0, "HTMLBox frame0");
    borderBase = (style & (kHtmlSingleLine | kHtmlBoxSmallBorder)) != 0 ? 3000 : 3500;
    if ((style & kHtmlBoxNoScrollBar) == 0) scrollBar = new CChatScrollBar(this);
    if (addToParent) CGumpManager::AddGump(this, parent, 0);
}

// Editing works on the first run alone, so this is the text that selStart and selEnd index, in
// UTF-16 units.
const std::u16string* CHTMLBox::Text() const {
    return document != nullptr && !document->runs.empty() ? &document->runs[0].text : nullptr;
}

const std::u16string& CHTMLBox::Clipboard() {
    return g_clipboard;
}

void CHTMLBox::ResetClipboard() {
    g_clipboard.clear();
}

CHTMLBox::Place& CHTMLBox::LastPlace() {
    return g_lastPlace;
}

int32_t CHTMLBox::textLength() const {
    const std::u16string* text = Text();
    return text != nullptr ? static_cast<int32_t>(text->size()) : 0;
}

bool CHTMLBox::inText(int32_t px, int32_t py) const {
    return px >= textRect.left && px < textRect.right && py >= textRect.top && py < textRect.bottom;
}

void CHTMLBox::SetText(const char16_t* html, int32_t defaultTextColour) {
    document = std::make_unique<CHTMLDocument>(html, style, defaultTextColour);
    // A provisional range: Render replaces it with the measured one, unless there is no frame to
    // draw into.
    scrollRange = 100;
    scrollPos = 0;
    setBar();
    Render();
}

void CHTMLBox::SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    x = newX;
    y = newY;
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    // The pitch is the width rounded up to a multiple of 8: 101 becomes 104. It must be set before
    // the frame is allocated.
    pitch = std::max((width + 7) & ~7, 8);
    AllocateFrame(0, "HTMLBox frame0");
    if ((style & kHtmlBoxNoBorder) != 0) {
        textRect = {0, 0, width, height};
    } else {
        int32_t left = 0, top = 0, unused = 0;
        GumpArt::GetSize(borderBase + kPieceLeft, &left, &unused);
        GumpArt::GetSize(borderBase + kPieceTop, &unused, &top);
        // The left piece's width is kept free on both sides, and the top piece's height above and
        // below.
        textRect = {left, top, width - left, height - top};
    }
    if ((style & kHtmlBoxNoScrollBar) == 0) textRect.right -= barWidth();
    if (scrollBar != nullptr && textRect.bottom > textRect.top) {
        int32_t left = 0, unused = 0;
        GumpArt::GetSize(borderBase + kPieceLeft, &left, &unused);
        // Either way the bar ends at the frame's right edge. With a width of 300, a border of 10
        // and a bar of 15, the text ends at 275 and the bar starts at 285.
        const int32_t barX = (style & kHtmlBoxNoBorder) != 0 ? textRect.right : textRect.right + left;
        scrollBar->MoveAndResize(barX, 0, height);
    }
    Render();
}

void CHTMLBox::Render() {
    uint16_t* frame = CurrentFrame();
    if (frame == nullptr || document == nullptr) return;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    // The bar stands over the frame's right edge; the border ends before it.
    const int32_t bordered = scrollBar != nullptr ? width - barWidth() : width;
    if ((style & kHtmlBoxNoBorder) == 0)
        DrawGumpArtBoxInFrame(0, 0, bordered, height, borderBase, bitmap, true);
    const int32_t content = document->Render(FramePixels(frame), pitch, height, &textRect, scrollPos,
                                             selStart, selEnd, (style & kHtmlBoxNoBorder) != 0);
    // The range is the part of the content that does not fit: 500 rows in a text area of 200 give
    // 300. Content that fits gives 1, so the range never reaches 0.
    scrollRange = std::max(content - textRect.height(), 1);
    setBar();
    if (highlighted) InvertBitmapRect(bitmap, textRect);
}

void CHTMLBox::Draw(const plat::Rect& clip) {
    if (!visible) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    if (const uint16_t* frame = CurrentFrame())
        DrawPixelsOnScreen(SpanCopyTrans, FramePixels(frame), pitch, height,
                           {sx, sy, sx + width, sy + height}, clip);
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        // The walk ends at an invalid child, since its next pointer cannot be relied on.
        if (!VH_GUMP_VALID(child)) return;
        const bool shown = child->IsButtonGump()
                               ? static_cast<CButtonGump*>(child)->shownWhileMinimized == minimized
                               : minimized == 0;
        if (shown) child->Draw(clip);
    }
}

// Does not draw; the callers render afterwards. The flag is cleared first, so text typed later is
// never taken for the placeholder.
void CHTMLBox::emptyPlaceholder() {
    if (!placeholder) return;
    placeholder = false;
    if (document != nullptr && !document->runs.empty()) document->runs[0].text.clear();
}

void CHTMLBox::Activate() {
    emptyPlaceholder();
    selStart = selEnd = 0;
    Render();
    CGumpManager::KillFocus();
    CGumpManager::SetFocus(this);
}

void CHTMLBox::ScrollBy(int32_t delta) {
    // Clamps against the range the last Render measured, so after an edit Render has to come
    // first.
    const int32_t moved = std::clamp(scrollPos + delta, 0, scrollRange);
    if (moved == scrollPos) return;
    scrollPos = moved;
    Render();
}

int32_t CHTMLBox::barWidth() const {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(OptScrollBar::kArtDown, &w, &h);
    return w;
}

void CHTMLBox::setBar() {
    if (scrollBar != nullptr) scrollBar->SetValue(scrollPos, scrollRange);
}

void CHTMLBox::OnThumbMoved(int32_t pos, int32_t max, CGump*) {
    if (scrollRange <= 0 || max <= 0) return;
    // Scales the thumb's place to the content: position 50 of 200 with a range of 300 gives 75.
    // The product is taken in 64 bits so that it cannot overflow.
    scrollPos = std::clamp(static_cast<int32_t>(int64_t{scrollRange} * pos / max), 0, scrollRange);
    Render();
}

void CHTMLBox::OnScrollStep(bool down, CGump*) {
    ScrollBy(down ? kLineStep : -kLineStep);
}

void CHTMLBox::ScrollToCaret() {
    int32_t cx = 0, cy = 0;
    if (document == nullptr || !document->CaretPosOfIndex(selEnd, &cx, &cy, textRect, scrollPos)) return;
    // Negative when the caret is above the first visible line. With a top margin of 4, a text top
    // of 10 and the caret at 6 it is -8, and the box scrolls up by 8.
    const int32_t above = cy - (document->topMargin + textRect.top);
    if (above <= 0) {
        ScrollBy(above);
        return;
    }
    const int32_t below = cy + kLineStep + document->bottomMargin - textRect.bottom;
    if (below > 0) ScrollBy(below);
}

// Render comes first because ScrollToCaret needs the edited text's layout and range; if that
// scrolls, the box is drawn a second time.
void CHTMLBox::caretDone() {
    Render();
    ScrollToCaret();
}

void CHTMLBox::DeleteSelection(bool copyToClipboard) {
    const int32_t len = textLength();
    // A position of -1 means no caret, and positions past the end can remain after SetText brings
    // a shorter text. Once this check passes, the text holds at least one character, so the
    // document and its first run exist.
    if (selStart == selEnd || selStart < 0 || selEnd < 0 || selStart > len || selEnd > len) return;
    // selStart is the anchor and selEnd the moving end, so either may be the larger. In "abcdef"
    // with 5 and 2, "cde" goes and both become 2.
    const int32_t lo = std::min(selStart, selEnd);
    const int32_t hi = std::max(selStart, selEnd);
    std::u16string& text = document->runs[0].text;
    if (copyToClipboard) g_clipboard = text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    selStart = selEnd = lo;
    caretDone();
}

void CHTMLBox::DeleteCharAtCaret() {
    if ((style & kHtmlNoCharHits) != 0 || Text() == nullptr) return;
    if (selStart < 0 || selStart >= textLength()) return;
    document->runs[0].text.erase(static_cast<size_t>(selStart), 1);
    caretDone();
}

// Returns false and leaves the text alone when the insertion is refused. It does not replace a
// selection: OnChar deletes that first, so its length no longer counts against the limit.
bool CHTMLBox::InsertText(const char16_t* inserted) {
    if ((style & kHtmlNoCharHits) != 0 || Text() == nullptr || selStart < 0 || inserted == nullptr)
        return false;
    const std::u16string addition(inserted);
    // The limits hold for the text as it would be after the insertion, so a paste of any size
    // cannot pass them.
    const size_t after = document->runs[0].text.size() + addition.size();
    const size_t limit = (style & kHtmlSingleLine) != 0 ? kMaxSingleLine + 1 : kMaxText;
    if (after > limit) return false;
    const int32_t len = textLength();
    if (selStart > len) selStart = selEnd = len;
    document->runs[0].text.insert(static_cast<size_t>(selStart), addition);
    selStart += static_cast<int32_t>(addition.size());
    selEnd += static_cast<int32_t>(addition.size());
    caretDone();
    return true;
}

// With extend only selEnd moves and selStart stays as the anchor; otherwise both end up together.
// The document must exist, which OnChar checks.
void CHTMLBox::moveCaret(int32_t key, bool extend) {
    const int32_t len = textLength();
    switch (key) {
    case kKeyUp:
    case kKeyDown: {
        int32_t cx = 0, cy = 0;
        const int32_t from = extend ? selEnd : selStart;
        int32_t index = -1;
        // Up and down go through pixels: the caret's point is shifted by one line step and turned
        // back into an index.
        if (document->CaretPosOfIndex(from, &cx, &cy, textRect, scrollPos)) {
            index = document->CharIndexAtPoint(cx, cy + (key == kKeyUp ? -kLineStep : kLineStep), textRect,
                                               scrollPos);
        }
        // Beyond the text no line lies there: the caret stays.
        const bool found = index >= 0 && index < len && cy + (key == kKeyUp ? -kLineStep : kLineStep) >= 0;
        if (extend) {
            if (found) selEnd = index;
        } else if (found) {
            selStart = selEnd = index;
        } else {
            selEnd = selStart;
        }
        break;
    }
    case kKeyLeft:
        if (extend) {
            if (selEnd > 0) --selEnd;
        } else if (selStart > 0) {
            // Counts from selStart, not from the selection's edge: with 2 to 5 selected, Left puts
            // the caret at 1 and Right at 3.
            selEnd = --selStart;
        } else if (selStart == 0) {
            selEnd = 0;
        }
        break;
    case kKeyRight:
        if (extend) {
            if (selEnd >= 0 && selEnd < len) ++selEnd;
        } else if (selStart >= 0 && selStart < len) {
            selEnd = ++selStart;
        } else if (selStart == len) {
            selEnd = selStart;
        }
        break;
    case kKeyHome:
        if (extend) {
            if (selEnd >= 0) selEnd = 0;
        } else if (selStart >= 0) {
            selStart = selEnd = 0;
        }
        break;
    case kKeyEnd:
        if (extend) {
            if (selEnd >= 0) selEnd = len;
        } else if (selStart >= 0) {
            selStart = selEnd = len;
        }
        break;
    default:
        return;
    }
    caretDone();
}

void CHTMLBox::OnChar(int32_t key) {
    if (document == nullptr) return;
    const bool readOnly = (style & kHtmlNoCharHits) != 0;
    const bool singleLine = (style & kHtmlSingleLine) != 0;
    const bool extend = extending();
    const bool selection = selStart != selEnd;
    switch (key) {
    case kKeyUp:
    case kKeyDown:
        if (!readOnly && !singleLine) moveCaret(key, extend);
        return;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
        if (!readOnly) moveCaret(key, extend);
        return;
    // Shift+Insert pastes over the selection; Insert without Shift does nothing.
    case kKeyInsert:
        if (readOnly || !extend) return;
        DeleteSelection(false);
        if (!g_clipboard.empty()) InsertText(g_clipboard.c_str());
        return;
    case kKeyDelete:
        if (readOnly) return;
        if (selection) {
            // Shift+Delete cuts to the clipboard, while plain Delete leaves the clipboard as it
            // was.
            DeleteSelection(extend);
        } else {
            DeleteCharAtCaret();
        }
        return;
    case 8:
        if (readOnly) return;
        if (selection) {
            DeleteSelection(false);
        } else if (selStart >= 1) {
            // Backspace steps the caret back and then deletes the character now at it.
            selEnd = --selStart;
            DeleteCharAtCaret();
        }
        return;
    case 9:
        if (readOnly) return;
        if (tabToParent != 0 && parent != nullptr) {
            parent->OnTab();
            return;
        }
        DeleteSelection(false);
        InsertText(u"    ");
        return;
    case 13:
        if (readOnly || singleLine) return;
        DeleteSelection(false);
        InsertText(u"\n");
        return;
    case 27:
        CGumpManager::KillFocus();
        // Without a caret position InsertText refuses input, until a press in the text or Activate
        // sets one.
        selStart = selEnd = -1;
        return;
    default:
        // Tested before the selection is deleted, so a key without a glyph does not cost the user
        // the selected text.
        if (key < 0 || key > 0xFFFF || !UnicodeHasGlyph(static_cast<char16_t>(key))) return;
        DeleteSelection(false);
        const char16_t one[2] = {static_cast<char16_t>(key), 0};
        InsertText(one);
        return;
    }
}

// The first matching role wins: resizing with Shift, then moving, and only then placing the caret.
// A movable box therefore never gets a caret or reports a press from here.
void CHTMLBox::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    if (resizable && held(plat::VK_SHIFT)) {
        resizing = true;
        return;
    }
    // Only the help-queue box answers a target with its customer; other boxes leave the cursor be.
    if (queueBox && g_services.answerTargetWithCustomer != nullptr) g_services.answerTargetWithCustomer();
    if (movable) {
        moving = true;
        return;
    }
    if ((style & kHtmlNoCharHits) == 0 && inText(px, py) && document != nullptr) {
        emptyPlaceholder();
        const int32_t index = document->CharIndexAtPoint(px, py, textRect, scrollPos);
        if (index >= 0) selStart = selEnd = index;
        Render();
        CGumpManager::KillFocus();
        CGumpManager::SetFocus(this);
    }
    // Read-only boxes report presses too. This stays last, so nothing of the box is used after the
    // parent's handler has run.
    if ((style & kHtmlBoxReportsPress) != 0 && inText(px, py) && parent != nullptr) {
        parent->lastPressedButton = id;
        parent->HandleButtonPress(id);
    }
}

void CHTMLBox::HandleRButtonDown(int32_t px, int32_t py) {
    if (queueBox && g_services.openQueueMenu != nullptr) {
        g_services.openQueueMenu();
        return;
    }
    CGump::HandleRButtonDown(px, py);
}

void CHTMLBox::HandleMouseDrag(int32_t px, int32_t py) {
    // Shift held or let go in the middle of a drag turns a move into a resize and back.
    const bool shift = held(plat::VK_SHIFT);
    if (resizing && !shift) {
        resizing = false;
        moving = true;
    } else if (moving && shift && resizable) {
        moving = false;
        resizing = true;
    }
    if (moving) {
        // The press point is left alone here: coordinates are relative to the box, so once it has
        // moved the pointer is back over that point.
        Move(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    if (resizing) {
        const int32_t newWidth = width + px - pressX, newHeight = height + py - pressY;
        // Returns without moving the press point, so growth resumes only once the pointer has come
        // back far enough.
        if (newWidth < kMinDragSize || newHeight < kMinDragSize) return;
        SetRect(x, y, newWidth, newHeight);
        // The box's origin stays put in a resize, so the press point has to follow the pointer.
        // From 100 to 110 and then 112 the width grows by 10 and 2; without this it would grow by
        // 10 and 12.
        pressX = px;
        pressY = py;
        g_lastPlace.width = newWidth;
        g_lastPlace.height = newHeight;
        return;
    }
    if ((style & kHtmlNoCharHits) != 0 || !inText(px, py) || document == nullptr) return;
    emptyPlaceholder();
    const int32_t index = document->CharIndexAtPoint(px, py, textRect, scrollPos);
    // The press set selStart, so a drag moves only the other end; without a caret there is nothing
    // to extend.
    if (index >= 0 && selStart >= 0) selEnd = index;
    Render();
}

void CHTMLBox::HandleLButtonUp(int32_t px, int32_t py) {
    MouseManager::SetCapture(nullptr);
    if (moving) {
        g_lastPlace.x = x;
        g_lastPlace.y = y;
    }
    moving = resizing = false;
    if (document == nullptr || (style & (kHtmlNoMarkup | kHtmlNoLinks)) != 0) return;
    std::u16string href;
    // A negative result means no link. With an empty href the result is a scroll position in this
    // document; with an href, 0 means a web page and a larger value a messenger page.
    const int32_t r = document->LinkAtPoint(px, py, &href);
    if (r < 0) return;
    if (href.empty()) {
        // Limited to the range so that a target near the end does not scroll past the content.
        scrollPos = std::min(r, scrollRange);
        Render();
        return;
    }
    // Following a link out of the document drops the caret and selection, and the Render at the
    // end shows it.
    selStart = selEnd = -1;
    if (r == 0) {
        const std::string address = SafeBrowserAddress(href);
        if (address.empty()) {
            VHReport::warning(
                "CHTMLBox::HandleLButtonUp: a link that is not an http or https address; not opened.");
        } else if (g_services.openWebPage != nullptr) {
            g_services.openWebPage(address.c_str());
        }
    } else if (g_services.askMessengerPage != nullptr) {
        g_services.askMessengerPage(href);
    }
    Render();
}
