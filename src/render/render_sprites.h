// The run-length blitters of static art: an image goes row by row, run by run, through a span
// (render_spans.h) into the draw target. Clipping is per run, never per pixel, and runs are never
// decoded into a temporary row. Also the rule that hides clothing under other clothing, and the
// skip-draw handler's place in the start-up order.
#pragma once

#include "platform/window.h"
#include "render/render_art.h"
#include "render/render_clip.h"
#include "render/render_spans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// The target of DrawRleSprite and the rotated blitters: pixels and pitch in pixels, and the index
// of target pixel (0, 0) from pixels. The world view draws into the back buffer's ring through the
// offset, which may be negative: only the index of a pixel actually written is formed, so no
// pointer ever points outside the buffer.
struct DrawTarget {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    ptrdiff_t offset = 0;
};
extern DrawTarget g_DrawTarget;

void SetDrawTarget(uint16_t* pixels, int32_t pitch, ptrdiff_t offset = 0);

// The settings the spans and blitters share back to their start: hue row 0, the multiply table,
// no draw target.
void ResetSpanState();

// Draws the image with its top-left corner at (x, y) of the draw target, inside the clip
// rectangle (right and bottom exclusive). Nothing for a missing or damaged record. The plain hue
// spans draw the record's hued image from the hue cache (render_hue_cache.h).
void DrawRleSprite(SpanFunction span, ArtRecord record, const plat::Rect& clip, int32_t x, int32_t y);
// The same without clipping; the caller keeps the image inside the target.
void DrawRleSpriteNoClip(SpanFunction span, ArtRecord record, int32_t x, int32_t y);

// The blitters over a decoded image with a row functor (spans::copyTrans() ...) inlined into the
// run loop. DrawRleSprite and DrawRleSpriteNoClip are these with spans::ByFunction.
template <class Span>
void drawRleSprite(const Span& span, const StaticArtImage& art, const plat::Rect& clip, int32_t x,
                   int32_t y) {
    if (!art || g_DrawTarget.pixels == nullptr) return;
    const VisiblePart v = visiblePart(clip, x, y, art.width, art.height);
    if (v.empty()) return;
    const int32_t c0 = v.c0, c1 = v.c1;
    for (int32_t row = v.r0; row < v.r1; ++row) {
        const ptrdiff_t line = g_DrawTarget.offset + ptrdiff_t{y + row} * g_DrawTarget.pitch + x;
        const uint16_t* run = art.runs + art.rows[row];
        int32_t xs = 0;
        while (run[1] != 0) {
            xs += run[0];
            const int32_t count = run[1];
            if (xs >= c1) break;
            const int32_t from = std::max(xs, c0);
            const int32_t to = std::min(xs + count, c1);
            if (from < to) span(g_DrawTarget.pixels + (line + from), run + 2 + (from - xs), to - from);
            xs += count;
            run += 2 + count;
        }
    }
}

// Every run whole into the pixels at (x, y), pixel (0, 0) at index offset; the image must lie
// inside them.
template <class Span>
void drawRleSpriteInto(const Span& span, const StaticArtImage& art, uint16_t* pixels, int32_t pitch,
                       int32_t x, int32_t y, ptrdiff_t offset = 0) {
    if (!art || pixels == nullptr) return;
    for (int32_t row = 0; row < art.height; ++row) {
        const ptrdiff_t line = offset + ptrdiff_t{y + row} * pitch + x;
        const uint16_t* run = art.runs + art.rows[row];
        int32_t xs = 0;
        while (run[1] != 0) {
            xs += run[0];
            span(pixels + (line + xs), run + 2, run[1]);
            xs += run[1];
            run += 2 + run[1];
        }
    }
}

template <class Span>
void drawRleSpriteNoClip(const Span& span, const StaticArtImage& art, int32_t x, int32_t y) {
    drawRleSpriteInto(span, art, g_DrawTarget.pixels, g_DrawTarget.pitch, x, y, g_DrawTarget.offset);
}

// Worn clothing by layer: the graphic of the item on each layer, 0 where nothing is worn.
// Layers 3 and 4 hide under anything on layer 24, layer 11 under graphic 0x204E on layer 22, and
// layers 13 and 19 under anything on layer 22; no other layer is ever hidden.
bool IsEquipLayerHidden(int32_t layer, std::span<const uint16_t> wornGraphics);

namespace SkipDrawHandler {
// Only logs; it keeps its place in the start-up order.
void startup();
} // namespace SkipDrawHandler
