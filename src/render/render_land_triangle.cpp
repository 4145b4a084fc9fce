// The textured, shaded triangle of stretched land. Edges step x, u, v and the shade in 12-bit fixed
// point; each row divides once for its per-pixel steps, and clamps per pixel only where its ends
// reach outside the texture or the shade levels.
#include "render/render_graphic_manager.h"
#include "render/render_land.h"
#include "render/render_lighting.h"
#include "render/render_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

constexpr int32_t kFraction = 12;
constexpr int32_t kLastShadeLevel = static_cast<int32_t>(std::tuple_size_v<ShadeRows>) - 1;
constexpr int32_t kOne = 1 << kFraction;

// Texture coordinates of the corners top, right, bottom, left, by size selector.
constexpr int32_t kCornerU[2][4] = {{0, 63, 63, 0}, {0, 127, 127, 0}};
constexpr int32_t kCornerV[2][4] = {{0, 0, 63, 63}, {0, 0, 127, 127}};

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
        dx = static_cast<int32_t>(int64_t{b.x - a.x} * kOne / h);
        du = static_cast<int32_t>(int64_t{b.u - a.u} / h);
        dv = static_cast<int32_t>(int64_t{b.v - a.v} / h);
        ds = static_cast<int32_t>(int64_t{b.s - a.s} / h);
    }
    void step() {
        x += dx;
        u += du;
        v += dv;
        s += ds;
    }
};

// The interpolation of a row may overshoot an edge by a step: texels and levels are kept inside
// their tables.
struct Texels {
    const uint16_t* texels;
    int32_t last;
    int32_t size;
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

// Whether a value stepped count - 1 times stays inside [0, limit] at both ends, so that every value
// between does.
bool staysInside(int64_t start, int64_t step, int32_t count, int64_t limit) {
    const int64_t end = start + step * (count - 1);
    return start >= 0 && start <= limit && end >= 0 && end <= limit;
}

template <bool kGrey>
void drawRow(const DrawTarget& target, const Texels& tex, const Edge& l, const Edge& r, int32_t y,
             const plat::Rect& clip) {
    if (y < clip.top || y >= clip.bottom) return;
    int32_t xl = l.x >> kFraction;
    const int32_t xr = r.x >> kFraction;
    const int32_t n = xr - xl + 1;
    if (n <= 1) return;
    const int64_t per = kOne / n;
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
    const uint16_t* grey = GraphicManager::GreyTable().data();
    // Skipped to the clip, the values lie between the row's ends again: 32 bits hold them.
    int32_t pu = static_cast<int32_t>(u), pv = static_cast<int32_t>(v), ps = static_cast<int32_t>(s);
    const int32_t count = end - xl;
    const int64_t texelLimit = (int64_t{tex.last} << kFraction) | (kOne - 1);
    const int64_t shadeLimit = (int64_t{kLastShadeLevel} << kFraction) | (kOne - 1);
    if (staysInside(pu, du, count, texelLimit) && staysInside(pv, dv, count, texelLimit) &&
        staysInside(ps, ds, count, shadeLimit)) {
        // Most rows: no coordinate leaves the texture and no level the table, so nothing is clamped.
        const uint16_t* texels = tex.texels;
        const int32_t size = tex.size;
        for (int32_t i = 0; i < count; ++i) {
            uint16_t texel = texels[(pv >> kFraction) * size + (pu >> kFraction)];
            if constexpr (kGrey) texel = grey[texel & 0x7FFF];
            p[i] = shadedBy(texel, static_cast<uint32_t>(kLastShadeLevel + 1 - (ps >> kFraction)));
            pu += du;
            pv += dv;
            ps += ds;
        }
        return;
    }
    for (int32_t x = xl; x < end; ++x) {
        uint16_t texel = tex.at(pu, pv);
        if constexpr (kGrey) texel = grey[texel & 0x7FFF];
        *p++ = shaded(texel, ps);
        pu += du;
        pv += dv;
        ps += ds;
    }
}

template <bool kGrey>
void drawTriangle(const DrawTarget& target, const LandTexture& texture,
                  std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                  const plat::Rect& clip) {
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
    const Texels tex{texture.texels, texture.size - 1, texture.size};

    const auto rows = [&](Edge& shortEdge, int32_t from, int32_t to) {
        for (int32_t y = from; y <= to; ++y) {
            if (longLeft) {
                drawRow<kGrey>(target, tex, longEdge, shortEdge, y, clip);
            } else {
                drawRow<kGrey>(target, tex, shortEdge, longEdge, y, clip);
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

} // namespace

void DrawTexturedTriangle(const DrawTarget& target, const LandTexture& texture,
                          std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                          const plat::Rect& clip) {
    drawTriangle<false>(target, texture, vertices, shades, clip);
}

void DrawTexturedTriangleGrey(const DrawTarget& target, const LandTexture& texture,
                              std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                              const plat::Rect& clip) {
    drawTriangle<true>(target, texture, vertices, shades, clip);
}
