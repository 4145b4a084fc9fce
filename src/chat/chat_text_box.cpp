// The chat family's text box: its history, scrolling, drawing and the edit-line keys.
#include "chat/chat_text_box.h"

#include "core/config_file.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"
#include "render/render_text.h"

#include <algorithm>

namespace {

// Keeps a chat history with the newest line at the bottom, draws it into the box's own frame and
// lets the newest line be edited. Scrolling rests on two values: range, the text height less the
// box height, which is negative while the text does not fill the box, and pos, which equals range
// when the newest line sits at the bottom edge. Adding or removing a line adjusts these, tells the
// parent window and redraws. Keys pass from OnChar to editKey, where Enter first asks the parent
// and then opens a new empty line.
constexpr int32_t kKeyEnd = 0xE023;
constexpr int32_t kKeyHome = 0xE024;
constexpr int32_t kKeyLeft = 0xE025;
constexpr int32_t kKeyUp = 0xE026;
constexpr int32_t kKeyRight = 0xE027;
constexpr int32_t kKeyDown = 0xE028;
constexpr int32_t kKeyDelete = 0xE02E;
constexpr uint16_t kCaretColour = 0x7FFF;

// Copies up to three units and stops early at a terminator, so "ENUX" becomes "ENU"; a null tag
// gives an empty string.
std::u16string tagOf(const char16_t* tag) {
    std::u16string out;
    for (size_t k = 0; tag != nullptr && k < 3 && tag[k] != 0; ++k) out += tag[k];
    return out;
}

} // namespace

// The text settings are global, so the initialisers save all three before the body changes any,
// and the destructor puts them back. The help-text branch changes the font alone and leaves space
// width and compact as they were.
ChatFontScope::ChatFontScope(bool helpTextFont, bool gmSettings)
    : font_(UnicodeGetFont()), space_(UnicodeGetSpaceWidth()), compact_(UnicodeGetCompact()) {
    if (helpTextFont) {
        UnicodeSetFont(g_ConfigOptions.popupHelpTextFont);
        return;
    }
    UnicodeSetFont(g_ConfigOptions.chatFontNumber);
    UnicodeSetSpaceWidth(gmSettings ? 6 : g_ConfigOptions.chatSpaceWidth);
    UnicodeSetCompact(gmSettings ? 0 : static_cast<uint8_t>(g_ConfigOptions.chatAntiAlias));
}

ChatFontScope::~ChatFontScope() {
    UnicodeSetFont(font_);
    UnicodeSetSpaceWidth(space_);
    UnicodeSetCompact(compact_);
}

// The box starts as a single pixel and joins its parent at once; SetGeometry must give it a real
// size before text can be seen. At least one line is always kept.
CChatTextBox::CChatTextBox(CGump* parent, bool wrapLines, bool canSelect, int32_t kept, int32_t boxId,
                           int32_t backgroundColour)
    : CGump(0, 0, 0, nullptr, 1, 1, 1), id(boxId), wrap(wrapLines), selectable(canSelect),
      maxLines(std::max(kept, 1)), background(backgroundColour) {
    debugName = "ChatTextBox";
    pitch = 1;
    AllocateFrame(0, "ChatTextBox frame0");
    CGumpManager::AddGump(this, parent, 0);
}

// Measures with the same font settings and the same wrap width that Render uses, so the heights
// match the drawn line breaks. The 4 is a margin of 2 on each side: a box 200 wide wraps at 196.
int32_t CChatTextBox::measure(const std::u16string& text) const {
    ChatFontScope font(helpTextFont, gmSettings);
    int32_t w = 0, h = 0, baseline = 0;
    if (wrap)
        UnicodeCalcInfoWrap(text.c_str(), std::max(width - 4, 1), &w, &h, &baseline);
    else
        UnicodeCalcInfo(text.c_str(), &w, &h, &baseline);
    return h;
}

void CChatTextBox::tellParent() {
    if (ChatFamilyOps* window = ChatFamilyOf(GetParent())) window->OnScrollPosChanged(pos, range, id);
}

void CChatTextBox::SetGeometry(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    x = newX;
    y = newY;
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    pitch = width;
    AllocateFrame(0, "ChatTextBox frame0");
    // Rebuilds range from nothing, because a new width can change how each line wraps. In a box
    // 100 high, three lines of 40 give -100 + 120 = 20, and one such line gives -60.
    range = -height;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const int32_t measured = measure(line->text);
        line->height = std::max(measured, kMinLineHeight);
        range += measured;
    }
    // A change of geometry drops any earlier scroll position and shows the newest line.
    pos = range;
    tellParent();
    Render();
}

