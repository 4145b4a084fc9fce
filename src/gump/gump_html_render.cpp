// Laying out and drawing the runs of an HTML-subset document, and the hit tests of its box: the
// link, the character and the caret position under a point. One layout serves drawing and hit
// tests, so what the user points at is what was drawn.
#include "core/config_file.h"
#include "core/unicode_str.h"
#include "gump/gump_html_document.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kLine = CHTMLDocument::kLineHeight;
// A selected line feed shows as a box this wide at the end of its line.
constexpr int32_t kLineFeedBox = 8;
constexpr size_t kHistorySize = 500;

std::array<std::u16string, kHistorySize> g_history;
// Counts the recordings, not the entries held, so it runs past 500; its remainder by 500 is the
// slot written next.
int32_t g_historyCount = 0;
int32_t g_historyPosition = -1;

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

bool equalsIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (upper(a[k]) != upper(b[k])) return false;
    }
    return true;
}

// 0 turns into 1, so a caret over a background of 0 is drawn almost black, not white. There the
// change does not undo itself: in 15-bit mode a second pass makes 0x7FFE of the 1.
uint16_t inverted(uint16_t p) {
    if (p == 0) return 1;
    return static_cast<uint16_t>(~p & (g_ConfigOptions.use565 ? 0xFFFF : 0x7FFF));
}

// Right and bottom are excluded, and the clip bounds both loops, so a rectangle partly or wholly
// outside changes fewer pixels or none. The clip itself must lie inside the buffer; pitch counts
// pixels, not bytes.
void invertRect(uint16_t* pixels, int32_t pitch, const plat::Rect& clip, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1) {
    for (int32_t row = std::max(y0, clip.top); row < std::min(y1, clip.bottom); ++row) {
        for (int32_t column = std::max(x0, clip.left); column < std::min(x1, clip.right); ++column) {
            uint16_t& p = pixels[static_cast<ptrdiff_t>(row) * pitch + column];
            p = inverted(p);
        }
    }
}

} // namespace

bool HtmlPageHistoryHas(const std::u16string& href) {
    // Until the ring is full only the slots written so far are searched; otherwise an empty
    // address would match an unused slot.
    const int32_t held = std::min<int32_t>(g_historyCount, static_cast<int32_t>(kHistorySize));
    for (int32_t k = 0; k < held; ++k) {
        if (equalsIgnoringCase(g_history[static_cast<size_t>(k)], href)) return true;
    }
    return false;
}

void HtmlPageHistoryRecord(const std::u16string& href) {
    // Recording number 501 lands in slot 0 again and replaces the oldest address.
    g_history[static_cast<size_t>(g_historyCount) % kHistorySize] = href;
    // Taken before the count grows: -1 after the first recording, and 1 after the third, whose own
    // entry is at 2.
    g_historyPosition = g_historyCount - 1;
    // Stopping at the maximum avoids signed overflow; from then on the same slot is rewritten.
    if (g_historyCount < INT32_MAX) ++g_historyCount;
}

int32_t HtmlPageHistoryCount() {
    return g_historyCount;
}

int32_t HtmlPageHistoryPosition() {
    return g_historyPosition;
}

void SetHtmlPageHistoryPosition(int32_t position) {
    g_historyPosition = position;
}

const std::u16string& HtmlPageHistoryEntry(int32_t index) {
    // Negative indexes, such as the position -1, read slot 0. The reference points into the ring,
    // so a later recording or reset can change the text behind it.
    return g_history[static_cast<size_t>(std::max(index, 0)) % kHistorySize];
}

void ResetHtmlPageHistory() {
    for (std::u16string& entry : g_history) entry.clear();
    g_historyCount = 0;
    g_historyPosition = -1;
}

uint32_t CHTMLDocument::effectiveStyle(const HtmlRun& run, int32_t lineWidth) const {
    uint32_t style = run.style;
    if ((flags & kHtmlShrinkToFit) == 0) return style;
    // Measures the run's whole text in style s and puts the previous font back, so trying out
    // styles does not disturb the caller.
    auto width = [&](uint32_t s) {
        UnicodeSetFontByStyle(s);
        const int32_t w = UnicodeGetStringWidth(run.text.c_str());
        UnicodeRestoreFont();
        return w;
    };
    if (width(style) <= lineWidth) return style;
    // Big is given up first, and small is added only if that is not enough. The small style is not
    // measured again, so a long run can still be too wide.
    style &= ~kUnicodeStyleBig;
    if (width(style) > lineWidth) style |= kUnicodeStyleSmall;
    return style;
}

