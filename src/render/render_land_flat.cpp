// Flat land: the art diamond through the span table.
#include "render/render_art.h"
#include "render/render_clip.h"
#include "render/render_graphic_manager.h"
#include "render/render_land.h"
#include "render/render_spans.h"

namespace {

constexpr std::array<LandSpan, kLandRows> buildSpans() {
    std::array<LandSpan, kLandRows> spans{};
    for (int32_t r = 0; r < kLandRows; ++r) {
        LandSpan& s = spans[static_cast<size_t>(r)];
        s.source = LandRowOffset(r);
        // Each row down to the middle gains one pixel at both ends: row 10 starts at 11 and is 22
        // long, columns 11 to 32.
        if (r <= 21) {
            s.start = 21 - r;
            s.length = 2 * r + 2;
        } else if (r < kLandRows - 1) {
            // Row 30 starts at 9 and is 26 long, columns 9 to 34, so the shape stays centred in
            // the 44 columns.
            s.start = r - 21;
            s.length = 86 - 2 * r;
            // One pixel in from each end of the art row.
            s.source += 1;
        } else {
            // The length keeps its initial 0, so this row draws nothing.
            s.start = r - 21;
            s.source += 1;
        }
    }
    return spans;
}

constexpr std::array<LandSpan, kLandRows> kSpans = buildSpans();
static_assert(kSpans[0].start == 21 && kSpans[0].length == 2 && kSpans[21].length == 44);
static_assert(kSpans[22].start == 1 && kSpans[22].length == 42 && kSpans[22].source == LandRowOffset(22) + 1);
static_assert(kSpans[42].length == 2 && kSpans[43].length == 0);

template <class Span>
void drawDiamond(const Span& span, uint16_t landId, int32_t left, int32_t top, const plat::Rect& clip) {
    if (g_DrawTarget.pixels == nullptr) return;
    const uint16_t* art = DecodeLandArt(GetLandArt(landId));
    if (art == nullptr) return;
    // The last row is never drawn: it belongs to the diamond below.
    const VisiblePart v = visiblePart(clip, left, top, kLandSize, kLandRows - 1);
    if (v.empty()) return;
    for (int32_t r = v.r0; r < v.r1; ++r) {
        const LandSpan& s = kSpans[static_cast<size_t>(r)];
        // Columns count from the diamond's left edge. With c0 = 10, row 15 (columns 6 to 37) is
        // drawn from 10, and its art pointer moves on by the same 4 pixels.
        const int32_t from = std::max(s.start, v.c0);
        const int32_t to = std::min(s.start + s.length, v.c1);
        // A short row can miss the visible columns although the diamond as a whole does not: row 0
        // covers only 21 and 22.
        if (from >= to) continue;
        // left and top may be negative; after clipping, top + r and left + from lie inside the
        // clip rectangle.
        const ptrdiff_t at = g_DrawTarget.offset + ptrdiff_t{top + r} * g_DrawTarget.pitch + left + from;
        span(g_DrawTarget.pixels + at, art + s.source + (from - s.start), to - from);
    }
}

} // namespace

std::span<const LandSpan, kLandRows> LandSpanTable() {
    // A view of the static table, valid for the whole run.
    return kSpans;
}

void DrawFlatLand(uint16_t landId, int32_t left, int32_t top, const plat::Rect& clip) {
    drawDiamond(spans::copy(), landId, left, top, clip);
}

void DrawFlatLandGrey(uint16_t landId, int32_t left, int32_t top, const plat::Rect& clip) {
    drawDiamond(spans::grey(GraphicManager::GreyTable().data()), landId, left, top, clip);
}