void CChatTextBox::AddText(const char16_t* text, int32_t colour, int32_t highlightColour,
                           int32_t highlightStart, int32_t highlightEnd, const char16_t* tag) {
    // A full history loses its oldest line first. pos falls by the same height as range, so the
    // lines in view stay where they were, but it stops at 0.
    if (static_cast<int32_t>(lines.size()) >= maxLines && !lines.empty()) {
        const int32_t dropped = lines.front().height;
        lines.pop_front();
        range -= dropped;
        pos = std::max(pos - dropped, 0);
    }
    Line line;
    line.text = text != nullptr ? text : u"";
    line.colour = colour & 0x7FFF;
    line.highlightColour = highlightColour & 0x7FFF;
    line.highlightStart = highlightStart;
    line.highlightEnd = highlightEnd;
    line.tag = tagOf(tag);
    const int32_t measured = measure(line.text);
    line.height = std::max(measured, kMinLineHeight);
    lines.push_back(std::move(line));
    // The view follows a new line only if it was already at the bottom, so this test must come
    // before range grows. With both at 20, a line of 40 takes both to 60; a reader scrolled up to
    // 5 stays at 5.
    if (pos == range) pos += measured;
    range += measured;
    tellParent();
    Render();
}

// Restyles the oldest line with exactly this text and leaves later duplicates alone. The text is
// the same, so neither height nor range changes; without a match the line is added.
void CChatTextBox::UpdateText(const char16_t* text, int32_t colour, int32_t highlightColour,
                              int32_t highlightStart, int32_t highlightEnd, const char16_t* tag) {
    const std::u16string wanted = text != nullptr ? text : u"";
    for (Line& line : lines) {
        if (line.text != wanted) continue;
        line.colour = colour & 0x7FFF;
        line.highlightColour = highlightColour & 0x7FFF;
        line.highlightStart = highlightStart;
        line.highlightEnd = highlightEnd;
        line.tag = tagOf(tag);
        Render();
        return;
    }
    AddText(text, colour, highlightColour, highlightStart, highlightEnd, nullptr);
}

void CChatTextBox::RemoveText(const char16_t* text) {
    const std::u16string wanted = text != nullptr ? text : u"";
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == wanted; });
    if (found == lines.end()) return;
    // The height is copied because the erase invalidates the iterator. Only the oldest match goes,
    // and pos is compared with range before range changes.
    const int32_t h = found->height;
    lines.erase(found);
    if (pos == range) pos -= h;
    range -= h;
    tellParent();
    Render();
}

void CChatTextBox::Clear() {
    if (lines.empty()) return;
    for (const Line& line : lines) range -= line.height;
    lines.clear();
    pos = 0;
    ScrollTo(0);
}

void CChatTextBox::ScrollTo(int32_t newPos) {
    pos = newPos;
    tellParent();
    Render();
}

void CChatTextBox::ScrollToThumb(int32_t thumbPos, int32_t max) {
    if (range <= 0 || max <= 0) return;
    // Scales the thumb's share of its track to the range: thumb 50 of 200 over a range of 300
    // gives 75. The product is taken in 64 bits so that it cannot overflow. Unlike ScrollTo, this
    // does not report to the parent, as the position came from the thumb.
    pos = static_cast<int32_t>(int64_t{range} * thumbPos / max);
    Render();
}

void CChatTextBox::ScrollStep(bool down) {
    const int32_t old = pos;
    // The inner max keeps the upper bound from falling below 0 when range is negative, which
    // std::clamp does not allow. At pos 20 with a range of 30, a step down stops at 30.
    pos = std::clamp(pos + (down ? kStep : -kStep), 0, std::max(range, 0));
    if (pos == old) return;
    tellParent();
    Render();
}

void CChatTextBox::remeasureNewest() {
    if (lines.empty()) return;
    Line& newest = lines.back();
    const int32_t measured = measure(newest.text);
    range += measured - newest.height;
    newest.height = std::max(measured, kMinLineHeight);
    // An edit brings the newest line back into view, wherever the box was scrolled.
    pos = range;
    tellParent();
    Render();
}

// Replaces the edit line, creating it if the history is empty. The "$" is taken off before the
// length limit applies, so "hi$" leaves "hi" and then runs the Enter path, while a plain text is
// just measured again.
void CChatTextBox::SetText(const char16_t* text) {
    if (lines.empty()) AddText(u"", 0, 0, -1, -1, nullptr);
    std::u16string value = text != nullptr ? text : u"";
    const bool submit = !value.empty() && value.back() == u'$';
    if (submit) value.pop_back();
    if (value.size() > static_cast<size_t>(kMaxEditLength)) value.resize(kMaxEditLength);
    lines.back().text = std::move(value);
    // The caret moves back if the new text is shorter; a hidden caret of -1 stays hidden.
    caret = std::min<int32_t>(caret, static_cast<int32_t>(lines.back().text.size()));
    if (submit)
        OnChar(13);
    else
        remeasureNewest();
}