// An anchor with only a name lacks the link style and keeps the colour of ordinary text. A link
// counts as visited when it was followed in this document or when its address is in the shared
// history.
int32_t CHTMLDocument::runColour(const HtmlRun& run) const {
    if (run.link >= 0 && static_cast<size_t>(run.link) < links.size() &&
        (run.style & kUnicodeStyleLink) != 0) {
        const HtmlLink& link = links[static_cast<size_t>(run.link)];
        return link.visited || HtmlPageHistoryHas(link.href) ? visitedLinkColour : linkColour;
    }
    return run.colour < 0 ? textColour : run.colour;
}

// Gives exactly one Placed for each unit of the runs laid out, hidden ones too, so an index into
// the result is the character index that selection, caret and hit tests use. Any new branch has to
// keep to one push for each unit, or all later indexes shift.
std::vector<CHTMLDocument::Placed> CHTMLDocument::layOut(int32_t runCount, int32_t left, int32_t top,
                                                         int32_t right) const {
    std::vector<Placed> out;
    // Ellipsis mode rules out wrapping but still obeys line feeds; in single-line mode a line feed
    // is treated like any other unit.
    const bool wrap = (flags & (kHtmlSingleLine | kHtmlNoWrap | kHtmlEllipsis)) == 0;
    const bool lineFeeds = (flags & kHtmlSingleLine) == 0;
    int32_t x = left;
    int32_t y = top;
    bool newLine = true;
    bool skipping = false;
    size_t lineBegin = 0;
    // Right and centred lines move by their free space once their length is known.
    auto finishLine = [&]() {
        if (lineBegin < out.size()) {
            // The line's first unit decides for the whole line, so a line feed that opens a
            // centred block still ends the line before it under that line's own alignment.
            const HtmlRun& first = runs[static_cast<size_t>(out[lineBegin].run)];
            if ((first.style & (kUnicodeStyleRight | kUnicodeStyleCenter)) != 0) {
                int32_t end = left + first.indent;
                for (size_t k = lineBegin; k < out.size(); ++k) {
                    if (out[k].shown) end = std::max(end, out[k].x + out[k].advance);
                }
                // This comes to right - end - 1. With left 10, right 210 and a line ending at 110,
                // 99 pixels are free: a right-aligned line moves by 99, a centred one by 49.
                int32_t free = (right - left) - first.indent - (end - left - first.indent) - 1;
                if ((first.style & kUnicodeStyleRight) == 0) free /= 2;
                // A line wider than the space is not moved left, which would push its beginning
                // out of view.
                free = std::max(free, 0);
                // Hidden units move along, since the caret can stand at them.
                for (size_t k = lineBegin; k < out.size(); ++k) out[k].x += free;
            }
        }
        lineBegin = out.size();
    };
    for (int32_t r = 0; r < runCount && r < static_cast<int32_t>(runs.size()); ++r) {
        const HtmlRun& run = runs[static_cast<size_t>(r)];
        UnicodeSetFontByStyle(effectiveStyle(run, right - left - run.indent));
        const char16_t* t = run.text.c_str();
        const int32_t length = static_cast<int32_t>(run.text.size());
        for (int32_t i = 0; i < length; ++i) {
            const char16_t c = t[i];
            if (newLine) {
                // The start of a line is set only when its first unit is known, because the indent
                // belongs to that unit's run.
                x = left + run.indent;
                newLine = false;
            }
            Placed p{r, x, y, 0, c, true, false};
            if (c == u'\n' && lineFeeds) {
                p.shown = false;
                p.advance = kLineFeedBox;
                const bool documentStart = out.empty();
                out.push_back(p);
                // The line feed has to be stored before this call, or it would become the first
                // unit of the next line and decide that line's alignment.
                finishLine();
                // A line feed that is the very first unit leaves y alone, so a text opening with a
                // paragraph has no blank line on top.
                if (!documentStart) y += kLine;
                newLine = true;
                // The dots hide the rest of their own line only.
                skipping = false;
                continue;
            }
            if (skipping) {
                p.shown = false;
                out.push_back(p);
                continue;
            }
            int xo = 0, yo = 0, w = 0, h = 0;
            if (UnicodeGetGlyph(c, &xo, &yo, &w, &h) == nullptr) {
                const int32_t advance = UnicodeGetCharWidth(c);
                // A unit without a glyph, such as a space, breaks the line if it and the word
                // behind it would reach the right edge. With x 90, a width of 4, a word of 10 and
                // right 100, the sum 104 wraps: the unit is hidden and the word starts the next
                // line.
                if (wrap && x + advance + UnicodeGetWordWidth(t + i + 1) >= right) {
                    p.shown = false;
                    out.push_back(p);
                    finishLine();
                    y += kLine;
                    newLine = true;
                    continue;
                }
                p.advance = advance;
                out.push_back(p);
                x += advance;
                continue;
            }
            if (wrap && i > 0 && x > left + run.indent && UnicodeCanBreakBetween(t[i - 1], c) &&
                x + UnicodeGetWordWidth(t + i) >= right) {
                // A break between two drawn units. The test on x keeps a word wider than the line
                // where it begins, instead of moving it down and leaving an empty line. The old
                // line is finished before p is stored, so p opens the new one and needs a new
                // place.
                finishLine();
                y += kLine;
                x = left + run.indent;
                p.x = x;
                p.y = y;
            }
            // Only the characters that remain are measured; the three dots are drawn whatever is
            // left, and the rest of the line is not shown.
            if ((flags & kHtmlEllipsis) != 0 &&
                x + UnicodeGetStringWidthN(std::min(3, length - i), t + i) > right) {
                // With right 100, x 85 and units 6 wide, the next three would end at 103, so the
                // dots go in at 85. If one unit were left, it would end at 91 and be drawn itself.
                p.dots = true;
                p.advance = 3 * UnicodeGetCharWidth(u'.');
                out.push_back(p);
                x += p.advance;
                skipping = true;
                continue;
            }
            p.advance = UnicodeGetCharWidth(c);
            out.push_back(p);
            x += p.advance;
        }
        UnicodeRestoreFont();
    }
    // The last line may have no line feed to finish it, and would otherwise stay unaligned.
    finishLine();
    return out;
}

