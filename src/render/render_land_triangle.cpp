// The textured, shaded triangle of stretched land. Edges step x, u, v and the shade in 12-bit fixed
// point; each row takes its per-pixel steps from a table of reciprocals (dividing only when wider
// than any tile). Rows go eight pixels at a time (sixteen with AVX-512, which also sets up sixteen
// rows at once), each lane clamped to the texture and the shade levels as the plain per-pixel form
// clamps.
#include "render/render_graphic_manager.h"
#include "render/render_land.h"
#include "render/render_lighting.h"
#include "render/render_pixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

// The rows' vector lanes are x86-64's; elsewhere every row takes the plain per-pixel loop.
#if defined(__x86_64__)
#include <immintrin.h>
#define VH_LAND_LANES 1
#else
#define VH_LAND_LANES 0
#endif

namespace {

constexpr int32_t kFraction = 12;
constexpr int32_t kLastShadeLevel = static_cast<int32_t>(std::tuple_size_v<ShadeRows>) - 1;
constexpr int32_t kOne = 1 << kFraction;

// Texture coordinates of the corners top, right, bottom, left, by size selector.
constexpr int32_t kCornerU[2][4] = {{0, 63, 63, 0}, {0, 127, 127, 0}};
constexpr int32_t kCornerV[2][4] = {{0, 0, 63, 63}, {0, 0, 127, 127}};

// kOne / n for the row widths of any tile, so that rows do not divide; wider rows divide.
constexpr int32_t kReciprocals = 256;
constexpr std::array<uint16_t, kReciprocals> buildReciprocals() {
    std::array<uint16_t, kReciprocals> r{};
    for (int32_t n = 1; n < kReciprocals; ++n) r[static_cast<size_t>(n)] = static_cast<uint16_t>(kOne / n);
    return r;
}
constexpr std::array<uint16_t, kReciprocals> kReciprocal = buildReciprocals();

// a / b, in 32 bits where both fit (the same quotient, and a quicker division).
int64_t quotient(int64_t a, int64_t b) {
    const auto fits = [](int64_t x) { return x >= INT32_MIN + 1 && x <= INT32_MAX; };
    if (fits(a) && fits(b)) return static_cast<int32_t>(a) / static_cast<int32_t>(b);
    return a / b;
}

struct Point {
    int32_t x, y, u, v, s;
};

// One edge's values at the current row and their steps per row.
struct Edge {
    int32_t x = 0, u = 0, v = 0, s = 0;
    int32_t dx = 0, du = 0, dv = 0, ds = 0;

