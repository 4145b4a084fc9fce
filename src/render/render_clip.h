// Clipping shared by every blitter: which part of an image placed on a target lies inside a clip
// rectangle (right and bottom exclusive). Worked in 64 bits, so that positions far off the target
// cannot wrap around onto it.
#pragma once

#include "platform/window.h"

#include <algorithm>
#include <cstdint>

// Image columns [c0, c1) and rows [r0, r1).
struct VisiblePart {
    int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    bool empty() const { return c0 >= c1 || r0 >= r1; }
};

// The part of a width x height image with its top-left at (x, y) that lies inside clip.
inline VisiblePart visiblePart(const plat::Rect& clip, int32_t x, int32_t y, int32_t width, int32_t height) {
    VisiblePart v;
    v.c0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{clip.left} - x, 0, width));
    v.c1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{clip.right} - x, 0, width));
    v.r0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{clip.top} - y, 0, height));
    v.r1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{clip.bottom} - y, 0, height));
    return v;
}

// The clip rectangle cut to a target of pitch x height pixels.
inline plat::Rect insideTarget(const plat::Rect& clip, int32_t pitch, int32_t height) {
    return {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, pitch),
            std::min(clip.bottom, height)};
}
