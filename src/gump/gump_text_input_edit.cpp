// What the 8-bit and the UTF-16 fields share: construction, keys, scrolling, the click machine and
// the layout of the text in the bitmap.
#include "core/time_source.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "platform/input.h"
#include "render/render_clip.h"
#include "render/render_gump_art.h"

#include <algorithm>
#include <limits>

namespace {

// How far Left or a deletion moves the view back once the caret passes its start.
constexpr int32_t kScrollBack = 8;
// The view keeps this much of the field clear of text when it follows the caret.
constexpr int32_t kScrollMargin = 12;
// A field refuses text that would come this close to its right edge or its foot.
constexpr int32_t kFitMargin = 6;

// Arrows laid over a display-mode field that lacks the focus and is not read-only. PaintText picks
// by the background art: the two choice arts take kArtArrow, any other background takes
// kArtArrowSmall.
constexpr uint32_t kArtArrow = 2437;
constexpr uint32_t kArtArrowSmall = 5009;
constexpr uint32_t kArtChoiceNarrow = 2445;
constexpr uint32_t kArtChoiceWide = 2446;

// Zero gives "0", not an empty text, so a number field shows at least one digit. Digits are ASCII,
// so widening them one by one works for both Char types.
template <class Char> std::basic_string<Char> digitsOf(uint32_t value) {
    const std::string digits = std::to_string(value);
    return std::basic_string<Char>(digits.begin(), digits.end());
}

// Mode 1 may use the whole 32-bit range. The other modes stop at capacity - 1 to leave room for
// the terminator: with a capacity of 184, a request for 500 becomes 183 and one for -5 becomes 0.
int64_t clampedMaximum(uint8_t mode, int64_t maxLength, int32_t capacity) {
    if (mode == 1) return std::clamp<int64_t>(maxLength, 0, std::numeric_limits<uint32_t>::max());
    return std::clamp<int64_t>(maxLength, 0, capacity - 1);
}

} // namespace

template <class Char, int32_t Capacity>
CTextInputBase<Char, Capacity>::CTextInputBase(int32_t x, int32_t y, uint32_t art, uint16_t artAlt,
                                               uint8_t mode, int64_t maxLength, uint16_t font, uint16_t hue,
                                               bool focusable, bool displayMode, int32_t width)
    : CGump(x, y, 0, nullptr, 1, 0, 0), focusable(focusable), displayMode(displayMode), mode(mode),
      artAlt(artAlt), maxLength(clampedMaximum(mode, maxLength, Capacity)), caret(mode == kNumber ? 1 : 0),
      font(font), hue(hue) {
    debugName = "InputControl gump";
    int32_t artWidth = 0, artHeight = 0;
    GumpArt::GetSize(art, &artWidth, &artHeight);
    // A width of 0 takes the art's own width; any other value is kept, and PaintBackground then
    // draws the art as a strip.
    this->width = width != 0 ? width : artWidth;
    stretchToWidth = width != 0;
    height = artHeight + 1;
    pitch = this->width;
    artId = static_cast<int32_t>(art);
    // Allocated once width, height and pitch are final. Nothing is rendered here, because a
    // virtual call from a base constructor does not reach the derived class.
    AllocateFrame(0, "inpctrl frame0");
}

// The caller gives the size and no art is drawn; stretch only sets its flag and leaves the width
// alone. A number field starts with its caret at 1, behind the "0" it shows.
template <class Char, int32_t Capacity>
CTextInputBase<Char, Capacity>::CTextInputBase(int32_t x, int32_t y, InputControlSize size, uint8_t mode,
                                               int64_t maxLength, uint16_t font, uint16_t hue, bool focusable,
                                               bool displayMode, int32_t stretch)
    : CGump(x, y, 0, nullptr, 1, size.width, size.height), focusable(focusable), displayMode(displayMode),
      stretchToWidth(stretch != 0), noArt(true), mode(mode),
      maxLength(clampedMaximum(mode, maxLength, Capacity)), caret(mode == kNumber ? 1 : 0), font(font),
      hue(hue) {
    debugName = "InputControl gump";
    pitch = width;
    artId = 0;
    AllocateFrame(0, "inpctrl frame0");
}

