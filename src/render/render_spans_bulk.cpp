// The hue lookups sixteen pixels at a time: the 32 colours of a hue row become four 16-byte tables
// (low and high bytes of colours 0-15 and 16-31) that a byte shuffle indexes with the pixels'
// 5-bit channel. Chosen at run time, so the program still runs on processors without shuffles.
#include "render/render_spans.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

template <spans::HueLookup kLookup, bool kSkipZero>
__attribute__((target("ssse3"))) int32_t lookupRows(uint16_t* target, const uint16_t* source, int32_t count,
                                                    const uint16_t* colours) {
    const __m128i* table = reinterpret_cast<const __m128i*>(colours);
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i c0 = _mm_loadu_si128(table), c1 = _mm_loadu_si128(table + 1);
    const __m128i c2 = _mm_loadu_si128(table + 2), c3 = _mm_loadu_si128(table + 3);
    const __m128i low0 = _mm_packus_epi16(_mm_and_si128(c0, lowByte), _mm_and_si128(c1, lowByte));
    const __m128i low1 = _mm_packus_epi16(_mm_and_si128(c2, lowByte), _mm_and_si128(c3, lowByte));
    const __m128i high0 = _mm_packus_epi16(_mm_srli_epi16(c0, 8), _mm_srli_epi16(c1, 8));
    const __m128i high1 = _mm_packus_epi16(_mm_srli_epi16(c2, 8), _mm_srli_epi16(c3, 8));
    const __m128i channel = _mm_set1_epi16(31);
    const __m128i fifteen = _mm_set1_epi8(15);
    // A shuffle index with bit 7 set gives 0: each index reaches into the one table that holds it.
    const __m128i zeroing = _mm_set1_epi8(static_cast<char>(0x80));
    constexpr int kShift = kLookup == spans::HueLookup::ByGreen ? 5 : 10;

    // The last group may go over pixels done already: the result depends only on the source there.
    for (int32_t group = 0; group < count; group += 16) {
        const int32_t i = std::min(group, count - 16);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 8));
        const __m128i index = _mm_packus_epi16(_mm_and_si128(_mm_srli_epi16(a, kShift), channel),
                                               _mm_and_si128(_mm_srli_epi16(b, kShift), channel));
        const __m128i upper = _mm_cmpgt_epi8(index, fifteen);
        const __m128i first = _mm_or_si128(index, _mm_and_si128(upper, zeroing));
        const __m128i second = _mm_or_si128(index, _mm_andnot_si128(upper, zeroing));
        const __m128i low = _mm_or_si128(_mm_shuffle_epi8(low0, first), _mm_shuffle_epi8(low1, second));
        const __m128i high = _mm_or_si128(_mm_shuffle_epi8(high0, first), _mm_shuffle_epi8(high1, second));
        __m128i out[2] = {_mm_unpacklo_epi8(low, high), _mm_unpackhi_epi8(low, high)};
        const __m128i in[2] = {a, b};
        for (int k = 0; k < 2; ++k) {
            // Where a source pixel is not taken, the new pixel is the source or the old target.
            __m128i keep = _mm_setzero_si128();
            __m128i kept = _mm_setzero_si128();
            if constexpr (kLookup == spans::HueLookup::GreyByRed) {
                const __m128i r = _mm_and_si128(_mm_srli_epi16(in[k], 10), channel);
                const __m128i g = _mm_and_si128(_mm_srli_epi16(in[k], 5), channel);
                const __m128i bl = _mm_and_si128(in[k], channel);
                keep = _mm_andnot_si128(_mm_and_si128(_mm_cmpeq_epi16(r, g), _mm_cmpeq_epi16(g, bl)),
                                        _mm_set1_epi16(-1));
                kept = in[k];
            }
            if constexpr (kSkipZero) {
                const __m128i zero = _mm_cmpeq_epi16(in[k], _mm_setzero_si128());
                const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i + 8 * k));
                kept = _mm_or_si128(_mm_andnot_si128(zero, kept), _mm_and_si128(zero, old));
                keep = _mm_or_si128(keep, zero);
            }
            out[k] = _mm_or_si128(_mm_andnot_si128(keep, out[k]), _mm_and_si128(keep, kept));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 8 * k), out[k]);
        }
    }
    return count;
}

using Rows = int32_t (*)(uint16_t*, const uint16_t*, int32_t, const uint16_t*);

// [lookup][skip zero]
constexpr Rows kRows[3][2] = {
    {lookupRows<spans::HueLookup::ByRed, false>, lookupRows<spans::HueLookup::ByRed, true>},
    {lookupRows<spans::HueLookup::ByGreen, false>, lookupRows<spans::HueLookup::ByGreen, true>},
    {lookupRows<spans::HueLookup::GreyByRed, false>, lookupRows<spans::HueLookup::GreyByRed, true>},
};

// Asked once; the detection must run first, as this may be before any other constructor.
const bool g_HasShuffles = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}();

} // namespace

int32_t spans::hueLookupBulk(uint16_t* target, const uint16_t* source, int32_t count, const uint16_t* colours,
                             HueLookup lookup, bool skipZero) {
    // A source that overlaps its target is left to the pixel loop, which reads each pixel before it writes.
    const bool apart = target + count <= source || source + count <= target;
    if (!g_HasShuffles || count < 16 || !apart) return 0;
    return kRows[static_cast<int>(lookup)][skipZero ? 1 : 0](target, source, count, colours);
}

#else

int32_t spans::hueLookupBulk(uint16_t*, const uint16_t*, int32_t, const uint16_t*, HueLookup, bool) {
    return 0;
}

#endif
