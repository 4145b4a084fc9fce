/*
 * Shows the journal's lines in a resizable scroll and moves the view over them. The view is a
 * pair, first_ for the topmost line and offset_ for the pixels of that line hidden above the text
 * column; arrows, track, thumb and new lines change this pair, and Redraw paints downwards from
 * it. Scrolling by hand presses the follow button, after which showNewest leaves the pair alone.
 * Line heights depend on the column's width, so layOut has to run after a size change and before
 * anything is measured.
 */
#include "windows/windows_journal_gump.h"

#include "core/report_log.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "render/render_font_manager.h"
#include "render/render_hues.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "windows/windows_paperdoll_links.h"
#include "windows/windows_profile_gump.h"
#include "windows/windows_resize_gump.h"

#include <algorithm>

namespace {

constexpr int kAsciiFont = 9;
constexpr int kIndent = 2;
constexpr int32_t kHueColour = 14;
constexpr uint16_t kNoHueColour = 0x7FFF;
constexpr int kJournalType = 7;

CTextGump& journal(CGump* window) {
    return *static_cast<CTextGump*>(window);
}

// Hues count from 1: hue 1 reads row 0 of the table, and hue 0 takes the fixed colour because it
// has no row.
uint16_t unicodeColour(uint16_t hue) {
    return hue == 0 ? kNoHueColour : HueManager::HueRow(hue - 1)[kHueColour];
}

CGump* makeJournal(const CGumpManager::GumpOpenRequest& request) {
    return new CTextGump(request.x, request.y);
}

} // namespace

// Scrolling sums and Redraw's line advance both use this height, so it must wrap with the same
// font, width and indent as the drawing does. A negative result becomes 0.
int32_t JournalLineHeight(const JournalLine& line, int32_t width) {
    int w = 0, h = 0, baseline = 0;
    if (line.unicode) {
        // Start-up loads the fonts; without them a unicode line takes no room.
        if (!UnicodeFontsLoaded()) return 0;
        UnicodeCalcInfoWrap(line.unicodeText.c_str(), width, &w, &h, &baseline);
    } else {
        FontManager::CalcInfoWrap(kAsciiFont, line.text.c_str(), width, kIndent, &w, &h, &baseline);
    }
    return std::max(h, 0);
}

// The order matters: the column bounds must be set before showNewest measures lines, and the thumb
// must exist because showNewest uses it without a null test.
CTextGump::CTextGump(int32_t x_, int32_t y_)
    : CGump(x_, y_, 0, nullptr, 2, ScrollFrame::BoxWidth(), ScrollFrame::kFirstHeight) {
    debugName = "text gump";
    pitch = width;
    layOut();
    const int32_t foot = ScrollFrame::FootArtHeight();
    thumb = ScrollFrame::AddControls(*this, StartResizeTextGumpCallback);
    upArrow = ScrollFrame::AddButton(
        *this, 249, 56, CButtonGump::kRepeat, [](CGump* w) { journal(w).ScrollBy(-kArrowStep); },
        ScrollFrame::kArtUpArrow, ScrollFrame::kArtUpArrow);
    downArrow = ScrollFrame::AddButton(
        *this, 249, height - foot - 52, CButtonGump::kRepeat,
        [](CGump* w) { journal(w).ScrollBy(kArrowStep); }, ScrollFrame::kArtDownArrow,
        ScrollFrame::kArtDownArrow);
    // When the callback finds the button up, the view jumps to the newest line at once instead of
    // waiting for the next one to arrive.
    followButton = ScrollFrame::AddButton(
        *this, 233, height - foot - 52, CButtonGump::kToggle,
        [](CGump* w) {
            if (!journal(w).Held()) journal(w).OnJournalLineAdded();
        },
        0, kArtFollowDown);
    ScrollFrame::PaintMinimised(*this, kArtMinimised);
    TextManager::AddView(this);
    showNewest();
}

CTextGump::~CTextGump() {
    VHReport::message("CTextGump::~CTextGump()\n");
    TextManager::RemoveView(this);
}

// At width 280 and height 300 the column runs from 38 to 231, which is 194 pixels, and the bottom
// is 222. An odd right_ with an even left_ keeps the column's width even.
void CTextGump::layOut() {
    right_ = width - 49;
    if (right_ % 2 == 0) --right_;
    bottom_ = height - 78;
}

int32_t CTextGump::lineHeight(const JournalLine& line) const {
    return JournalLineHeight(line, right_ - left_ + 1);
}