    // From a to b (b below a); x starts at a's x plus bias.
    Edge(const Point& a, const Point& b, int32_t bias) {
        const int64_t h = b.y - a.y;
        x = a.x * kOne + bias;
        u = a.u;
        v = a.v;
        s = a.s;
        dx = static_cast<int32_t>(quotient(int64_t{b.x - a.x} * kOne, h));
        du = static_cast<int32_t>(quotient(int64_t{b.u - a.u}, h));
        dv = static_cast<int32_t>(quotient(int64_t{b.v - a.v}, h));
        ds = static_cast<int32_t>(quotient(int64_t{b.s - a.s}, h));
    }
    // Far vertices wrap; wrapping here keeps that defined and equal to stepBy.
    void step() { stepBy(1); }
    // k steps at once, wrapping as k single steps would.
    void stepBy(int32_t k) {
        const auto by = [k](int32_t& at, int32_t d) {
            at = static_cast<int32_t>(static_cast<uint32_t>(at) +
                                      static_cast<uint32_t>(k) * static_cast<uint32_t>(d));
        };
        by(x, dx);
        by(u, du);
        by(v, dv);
        by(s, ds);
    }
};

// The interpolation of a row may overshoot an edge by a step: texels and levels are kept inside
// their tables.
struct Texels {
    const uint16_t* texels;
    int32_t last;
    int32_t size;
    // The graphic manager's grey table, for the grey filler.
    const uint16_t* grey;
    // The last entries of texels and grey, loaded once (the wide rows' gathers stop short of them),
    // and the texture's row as a shift where its size is a power of two (else 0).
    uint16_t lastTexel, lastGrey;
    int32_t rowShift;
    uint16_t at(int32_t u, int32_t v) const {
        const int32_t tu = std::clamp(u >> kFraction, 0, last);
        const int32_t tv = std::clamp(v >> kFraction, 0, last);
        return texels[tv * size + tu];
    }
};

// ShadeTable's c * (32 - level) / 32 for the three channels with one multiplication: red and blue
// spread ten bits apart and green above them, so no product reaches the next field.
uint16_t shadedBy(uint16_t texel, uint32_t multiplier) {
    const uint32_t spread = (texel & 0x7C1Fu) | (uint32_t{texel & 0x03E0u} << 16);
    const uint32_t product = spread * multiplier;
    return static_cast<uint16_t>(((product >> 5) & 0x7C1Fu) | ((product >> 21) & 0x03E0u));
}

uint16_t shaded(uint16_t texel, int32_t s) {
    const int32_t level = std::clamp(s >> kFraction, 0, kLastShadeLevel);
    return shadedBy(texel, static_cast<uint32_t>(kLastShadeLevel + 1 - level));
}

#if VH_LAND_LANES
// The values of eight neighbouring pixels of a row, lanes 0-3 and 4-7, and their step to the next
// eight.
struct Lanes {
    __m128i low, high, step;
    Lanes(int32_t start, int32_t d)
        : low(_mm_setr_epi32(start, start + d, start + 2 * d, start + 3 * d)),
          high(_mm_add_epi32(low, _mm_set1_epi32(4 * d))), step(_mm_set1_epi32(8 * d)) {}
    // The integer parts kept inside [0, last], as 16-bit lanes: the pack saturates to 16 bits, and
    // clamping the saturated value gives what clamping the exact one does.
    __m128i whole(__m128i last) const {
        const __m128i packed =
            _mm_packs_epi32(_mm_srai_epi32(low, kFraction), _mm_srai_epi32(high, kFraction));
        return _mm_max_epi16(_mm_min_epi16(packed, last), _mm_setzero_si128());
    }
    void advance() {
        low = _mm_add_epi32(low, step);
        high = _mm_add_epi32(high, step);
    }
};

// Four texels of the 16-bit indexes packed in four, as four 16-bit fields.
template <bool kGrey> uint64_t fetchFour(const uint16_t* from, const uint16_t* grey, uint64_t indexes) {
    uint64_t four = 0;
    for (int32_t k = 0; k < 4; ++k) {
        uint16_t texel = from[(indexes >> (16 * k)) & 0xFFFF];
        if constexpr (kGrey) texel = grey[texel & 0x7FFF];
        four |= uint64_t{texel} << (16 * k);
    }
    return four;
}

// Scalar loads, one a lane: the texel addresses of a row are not in any order.
template <bool kGrey> __m128i gather(const uint16_t* from, const uint16_t* grey, __m128i index) {
    const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(index));
    const uint64_t high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
    return _mm_set_epi64x(static_cast<int64_t>(fetchFour<kGrey>(from, grey, high)),
                          static_cast<int64_t>(fetchFour<kGrey>(from, grey, low)));
}

// shadedBy for eight texels, a multiplication per channel: each product of a five-bit channel and
// a multiplier of at most 32 fits its 16-bit lane (red through the high half).
__m128i shade(__m128i t, __m128i multiplier) {
    const __m128i blue =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(t, _mm_set1_epi16(0x001F)), multiplier), 5);
    const __m128i green = _mm_and_si128(
        _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(t, _mm_set1_epi16(0x03E0)), multiplier), 5),
        _mm_set1_epi16(0x03E0));
    const __m128i red = _mm_slli_epi16(
        _mm_mulhi_epu16(_mm_and_si128(t, _mm_set1_epi16(0x7C00)), _mm_add_epi16(multiplier, multiplier)), 10);
    return _mm_or_si128(_mm_or_si128(red, green), blue);
}

