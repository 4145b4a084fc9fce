/*
 * Draws shapes in two steps: a fill function marks pixels in a Mask, then a paint function gives
 * the marked pixels their colour. Shading works on Colour in reals, and flat or dithered turns the
 * result into a pixel at the end. Those two, like shift and scaled, build their pixels in rgb5,
 * which keeps an opaque pixel from becoming 0, the transparent value. Noise comes from hash32
 * alone and holds no state, so the order of drawing calls does not change it.
 */
#include "mkworld_pixels.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

int clamp5(int v) {
    return std::clamp(v, 0, 31);
}

int channel(uint16_t pixel, int shiftBits) {
    return pixel >> shiftBits & 31;
}

} // namespace

// Clipping is left to set, so x and y may be negative or run past the edge.
void Image16::blend(const Image16& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            if (const uint16_t c = src.at(sx, sy); c != 0) set(x + sx, y + sy, c);
        }
    }
}

// Clamping comes before packing, or a channel over 31 would spill into its neighbour. The key is
// (1, 1, 1), so that grey comes out as (1, 1, 2), 0x0422.
uint16_t rgb5(int r, int g, int b) {
    const auto colour = static_cast<uint16_t>(clamp5(r) << 10 | clamp5(g) << 5 | clamp5(b));
    if (colour == 0) return 0x0001;
    // The radar's key colour is kept for the radar's map area alone.
    return colour == kRadarKey ? uint16_t{kRadarKey + 1} : colour;
}

// Drops the low three bits: 255 gives 31, and 0 to 7 give 0.
uint16_t rgb8(int r, int g, int b) {
    return rgb5(r >> 3, g >> 3, b >> 3);
}

// Without the early return rgb5 would turn a transparent pixel opaque. An opaque pixel darkened to
// nothing stays opaque as 0x0001.
uint16_t shift(uint16_t pixel, int delta) {
    if (pixel == 0) return 0;
    return rgb5(channel(pixel, 10) + delta, channel(pixel, 5) + delta, channel(pixel, 0) + delta);
}

uint16_t scaled(uint16_t pixel, float factor) {
    if (pixel == 0) return 0;
    const auto s = [factor](int c) { return static_cast<int>(std::lround(static_cast<float>(c) * factor)); };
    return rgb5(s(channel(pixel, 10)), s(channel(pixel, 5)), s(channel(pixel, 0)));
}

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour times(Colour c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor};
}

Colour plus(Colour c, float delta) {
    return {c.r + delta, c.g + delta, c.b + delta};
}

uint16_t flat(Colour c) {
    const auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    return rgb5(round(c.r), round(c.g), round(c.b));
}

// The thresholds run from 1/32 to 31/32. A channel at 10.25 passes the four lowest, so 4 pixels in
// each 4 x 4 square get 11 and the other 12 get 10; a whole value is never raised. The channels
// share one threshold, so greys stay grey.
uint16_t dithered(Colour c, int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const float threshold = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
    const auto step = [threshold](float v) {
        const float low = std::floor(v);
        return static_cast<int>(low) + (v - low > threshold ? 1 : 0);
    };
    return rgb5(step(c.r), step(c.g), step(c.b));
}

// Coordinates are cast to unsigned first, so negative ones are valid and the products wrap.
// Changing a constant or a shift changes every picture that uses noise.
uint32_t hash32(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h =
        seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// A float holds 24 bits exactly, so the top 24 are used; dividing all 32 could round up to 1.
float hashUnit(int32_t x, int32_t y, uint32_t seed) {
    return static_cast<float>(hash32(x, y, seed) >> 8) / 16777216.0f;
}

// floor, not a plain cast, keeps the cells even across zero: -0.25 lies in cell -1 at 0.75.
// Neighbouring cells share their corner values, so they join without a seam.
float valueNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = x - fx, ty = y - fy;
    const float top = hashUnit(ix, iy, seed) + (hashUnit(ix + 1, iy, seed) - hashUnit(ix, iy, seed)) * tx;
    const float bottom =
        hashUnit(ix, iy + 1, seed) + (hashUnit(ix + 1, iy + 1, seed) - hashUnit(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// The weights 1, 0.5 and 0.25 add up to 1.75, and dividing by that restores the range. Each octave
// has its own seed, so the octaves do not repeat one lattice.
float fbm(float x, float y, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1, frequency = 1;
    for (uint32_t octave = 0; octave < 3; ++octave) {
        sum += amplitude * valueNoise(x * frequency, y * frequency, seed + octave * 101);
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2;
    }
    return sum / weight;
}

void fillPolygon(Mask& mask, std::span<const Point> corners) {
    if (corners.size() < 3) return;
    std::vector<float> crossings;
    for (int y = 0; y < mask.height; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i], b = corners[(i + 1) % corners.size()];
            // Skips edges that do not cross the line, among them level ones, which would divide by
            // zero below. With <= on both ends, a corner exactly on the line is counted
            // consistently and the crossings stay in pairs.
            if ((a.y <= cy) == (b.y <= cy)) continue;
            crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int x = 0; x < mask.width; ++x) {
                const float cx = static_cast<float>(x) + 0.5f;
                // Half-open, so two polygons sharing an edge do not both take a pixel on it.
                // Crossings at 2 and 5 fill columns 2, 3 and 4.
                if (cx >= crossings[i] && cx < crossings[i + 1]) mask.set(x, y);
            }
        }
    }
}