bool CTextGump::Held() const {
    return followButton != nullptr && followButton->currentFrame == 1;
}

// Sets the button's frame directly, so its callback does not run and the view stays put.
void CTextGump::hold() {
    if (followButton != nullptr) followButton->currentFrame = 1;
}

void CTextGump::showNewest() {
    if (!Held()) ScrollToNewest();
    thumb->SyncToTextList();
    Redraw();
}

// The offset belongs to the former top line, so it is dropped. Nothing is repainted here; the
// caller has to do that.
void CTextGump::SetCurrentLine(const JournalLine* line) {
    first_ = line;
    offset_ = 0;
}

void CTextGump::OnJournalLineAdded() {
    showNewest();
}

// Walks back from the newest line until the heights fill the room, then hides the excess from the
// top line. At height 300 the room is 222 - 68 - 4 = 150; lines of 20 stop at eight, 160 pixels,
// so offset_ is 10.
void CTextGump::ScrollToNewest() {
    const JournalLine* line = TextManager::Newest();
    offset_ = 0;
    if (line == nullptr) {
        first_ = nullptr;
        return;
    }
    const int32_t room = std::max(bottom_ - top_ - 4, 1);
    int32_t filled = lineHeight(*line);
    while (filled < room && line->older != nullptr) {
        line = line->older;
        filled += lineHeight(*line);
    }
    first_ = line;
    if (filled > room) offset_ = std::min(filled - room, std::max(lineHeight(*line) - 1, 0));
}

// Carries the offset over line borders. With lines of 20, offset 17 plus 6 gives 23, which becomes
// the next newer line at 3; offset 2 minus 6 gives -4, which becomes the older line at 16.
void CTextGump::ScrollBy(int32_t pixels) {
    hold();
    if (first_ != nullptr) {
        offset_ += pixels;
        int32_t h = lineHeight(*first_);
        // The test for a positive offset stops the walk at a line of height 0, which would
        // otherwise be skipped even with no pixels left to move.
        while (offset_ >= h && offset_ > 0) {
            if (first_->newer == nullptr) {
                // At the newest line the view stops with that line's last pixel row still at the
                // top of the column.
                offset_ = std::max(h - 1, 0);
                break;
            }
            offset_ -= h;
            first_ = first_->newer;
            h = lineHeight(*first_);
        }
        while (offset_ < 0) {
            if (first_->older == nullptr) {
                offset_ = 0;
                break;
            }
            first_ = first_->older;
            offset_ += lineHeight(*first_);
        }
    }
    thumb->SyncToTextList();
    Redraw();
}

// Maps the thumb's place to a pixel in the whole journal. The thumb is not synced back, since its
// position is the input here.
void CTextGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    hold();
    const JournalLine* oldest = TextManager::Oldest();
    const JournalLine* newest = TextManager::Newest();
    first_ = oldest;
    offset_ = 0;
    if (oldest == nullptr || range <= 0 || position < 2) {
        Redraw();
        return;
    }
    if (position >= range) {
        first_ = newest;
        offset_ = std::max(lineHeight(*newest) - 1, 0);
        Redraw();
        return;
    }
    int64_t total = 0;
    for (const JournalLine* line = oldest; line != nullptr; line = line->newer) total += lineHeight(*line);
    // Ten lines of 20 with position 33 of 100 give target 66: three lines are taken off, and the
    // fourth becomes first_ with offset 6.
    int64_t target = total * position / range;
    for (const JournalLine* line = oldest; line != nullptr; line = line->newer) {
        const int32_t h = lineHeight(*line);
        first_ = line;
        if (target < h) break;
        target -= h;
    }
    offset_ = static_cast<int32_t>(std::min<int64_t>(target, std::max(lineHeight(*first_) - 1, 0)));
    Redraw();
}

// Ten lines towards the press; when that does not reach it the thumb jumps to the press.
void CTextGump::trackPress(int32_t px, int32_t py) {
    // Only the 24-pixel strip from width - 48 to width - 25, within the column's height, counts as
    // the track.
    if (px < width - 48 || px > width - 25 || py < top_ || py > bottom_ || first_ == nullptr) return;
    hold();
    const int32_t aim = py - 8;
    const bool back = aim < thumb->y;
    for (int32_t i = 0; i < kTrackStep; ++i) {
        const JournalLine* step = back ? first_->older : first_->newer;
        if (step == nullptr) break;
        first_ = step;
    }
    offset_ = !back && first_->newer == nullptr ? std::max(lineHeight(*first_) - 1, 0) : 0;
    thumb->SyncToTextList();
    // The thumb has been synced to the new line, so its place tells whether ten lines were enough.
    // If not, it is put at the aim within its limits and OnThumbDrag finds the matching line and
    // repaints, hence the return.
    const bool short_ = back ? thumb->y >= aim : thumb->y < aim;
    if (short_) {
        thumb->y = std::clamp(aim, thumb->minY, std::max(thumb->minY, thumb->maxY));
        OnThumbDrag(thumb->y - thumb->minY, thumb->maxY - thumb->minY, thumb);
        return;
    }
    Redraw();
}