// A row eight pixels at a time, clamped lane by lane as Texels::at and shaded() clamp; a size of
// at most 128 keeps texel indexes inside 16 bits.
template <bool kGrey>
[[gnu::always_inline]] inline void drawInsideRow(uint16_t* p, const Texels& tex, int32_t count, int32_t pu,
                                                 int32_t pv, int32_t ps, int32_t du, int32_t dv, int32_t ds) {
    const uint16_t* grey = tex.grey;
    Lanes u(pu, du), v(pv, dv), s(ps, ds);
    const __m128i size = _mm_set1_epi16(static_cast<int16_t>(tex.size));
    const __m128i last = _mm_set1_epi16(static_cast<int16_t>(tex.last));
    const __m128i lastLevel = _mm_set1_epi16(kLastShadeLevel);
    const __m128i levels = _mm_set1_epi16(kLastShadeLevel + 1);
    // Clamped, lanes past the row's end fetch inside the texture too; they are not stored.
    const auto next = [&] {
        const __m128i index = _mm_add_epi16(_mm_mullo_epi16(v.whole(last), size), u.whole(last));
        const __m128i shaded =
            shade(gather<kGrey>(tex.texels, grey, index), _mm_sub_epi16(levels, s.whole(lastLevel)));
        u.advance();
        v.advance();
        s.advance();
        return shaded;
    };
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), next());
    const int32_t rest = count - i;
    if (rest == 0) return;
    __m128i tail = next();
    p += i;
    if (rest & 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), tail);
        tail = _mm_srli_si128(tail, 8);
        p += 4;
    }
    if (rest & 2) {
        const int32_t two = _mm_cvtsi128_si32(tail);
        std::memcpy(p, &two, sizeof two);
        tail = _mm_srli_si128(tail, 4);
        p += 2;
    }
    if (rest & 1) *p = static_cast<uint16_t>(_mm_cvtsi128_si32(tail));
}

// The same sixteen pixels at a time where the processor has AVX-512: masked gathers and a masked
// store, so a row's last pixels need no lanes of their own.

// table[index] for each lane in keep, sixteen lanes or eight, in each lane's low 16 bits (the high
// 16 are the next entry's: users mask). A 32-bit gather reads the entry after its own too, so the
// table's last entry is not gathered but put in from its own load.
template <class Lanes, class Keep>
__attribute__((target("avx512f,avx512bw,avx512vl"))) Lanes
gatherTexels(const uint16_t* table, int32_t last, uint16_t lastValue, Lanes index, Keep keep) {
    const Lanes lastEntry = Lanes{} + lastValue;
    Lanes gathered;
    if constexpr (sizeof(Lanes) == sizeof(__m512i)) {
        const __mmask16 fetch =
            _mm512_mask_cmpneq_epi32_mask(keep, reinterpret_cast<__m512i>(index), _mm512_set1_epi32(last));
        gathered = reinterpret_cast<Lanes>(_mm512_mask_i32gather_epi32(
            reinterpret_cast<__m512i>(lastEntry), fetch, reinterpret_cast<__m512i>(index), table, 2));
    } else {
        const __mmask8 fetch =
            _mm256_mask_cmpneq_epi32_mask(keep, reinterpret_cast<__m256i>(index), _mm256_set1_epi32(last));
        gathered = reinterpret_cast<Lanes>(_mm256_mmask_i32gather_epi32(
            reinterpret_cast<__m256i>(lastEntry), fetch, reinterpret_cast<__m256i>(index), table, 2));
    }
    return gathered;
}

// The integer part of x clamped to [0, limit] in fixed point: the clamped integer part, as
// Texels::at and shaded() take it. The limit comes as lanes, not a number, so that the clamp
// compiles to min and max.
template <class Lanes> __attribute__((target("avx512f,avx512vl"))) Lanes clampedWhole(Lanes x, Lanes limit) {
    x = x < 0 ? 0 : x;
    x = x > limit ? limit : x;
    return x >> kFraction;
}