void CChatTextBox::AppendText(const char16_t* text) {
    // Works on a copy, since GetText points into the line SetText replaces. A "$" at the end of
    // the joined text submits it.
    std::u16string joined = GetText();
    joined += text != nullptr ? text : u"";
    SetText(joined.c_str());
}

// The pointer refers to the line's own storage and holds only until that line is changed or
// removed.
const char16_t* CChatTextBox::GetText() const {
    return lines.empty() ? u"" : lines.back().text.c_str();
}

int32_t CChatTextBox::GetLineHeight() const {
    return lines.empty() ? 0 : lines.back().height;
}

int32_t CChatTextBox::GetTextWidth() {
    if (lines.empty() || lines.back().text.empty()) return 0;
    ChatFontScope font(helpTextFont, gmSettings);
    int32_t w = 0, h = 0, baseline = 0;
    UnicodeCalcInfo(lines.back().text.c_str(), &w, &h, &baseline);
    return w + 4;
}

void CChatTextBox::ShowCaretAtEnd() {
    caret = lines.empty() ? 0 : static_cast<int32_t>(lines.back().text.size());
    Render();
}

// Walks upwards from the newest line with the same arithmetic as Render, so the line found is the
// one drawn there. In a box 100 high with range 60 and pos 60, a newest line of 18 covers rows 82
// to 99; with pos 20 it lies 40 pixels lower, out of sight. The result points into the history and
// is good only until the history changes.
const CChatTextBox::Line* CChatTextBox::LineUnderPointer() const {
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    ScreenToGumpCoords(&px, &py);
    if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
    int32_t top = range - pos + height;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        top -= line->height;
        if (py >= top && py < top + line->height && top < height) return &*line;
        if (top < 0) break;
    }
    return nullptr;
}

void CChatTextBox::Render() {
    const BitmapBuf bitmap = GumpFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    ChatFontScope font(helpTextFont, gmSettings);
    uint16_t* pixels = bitmap.pixels.data();
    if (background < 0) {
        int32_t artW = 0, artH = 0;
        GumpArt::GetSize(static_cast<uint32_t>(-background), &artW, &artH);
        // A missing art falls back to black for good.
        if (artW <= 0 || artH <= 0) background = 0;
    }
    // Tested again rather than joined to the block above, which may just have set background to 0.
    if (background < 0) {
        TileGumpArt(static_cast<uint32_t>(-background), bitmap);
    } else {
        const auto colour = static_cast<uint16_t>(background & 0x7FFF);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(),
                  g_ConfigOptions.use565 ? pixel::to565(colour) : colour);
    }
    const plat::Rect clip{2, 0, std::max(width - 2, 2), height};
    const int32_t wrapWidth = std::max(width - 4, 1);
    int32_t top = height - pos + range;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        top -= line->height;
        if (top < height) {
            const auto colour = static_cast<uint16_t>(line->colour);
            const auto mark = static_cast<uint16_t>(line->highlightColour);
            if (wrap)
                UnicodeDrawStringWrapSel(pixels, wrapWidth, bitmap.width, line->text.c_str(), 2, top, colour,
                                         clip, mark, line->highlightStart, line->highlightEnd);
            else
                UnicodeDrawStringSel(pixels, bitmap.width, line->text.c_str(), 2, top, colour, clip, mark,
                                     line->highlightStart, line->highlightEnd);
        }
        // A line that crosses the top edge has been drawn, cut by the clip; older ones lie wholly
        // above the box.
        if (top < 0) break;
    }
    // The caret is drawn only when it is not -1 and the newest line's top lies above the bottom
    // edge of the box.
    if (caret != -1 && !lines.empty() && range - lines.back().height - pos < 0) {
        const Line& newest = lines.back();
        const int32_t index = std::min<int32_t>(caret, static_cast<int32_t>(newest.text.size()));
        int32_t cx = 0, cy = 0;
        if (wrap)
            UnicodeGetCaretWrapXY(index, newest.text.c_str(), wrapWidth, &cx, &cy);
        else
            cx = UnicodeGetStringWidthN(index, newest.text.c_str());
        const int32_t newestTop = height - pos + range - newest.height;
        UnicodeDrawString(pixels, bitmap.width, u"_", cx + 2, newestTop + cy, kCaretColour,
                          {0, 0, width, height});
    }
    // The hovered line is inverted last so that the background and the text both change. Its
    // position is walked again because LineUnderPointer returns only the line.
    if (selectable) {
        int32_t lineTop = height - pos + range;
        const Line* hovered = LineUnderPointer();
        for (auto line = lines.rbegin(); hovered != nullptr && line != lines.rend(); ++line) {
            lineTop -= line->height;
            if (&*line != hovered) continue;
            InvertBitmapRect(bitmap,
                             {2, std::max(lineTop, 0), width - 2, std::min(lineTop + line->height, height)});
            break;
        }
    }
}

