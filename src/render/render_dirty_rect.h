// The back buffer's ring and the list of what changed, which the scene's redraw repaints.
//
// The ring offset is the back-buffer index that holds the screen's top-left pixel; column and row
// are the offset modulo and divided by the pitch. Screen pixel (x, y) lives at index
// (y * pitch + x + ring offset) mod (pitch * height). Scrolling moves the offset; presenting unrolls
// the ring.
//
// Whatever changes on screen reports a rectangle (screen pixels, right and bottom exclusive). The
// list is kept free of overlaps, so no pixel is painted twice in a pass; more than 256 rectangles
// in one frame (1024 while the placement preview redraws) become one full redraw.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <span>

extern int32_t g_RingOffset;
extern int32_t g_RingColumn;
extern int32_t g_RingRow;

constexpr int32_t kDirtyRectLimit = 256;
constexpr int32_t kPreviewDirtyRectLimit = 1024;

// Adds a rectangle of the screen, split where it crosses the ring's wrap point. Ignored while a full
// redraw is pending or the death fade runs; a null one is reported.
void DirtyRect(const plat::Rect* r);
// Adds a rectangle that does not cross the wrap point, keeping the list free of overlaps.
void DirtyRect_Internal(const plat::Rect* r);

// The rectangles waiting for the next redraw, and whether the whole view is.
std::span<const plat::Rect> DirtyRects();
bool IsFullRedrawPending();
// The list empty and no full redraw pending: the end of the redraw.
void ClearDirtyRects();
// While set the placement preview's objects are dirtied, with the higher limit.
void SetDirtyPreviewMode(bool on);

namespace DrawManager {

// The picture moved by (dx, dy) pixels (positive dx: content moves right): the ring offset moves,
// the strips that come into view are cleared and dirtied, the listed rectangles move with it.
void ScrollView(int32_t dx, int32_t dy);
// The ring back to 0, the whole buffer black and the whole view dirty; nothing while a full redraw
// is pending or the death fade runs.
void InvalidateAll();
// InvalidateAll that always takes effect: the full-redraw-pending flag is cleared first.
void ResetView();

} // namespace DrawManager