void CTextGump::Redraw() {
    const BitmapBuf frame = ScrollFrame::PaintBox(*this);
    if (frame.pixels.empty()) return;
    const int32_t top = ScrollFrame::TopArtHeight();
    const int32_t foot = ScrollFrame::FootArtHeight();
    ScrollFrame::DrawArt(frame, kArtTitle, 111, top + 10);
    ScrollFrame::DrawArt(frame, ScrollFrame::kArtRule, 30, top + 34);
    ScrollFrame::DrawArt(frame, ScrollFrame::kArtRule, 31, height - foot - 48);
    const plat::Rect clip{left_, top_, right_ + 1, bottom_ + 1};
    const int32_t textWidth = right_ - left_ + 1;
    // The first line starts offset_ pixels above the column, and the clip cuts off what sticks
    // out.
    int32_t y = top_ - offset_;
    for (const JournalLine* line = first_; line != nullptr && y <= bottom_; line = line->newer) {
        if (line->unicode) {
            if (UnicodeFontsLoaded())
                UnicodeDrawStringWrap(frame.pixels.data(), textWidth, pitch, line->unicodeText.c_str(), left_,
                                      y, unicodeColour(line->hue), clip, 0);
        } else {
            FontManager::DrawstringBuf(left_, y, kAsciiFont, line->hue, line->text.c_str(), textWidth,
                                       frame.pixels.data(), pitch, clip, kIndent, 0, false);
        }
        y += lineHeight(*line);
    }
}

void CTextGump::Draw(const plat::Rect& clip) {
    ScrollFrame::Draw(*this, clip);
}

// A point hits where the frame's pixel is not 0, so the empty corners around the scroll do not
// count. Children are asked in their own coordinates, but not while minimised, when they are not
// drawn.
bool CTextGump::IsPointInGump(int32_t px, int32_t py) {
    const uint16_t* frame = CurrentFrame();
    if (frame != nullptr && px >= 0 && py >= 0 && px < pitch && py < height &&
        FramePixels(frame)[static_cast<size_t>(py) * pitch + px] != 0)
        return true;
    if (minimized) return false;
    for (CGump* child = firstChild; child != nullptr; child = child->next)
        if (child->IsPointInGump(px - child->x, py - child->y)) return true;
    return false;
}

void CTextGump::HandleLButtonDown(int32_t px, int32_t py) {
    press_.Down(*this, px, py);
    if (!minimized) trackPress(px, py);
}

void CTextGump::HandleLButtonUp(int32_t, int32_t) {
    press_.Up(*this);
}

void CTextGump::HandleMouseDrag(int32_t px, int32_t py) {
    press_.Drag(*this, px, py);
}

// A press held on the track steps again on every second tick; trackPress itself ignores presses
// elsewhere.
void CTextGump::Tick() {
    press_.Tick();
    if (press_.pressed && !minimized && ++pressRepeatCount % 2 == 0) trackPress(press_.x, press_.y);
}

// The width is rounded up to a multiple of 8, so 281 becomes 288. The children move first because
// the shift is taken from the old size. A held view keeps its top line; otherwise the newest lines
// are shown again.
void CTextGump::Resize(int32_t newWidth, int32_t newHeight, int32_t) {
    const int32_t w = (std::max(newWidth, 8) + 7) / 8 * 8;
    ScrollFrame::MoveChildren(*this, w - width, newHeight - height, followButton);
    width = w;
    height = std::max(newHeight, 1);
    pitch = width;
    layOut();
    ScrollFrame::PaintMinimised(*this, kArtMinimised);
    showNewest();
}

void InstallJournalWindows() {
    InstallResizeFrame();
    InstallProfileWindow();
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Journal, makeJournal);
}

void OpenJournalWindow() {
    CGumpManager::OpenGump(nullptr, kJournalType, nullptr, 0, 0);
}

void PaperdollLinks::OpenJournal() {
    OpenJournalWindow();
}
