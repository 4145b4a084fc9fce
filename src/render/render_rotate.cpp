/*
 * Draws static art turned by an angle, and supplies the angle and grey helpers that go with it.
 * The four public blitters differ only in the pixel operation they hand to drawRotated, which
 * decodes the whole image into g_Decoded and then walks the visible target pixels, looking up the
 * source pixel for each. Sines and cosines are 16.16 fixed point, so products are shifted right by
 * 16. SetDrawTarget must come first, and because g_Decoded is shared by all calls, two rotated
 * draws must not overlap in time.
 */
#include "render/render_rotate.h"

#include "render/render_clip.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Built at compile time. The largest sum is 31 + 15 + 31 = 77, giving 25, so a grey value stays
// inside the 32 colours of a hue row.
constexpr std::array<uint8_t, 65536> buildGreyTable() {
    std::array<uint8_t, 65536> table{};
    for (uint32_t p = 0; p < table.size(); ++p)
        table[p] = static_cast<uint8_t>((((p >> 5) & 31) + ((p >> 11) & 15) + (p & 31)) / 3);
    return table;
}
constexpr std::array<uint8_t, 65536> kGreyTable = buildGreyTable();

// The hue's colour for the source's grey value.
struct GreyHue {
    const uint16_t* colours;
    uint16_t operator()(uint16_t, uint16_t s) const { return colours[kGreyTable[s]]; }
};

// The image decoded row by row, so that the rotation reads each source pixel directly.
std::vector<uint16_t> g_Decoded;

void decodeImage(const StaticArtImage& art) {
    // The fill matters: it removes the previous image and leaves 0, the transparent pixel,
    // wherever the sprite's runs write nothing.
    g_Decoded.assign(size_t(art.width) * size_t(art.height), 0);
    // The pitch is the image width, so rows are packed as drawRotated's index sourceRow * width +
    // sourceColumn expects.
    drawRleSpriteInto(spans::copy(), art, g_Decoded.data(), art.width, 0, 0);
}

template <class Op>
void drawRotated(ArtRecord record, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                 const plat::Rect& clip, Op op) {
    if (g_DrawTarget.pixels == nullptr || box.right <= box.left || box.bottom <= box.top) return;
    const StaticArtImage art = DecodeStaticArt(record);
    const int64_t area = int64_t{art.width} * art.height;
    if (!art || area == 0 || area > kMaxRotatedPixels) return;
    // Taken in 64 bits because the difference of two int32_t edges can exceed int32_t; larger
    // boxes are refused before the narrowing below.
    const int64_t boxWidth = int64_t{box.right} - box.left, boxHeight = int64_t{box.bottom} - box.top;
    if (boxWidth > INT32_MAX || boxHeight > INT32_MAX) return;
    const VisiblePart v =
        visiblePart(clip, x, y, static_cast<int32_t>(boxWidth), static_cast<int32_t>(boxHeight));
    // Leaving here spares a fully clipped sprite the decoding.
    if (v.empty()) return;
    decodeImage(art);

    const TrigTables& trig = GetTrigTables();
    // The mask wraps angles outside one turn, negative ones included: -63 becomes 193.
    const int64_t cosA = trig.cos[static_cast<uint32_t>(angle) & 255];
    const int64_t sinA = trig.sin[static_cast<uint32_t>(angle) & 255];
    const int64_t halfWidth = art.width >> 1, halfHeight = art.height >> 1;
    for (int32_t row = v.r0; row < v.r1; ++row) {
        // u grows by one per column, so both rotated coordinates grow by a constant.
        const int64_t u = int64_t{box.left} + v.c0 - halfWidth;
        // Rows count downward but the rotation counts upward, hence the reversed sign here and
        // again in sourceRow.
        const int64_t up = halfHeight - (int64_t{box.top} + row);
        // The target position is turned to find its source, so the picture itself turns clockwise.
        // At angle 64 (cosine 0, sine 65536) the target pixel 10 right of the centre reads the
        // source pixel 10 above it.
        int64_t across = u * cosA - up * sinA;
        int64_t along = u * sinA + up * cosA;
        uint16_t* out =
            g_DrawTarget.pixels + (g_DrawTarget.offset + ptrdiff_t{y + row} * g_DrawTarget.pitch + x + v.c0);
        for (int32_t column = v.c0; column < v.c1; ++column, ++out, across += cosA, along += sinA) {
            // The shift rounds down, also below zero, so half a pixel left of the centre gives
            // column -1 and not 0.
            const int64_t sourceColumn = (across >> 16) + halfWidth;
            const int64_t sourceRow = halfHeight - (along >> 16);
            if (sourceColumn < 0 || sourceColumn >= art.width || sourceRow < 0 || sourceRow >= art.height)
                continue;
            const uint16_t s = g_Decoded[static_cast<size_t>(sourceRow * art.width + sourceColumn)];
            if (s != 0) *out = op(*out, s);
        }
    }
}

} // namespace