// Up to sixteen pixels of a row (eight in half-width lanes, cheaper to gather), clamped lane by lane
// as Texels::at and shaded() clamp. Vector operations, not intrinsics, for GCC 12's uninitialised
// warning.
template <bool kGrey, class Lanes>
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void
drawLanes(uint16_t* p, const Texels& tex, int32_t left, Lanes u, Lanes v, Lanes s) {
    constexpr bool kSixteen = sizeof(Lanes) == sizeof(__m512i);
    using Keep = std::conditional_t<kSixteen, __mmask16, __mmask8>;
    // The lanes before the row's end, by a compare rather than a shift and a branch.
    Keep keep;
    if constexpr (kSixteen) {
        keep = _mm512_cmplt_epi32_mask(
            _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), _mm512_set1_epi32(left));
    } else {
        keep = _mm256_cmplt_epi32_mask(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(left));
    }
    const Lanes texelLimit = Lanes{} + ((tex.last << kFraction) | (kOne - 1));
    const Lanes shadeLimit = Lanes{} + ((kLastShadeLevel << kFraction) | (kOne - 1));
    const Lanes index =
        (clampedWhole<Lanes>(v, texelLimit) << tex.rowShift) + clampedWhole<Lanes>(u, texelLimit);
    Lanes t = gatherTexels(tex.texels, tex.last * tex.size + tex.last, tex.lastTexel, index, keep);
    if constexpr (kGrey) t = gatherTexels(tex.grey, 0x7FFF, tex.lastGrey, t & 0x7FFF, keep);
    // shadedBy, lane by lane.
    // Unsigned: the product may reach the sign bit.
    using Unsigned = std::conditional_t<kSixteen, __v16su, __v8su>;
    const Unsigned texel = reinterpret_cast<Unsigned>(t);
    const Unsigned multiplier =
        reinterpret_cast<Unsigned>(kLastShadeLevel + 1 - clampedWhole<Lanes>(s, shadeLimit));
    const Unsigned product = ((texel & 0x7C1Fu) | ((texel & 0x03E0u) << 16)) * multiplier;
    const Unsigned shaded = ((product >> 5) & 0x7C1Fu) | ((product >> 21) & 0x03E0u);
    if constexpr (kSixteen) {
        _mm512_mask_cvtepi32_storeu_epi16(p, keep, reinterpret_cast<__m512i>(shaded));
    } else {
        _mm256_mask_cvtepi32_storeu_epi16(p, keep, reinterpret_cast<__m256i>(shaded));
    }
}

// Lanes 0-7.
__attribute__((target("avx512f"))) __v8si lowHalf(__v16si x) {
    return __builtin_shufflevector(x, x, 0, 1, 2, 3, 4, 5, 6, 7);
}

// start + k * d lane by lane, unsigned: wrapping as k single steps of d do.
__attribute__((target("avx512f"))) __v16si stepped(__v16si start, __v16si d, __v16su k) {
    return reinterpret_cast<__v16si>(reinterpret_cast<__v16su>(start) + k * reinterpret_cast<__v16su>(d));
}

constexpr __v16su kLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

template <bool kGrey>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void
drawInsideRowWide(uint16_t* p, const Texels& tex, int32_t count, int32_t pu, int32_t pv, int32_t ps,
                  int32_t du, int32_t dv, int32_t ds) {
    __v16si u = stepped(__v16si{} + pu, __v16si{} + du, kLane),
            v = stepped(__v16si{} + pv, __v16si{} + dv, kLane),
            s = stepped(__v16si{} + ps, __v16si{} + ds, kLane);
    for (int32_t left = count;; left -= 16, p += 16) {
        if (left <= 8) return drawLanes<kGrey>(p, tex, left, lowHalf(u), lowHalf(v), lowHalf(s));
        drawLanes<kGrey>(p, tex, left, u, v, s);
        if (left <= 16) return;
        const __v16su sixteen = __v16su{} + 16;
        u = stepped(u, __v16si{} + du, sixteen);
        v = stepped(v, __v16si{} + dv, sixteen);
        s = stepped(s, __v16si{} + ds, sixteen);
    }
}

// Sixteen rows' set-up at once, lane k for row first + k: the same values drawRow finds one row at a
// time (clipped start, pixel count, u, v and shade at the start and their steps), then each row drawn.
struct WideRowSetUp {
    alignas(64) int32_t start[16], count[16], u[16], v[16], s[16], du[16], dv[16], ds[16];
};