// rx and ry are divisors and must not be 0.
void fillEllipse(Mask& mask, Point centre, float rx, float ry) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre.x) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - centre.y) / ry;
            if (dx * dx + dy * dy <= 1) mask.set(x, y);
        }
    }
}

void fillCapsule(Mask& mask, Point a, Point b, float radius) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    // The floor avoids dividing by zero when a equals b; the shape is then a disc.
    const float length2 = std::max(ex * ex + ey * ey, 1e-6f);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f - a.x, py = static_cast<float>(y) + 0.5f - a.y;
            // Clamping t to the segment's ends is what makes the round caps.
            const float t = std::clamp((px * ex + py * ey) / length2, 0.0f, 1.0f);
            const float dx = px - t * ex, dy = py - t * ey;
            if (dx * dx + dy * dy <= radius * radius) mask.set(x, y);
        }
    }
}

void fillRoundedRect(Mask& mask, int x0, int y0, int x1, int y1, float radius) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            // The nearest point of the rectangle inset by radius; only corner pixels can be
            // farther from it than radius. With radius 4 at (0, 0), pixel (0, 0) has 24.5 against
            // 16 and is left out, while (1, 1) has 12.5 and is kept. The radius may be at most
            // half the shorter side, as clamp needs its bounds in order.
            const float nx = std::clamp(cx, static_cast<float>(x0) + radius, static_cast<float>(x1) - radius);
            const float ny = std::clamp(cy, static_cast<float>(y0) + radius, static_cast<float>(y1) - radius);
            if ((cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) <= radius * radius) mask.set(x, y);
        }
    }
}

void paintDithered(Image16& image, const Mask& mask, Colour colour) {
    paint(image, mask, [colour](int x, int y) { return dithered(colour, x, y); });
}

void paintFlat(Image16& image, const Mask& mask, uint16_t pixel) {
    paint(image, mask, [pixel](int, int) { return pixel; });
}

void bevel(Image16& image, int x0, int y0, int x1, int y1, int amount) {
    const auto adjust = [&image](int x, int y, int delta) { image.set(x, y, shift(image.at(x, y), delta)); };
    for (int x = x0; x < x1; ++x) {
        adjust(x, y0, amount);
        adjust(x, y1 - 1, -amount);
    }
    // The corner rows are left out because the loop above has already shifted them.
    for (int y = y0 + 1; y < y1 - 1; ++y) {
        adjust(x0, y, amount);
        adjust(x1 - 1, y, -amount);
    }
}

void outline(Image16& image) {
    // Neighbours are read from a copy, or each new black pixel would count as opaque and the
    // outline would spread.
    const Image16 before = image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (before.at(x, y) != 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) near = before.at(x + dx, y + dy) != 0;
            }
            if (near) image.set(x, y, 0x0001);
        }
    }
}

float sphereShade(float dx, float dy) {
    // Height of the sphere above (dx, dy), 0 outside the disc. The light's y is negative because
    // rows count downwards.
    const float dz = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    constexpr float lx = -0.5f, ly = -0.7f, lz = 0.5f;
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float lambert = std::max(0.0f, (dx * lx + dy * ly + dz * lz) / length);
    return std::min(1.0f, 0.25f + 0.75f * lambert);
}

// Rows 0 and 43 are 2 pixels wide from column 21; rows 21 and 22 span all 44.
int landRowStart(int r) {
    return r <= 21 ? 21 - r : r - 22;
}

int landRowWidth(int r) {
    return r <= 21 ? 2 * (r + 1) : 2 * (44 - r);
}

bool inLandDiamond(int x, int y) {
    return y >= 0 && y < 44 && x >= landRowStart(y) && x < landRowStart(y) + landRowWidth(y);
}

// One pixel right adds 1/44 to u and takes it from v; one pixel down adds 1/44 to both. The clamp
// matters for pixels outside the diamond.
Point landUV(int x, int y) {
    const float px = static_cast<float>(x) + 0.5f - 22, py = static_cast<float>(y) + 0.5f;
    return {std::clamp((px + py) / 44, 0.0f, 1.0f), std::clamp((py - px) / 44, 0.0f, 1.0f)};
}

void shadedEllipse(Image16& image, Point centre, float rx, float ry, Colour dark, Colour light) {
    Mask mask(image.width, image.height);
    fillEllipse(mask, centre, rx, ry);
    shadeEllipse(image, mask, centre, rx, ry, dark, light);
}

// The mask need not be an ellipse: centre, rx and ry only place the light.
void shadeEllipse(Image16& image, const Mask& mask, Point centre, float rx, float ry, Colour dark,
                  Colour light) {
    paint(image, mask, [&](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f - centre.x) / rx;
        const float dy = (static_cast<float>(y) + 0.5f - centre.y) / ry;
        return dithered(mix(dark, light, sphereShade(dx, dy)), x, y);
    });
}

// The diamond fills the bottom 44 rows, so in an image 80 high its top is at y 36.
TileCorners tileCorners(const Image16& image) {
    const float cx = static_cast<float>(image.width / 2), h = static_cast<float>(image.height);
    return {{cx, h - 44}, {cx + 21, h - 22}, {cx, h - 1}, {cx - 22, h - 22}, {cx, h - 22}};
}

} // namespace mkworld