// The base destructor takes the focus away; by then the field is a plain gump, so nothing it was
// editing is committed.
template <class Char, int32_t Capacity> CTextInputBase<Char, Capacity>::~CTextInputBase() = default;

// The search leaves out the last element, so the result is at most Capacity - 1 even if no zero is
// found before it.
template <class Char, int32_t Capacity> int32_t CTextInputBase<Char, Capacity>::TextLength() const {
    const auto end = std::find(text.begin(), text.end() - 1, Char{0});
    return static_cast<int32_t>(end - text.begin());
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::SetText(View newText) {
    // The text ends at its first zero or at Capacity - 1 units. Without a zero, find returns npos,
    // so n can exceed the view's size and is cut to it again below.
    const size_t n = std::min<size_t>(newText.find(Char{0}), Capacity - 1);
    std::copy_n(newText.begin(), std::min(n, newText.size()), text.begin());
    // Clearing the whole tail sets the terminator and leaves nothing of a longer, earlier text
    // behind.
    std::fill(text.begin() + static_cast<ptrdiff_t>(std::min(n, newText.size())), text.end(), Char{0});
    // A pre-filled field is typed on at its end, whether it takes the focus by Tab or already has it;
    // the view stays, and follows the caret once a key moves it.
    caret = static_cast<int32_t>(Displayed().size());
    ClampIndices();
}

template <class Char, int32_t Capacity>
typename CTextInputBase<Char, Capacity>::String CTextInputBase<Char, Capacity>::Displayed() const {
    // A number field shows value and not the text array, so its length has to be taken from here
    // and not from TextLength.
    if (mode == kNumber) return digitsOf<Char>(value);
    return String(text.data(), static_cast<size_t>(TextLength()));
}

template <class Char, int32_t Capacity> bool CTextInputBase<Char, Capacity>::HasFocus() const {
    return CGumpManager::GetFocusGump() == this;
}

// Both indices may equal the length, which is the place behind the last unit. Callers run this
// before using them as offsets, since the content may have become shorter in the meantime.
template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::ClampIndices() {
    const auto length = static_cast<int32_t>(Displayed().size());
    caret = std::clamp(caret, 0, length);
    scrollStart = std::clamp(scrollStart, 0, length);
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::Notify() {
    if (CGump* window = GetParent()) window->OnChildKey(this);
}

// Gives one star for each unit from the given index on; an index past the end gives an empty
// string and not a negative count.
template <class Char, int32_t Capacity>
typename CTextInputBase<Char, Capacity>::String CTextInputBase<Char, Capacity>::Stars(int32_t from) const {
    return String(static_cast<size_t>(std::max(TextLength() - from, 0)), Char{'*'});
}

// Moves the view to the right only. A caret left of the view is handled by the key code, which
// steps scrollStart back by kScrollBack.
template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::ScrollToCaret() {
    if (fitWidth) return;
    ClampIndices();
    const String s = Displayed();
    const auto length = static_cast<int32_t>(s.size());
    // Counts how many units from the start of the view fit. A caret inside that stretch needs no
    // scrolling.
    const int32_t fit = IndexAtX(s.c_str() + scrollStart, width - kScrollMargin);
    if (scrollStart + fit > caret) return;
    int32_t overflow = WidthN(s.c_str() + scrollStart + fit, caret - scrollStart - fit);
    // Drops units at the front until their widths cover what sticks out: with an overflow of 10
    // and units 6 wide, it goes 10, 4, -2, so the view moves by two. The last unit is never
    // scrolled out.
    while (overflow > 0 && scrollStart < length - 1) {
        overflow -= CharWidth(s[static_cast<size_t>(scrollStart)]);
        ++scrollStart;
    }
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::Backspace() {
    const int32_t length = TextLength();
    if (caret > 0) {
        // Moves the tail one place left, terminator included, over the unit before the caret:
        // "abcd" with the caret at 2 becomes "acd" with the caret at 1.
        std::copy(text.begin() + caret, text.begin() + length + 1, text.begin() + caret - 1);
        --caret;
    }
}

// Needs room for one more unit plus the terminator; OnChar checks the length against maxLength
// before calling. The copy runs backwards because source and target overlap.
template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::InsertUnit(Char unit) {
    const int32_t length = TextLength();
    std::copy_backward(text.begin() + caret, text.begin() + length + 1, text.begin() + length + 2);
    text[static_cast<size_t>(caret)] = unit;
    ++caret;
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::NumberKey(int32_t key) {
    if (key == kKeyBackspace || key == kKeyDelete) {
        if (value == 0) return;
        // Drops the last digit, 427 becoming 42. From a single digit the value falls to 0, which
        // still shows as "0", so the caret does not go below 1.
        value /= 10;
        if (caret > 1) --caret;
        if (caret < scrollStart) scrollStart = std::max(scrollStart - kScrollBack, 0);
        Render();
        Notify();
        return;
    }
    if (key < '0' || key > '9') return;
    // In 64 bits: ten times a large value does not wrap round to a small one.
    const uint64_t next = uint64_t{value} * 10 + static_cast<uint64_t>(key - '0');
    // In a number field maxLength limits the value, not the count of digits: with a limit of 400,
    // typing 7 after 42 would give 427 and is refused, leaving 42.
    if (next > static_cast<uint64_t>(maxLength)) return;
    value = static_cast<uint32_t>(next);
    caret = static_cast<int32_t>(Displayed().size());
    Render();
    Notify();
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::OnChar(int32_t key) {
    if (readOnly) return;
    CGump* window = GetParent();
    switch (key) {
    // Tab, Enter and Escape belong to the window. The field returns straight after the call and
    // touches none of its own state.
    case kKeyTab:
        if (window != nullptr) window->OnTab();
        return;
    case kKeyEnter:
        if (window != nullptr) window->OnEnter();
        return;
    case kKeyEscape:
        if (window != nullptr) window->OnEscape();
        return;
    default:
        break;
    }
    ClampIndices();
    const int32_t length = TextLength();
    switch (key) {
    case kKeyHome:
        // Home, Left and Right work in kText mode only; a number field is edited at its end, so
        // its caret has nowhere else to go.
        if (mode == kText && caret > 0) {
            caret = scrollStart = 0;
            Render();
        }
        return;
    case kKeyEnd: {
        const auto end = mode == kNumber ? static_cast<int32_t>(Displayed().size()) : length;
        if (caret < end) caret = end;
        ScrollToCaret();
        Render();
        return;
    }
    case kKeyUp:
    case kKeyDown:
        return;
    case kKeyLeft:
        if (mode == kText && caret > 0) {
            --caret;
            // Steps back by several units at once, so that some text before the caret comes into
            // view and the next Left need not scroll again.
            if (caret < scrollStart) scrollStart = std::max(scrollStart - kScrollBack, 0);
            Render();
        }
        return;
    case kKeyRight:
        if (mode == kText && caret < length) {
            ++caret;
            ScrollToCaret();
            Render();
        }
        return;
    default:
        break;
    }
    if (mode == kNumber) {
        NumberKey(key);
        return;
    }
    if (key == kKeyBackspace || key == kKeyDelete) {
        if (length == 0) return;
        // Delete is done as a step right followed by Backspace: in "abc" with the caret at 1, it
        // goes to 2, "b" is removed, and the caret is at 1 again.
        if (key == kKeyDelete) {
            if (caret >= length) return;
            ++caret;
        }
        Backspace();
        if (caret < scrollStart) scrollStart = std::max(scrollStart - kScrollBack, 0);
        Render();
        Notify();
        return;
    }
    Char unit{};
    // The length check comes before the insertion because InsertUnit does not test for room
    // itself.
    if (!ToChar(key, &unit) || !Accepts(unit) || length >= maxLength) return;
    InsertUnit(unit);
    ScrollToCaret();
    // Measured with the unit already in place and a "_" at the end, so the caret fits too. A
    // wrapped field is limited by its height, a fitWidth field by its width; otherwise the text
    // scrolls and only maxLength limits it.
    const String withCaret = Displayed() + Char{'_'};
    const bool tooBig = wrap ? WrappedHeight(withCaret.c_str(), width - kFitMargin) >= height
                             : fitWidth && LineWidth(withCaret.c_str()) >= width - kFitMargin;
    if (tooBig) {
        // Takes the new unit out again, as the caret stands right behind it. That call renders and
        // notifies by itself, so the window hears of a key although the text is as before.
        OnChar(kKeyBackspace);
        return;
    }
    Render();
    Notify();
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::PlaceCaret(int32_t px, int32_t py) {
    // The offsets below start at scrollStart, so it must lie within the content first. Each hit
    // test counts from there, and adding scrollStart turns its answer into an index in the whole
    // text.
    ClampIndices();
    if (mode == kNumber) {
        caret = static_cast<int32_t>(Displayed().size());
    } else if (password) {
        // Measured on the stars, because those are what the user sees and clicks on.
        caret = scrollStart + IndexAtX(Stars(scrollStart).c_str(), px - 1);
    } else if (wrap) {
        caret = scrollStart + IndexAtXY(text.data() + scrollStart, width - kFitMargin, px - 1, py);
    } else {
        caret = scrollStart + IndexAtX(text.data() + scrollStart, px - 1);
    }
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::HandleLButtonDown(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) {
        window->BringToFront(0);
        window->OnChildSelect(this);
    }
    if (focusable && !readOnly) {
        // The old holder gives up the focus before this field takes it. Render comes last, since
        // PaintText draws the caret only for the field that has the focus.
        CGumpManager::KillFocus();
        CGumpManager::SetFocus(this);
        PlaceCaret(px, py);
        Render();
    } else if (mode == kChosen && !readOnly) {
        if (CGump* window = GetParent()) window->OnChildDropDown(this);
    }
    pressed = true;
    pressX = px;
    pressY = py;
    // 0 is idle, 1 waits for a second press, 2 has had it. Only the first press sets clickTime,
    // and only Tick ends the wait, so Tick has to run regularly.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = g_TimeSource();
    }
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::Tick() {
    if (clickState != 1 || g_TimeSource() - clickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    // A button still down when the time runs out makes this a hold, and its release then counts as
    // no click.
    if (pressed) held = true;
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    if (held) {
        held = false;
        clickState = 0;
        MouseManager::SetCapture(nullptr);
        return;
    }
    if (clickState == 2) {
        // A double click takes effect when the second press is released. The state is reset before
        // the calls, so the handlers find the click machine idle.
        clickState = 0;
        OnDoubleClick();
        if (CGump* window = GetParent()) window->OnChildActivate(this);
    }
    MouseManager::SetCapture(nullptr);
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::HandleRButtonUp(int32_t px, int32_t py) {
    MouseManager::SetCapture(nullptr);
    if (CGump* window = GetParent()) window->HandleRButtonUp(px, py);
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::HandleMouseMove(int32_t px, int32_t py) {
    CGump::HandleMouseMove(px, py);
    // The base class sees every move, but the field redraws only on entering, and only if it has
    // art for that.
    if (hover) return;
    hover = true;
    if (artHover != 0) Render();
}

template <class Char, int32_t Capacity> void CTextInputBase<Char, Capacity>::HandleMouseMoveAway() {
    if (!hover) return;
    hover = false;
    if (artHover != 0) Render();
}

template <class Char, int32_t Capacity>
bool CTextInputBase<Char, Capacity>::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

// The first match wins: selected, then hover, then empty. An art of 0 means there is none and
// passes the choice on; read-only matters only when none of these applies.
template <class Char, int32_t Capacity> uint32_t CTextInputBase<Char, Capacity>::BackgroundArt() const {
    if (selected && artSelected != 0) return artSelected;
    if (hover && artHover != 0) return artHover;
    if (TextLength() == 0 && artEmpty != 0) return artEmpty;
    return readOnly ? artAlt : static_cast<uint32_t>(artId);
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::PaintBackground(const BitmapBuf& bitmap) const {
    // Wipes the previous text and caret, which would otherwise stay in the frame when noArt leaves
    // nothing to draw over them.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    if (noArt) return;
    const uint32_t art = BackgroundArt();
    if (stretchToWidth) {
        DrawGumpArtStrip(art, bitmap);
    } else {
        GumpArt::Draw(SpanCopyTrans, art, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    }
}

template <class Char, int32_t Capacity>
void CTextInputBase<Char, Capacity>::PaintText(const BitmapBuf& bitmap, uint16_t ink) const {
    if (bitmap.pixels.empty()) return;
    // Cut to the frame as well: a field whose frame is smaller than the field must not be written
    // past its end.
    const plat::Rect clip = insideTarget({marginLeft, marginTop, width - marginLeft, height - marginTop},
                                         bitmap.width, bitmap.height);
    const int32_t y0 = marginTop + Baseline();
    const int32_t wrapWidth = width - 2 * marginLeft;
    const String s = Displayed();
    const auto length = static_cast<int32_t>(s.size());
    // Clamped into locals, because this method is const and the content may have changed since the
    // indices were last set.
    const int32_t first = std::clamp(scrollStart, 0, length);
    const int32_t at = std::clamp(caret, 0, length);
    const bool focused = HasFocus();
    // An empty text draws nothing, so a field asks nothing of a font it does not show.
    const auto line = [&](const Char* t, int32_t x) {
        if (t[0] != 0) DrawLine(bitmap, t, x, y0, ink, clip);
    };
    const auto drawCaret = [&](int32_t cx, int32_t cy) {
        const Char caretText[2] = {Char{'_'}, Char{0}};
        DrawLine(bitmap, caretText, marginLeft + cx, y0 + cy + 2, kCaretHue, clip);
    };
    // The caret's place is the width of the units between the start of the view and the caret,
    // measured on what is shown, stars included.
    const auto caretX = [&](const Char* shown) { return WidthN(shown, at - first); };

    if (mode == kNumber) {
        if (focused) {
            line(s.c_str() + first, marginLeft);
            drawCaret(caretX(s.c_str() + first), 0);
        } else if (displayMode) {
            line(s.c_str() + first, (width - LineWidth(s.c_str())) / 2);
        } else {
            line(s.c_str() + first, marginLeft);
        }
        return;
    }

    if (password) {
        const String stars = Stars(first);
        line(stars.c_str(), marginLeft);
        if (focused) drawCaret(caretX(stars.c_str()), 0);
        return;
    }
    // With the focus, or outside display mode, the text starts at the left margin and follows the
    // scrolled view.
    if (focused || !displayMode) {
        if (wrap) {
            if (length > first)
                DrawWrapped(bitmap, s.c_str() + first, marginLeft, marginTop, wrapWidth, ink, clip);
            if (focused) {
                int32_t cx = 0, cy = 0;
                CaretInWrap(s.c_str() + first, at - first, wrapWidth, &cx, &cy);
                drawCaret(cx, cy);
            }
        } else {
            line(s.c_str() + first, marginLeft);
            if (focused) drawCaret(caretX(s.c_str() + first), 0);
        }
        return;
    }
    // An unfocused display-mode field ignores scrollStart and shows its text from the beginning.
    // It is centred if it fits, so a text 40 wide in a field of 100 starts at 30; otherwise
    // DrawCut shortens it.
    const int32_t w = LineWidth(s.c_str());
    if (w < wrapWidth) {
        line(s.c_str(), (width - w) / 2);
    } else {
        if (length > 0) DrawCut(bitmap, s.c_str(), marginLeft, y0, ink, clip);
    }
    if (readOnly) return;
    const uint32_t background = BackgroundArt();
    uint16_t* pixels = bitmap.pixels.data();
    if (background == kArtChoiceNarrow) {
        GumpArt::Draw(SpanCopyTrans, kArtArrow, width - marginLeft - 11, marginTop + 2, pixels, bitmap.width,
                      bitmap.height);
    } else if (background == kArtChoiceWide) {
        GumpArt::Draw(SpanCopyTrans, kArtArrow, width - marginLeft - 15, marginTop + 2, pixels, bitmap.width,
                      bitmap.height);
    } else {
        GumpArt::Draw(SpanCopyTrans, kArtArrowSmall, width - marginLeft - 9, 1, pixels, bitmap.width,
                      bitmap.height);
    }
}

// The template bodies live in this file, so a field with another unit type or capacity needs its
// own line here. The capacity counts the terminator.
template class CTextInputBase<char, 184>;
template class CTextInputBase<char16_t, 182>;
