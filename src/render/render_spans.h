// Span functions: the inner loop of all drawing. A span takes one horizontal run of source pixels
// and puts it into a run of target pixels, (target, source, count), copying, hueing, blending or
// skipping the transparent source pixel 0. Two settings are shared by every span: the current hue
// row (g_CurrentHueRow, a row of the hue table) and the blend table (g_pBlendTable, chosen by
// SelectBlendTable). Pixels are 5-5-5.
//
// Each span exists in two forms with one body:
//  - a plain function (SpanCopy, SpanHueTrans, ...) to pass as a SpanFunction, called once per run;
//  - a row functor (spans::copyTrans(), spans::hueTrans(), ...) for the blitter templates, which
//    inline it into their run loop. A functor reads the shared settings when it is made, so make it
//    after setting them, once per image.
// Both are built from a pixel operation (span_op::*) applied by spanRow; "Trans" members leave the
// target unchanged wherever the source is 0.
//
// Hued spans take colour (s >> 10) & 31 (red) or (s >> 5) & 31 (green) of the current row; a row
// outside the table is row 0 (HueManager::HueRow).
#pragma once

#include "render/render_blend.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"

#include <cstdint>
#include <cstring>

using SpanFunction = void (*)(uint16_t* target, const uint16_t* source, int32_t count);

// The row of the hue table that hued spans use: item and mobile drawing set hue number - 1, effects
// their hue value.
extern int32_t g_CurrentHueRow;

// Pixel operations: the new target pixel from the old one (d) and the source pixel (s).
namespace span_op {

struct Copy {
    uint16_t operator()(uint16_t, uint16_t s) const { return s; }
};

struct Hue {
    const uint16_t* colours;
    uint16_t operator()(uint16_t, uint16_t s) const { return colours[pixel::red(s)]; }
};

// Only grey pixels (red = green = blue) take the hue.
struct PartialHue {
    const uint16_t* colours;
    uint16_t operator()(uint16_t, uint16_t s) const { return pixel::isGrey(s) ? colours[pixel::red(s)] : s; }
};

// Three quarters of the target.
struct Translucent {
    uint16_t operator()(uint16_t d, uint16_t s) const { return pixel::visible(pixel::threeQuarters(d, s)); }
};

// Three quarters of the source.
struct TranslucentOver {
    uint16_t operator()(uint16_t d, uint16_t s) const { return pixel::visible(pixel::threeQuarters(s, d)); }
};

struct HueTranslucent {
    const uint16_t* colours;
    uint16_t operator()(uint16_t d, uint16_t s) const {
        return pixel::visible(pixel::threeQuarters(colours[pixel::red(s)], d));
    }
};

struct PartialHueTranslucent {
    const uint16_t* colours;
    uint16_t operator()(uint16_t d, uint16_t s) const {
        return pixel::isGrey(s) ? pixel::visible(pixel::threeQuarters(colours[pixel::red(s)], d)) : s;
    }
};

struct Blend50 {
    uint16_t operator()(uint16_t d, uint16_t s) const { return pixel::visible(pixel::half(d, s)); }
};

// Reddish pixels (red above green + blue) become the censor colour scaled by their red.
struct TintRed {
    uint16_t censor;
    uint16_t operator()(uint16_t, uint16_t s) const {
        const uint32_t r = pixel::red(s);
        if (r <= pixel::green(s) + pixel::blue(s)) return s;
        return pixel::rgb(pixel::red(censor) * (r + 1) / 32, pixel::green(censor) * (r + 1) / 32,
                          pixel::blue(censor) * (r + 1) / 32);
    }
};

// The grey of the colour, from the graphic manager's table of every 5-5-5 colour.
struct Grey {
    const uint16_t* table;
    uint16_t operator()(uint16_t, uint16_t s) const { return table[s & 0x7FFF]; }
};

struct HueByGreen {
    const uint16_t* colours;
    uint16_t operator()(uint16_t, uint16_t s) const { return colours[pixel::green(s)]; }
};

// Each channel through the blend table, row = target channel, column = source channel.
struct Blend {
    const BlendTable* table;
    uint16_t operator()(uint16_t d, uint16_t s) const {
        const BlendTable& t = *table;
        return pixel::rgb(t[pixel::red(d)][pixel::red(s)], t[pixel::green(d)][pixel::green(s)],
                          t[pixel::blue(d)][pixel::blue(s)]);
    }
};

struct HueBlend {
    const uint16_t* colours;
    const BlendTable* table;
    uint16_t operator()(uint16_t d, uint16_t s) const { return Blend{table}(d, colours[pixel::green(s)]); }
};

} // namespace span_op

// One run through a pixel operation. The keyed form writes every target pixel back (unchanged where
// the source is 0) so that the loop has no branch.
template <bool kSkipZero, class Op>
inline void spanRow(uint16_t* target, const uint16_t* source, int32_t count, Op op) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        const uint16_t d = target[i];
        if constexpr (kSkipZero) {
            target[i] = s != 0 ? op(d, s) : d;
        } else {
            target[i] = op(d, s);
        }
    }
}