namespace {

// Where the caret goes after the last character.
void endPosition(const std::vector<CHTMLDocument::Placed>& placed, bool lineFeeds, int32_t left, int32_t top,
                 int32_t* x, int32_t* y) {
    if (placed.empty()) {
        *x = left;
        *y = top;
        return;
    }
    const CHTMLDocument::Placed& last = placed.back();
    // After a closing line feed the caret belongs on the next line, except when that line feed is
    // the entire text, for which layOut does not move down.
    if (last.unit == u'\n' && lineFeeds) {
        *x = left;
        *y = placed.size() == 1 ? last.y : last.y + kLine;
        return;
    }
    *x = last.x + last.advance;
    *y = last.y;
}

} // namespace

// The text starts at the clip's corner and wraps at its width, so clip is both the frame of the
// layout and the limit of drawing. The selection comes last because it inverts finished pixels,
// text and background alike.
int32_t CHTMLDocument::Render(uint16_t* pixels, int32_t bufferWidth, int32_t bufferHeight,
                              const plat::Rect* clip, int32_t scrollY, int32_t selStart, int32_t selEnd,
                              bool clearBackground) {
    if (pixels == nullptr || bufferWidth <= 0 || bufferHeight <= 0) return 0;
    // Done before the font test, so that links do not answer for their old places when the fonts
    // turn out not to be loaded.
    for (HtmlLink& link : links) {
        link.regions.clear();
        link.top = -1;
    }
    plat::Rect c = clip != nullptr ? *clip : plat::Rect{0, 0, bufferWidth, bufferHeight};
    // Left and top are settled before right and bottom use them as lower bounds, which keeps the
    // ranges valid for std::clamp and the clip's width from going negative.
    c.left = std::clamp(c.left, 0, bufferWidth);
    c.right = std::clamp(c.right, c.left, bufferWidth);
    c.top = std::clamp(c.top, 0, bufferHeight);
    c.bottom = std::clamp(c.bottom, c.top, bufferHeight);
    scrollY = std::max(scrollY, 0);
    if (clearBackground) {
        const uint16_t fill = static_cast<uint16_t>(backgroundColour & 0x7FFF);
        for (int32_t row = c.top; row < c.bottom; ++row)
            std::fill_n(pixels + static_cast<ptrdiff_t>(row) * bufferWidth + c.left, c.width(), fill);
    }
    LoadUnicodeFont();
    if (!UnicodeFontsLoaded()) return 0;

    const int32_t left = leftMargin + c.left;
    // Scrolling shifts the first line up, to a negative y if need be; the clip then keeps out what
    // lies above.
    const int32_t top = topMargin - scrollY + c.top;
    const int32_t runCount = (flags & kHtmlFirstRunOnly) != 0 ? 1 : static_cast<int32_t>(runs.size());
    const std::vector<Placed> placed = layOut(runCount, left, top, c.right - rightMargin);

    int32_t drawnRun = -1;
    uint16_t colour = 0;
    for (const Placed& p : placed) {
        const HtmlRun& run = runs[static_cast<size_t>(p.run)];
        if (p.run != drawnRun) {
            if (drawnRun >= 0) UnicodeRestoreFont();
            // The width must equal the one layOut uses, or a shrunk run could be drawn in another
            // size than it was measured in.
            UnicodeSetFontByStyle(effectiveStyle(run, c.right - rightMargin - left - run.indent));
            colour = static_cast<uint16_t>(runColour(run) & 0x7FFF);
            drawnRun = p.run;
        }
        if (run.link >= 0 && static_cast<size_t>(run.link) < links.size()) {
            HtmlLink& link = links[static_cast<size_t>(run.link)];
            // The buffer position is turned back into a document position. With a top margin of 4,
            // clip top 5 and scrollY 36, the third line is drawn at 9 and recorded as 9 - 5 + 36 =
            // 40. This precedes the test for shown, so an anchor that begins with a line feed has
            // a position too.
            if (link.top < 0) link.top = p.y - c.top + scrollY;
            if (p.shown) {
                plat::Rect* last = link.regions.empty() ? nullptr : &link.regions.back();
                // Units on one line widen a single rectangle, and a new line starts another. Lines
                // beyond kMaxRegions are still drawn but do not answer to the pointer.
                if (last != nullptr && last->top == p.y) {
                    last->right = std::max(last->right, p.x + p.advance);
                } else if (link.regions.size() < static_cast<size_t>(kMaxRegions)) {
                    link.regions.push_back({p.x, p.y, p.x + p.advance, p.y + kLine});
                }
            }
        }
        if (!p.shown) continue;
        const char16_t one[2] = {p.unit, 0};
        UnicodeDrawString(pixels, bufferWidth, p.dots ? u"..." : one, p.x, p.y, colour, c);
    }
    if (drawnRun >= 0) UnicodeRestoreFont();

    // A selection may run backwards, so its ends are put in order; a negative lower end means
    // neither selection nor caret.
    const int32_t lo = std::min(selStart, selEnd);
    const int32_t hi = std::max(selStart, selEnd);
    if (lo >= 0 && lo != hi) {
        // The end may lie past the laid-out text, hence the second bound. A unit dropped at a wrap
        // has no width and shows nothing.
        for (int32_t k = lo; k < hi && k < static_cast<int32_t>(placed.size()); ++k) {
            const Placed& p = placed[static_cast<size_t>(k)];
            invertRect(pixels, bufferWidth, c, p.x, p.y, p.x + p.advance, p.y + kLine);
        }
    } else if (lo >= 0 && lo <= static_cast<int32_t>(placed.size())) {
        int32_t x = 0, y = 0;
        if (lo < static_cast<int32_t>(placed.size())) {
            x = placed[static_cast<size_t>(lo)].x;
            y = placed[static_cast<size_t>(lo)].y;
        } else {
            endPosition(placed, (flags & kHtmlSingleLine) == 0, left, top, &x, &y);
        }
        // The caret is a selection one pixel wide; an index equal to the number of units puts it
        // behind the last one.
        invertRect(pixels, bufferWidth, c, x, y, x + 1, y + kLine);
    }
    int32_t bottom = top;
    for (const Placed& p : placed) bottom = std::max(bottom, p.y);
    // Two lines without margins give 18 + 18 = 36, and an empty text still counts as one line.
    // Subtracting top takes the scrolling out again.
    return topMargin + bottomMargin + kLine + (bottom - top);
}

