// The back buffer is a ring: a client rectangle falls into up to four pieces, each of which sits in
// the buffer at a fixed shift. The gump passes and the software cursor draw piece by piece at that
// shift, so that the buffer is only ever addressed inside itself.
#pragma once

#include "gump/gump_manager.h"
#include "platform/window.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"

#include <algorithm>
#include <cstdint>

namespace gumpring {

inline bool isEmpty(const plat::Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

inline plat::Rect shifted(const plat::Rect& r, const CGumpManager::DrawShift& s) {
    return {r.left + s.dx, r.top + s.dy, r.right + s.dx, r.bottom + s.dy};
}

// Calls fn(part, shift) for each non-empty part of the client rectangle in one piece of the ring:
// client pixel (x, y) of the part is buffer pixel (x + shift.dx, y + shift.dy).
template <typename Fn> void forEachPiece(const plat::Rect& clientRect, Fn&& fn) {
    const int32_t w = BackBufferWidth(), h = BackBufferHeight();
    if (w <= 0 || h <= 0 || BackBufferPixels() == nullptr) return;
    RingPiece pieces[4];
    const int n =
        RingPieces(RingWindowStart(g_RingOffset, g_GameAreaOffsetX, g_GameAreaOffsetY, w, h), w, h, pieces);
    for (int i = 0; i < n; ++i) {
        const RingPiece& p = pieces[i];
        const plat::Rect part = intersect(clientRect, {p.toX, p.toY, p.toX + p.width, p.toY + p.height});
        if (!isEmpty(part)) fn(part, CGumpManager::DrawShift{p.fromX - p.toX, p.fromY - p.toY});
    }
}

} // namespace gumpring
