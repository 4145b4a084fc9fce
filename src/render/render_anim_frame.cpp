/*
 * Draws an animation frame's runs into g_DrawTarget, either through its palette or as a shadow.
 * Both entry points drop an empty frame, report the call to the spy if one is set, and then
 * subtract the scroll offset to get from world to view positions. ForEachAnimRun hands over the
 * runs in file order, and ascending y is what lets a row below the clip end the walk. The hue word
 * picks one pixel operation per frame, so its bits are not tested again for each pixel.
 */
#include "render/render_anim_frame.h"

#include "render/render_hues.h"
#include "render/render_lighting.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "render/render_view.h"

#include <algorithm>

namespace {

FrameBlitSpy g_frameBlitSpy = nullptr;

// Both callers report before the scroll is subtracted and before the target is tested, so the spy
// sees world positions even when nothing can be drawn. The palette is null for a shadow; otherwise
// it points at DrawAnimFrame's own parameter and must not be kept after the call.
void tell(bool shadow, bool mirrored, uint16_t hue, int32_t x, int32_t y, const AnimFrame& frame,
          const plat::Rect& clip, const AnimPalette* palette) {
    if (g_frameBlitSpy != nullptr)
        g_frameBlitSpy({shadow, mirrored, hue, x, y, frame.runs, frame.width, frame.height, clip, palette});
}

// The shade level a shadow-mode pixel darkens by: the darker the colour, the darker the target.
constexpr int32_t kShadowModeDepth = 23;

uint16_t shade(uint16_t target, uint32_t level) {
    const auto& row = ShadeTable[level];
    return pixel::rgb(row[pixel::red(target)], row[pixel::green(target)], row[pixel::blue(target)]);
}

struct ShadowMode {
    uint16_t operator()(uint16_t d, uint16_t c) const {
        // Red 5 gives level 18; red 23 and above gives 0. Without the clamp a brighter red would
        // go negative and become a huge row index in the cast.
        const int32_t level = std::max(0, kShadowModeDepth - static_cast<int32_t>(pixel::red(c)));
        return shade(d, static_cast<uint32_t>(level));
    }
};

struct PartialShadowMode {
    uint16_t operator()(uint16_t d, uint16_t c) const { return pixel::isGrey(c) ? ShadowMode{}(d, c) : c; }
};

// Every run of the frame through op (target pixel, palette colour), clipped per run.
template <class Op>
void blitRuns(const AnimFrame& frame, bool mirrored, int32_t x, int32_t y, const plat::Rect& clip,
              AnimPalette palette, Op op) {
    uint16_t* pixels = g_DrawTarget.pixels;
    if (pixels == nullptr) return;
    const int32_t pitch = g_DrawTarget.pitch;
    ForEachAnimRun(frame, [&](const AnimRun& run) {
        const int32_t row = y + run.y;
        // False ends the whole walk, as later runs lie no higher; true skips just this run.
        if (row >= clip.bottom) return false;
        if (row < clip.top) return true;
        // With x = 100, run.x = -10 and length 4, the run covers columns 90 to 93, or 106 to 109
        // when mirrored.
        const int32_t start = mirrored ? x - run.x - run.length : x + run.x;
        const int32_t from = std::max(start, clip.left);
        // For a run wholly outside the clip, to is not above from and the pixel loop does not run.
        const int32_t to = std::min(start + run.length, clip.right);
        // The world view's ring: only indices of written pixels are formed.
        const ptrdiff_t line = g_DrawTarget.offset + static_cast<ptrdiff_t>(row) * pitch;
        if (mirrored) {
            // Columns cut off at the left are skipped from the run's end: length 4 with one column
            // clipped starts at index 2 and counts down.
            const uint8_t* source = run.indices + (run.length - 1 - (from - start));
            for (int32_t c = from; c < to; ++c, --source) {
                uint16_t& target = pixels[line + c];
                target = op(target, palette[*source]);
            }
        } else {
            const uint8_t* source = run.indices + (from - start);
            for (int32_t c = from; c < to; ++c, ++source) {
                uint16_t& target = pixels[line + c];
                target = op(target, palette[*source]);
            }
        }
        return true;
    });
}

} // namespace

void DrawAnimFrame(bool mirrored, uint16_t hue, int32_t x, int32_t y, const plat::Rect& clip,
                   AnimPalette palette, const AnimFrame& frame) {
    if (!frame) return;
    tell(false, mirrored, hue, x, y, frame, clip, &palette);
    const int32_t bx = x - RenderView::GetScrollX();
    const int32_t by = y - RenderView::GetScrollY();
    const int32_t number = hue & kHueNumberMask;
    // Number 0 is settled before the mode bits are looked at, so 0x8000 or 0x4000 without a number
    // still copies plainly.
    if (number == 0) return blitRuns(frame, mirrored, bx, by, clip, palette, span_op::Copy{});
    // Hue numbers count from 1 and rows from 0; number 0 has already returned, so the index cannot
    // wrap.
    const uint16_t* row = HueManager::HueRow(number - 1);
    switch (hue & (kHuePartial | kHueShadowMode)) {
    case 0:
        return blitRuns(frame, mirrored, bx, by, clip, palette, span_op::Hue{row});
    case kHuePartial:
        return blitRuns(frame, mirrored, bx, by, clip, palette, span_op::PartialHue{row});
    case kHueShadowMode:
        return blitRuns(frame, mirrored, bx, by, clip, palette, ShadowMode{});
    default:
        return blitRuns(frame, mirrored, bx, by, clip, palette, PartialShadowMode{});
    }
}

void DrawFrameShadow(bool mirrored, int32_t x, int32_t y, const plat::Rect& clip, const AnimFrame& frame) {
    uint16_t* pixels = g_DrawTarget.pixels;
    if (!frame) return;
    tell(true, mirrored, 0, x, y, frame, clip, nullptr);
    if (pixels == nullptr) return;
    const int32_t bx = x - RenderView::GetScrollX();
    const int32_t by = y - RenderView::GetScrollY();
    const int32_t pitch = g_DrawTarget.pitch;
    ForEachAnimRun(frame, [&](const AnimRun& run) {
        // Parity is taken from the run's own y, not the screen row, so scrolling does not change
        // which rows make up the shadow.
        if ((run.y & 1) != 0) return true;
        // Exact, since y is even here: y = -40 lands 20 rows above the anchor and, as start
        // subtracts lean, 20 columns further right.
        const int32_t lean = run.y >> 1;
        const int32_t row = by + lean;
        if (row >= clip.bottom) return false;
        if (row < clip.top) return true;
        const int32_t start = (mirrored ? bx - run.x - run.length : bx + run.x) - lean;
        const int32_t from = std::max(start, clip.left);
        const int32_t to = std::min(start + run.length, clip.right);
        const ptrdiff_t line = g_DrawTarget.offset + static_cast<ptrdiff_t>(row) * pitch;
        for (int32_t c = from; c < to; ++c) {
            uint16_t& target = pixels[line + c];
            // The shift moves each channel's lowest bit into the channel below; the mask clears
            // those bits. 0x7FFF becomes 0x3DEF, every channel going from 31 to 15.
            target = static_cast<uint16_t>((target >> 1) & 0x3DEF);
        }
        return true;
    });
}

// Null turns the reporting off.
void SetFrameBlitSpy(FrameBlitSpy spy) {
    g_frameBlitSpy = spy;
}