// Relies on the rectangles of the last Render, so x and y are buffer coordinates and nothing is
// found before drawing. A hit on a link with an address has effects: the link is marked visited
// and, unless it is an anchor, recorded in the history. Call it to follow a link, not to test for
// one.
int32_t CHTMLDocument::LinkAtPoint(int32_t x, int32_t y, std::u16string* href) {
    if (href != nullptr) href->clear();
    for (HtmlLink& link : links) {
        const bool hit = std::any_of(link.regions.begin(), link.regions.end(), [&](const plat::Rect& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
        if (!hit) continue;
        if (link.href.empty()) return -1;
        link.visited = true;
        if (link.href[0] == u'#') {
            const std::u16string anchor = link.href.substr(1);
            for (const HtmlLink& target : links) {
                // The first matching name wins. Its top can be 0 or 1, the same numbers that
                // addresses return; href tells them apart, as it stays empty for anchors.
                if (equalsIgnoringCase(target.name, anchor)) return target.top;
            }
            return -1;
        }
        if (href != nullptr) *href = link.href;
        HtmlPageHistoryRecord(link.href);
        return link.internal ? 1 : 0;
    }
    return -1;
}

// Lays the first run out afresh with the margins and scrolling that Render applies, so textRect
// has to be the area in which the text is drawn. A point above the text gives -1, one below it the
// end of the text.
int32_t CHTMLDocument::CharIndexAtPoint(int32_t x, int32_t y, const plat::Rect& textRect, int32_t scrollY) {
    if ((flags & kHtmlNoCharHits) != 0 || runs.empty()) return -1;
    const int32_t top = textRect.top + topMargin - std::max(scrollY, 0);
    if (y < top) return -1;
    const std::vector<Placed> placed =
        layOut(1, textRect.left + leftMargin, top, textRect.right - rightMargin);
    int32_t lastOnLine = -1;
    for (size_t k = 0; k < placed.size(); ++k) {
        const Placed& p = placed[k];
        // Within the line only right edges are tested, so a point left of the line gives its first
        // shown character.
        if (y < p.y || y >= p.y + kLine) continue;
        // Line feeds and dropped spaces only answer for the room after the line's last character.
        if (p.shown && x < p.x + std::max(p.advance, 1)) return static_cast<int32_t>(k);
        lastOnLine = static_cast<int32_t>(k);
    }
    if (lastOnLine < 0) return static_cast<int32_t>(placed.size());
    const Placed& last = placed[static_cast<size_t>(lastOnLine)];
    // For ab, a line feed and cd, a point right of ab gives 2, the line feed itself, so the caret
    // stays on that line; a point right of cd gives 5, the end.
    return last.shown ? lastOnLine + 1 : lastOnLine;
}

// The place found is not clipped, so with scrolling it can lie above or below textRect.
bool CHTMLDocument::CaretPosOfIndex(int32_t index, int32_t* x, int32_t* y, const plat::Rect& textRect,
                                    int32_t scrollY) {
    if (runs.empty() || index < 0 || x == nullptr || y == nullptr) return false;
    const int32_t left = textRect.left + leftMargin;
    const int32_t top = textRect.top + topMargin - std::max(scrollY, 0);
    const std::vector<Placed> placed = layOut(1, left, top, textRect.right - rightMargin);
    // An index past the end is refused and leaves x and y unchanged; one equal to the number of
    // units is valid and means the end.
    if (index > static_cast<int32_t>(placed.size())) return false;
    if (index < static_cast<int32_t>(placed.size())) {
        *x = placed[static_cast<size_t>(index)].x;
        *y = placed[static_cast<size_t>(index)].y;
        return true;
    }
    endPosition(placed, (flags & kHtmlSingleLine) == 0, left + runs[0].indent, top, x, y);
    return true;
}