// (to - from) * per >> kFraction in 64 bits, lane by lane, as drawRow's step.
__attribute__((target("avx512f"))) __v16si rowSteps(__v16si from, __v16si to, __m512i per) {
    const __m512i difference = reinterpret_cast<__m512i>(to - from);
    const __v8di even = reinterpret_cast<__v8di>(_mm512_maskz_mul_epi32(0xFF, difference, per)) >> kFraction;
    const __v8di odd = reinterpret_cast<__v8di>(_mm512_maskz_mul_epi32(
                           0xFF, reinterpret_cast<__m512i>(reinterpret_cast<__v8du>(difference) >> 32),
                           reinterpret_cast<__m512i>(reinterpret_cast<__v8du>(per) >> 32))) >>
                       kFraction;
    return reinterpret_cast<__v16si>((even & 0xFFFFFFFFll) | (odd << 32));
}

// An edge's values k rows on.
__attribute__((target("avx512f"))) __v16si edgeAt(int32_t start, int32_t d, __v16su k) {
    return stepped(__v16si{} + start, __v16si{} + d, k);
}

// Inlined into the wide triangle by its flatten.
template <bool kGrey>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void
drawRowsWide(const DrawTarget& target, const Texels& tex, const Edge& l, const Edge& r, int32_t from,
             int32_t to, const plat::Rect& clip) {
    const int32_t first = std::max(from, clip.top), last = std::min(to, clip.bottom - 1);
    WideRowSetUp rows;
    for (int32_t y = first; y <= last; y += 16) {
        const __v16su k = kLane + static_cast<uint32_t>(y - from);
        const __v16si xl = edgeAt(l.x, l.dx, k) >> kFraction, xr = edgeAt(r.x, r.dx, k) >> kFraction;
        const __v16si n = xr - xl + 1;
        // kOne / n: the float quotient of these small integers truncates to the integer one. Rows of
        // one pixel or none are not drawn; their lanes divide by two.
        const __v16sf wide = __builtin_convertvector(n > 1 ? n : 2, __v16sf);
        const __m512i per = reinterpret_cast<__m512i>(__builtin_convertvector(float(kOne) / wide, __v16si));
        const __v16si lu = edgeAt(l.u, l.du, k), lv = edgeAt(l.v, l.dv, k), ls = edgeAt(l.s, l.ds, k);
        const __v16si du = rowSteps(lu, edgeAt(r.u, r.du, k), per),
                      dv = rowSteps(lv, edgeAt(r.v, r.dv, k), per),
                      ds = rowSteps(ls, edgeAt(r.s, r.ds, k), per);
        const __v16si left = xl < clip.left ? clip.left : xl;
        const __v16su skipped = reinterpret_cast<__v16su>(left - xl);
        const __v16si end = xr > clip.right ? clip.right : xr;
        _mm512_store_si512(rows.start, reinterpret_cast<__m512i>(left));
        _mm512_store_si512(rows.count, reinterpret_cast<__m512i>(end - left));
        _mm512_store_si512(rows.u, reinterpret_cast<__m512i>(stepped(lu, du, skipped)));
        _mm512_store_si512(rows.v, reinterpret_cast<__m512i>(stepped(lv, dv, skipped)));
        _mm512_store_si512(rows.s, reinterpret_cast<__m512i>(stepped(ls, ds, skipped)));
        _mm512_store_si512(rows.du, reinterpret_cast<__m512i>(du));
        _mm512_store_si512(rows.dv, reinterpret_cast<__m512i>(dv));
        _mm512_store_si512(rows.ds, reinterpret_cast<__m512i>(ds));
        const int32_t batch = std::min(16, last - y + 1);
        uint16_t* row = target.pixels + (target.offset + ptrdiff_t{y} * target.pitch);
        for (int32_t j = 0; j < batch; ++j, row += target.pitch) {
            if (rows.count[j] <= 0) continue;
            drawInsideRowWide<kGrey>(row + rows.start[j], tex, rows.count[j], rows.u[j], rows.v[j], rows.s[j],
                                     rows.du[j], rows.dv[j], rows.ds[j]);
        }
    }
}

#endif