const TrigTables& GetTrigTables() {
    static const TrigTables tables = [] {
        TrigTables t;
        for (int a = 0; a < 256; ++a) {
            const double radians = a * 2 * std::numbers::pi / 256;
            // Truncated toward zero: step 32 gives 46340 from 46340.95, while step 0 gives exactly
            // 65536.
            t.cos[a] = static_cast<int32_t>(std::cos(radians) * 65536);
            t.sin[a] = static_cast<int32_t>(std::sin(radians) * 65536);
        }
        return t;
    }();
    return tables;
}

uint8_t GreyOf(uint16_t p) {
    return kGreyTable[p];
}

// The arc tangent is 0 along +x and grows clockwise since y points down; adding 64 moves 0 to
// straight up. Straight up is -64 + 64 = 0, right 64, down 128 and left 192. Two equal points give
// 64.
int32_t DirectionFromDelta(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return RadiansToAngle256(
               static_cast<float>(std::atan2(static_cast<double>(y1 - y0), static_cast<double>(x1 - x0)))) +
           64;
}

int32_t RadiansToAngle256(float a) {
    // The factor is slightly above 1 / pi, so a quarter turn comes to just over 64 and truncates
    // to 64, not 63. The test below is negated so that NaN, which fails every comparison, also
    // returns 0.
    const double angle = a * 128 * 0.31831724770174946;
    // Only a finite direction has an angle.
    if (!(std::fabs(angle) < 2147483647.0)) return 0;
    return static_cast<int32_t>(angle);
}

// Turns the corners in place; null is ignored. For {0, 0, 10, 20} at angle 64 the centre is (5,
// 10) and the result {-5, 5, 15, 15}.
void RotateRect(int32_t angle, plat::Rect* rect) {
    if (rect == nullptr) return;
    const TrigTables& trig = GetTrigTables();
    const int64_t cosA = trig.cos[static_cast<uint32_t>(angle) & 255];
    const int64_t sinA = trig.sin[static_cast<uint32_t>(angle) & 255];
    const int64_t cx = rect->left + (rect->width() >> 1), cy = rect->top + (rect->height() >> 1);
    const int64_t xs[2] = {rect->left, rect->right}, ys[2] = {rect->top, rect->bottom};
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const int64_t cornerX : xs) {
        for (const int64_t cornerY : ys) {
            const int64_t dx = cornerX - cx, dy = cy - cornerY;
            const int64_t rx = ((cosA * dx - sinA * dy) >> 16) + cx;
            const int64_t ry = cy - ((cosA * dy + sinA * dx) >> 16);
            left = std::min(left, rx);
            right = std::max(right, rx);
            top = std::min(top, ry);
            bottom = std::max(bottom, ry);
        }
    }
    // Turned corners can lie beyond int32_t, so they are clamped instead of wrapping round.
    const auto narrow = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    *rect = {narrow(left), narrow(top), narrow(right), narrow(bottom)};
}

// The blend table is read at the call, so SelectBlendTable must have run before it.
void DrawRotatedBlend(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                      const plat::Rect& clip) {
    drawRotated(art, box, x, y, angle, clip, span_op::Blend{g_pBlendTable});
}

// The hue comes from the argument; g_CurrentHueRow plays no part.
void DrawRotatedHueBlend(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                         const plat::Rect& clip, int32_t hue) {
    drawRotated(art, box, x, y, angle, clip, span_op::HueBlend{HueManager::HueRow(hue), g_pBlendTable});
}

void DrawRotatedHue(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                    const plat::Rect& clip, int32_t hue) {
    drawRotated(art, box, x, y, angle, clip, GreyHue{HueManager::HueRow(hue)});
}

void DrawRotated(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                 const plat::Rect& clip) {
    drawRotated(art, box, x, y, angle, clip, span_op::Copy{});
}
