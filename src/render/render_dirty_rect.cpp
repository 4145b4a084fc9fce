// The dirty list: rectangles of the screen kept free of overlaps, split at the ring's wrap point and
// moved with the ring when the view scrolls. The scene's redraw (scene/scene_redraw.cpp) repaints
// them once per frame.
#include "render/render_dirty_rect_state.h"

#include "core/report_log.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_draw_map_change.h"
#include "render/render_graphic_manager.h"
#include "render/render_test_hooks.h"

#include <algorithm>
#include <array>

// Changes enter through DirtyRect, which clips and splits them, and go on to DirtyRect_Internal,
// which cuts each piece against the stored ones before appending it. Both work from
// CurrentRingView, a snapshot of the back buffer, the screen size and the ring offset. ScrollView
// and InvalidateAll move the ring first and then feed the list through the same entry. The pending
// flag in g_Dirty blocks additions until ClearDirtyRects or ResetView lowers it.
int32_t g_RingOffset = 0;
int32_t g_RingColumn = 0;
int32_t g_RingRow = 0;

namespace {

// Only the first count entries are valid. The array has room for the preview limit, so switching
// modes needs no new storage.
struct DirtyList {
    std::array<plat::Rect, kPreviewDirtyRectLimit> rects{};
    int32_t count = 0;
    uint32_t fullRedrawPending = 0;
    uint8_t previewMode = 0;
};
DirtyList g_Dirty;

bool deathFadeRuns() {
    return DeathFadeCounter() != 0;
}

// Keeps the three ring globals in step: offset 1300 with pitch 640 gives row 2, column 20. A pitch
// of 0 gives row and column 0.
void setRingOffset(int64_t offset, int32_t pitch) {
    g_RingOffset = static_cast<int32_t>(offset);
    g_RingColumn = pitch > 0 ? g_RingOffset % pitch : 0;
    g_RingRow = pitch > 0 ? g_RingOffset / pitch : 0;
}

} // namespace

// A rectangle wholly off screen comes out inverted, not zeroed: columns 700 to 720 on a 640-wide
// screen become left 700, right 640. IsEmptyRect catches that form.
plat::Rect ClipToScreen(const RingView& view, const plat::Rect& r) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, view.width),
            std::min(r.bottom, view.viewHeight)};
}