void CChatTextBox::forwardToParent(void (CGump::*handler)(int32_t, int32_t), int32_t px, int32_t py) {
    // Turns box coordinates into the parent's: a press at 5, 5 in a box at 10, 20 arrives as 15,
    // 25. A call through the member pointer is still virtual, so the window's own override runs.
    if (CGump* window = GetParent()) (window->*handler)(px + x, py + y);
}

void CChatTextBox::HandleLButtonDown(int32_t px, int32_t py) {
    if (!selectable) forwardToParent(&CGump::HandleLButtonDown, px, py);
}

void CChatTextBox::HandleLButtonUp(int32_t px, int32_t py) {
    if (!selectable) {
        forwardToParent(&CGump::HandleLButtonUp, px, py);
        return;
    }
    MouseManager::SetCapture(nullptr);
    const Line* line = LineUnderPointer();
    if (line == nullptr) return;
    // The text is copied so that it survives if the parent's handler alters the history.
    const std::u16string text = line->text;
    if (ChatFamilyOps* window = ChatFamilyOf(GetParent())) window->ChildNotify(text.c_str(), this);
}

void CChatTextBox::HandleRButtonUp(int32_t px, int32_t py) {
    forwardToParent(&CGump::HandleRButtonUp, px, py);
}

void CChatTextBox::HandleMouseMove(int32_t px, int32_t py) {
    // Render looks up the pointer itself, so a redraw is all it takes to move the inverted line.
    if (selectable) Render();
    CGump::HandleMouseMove(px, py);
}

void CChatTextBox::HandleMouseMoveAway() {
    if (selectable) Render();
    CGump::HandleMouseMoveAway();
}

void CChatTextBox::HandleMouseDrag(int32_t px, int32_t py) {
    if (selectable)
        Render();
    else
        forwardToParent(&CGump::HandleMouseDrag, px, py);
}

void CChatTextBox::Tick() {
    if (CGump* window = GetParent()) window->Tick();
}

void CChatTextBox::OnFocusLost() {
    caret = -1;
    Render();
}

void CChatTextBox::OnChar(int32_t key) {
    // editKey takes the newest line without a check, so an empty history must stop here.
    if (lines.empty()) return;
    editKey(key);
}

// Caret keys leave the switch and redraw at the end only if the caret moved. Edits return early,
// because remeasureNewest has already redrawn.
void CChatTextBox::editKey(int32_t key) {
    std::u16string& text = lines.back().text;
    const auto length = static_cast<int32_t>(text.size());
    const int32_t old = caret;
    switch (key) {
    case 13: {
        const std::u16string entered = text;
        ChatFamilyOps* window = ChatFamilyOf(GetParent());
        // When the parent answers false, the text and the caret stay as they are.
        if (window != nullptr && !window->OnTextEntered(entered.c_str(), this)) return;
        // A copy: a full history reuses the newest line's own record when it keeps one line.
        const Line newest = lines.back();
        // Set before AddText, whose redraw then shows the caret on the new empty line.
        caret = 0;
        AddText(u"", newest.colour, newest.highlightColour, newest.highlightStart, newest.highlightEnd,
                nullptr);
        return;
    }
    case 8:
        if (caret <= 0) return;
        // Backspace is a step left and then a delete: in "abc" with the caret at 3, it moves to 2
        // and "c" goes.
        --caret;
        editKey(kKeyDelete);
        return;
    case 9:
        return;
    case 27:
        CGumpManager::KillFocus();
        return;
    case kKeyEnd:
    case kKeyDown:
        caret = length;
        break;
    case kKeyHome:
    case kKeyUp:
        caret = 0;
        break;
    case kKeyLeft:
        if (caret > 0) --caret;
        break;
    case kKeyRight:
        if (caret < length) ++caret;
        break;
    case kKeyDelete:
        if (caret < 0 || caret >= length) return;
        text.erase(static_cast<size_t>(caret), 1);
        remeasureNewest();
        return;
    default: {
        // Accepts one UTF-16 unit at a time. The navigation codes also fit this range, but their
        // own cases catch them first.
        if (key < 0 || key > 0xFFFF || length >= kMaxEditLength) return;
        const auto unit = static_cast<char16_t>(key);
        {
            // The inner scope restores the font settings before remeasureNewest sets them for
            // itself.
            ChatFontScope font(helpTextFont, gmSettings);
            if (!UnicodeHasGlyph(unit)) return;
        }
        // A hidden caret of -1 counts as 0, so the typed character goes to the front and the caret
        // shows after it.
        const int32_t at = std::clamp(caret, 0, length);
        text.insert(static_cast<size_t>(at), 1, unit);
        caret = at + 1;
        remeasureNewest();
        return;
    }
    }
    if (caret != old) Render();
}