namespace spans {

// The plain hue lookups, which the processor can do sixteen pixels at a time where it has byte
// shuffles. A lookup does a whole run of at least sixteen pixels and returns its count, or returns 0
// (no such instructions, a shorter run, or a source overlapping its target) and leaves it to the caller.
enum class HueLookup : uint8_t { ByRed, ByGreen, GreyByRed };
int32_t hueLookupBulk(uint16_t* target, const uint16_t* source, int32_t count, const uint16_t* colours,
                      HueLookup lookup, bool skipZero);
constexpr int32_t kHueBulkMinimum = 16;

template <class Op> inline constexpr int kBulkLookup = -1;
template <> inline constexpr int kBulkLookup<span_op::Hue> = static_cast<int>(HueLookup::ByRed);
template <> inline constexpr int kBulkLookup<span_op::HueByGreen> = static_cast<int>(HueLookup::ByGreen);
template <> inline constexpr int kBulkLookup<span_op::PartialHue> = static_cast<int>(HueLookup::GreyByRed);

// A span as a row functor: what the blitter templates take.
template <bool kSkipZero, class Op> struct Span {
    Op op;
    void operator()(uint16_t* target, const uint16_t* source, int32_t count) const {
        int32_t done = 0;
        if constexpr (kBulkLookup<Op> >= 0) {
            if (count >= kHueBulkMinimum)
                done = hueLookupBulk(target, source, count, op.colours,
                                     static_cast<HueLookup>(kBulkLookup<Op>), kSkipZero);
        }
        spanRow<kSkipZero>(target + done, source + done, count - done, op);
    }
};

// Short runs, most of those in art, are copied here in 8- and 2-byte moves: a library call per run
// costs more than the copy. Long runs, and runs whose source overlaps the target, go to memmove.
struct Copy {
    static constexpr int32_t kShortRun = 32;
    void operator()(uint16_t* target, const uint16_t* source, int32_t count) const {
        if (count <= 0) return;
        const auto t = reinterpret_cast<uintptr_t>(target), s = reinterpret_cast<uintptr_t>(source);
        const auto bytes = static_cast<size_t>(count) * sizeof(uint16_t);
        if (count > kShortRun || (t < s + bytes && s < t + bytes)) {
            std::memmove(target, source, bytes);
            return;
        }
        int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            uint64_t four;
            std::memcpy(&four, source + i, sizeof(four));
            std::memcpy(target + i, &four, sizeof(four));
        }
        if ((count & 2) != 0) {
            uint32_t two;
            std::memcpy(&two, source + i, sizeof(two));
            std::memcpy(target + i, &two, sizeof(two));
            i += 2;
        }
        if ((count & 1) != 0) target[i] = source[i];
    }
};

// Calls a plain span function once per run, for callers that choose the span at run time.
struct ByFunction {
    SpanFunction function;
    void operator()(uint16_t* target, const uint16_t* source, int32_t count) const {
        function(target, source, count);
    }
};

inline const uint16_t* currentHue() {
    return HueManager::HueRow(g_CurrentHueRow);
}
// The configured CensoredBloodColor.
uint16_t censorColour();

inline Copy copy() {
    return {};
}
inline Span<true, span_op::Copy> copyTrans() {
    return {};
}
inline Span<false, span_op::Hue> hue() {
    return {{currentHue()}};
}
inline Span<true, span_op::Hue> hueTrans() {
    return {{currentHue()}};
}
inline Span<false, span_op::PartialHue> partialHue() {
    return {{currentHue()}};
}
inline Span<true, span_op::PartialHue> partialHueTrans() {
    return {{currentHue()}};
}
inline Span<true, span_op::PartialHue> partialHueTransWithHue(int32_t hueRow) {
    return {{HueManager::HueRow(hueRow)}};
}
inline Span<false, span_op::Translucent> translucent() {
    return {};
}
inline Span<true, span_op::TranslucentOver> translucentTrans() {
    return {};
}
inline Span<false, span_op::HueTranslucent> hueTranslucent() {
    return {{currentHue()}};
}
inline Span<true, span_op::HueTranslucent> hueTranslucentTrans() {
    return {{currentHue()}};
}
inline Span<false, span_op::PartialHueTranslucent> partialHueTranslucent() {
    return {{currentHue()}};
}
inline Span<true, span_op::PartialHueTranslucent> partialHueTranslucentTrans() {
    return {{currentHue()}};
}
inline Span<true, span_op::Blend50> blend50Trans() {
    return {};
}
inline Span<false, span_op::TintRed> tintRed() {
    return {{censorColour()}};
}
// The ghost's and the out-of-range grey of opaque pixels; the table is GraphicManager::GreyTable().
inline Span<false, span_op::Grey> grey(const uint16_t* table) {
    return {{table}};
}
inline Span<false, span_op::HueByGreen> hueByGreen() {
    return {{currentHue()}};
}
inline Span<false, span_op::Blend> blend() {
    return {{g_pBlendTable}};
}
inline Span<false, span_op::HueBlend> hueBlend() {
    return {{currentHue(), g_pBlendTable}};
}

} // namespace spans

// The plain span functions. SpanCopy copies whole; the others follow their functor above.
void SpanCopy(uint16_t* target, const uint16_t* source, int32_t count);
void SpanCopyTrans(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHue(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHueTrans(uint16_t* target, const uint16_t* source, int32_t count);
void SpanPartialHue(uint16_t* target, const uint16_t* source, int32_t count);
void SpanPartialHueTrans(uint16_t* target, const uint16_t* source, int32_t count);
// The text code's form: the hue row is given instead of taken from g_CurrentHueRow.
void SpanPartialHueTransWithHue(uint16_t* target, const uint16_t* source, int32_t count, int32_t hueRow);
void SpanTranslucent(uint16_t* target, const uint16_t* source, int32_t count);
void SpanTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHueTranslucent(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHueTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count);
void SpanPartialHueTranslucent(uint16_t* target, const uint16_t* source, int32_t count);
void SpanPartialHueTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count);
void SpanBlend50Trans(uint16_t* target, const uint16_t* source, int32_t count);
// With the configured CensoredBloodColor.
void SpanTintRed(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHueByGreen(uint16_t* target, const uint16_t* source, int32_t count);
void SpanBlend(uint16_t* target, const uint16_t* source, int32_t count);
void SpanHueBlend(uint16_t* target, const uint16_t* source, int32_t count);