bool IsEmptyRect(const plat::Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RingView CurrentRingView() {
    RingView view;
    const plat::Surface16 s = BackBufferSurface();
    const int32_t screenWidth = GraphicManager::GetScreenWidth();
    const int32_t screenHeight = GraphicManager::GetScreenHeight();
    if (s.valid()) {
        view.pixels = s.pixels;
        view.pitch = s.w;
        view.height = s.h;
        view.width = std::min(screenWidth, s.w);
        view.viewHeight = std::min(screenHeight, s.h);
    } else {
        view.pitch = screenWidth;
        view.height = screenHeight;
        view.width = screenWidth;
        view.viewHeight = screenHeight;
    }
    const int64_t size = view.size();
    // The remainder of a negative number is negative, hence the added size: with size 100, -30
    // becomes 70 and 130 becomes 30.
    view.ringOffset = size > 0 ? static_cast<int32_t>((g_RingOffset % size + size) % size) : 0;
    return view;
}

// Only the top-left pixel is tested, so the rectangle must lie on one side of the wrap. With a 10
// x 10 buffer and ring offset 30, row 7 starts at 70, the wrap point; the result is -70 and the
// row lands at index 0.
ptrdiff_t RingIndexOffset(const RingView& view, const plat::Rect& r) {
    const int64_t first = int64_t{r.top} * view.pitch + r.left;
    return first >= view.size() - view.ringOffset ? view.ringOffset - view.size() : view.ringOffset;
}

void ClearRingRect(const RingView& view, const plat::Rect& r) {
    if (view.pixels == nullptr) return;
    SplitAtRingWrap(view, ClipToScreen(view, r), [&view](const plat::Rect& piece) {
        if (IsEmptyRect(piece)) return;
        const ptrdiff_t offset = RingIndexOffset(view, piece);
        for (int32_t y = piece.top; y < piece.bottom; ++y)
            std::fill_n(view.pixels + (offset + ptrdiff_t{y} * view.pitch + piece.left), piece.width(),
                        uint16_t{0});
    });
}

void DirtyRect(const plat::Rect* r) {
    if (r == nullptr) {
        VHReport::error("DirtyRect: r == 0\n");
        return;
    }
    DrawMapThingie::NoteChange();
    // The change is noted even when the rectangle is dropped here.
    if (g_Dirty.fullRedrawPending != 0 || deathFadeRuns()) return;
    const RingView view = CurrentRingView();
    if (r->left >= view.width || r->right <= 0 || r->top >= view.viewHeight || r->bottom <= 0) return;
    SplitAtRingWrap(view, ClipToScreen(view, *r),
                    [](const plat::Rect& piece) { DirtyRect_Internal(&piece); });
}

void DirtyRect_Internal(const plat::Rect* r) {
    if (r == nullptr) {
        VHReport::error("DirtyRect_Internal: r == 0\n");
        return;
    }
    DrawMapThingie::NoteChange();
    if (g_Dirty.fullRedrawPending != 0) return;
    // A copy: the recursion below changes the list, which r might point into.
    const plat::Rect nr = *r;
    const RingView view = CurrentRingView();
    if (nr.left >= view.width || nr.right < 1 || nr.top >= view.viewHeight || nr.bottom < 1 ||
        IsEmptyRect(nr))
        return;
    const int32_t limit = g_Dirty.previewMode != 0 ? kPreviewDirtyRectLimit : kDirtyRectLimit;
    // Tested before any overlap, so at the limit even a rectangle already covered causes a full
    // redraw. Outer calls of the recursion then find the flag set and add nothing more.
    if (g_Dirty.count >= limit) {
        DrawManager::InvalidateAll();
        return;
    }
    for (int32_t i = 0; i < g_Dirty.count; ++i) {
        const plat::Rect e = g_Dirty.rects[static_cast<size_t>(i)];
        if (RectsIntersect(nr, e) == 0) continue;
        // The parts of r outside e, each added again: they may meet later rectangles.
        const int32_t top = std::max(nr.top, e.top), bottom = std::min(nr.bottom, e.bottom);
        // The side pieces take only the rows shared with e; the upper and lower ones take the full
        // width, so the pieces never overlap. Cutting (3, 3, 6, 6) out of (0, 0, 10, 10) leaves
        // areas 9, 12, 30 and 40, which is 100 less the 9 of e.
        const plat::Rect& outside = nr;
        if (e.left > outside.left) {
            const plat::Rect piece{outside.left, top, e.left, bottom};
            DirtyRect_Internal(&piece);
        }
        if (e.right < outside.right) {
            const plat::Rect piece{e.right, top, outside.right, bottom};
            DirtyRect_Internal(&piece);
        }
        if (e.top > outside.top) {
            const plat::Rect piece{outside.left, outside.top, outside.right, e.top};
            DirtyRect_Internal(&piece);
        }
        if (e.bottom < outside.bottom) {
            const plat::Rect piece{outside.left, e.bottom, outside.right, outside.bottom};
            DirtyRect_Internal(&piece);
        }
        // The pieces have accounted for all of nr; if e covers it, there were none.
        return;
    }
    g_Dirty.rects[static_cast<size_t>(g_Dirty.count++)] = nr;
}

// A view into the live array: later additions, scrolls and clears change what it shows.
std::span<const plat::Rect> DirtyRects() {
    return {g_Dirty.rects.data(), static_cast<size_t>(g_Dirty.count)};
}

bool IsFullRedrawPending() {
    return g_Dirty.fullRedrawPending != 0;
}

// Preview mode and the ring offset survive this.
void ClearDirtyRects() {
    g_Dirty.count = 0;
    g_Dirty.fullRedrawPending = 0;
}

void SetDirtyPreviewMode(bool on) {
    g_Dirty.previewMode = on ? 1 : 0;
}

void ResetDirtyRectsForTests() {
    g_Dirty = DirtyList{};
    setRingOffset(0, 0);
}

namespace DrawManager {

void ScrollView(int32_t dx, int32_t dy) {
    RingView view = CurrentRingView();
    const int64_t size = view.size();
    if (size <= 0) return;
    // A scroll of a whole buffer or more is a full redraw's business; the offset stays inside.
    const int64_t offset = ((view.ringOffset - (int64_t{dy} * view.pitch + dx)) % size + size) % size;
    // Content moving right lowers the offset: in a 10 x 10 buffer at offset 0, dx = 3 gives 97, so
    // screen pixel 3 now reads index 0, where pixel 0 was.
    setRingOffset(offset, view.pitch);
    view.ringOffset = g_RingOffset;

    // A pending full redraw keeps its whole screen: moved, it would leave the strips that came into
    // view undrawn, since nothing more is listed while it is pending.
    for (int32_t i = 0; i < g_Dirty.count && g_Dirty.fullRedrawPending == 0; ++i) {
        plat::Rect& r = g_Dirty.rects[static_cast<size_t>(i)];
        // No new split is needed, since the wrap point moves with the content. An entry pushed off
        // screen becomes empty but keeps its slot and counts towards the limit.
        r = ClipToScreen(view, plat::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    }

    // The strips that came into view, the row strip without the corner the column strip has.
    const int32_t w = view.width, h = view.viewHeight;
    plat::Rect strips[2];
    int n = 0;
    if (dx < 0) strips[n++] = {w + dx, 0, w, h};
    if (dx > 0) strips[n++] = {0, 0, dx, h};
    // On a 640 x 480 screen, dx = -10 and dy = 5 give the column strip (630, 0, 640, 480) and the
    // row strip (0, 0, 630, 5).
    const int32_t left = dx > 0 ? dx : 0, right = dx < 0 ? w + dx : w;
    if (dy < 0) strips[n++] = {left, h + dy, right, h};
    if (dy > 0) strips[n++] = {left, 0, right, dy};
    for (int i = 0; i < n; ++i) {
        // Checked for each strip, because listing the first may overflow into InvalidateAll. That
        // resets the ring, leaving the offset in view stale, and has already blackened the buffer.
        if (g_Dirty.fullRedrawPending == 0) ClearRingRect(view, strips[i]);
        DirtyRect(&strips[i]);
    }
}

void InvalidateAll() {
    DrawMapThingie::NoteChange();
    if (g_Dirty.fullRedrawPending != 0 || deathFadeRuns()) return;
    const RingView view = CurrentRingView();
    // The ring goes to 0 before the full rectangle is added, so that it does not get split at the
    // old wrap point.
    setRingOffset(0, view.pitch);
    g_Dirty.count = 0;
    const plat::Rect all{0, 0, GraphicManager::GetScreenWidth(), GraphicManager::GetScreenHeight()};
    DirtyRect(&all);
    CApp::ClearScreen();
    // Raised last: set any earlier, it would make DirtyRect ignore the full rectangle.
    g_Dirty.fullRedrawPending = 1;
}

void ResetView() {
    g_Dirty.fullRedrawPending = 0;
    InvalidateAll();
}

} // namespace DrawManager