// Set once: the wide rows where the processor has them. Static initialisers may run before the
// runtime has read the processor's features, hence the explicit read.
bool hasWideRows() {
#if VH_LAND_LANES
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}
const bool g_HasWideRows = hasWideRows();
bool g_WideRows = g_HasWideRows;

// How rows are drawn: kPlain sends every row through the clamped per-pixel loop, the form the
// others must equal; kNarrow eight pixels at a time, kWide sixteen.
enum class Rows { kPlain, kNarrow, kWide };

// Inlined into its triangle, so that the wide triangle's rows are compiled for AVX-512 too.
template <bool kGrey, Rows kRows>
[[gnu::always_inline]] inline void drawRow(const DrawTarget& target, const Texels& tex, const Edge& l,
                                           const Edge& r, int32_t y, const plat::Rect& clip) {
    if (y < clip.top || y >= clip.bottom) return;
    int32_t xl = l.x >> kFraction;
    const int32_t xr = r.x >> kFraction;
    const int32_t n = xr - xl + 1;
    if (n <= 1) return;
    const int32_t per = n < kReciprocals ? kReciprocal[static_cast<size_t>(n)] : kOne / n;
    const auto step = [per](int32_t from, int32_t to) {
        return static_cast<int32_t>((int64_t{to - from} * per) >> kFraction);
    };
    const int32_t du = step(l.u, r.u), dv = step(l.v, r.v), ds = step(l.s, r.s);
    int64_t u = l.u, v = l.v, s = l.s;
    if (xl < clip.left) {
        const int64_t skipped = int64_t{clip.left} - xl;
        u += skipped * du;
        v += skipped * dv;
        s += skipped * ds;
        xl = clip.left;
    }
    const int32_t end = std::min(xr, clip.right);
    if (xl >= end) return;
    uint16_t* p = target.pixels + (target.offset + ptrdiff_t{y} * target.pitch + xl);
    const uint16_t* grey = tex.grey;
    // Skipped to the clip, the values lie between the row's ends again: 32 bits hold them.
    int32_t pu = static_cast<int32_t>(u), pv = static_cast<int32_t>(v), ps = static_cast<int32_t>(s);
#if VH_LAND_LANES
    // The lanes clamp as the loop below does, so every row of a tile goes this way. Wide rows are
    // set up sixteen at a time before they come here (drawRowsWide).
    if (kRows == Rows::kNarrow && tex.size <= 128) {
        drawInsideRow<kGrey>(p, tex, end - xl, pu, pv, ps, du, dv, ds);
        return;
    }
#endif
    for (int32_t x = xl; x < end; ++x) {
        uint16_t texel = tex.at(pu, pv);
        if constexpr (kGrey) texel = grey[texel & 0x7FFF];
        *p++ = shaded(texel, ps);
        pu += du;
        pv += dv;
        ps += ds;
    }
}

