// The thumb of sliders and scroll bars.
#include "gump/gump_button.h"

#include "gump/gump_mouse_manager.h"
#include "gump/gump_window_services.h"
#include "render/render_gump_art.h"

#include <algorithm>

namespace {

// When the track is shorter than the thumb, the thumb stays at the start.
int32_t clampToTrack(int32_t value, int32_t low, int32_t high) {
    // The outer max lets low win when the bounds are crossed: low 10 and high 4 give 10 for every
    // value. std::clamp must not be given such bounds.
    return std::max(low, std::min(value, high));
}

} // namespace

CThumbGump::CThumbGump(int32_t x, int32_t y, bool vertical, int32_t trackEnd, CGump* /*parent*/, uint32_t art)
    : CGump(x, y, 0, nullptr, 1, 0, 0), vertical(vertical) {
    debugName = "Thumb gump";
    GumpArt::GetSize(art, &width, &height);
    pitch = width;
    artId = static_cast<int32_t>(art);
    // The axis across the track gets equal limits, which pins the thumb there during a drag. Along
    // the track the limit is for the thumb's near edge, so its own size comes off: a track end of
    // 120 and a height of 10 give maxY 110.
    if (vertical) {
        minX = maxX = x;
        minY = y;
        maxY = trackEnd - height;
    } else {
        minY = maxY = y;
        minX = x;
        maxX = trackEnd - width;
    }
}

void CThumbGump::SetValue(int32_t value, int32_t range) {
    if (range == 0) return;
    const int32_t low = vertical ? minY : minX;
    const int32_t high = vertical ? maxY : maxX;
    // The product is taken in 64 bits so that a large value cannot overflow it. The + 1 counts
    // both end pixels: from 0 to 100 with a range of 10, value 5 gives 50, while value 10 gives
    // 101 and is cut to 100 below.
    const int64_t place = low + (int64_t{high} - low + 1) * value / range;
    const auto at = static_cast<int32_t>(std::min<int64_t>(place, high));
    if (vertical) {
        y = at;
    } else {
        x = at;
    }
}

void CThumbGump::SyncToTextList() {
    const auto* source = dynamic_cast<const TextListThumbSource*>(GetParent());
    if (source == nullptr) return;
    const int32_t width = source->TextColumnRight() - source->TextColumnLeft() + 1;
    // Both stay 0 when no measuring service is set, and the thumb then goes to the start of the
    // track.
    int64_t above = 0;
    int64_t total = 0;
    if (GumpJournal().measureLines != nullptr)
        GumpJournal().measureLines(source->FirstVisibleLine(), width, &above, &total);
    if (total <= 0) {
        y = minY;
        return;
    }
    // The share of text above the view, as a share of the track: minY 20, maxY 119, 90 pixels
    // above, offset 10 and total 400 give 20 + 100 * 100 / 400 = 45.
    const int64_t place = minY + (int64_t{maxY} - minY + 1) * (source->TextPixelOffset() + above) / total;
    // The inner max keeps the bounds in order when the track is shorter than the thumb, as
    // std::clamp requires.
    y = static_cast<int32_t>(std::clamp<int64_t>(place, minY, std::max(minY, maxY)));
}

void CThumbGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    const plat::Rect part{std::max(clip.left, sx), std::max(clip.top, sy), std::min(clip.right, sx + width),
                          std::min(clip.bottom, sy + height)};
    if (part.right <= part.left || part.bottom <= part.top) return;
    const uint32_t art = hover && artHover != 0 ? artHover : static_cast<uint32_t>(artId);
    // The full clip is passed, not part: the art stands kArtShiftX to the right, and part would
    // cut off its last column.
    DrawGumpArtOnScreen(SpanCopyTrans, art, sx + kArtShiftX, sy, clip);
}

bool CThumbGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CThumbGump::HandleLButtonDown(int32_t px, int32_t py) {
    dragging = true;
    // The grip point inside the thumb, which HandleMouseDrag keeps under the pointer.
    pressX = px;
    pressY = py;
}

void CThumbGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::SetCapture(nullptr);
    if (CGump* window = GetParent()) window->OnThumbRelease(position(), range(), this);
}

void CThumbGump::HandleRButtonDown(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleRButtonDown(px, py);
}

void CThumbGump::HandleRButtonUp(int32_t px, int32_t py) {
    if (CGump* window = GetParent()) window->HandleRButtonUp(px, py);
}

void CThumbGump::HandleMouseMove(int32_t px, int32_t py) {
    CGump::HandleMouseMove(px, py);
    hover = true;
}

void CThumbGump::HandleMouseMoveAway() {
    hover = false;
}

void CThumbGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!dragging) return;
    // The pointer position is relative to the thumb: at x 50, gripped at 3 and now at 8, it goes
    // to 55 before clamping.
    const int32_t newX = clampToTrack(x - pressX + px, minX, maxX);
    const int32_t newY = clampToTrack(y - pressY + py, minY, maxY);
    plat::Rect dirty{};
    Move(newX - x, newY - y, 1, &dirty, 0);
    // Told after the move, so position() gives the new place, and told even when clamping left the
    // thumb where it was.
    if (CGump* window = GetParent()) window->OnThumbDrag(position(), range(), this);
}
