// The ring's geometry, shared by the dirty list and the draw pass: where a rectangle of the screen
// lies in the back buffer, addressed from the buffer's base with an index offset.
#pragma once

#include "platform/window.h"
#include "render/render_dirty_rect.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct RingView {
    // Null while there is no back buffer: rectangles are still kept, nothing is drawn.
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t height = 0;
    // The screen, never larger than the buffer.
    int32_t width = 0;
    int32_t viewHeight = 0;
    // The ring offset taken into the buffer: a buffer made anew while the death fade held the old
    // offset must not be addressed past its end.
    int32_t ringOffset = 0;
    int64_t size() const { return int64_t{pitch} * height; }
};
// The back buffer and the screen as they are now.
RingView CurrentRingView();

// The index offset of screen pixel (0, 0) for a rectangle that does not cross the wrap point: the
// ring offset, or one whole buffer less past the wrap point. Screen pixel (x, y) of the rectangle is
// buffer index offset + y * pitch + x.
ptrdiff_t RingIndexOffset(const RingView& view, const plat::Rect& r);

// Calls piece(rect) for the one, two or four parts of r that each lie on one side of the ring's
// wrap point.
template <class Piece> void SplitAtRingWrap(const RingView& view, const plat::Rect& r, Piece piece);

// A rectangle of the screen cut to the screen; one that covers no pixel.
plat::Rect ClipToScreen(const RingView& view, const plat::Rect& r);
bool IsEmptyRect(const plat::Rect& r);

// Zeroes the pixels of a rectangle of the screen through the ring; r is clipped to the screen.
void ClearRingRect(const RingView& view, const plat::Rect& r);

// The redraw pass: between the two, each visible cell's box is the one taken at the start of the
// pass, so that every rectangle visits only the cells whose items can touch it. Nothing may be filed
// or moved in between.
void BeginRedrawPass();
void EndRedrawPass();
// During a pass: the indices into the visible order of the cells whose box touches a world
// rectangle (edges included), in painting order. False outside a pass: every cell is a candidate.
bool PassCellsTouching(const plat::Rect& world, std::span<const uint16_t>* cells);

// --- the template ------------------------------------------------------------------------------------

template <class Piece> void SplitAtRingWrap(const RingView& view, const plat::Rect& r, Piece piece) {
    if (view.pitch <= 0) return;
    const int64_t wrap = view.size() - view.ringOffset;
    const int64_t first = int64_t{r.top} * view.pitch + r.left;
    const int64_t last = int64_t{r.bottom - 1} * view.pitch + r.right - 1;
    if ((first < wrap) == (last < wrap)) {
        piece(r);
        return;
    }
    const auto c = static_cast<int32_t>(wrap % view.pitch);
    auto w = static_cast<int32_t>(wrap / view.pitch);
    if (r.left < c && c < r.right) {
        piece(plat::Rect{r.left, r.top, c, w + 1});
        piece(plat::Rect{c, r.top, r.right, w});
        piece(plat::Rect{c, w, r.right, r.bottom});
        piece(plat::Rect{r.left, w + 1, c, r.bottom});
        return;
    }
    if (r.left < c || r.right <= c) ++w;
    piece(plat::Rect{r.left, r.top, r.right, w});
    piece(plat::Rect{r.left, w, r.right, r.bottom});
}