template <bool kGrey, Rows kRows>
[[gnu::always_inline]] inline void drawTriangle(const DrawTarget& target, const LandTexture& texture,
                                                std::span<const LandVertex, 3> vertices,
                                                std::span<const int32_t, 3> shades, const plat::Rect& clip) {
    if (!texture || target.pixels == nullptr) return;
    // Far beyond any screen a vertex is bad data, and its fixed-point values would overflow.
    constexpr int32_t kFarOff = 1 << 18;
    for (const LandVertex& v : vertices) {
        if (std::abs(v.x) > kFarOff || std::abs(v.y) > kFarOff) return;
    }
    const int32_t sel = texture.selector == 1 ? 1 : 0;
    Point p[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t c = std::clamp(vertices[i].corner, 1, 4) - 1;
        p[i] = {vertices[i].x, vertices[i].y, kCornerU[sel][c] * kOne, kCornerV[sel][c] * kOne,
                shades[i] * kOne};
    }
    // Top, middle and bottom by y; on equal y the one further left first.
    const auto above = [](const Point& a, const Point& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    if (above(p[2], p[1])) std::swap(p[1], p[2]);
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    const Point &top = p[0], &mid = p[1], &bottom = p[2];
    if (bottom.y - top.y < 1) return;

    // The middle vertex lies right of the long edge when the long edge is the left one.
    const int64_t cross =
        int64_t{mid.x - top.x} * (bottom.y - top.y) - int64_t{bottom.x - top.x} * (mid.y - top.y);
    const bool longLeft = cross > 0;
    // The left edge starts one pixel left of its exact place.
    Edge longEdge(top, bottom, longLeft ? -kOne : 0);
    longEdge.step();
    const uint16_t* grey = GraphicManager::GreyTable().data();
    const bool square = texture.size > 0 && (texture.size & (texture.size - 1)) == 0;
    const Texels tex{texture.texels,
                     texture.size - 1,
                     texture.size,
                     grey,
                     texture.size > 0 ? texture.texels[texture.size * texture.size - 1] : uint16_t{0},
                     grey[0x7FFF],
                     square ? std::countr_zero(static_cast<uint32_t>(texture.size)) : 0};

    const auto rows = [&](Edge & shortEdge, int32_t from, int32_t to) __attribute__((always_inline)) {
#if VH_LAND_LANES
        if constexpr (kRows == Rows::kWide) {
            if (tex.size <= 128 && tex.rowShift > 0) {
                drawRowsWide<kGrey>(target, tex, longLeft ? longEdge : shortEdge,
                                    longLeft ? shortEdge : longEdge, from, to, clip);
                longEdge.stepBy(to - from + 1);
                return;
            }
        }
#endif
        for (int32_t y = from; y <= to; ++y) {
            if (longLeft) {
                drawRow<kGrey, kRows>(target, tex, longEdge, shortEdge, y, clip);
            } else {
                drawRow<kGrey, kRows>(target, tex, shortEdge, longEdge, y, clip);
            }
            longEdge.step();
            shortEdge.step();
        }
    };
    if (mid.y > top.y) {
        Edge upper(top, mid, longLeft ? 0 : -kOne);
        upper.step();
        rows(upper, top.y, bottom.y == mid.y ? mid.y : mid.y - 1);
    }
    if (bottom.y > mid.y) {
        Edge lower(mid, bottom, longLeft ? 0 : -kOne);
        lower.step();
        rows(lower, mid.y, bottom.y);
    }
}

#if VH_LAND_LANES
// The whole triangle compiled for AVX-512, its rows inlined.
template <bool kGrey>
__attribute__((target("avx512f,avx512bw,avx512vl"), flatten)) void
drawTriangleWide(const DrawTarget& target, const LandTexture& texture,
                 std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                 const plat::Rect& clip) {
    drawTriangle<kGrey, Rows::kWide>(target, texture, vertices, shades, clip);
}
#endif

template <bool kGrey>
void drawTriangleFast(const DrawTarget& target, const LandTexture& texture,
                      std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                      const plat::Rect& clip) {
#if VH_LAND_LANES
    if (g_WideRows) {
        drawTriangleWide<kGrey>(target, texture, vertices, shades, clip);
    } else {
        drawTriangle<kGrey, Rows::kNarrow>(target, texture, vertices, shades, clip);
    }
#else
    drawTriangle<kGrey, Rows::kPlain>(target, texture, vertices, shades, clip);
#endif
}

} // namespace

void DrawTexturedTriangle(const DrawTarget& target, const LandTexture& texture,
                          std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                          const plat::Rect& clip) {
    drawTriangleFast<false>(target, texture, vertices, shades, clip);
}

void DrawTexturedTriangleGrey(const DrawTarget& target, const LandTexture& texture,
                              std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                              const plat::Rect& clip) {
    drawTriangleFast<true>(target, texture, vertices, shades, clip);
}

void DrawTexturedTrianglePlain(const DrawTarget& target, const LandTexture& texture,
                               std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                               const plat::Rect& clip, bool grey) {
    if (grey) {
        drawTriangle<true, Rows::kPlain>(target, texture, vertices, shades, clip);
    } else {
        drawTriangle<false, Rows::kPlain>(target, texture, vertices, shades, clip);
    }
}

bool AllowWideLandRows(bool allowed) {
    g_WideRows = allowed && g_HasWideRows;
    return g_WideRows;
}
