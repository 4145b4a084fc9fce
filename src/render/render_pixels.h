// The arithmetic of one 16-bit pixel, shared by the span functions, the rotated blitters and the
// gump blitters. Pixels are 5-5-5 (red bits 10-14, green 5-9, blue 0-4); the averaging masks stay
// at their 5-5-5 values whatever the back buffer holds.
#pragma once

#include <cstdint>

namespace pixel {

// Each channel without its lowest bit, and without its two lowest bits.
constexpr uint16_t kHalfMask = 0x7BDE;
constexpr uint16_t kQuarterMask = 0x739C;

constexpr uint32_t red(uint16_t p) {
    return (p >> 10) & 31;
}
constexpr uint32_t green(uint16_t p) {
    return (p >> 5) & 31;
}
constexpr uint32_t blue(uint16_t p) {
    return p & 31;
}
constexpr uint16_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}
constexpr bool isGrey(uint16_t p) {
    return red(p) == green(p) && green(p) == blue(p);
}

// Three quarters of a, one quarter of b.
constexpr uint16_t threeQuarters(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(((((b & kQuarterMask) + (a & kQuarterMask)) >> 1) + (a & kHalfMask)) >> 1);
}
constexpr uint16_t half(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(((a & kHalfMask) + (b & kHalfMask)) >> 1);
}
// A blended pixel keeps bit 0 set so that it is never the transparent 0.
constexpr uint16_t visible(uint16_t p) {
    return static_cast<uint16_t>(p | 1);
}

// 5-5-5 to 5-6-5: red and green move up one bit, green's lowest bit is 0.
constexpr uint16_t to565(uint16_t p) {
    return static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x1F));
}

} // namespace pixel
