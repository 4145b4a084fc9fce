/*
 * Turns a figure's parts, given in its own space, into one flat picture per layer. The capsule,
 * ellipsoid and head calls project each part through the FacingView at once and store it with a
 * depth, so the view is settled before the first part is added. Painting then picks the body's and
 * the wanted layer's parts, sorts them far to near and rasterizes them onto a Canvas that
 * remembers, for each pixel, which part painted it last and which layer owns it. The finished
 * layer and its outline are read from those two records.
 */
#include "mkworld_puppet.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

// Parts narrower than this get no darker rim: it would leave no lit middle.
constexpr float kRimMinimum = 2;
constexpr float kRimDarken = 0.7f;
// Not 0, because 0 marks an empty pixel in the pictures.
constexpr uint16_t kOutline = 0x0001;

// Shades up to 0.25 get the darkest colour, and the rest is stretched over the ramp and rounded to
// one of m.steps levels. With 6 steps a shade of 0.7 gives t = 0.6, the fourth level. A material
// of one step skips the rounding, which would divide by zero, and keeps a smooth ramp.
uint16_t shadeColour(const Material& m, float shade, float darken) {
    float t = std::clamp((shade - 0.25f) / 0.75f, 0.0f, 1.0f);
    if (m.steps > 1) t = std::round(t * static_cast<float>(m.steps - 1)) / static_cast<float>(m.steps - 1);
    return flat(times(mix(m.dark, m.light, t), darken));
}

struct Box {
    int x0, y0, x1, y1;
};

// The pixels to test for a part, both ends inclusive and one pixel wider than its extents. It may
// reach outside the picture, so rasterize clips it. A head takes the second branch, with ex and ey
// equal to its radius.
Box boxOf(const FigurePart& p) {
    float left, right, top, bottom;
    if (p.kind == FigurePart::kCapsule) {
        left = std::min(p.a.x, p.b.x) - p.radius, right = std::max(p.a.x, p.b.x) + p.radius;
        top = std::min(p.a.y, p.b.y) - p.radius, bottom = std::max(p.a.y, p.b.y) + p.radius;
    } else {
        left = p.a.x - p.ex, right = p.a.x + p.ex, top = p.a.y - p.ey, bottom = p.a.y + p.ey;
    }
    return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
            static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

// Where the pixel centre lies in the part: the offset from its middle line or centre in units of
// its size, or nothing outside it.
bool partOffset(const FigurePart& p, int x, int y, float* ox, float* oy) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    if (p.kind == FigurePart::kCapsule) {
        const float dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
        const float len2 = dx * dx + dy * dy;
        // The nearest point of the middle line, held between the ends so that they come out round.
        // When both ends fall on the same point, t stays 0 and the capsule is a disc.
        const float t = len2 > 0 ? std::clamp(((px - p.a.x) * dx + (py - p.a.y) * dy) / len2, 0.0f, 1.0f) : 0;
        *ox = (px - p.a.x - t * dx) / p.radius, *oy = (py - p.a.y - t * dy) / p.radius;
        return *ox * *ox + *oy * *oy <= 1;
    }
    const float vx = px - p.a.x, vy = py - p.a.y;
    if (p.kind == FigurePart::kHead) {
        *ox = vx / p.radius, *oy = vy / p.radius;
        return *ox * *ox + *oy * *oy <= 1;
    }
    *ox = vx / p.ex, *oy = vy / p.ey;
    return vx * vx * p.m00 + 2 * vx * vy * p.m01 + vy * vy * p.m11 <= 1;
}

// The head's pixels at the back, on top and around the face are hair.
bool isHair(const FigurePart& p, float ox, float oy) {
    const float up = -oy;
    // The pixel's third coordinate on a unit sphere, so that facing is 1 where the surface points
    // the way the face looks and -1 at the back of the head. Seen from behind, the middle pixel
    // has facing -1 and is hair; seen from the front it has 1 and is skin.
    const float towards = std::sqrt(std::max(0.0f, 1 - ox * ox - oy * oy));
    const float facing = ox * p.face.x + up * p.face.y + towards * p.face.z;
    return up > 0.45f || (facing < 0.2f && up > -0.25f) || facing < -0.3f;
}

struct Canvas {
    Canvas(int w, int h)
        : colour(w, h), stamp(static_cast<size_t>(w) * h, -1), owner(static_cast<size_t>(w) * h, -1) {}
    size_t at(int x, int y) const { return static_cast<size_t>(y) * colour.width + x; }

    Image16 colour;
    // The place in the painting order of the part that painted the pixel last, so a higher stamp
    // is nearer; -1 where nothing was painted.
    std::vector<int> stamp;
    std::vector<Layer> owner;
};

// Must be called in rising order, since each part simply overwrites what lies under it.
void rasterize(const FigurePart& p, Layer target, int order, Canvas& c) {
    const Box box = boxOf(p);
    const bool rim = (p.kind == FigurePart::kCapsule ? p.radius : std::min(p.ex, p.ey)) >= kRimMinimum;
    for (int y = std::max(box.y0, 0); y <= std::min(box.y1, c.colour.height - 1); ++y) {
        for (int x = std::max(box.x0, 0); x <= std::min(box.x1, c.colour.width - 1); ++x) {
            float ox, oy;
            if (!partOffset(p, x, y, &ox, &oy)) continue;
            float dummyX, dummyY;
            // A pixel is on the rim when one of its four direct neighbours falls outside the part.
            const bool edge =
                rim &&
                (!partOffset(p, x - 1, y, &dummyX, &dummyY) || !partOffset(p, x + 1, y, &dummyX, &dummyY) ||
                 !partOffset(p, x, y - 1, &dummyX, &dummyY) || !partOffset(p, x, y + 1, &dummyX, &dummyY));
            const float darken = p.darken * (edge ? kRimDarken : 1);
            Layer owner = p.layer;
            const Material* m = &p.material;
            // Hair is split off only while its own layer is painted. In the body's picture the
            // same pixels are skin, so the head is whole under the hair.
            if (p.kind == FigurePart::kHead && p.hairLayer != kBodyLayer && p.hairLayer == target &&
                isHair(p, ox, oy)) {
                owner = p.hairLayer;
                m = &p.hair;
            }
            c.colour.set(x, y, shadeColour(*m, sphereShade(ox, oy), darken));
            c.stamp[c.at(x, y)] = order;
            c.owner[c.at(x, y)] = owner;
        }
    }
    for (const Point d : p.dots) {
        for (int dy = 0; dy < p.dotSize; ++dy) {
            for (int dx = 0; dx < p.dotSize; ++dx) {
                const int x = static_cast<int>(std::floor(d.x)) + dx,
                          y = static_cast<int>(std::floor(d.y)) + dy;
                // Keeps the eyes on this head's own pixels: not beyond its edge, and not over its
                // hair.
                if (!c.colour.inside(x, y) || c.stamp[c.at(x, y)] != order || c.owner[c.at(x, y)] != p.layer)
                    continue;
                c.colour.set(x, y, p.dotColour);
            }
        }
    }
}

} // namespace

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Facing f turns the figure by f * 45 degrees from facing the viewer towards facing left; its
// right hand then points to the screen's left and away. Ground depth shows at half height, as
// the isometric tiles do.
FacingView::FacingView(int facing, Point anchor) : anchor_(anchor) {
    // Facing 2 gives 90 degrees: forward_ is then (-1, 0, 0), the screen's left, and right_ is (0,
    // 0, -1), away from the viewer.
    const float yaw = static_cast<float>(facing) * kPi / 4;
    right_ = {-std::cos(yaw), 0, -std::sin(yaw)};
    forward_ = {-std::sin(yaw), 0, std::cos(yaw)};
}

Vec3 FacingView::toView(Vec3 d) const {
    return {d.x * right_.x + d.z * forward_.x, d.y, d.x * right_.z + d.z * forward_.z};
}

float FacingView::depth(Vec3 p) const {
    return toView(p).z;
}

// Picture rows grow downwards, so height is subtracted, and a point 10 nearer the viewer lands 5
// rows lower.
Point FacingView::project(Vec3 p) const {
    const Vec3 v = toView(p);
    return {anchor_.x + v.x, anchor_.y - v.y + 0.5f * v.z};
}

// Parts added under the same over() share one depth; the stable sort in paint then keeps them in
// the order they were added.
void Figure::add(FigurePart part) {
    if (overSet_) part.depth = over_;
    parts_.push_back(std::move(part));
}

void Figure::capsule(Layer layer, Vec3 a, Vec3 b, float radius, const Material& m, float darken) {
    FigurePart p;
    p.kind = FigurePart::kCapsule;
    p.layer = layer;
    p.depth = (view_.depth(a) + view_.depth(b)) / 2;
    p.a = view_.project(a), p.b = view_.project(b);
    p.radius = radius;
    p.material = m;
    p.darken = darken;
    add(std::move(p));
}

void Figure::ellipsoid(Layer layer, Vec3 centre, Vec3 axisX, Vec3 axisY, Vec3 axisZ, const Material& m,
                       float darken) {
    FigurePart p;
    p.kind = FigurePart::kEllipse;
    p.layer = layer;
    p.depth = view_.depth(centre);
    p.a = view_.project(centre);
    // The picture of the ellipsoid is the ellipse v' S^-1 v <= 1 with S the sum of its projected
    // half axes' outer products.
    float s00 = 0, s01 = 0, s11 = 0;
    for (const Vec3 axis : {axisX, axisY, axisZ}) {
        const Point e = view_.project(centre + axis);
        const float vx = e.x - p.a.x, vy = e.y - p.a.y;
        s00 += vx * vx, s01 += vx * vy, s11 += vy * vy;
    }
    // Inverting S divides by its determinant, which is 0 for an ellipsoid seen as a line; the
    // floor keeps the division finite.
    const float det = std::max(s00 * s11 - s01 * s01, 1e-6f);
    p.m00 = s11 / det, p.m01 = -s01 / det, p.m11 = s00 / det;
    // The ellipse reaches the square roots of S's diagonal. Projected half axes (-3, 0), (0, -5)
    // and (0, 1) give s00 = 9 and s11 = 26, so ex is 3 and ey about 5.1.
    p.ex = std::sqrt(s00), p.ey = std::sqrt(s11);
    p.material = m;
    p.darken = darken;
    add(std::move(p));
}

void Figure::head(Vec3 centre, float radius, float turn, const Material& skin, uint16_t eyeColour,
                  int eyeSize, Layer hairLayer, const Material& hair) {
    FigurePart p;
    p.kind = FigurePart::kHead;
    p.layer = kBodyLayer;
    p.depth = view_.depth(centre);
    p.a = view_.project(centre);
    p.radius = radius;
    p.ex = p.ey = radius;
    p.material = skin;
    p.hairLayer = hairLayer;
    p.hair = hair;
    const auto turned = [turn](Vec3 d) {
        return Vec3{d.x * std::cos(turn) + d.z * std::sin(turn), d.y,
                    -d.x * std::sin(turn) + d.z * std::cos(turn)};
    };
    // In the view's space, because isHair compares it with offsets on the picture.
    p.face = view_.toView(turned({0, 0, 1}));
    for (const float side : {-0.42f, 0.42f}) {
        const Vec3 eye = view_.toView(turned({side, 0.12f, 0.9f}));
        // An eye on the far side of the head is not seen.
        if (eye.z < 0.2f) continue;
        const float half = static_cast<float>(eyeSize) / 2;
        // Taking off half the size and adding 0.5 makes the later floor centre the square on the
        // eye: one of 2 pixels around x = 10.2 starts at 9 and covers 9 and 10.
        p.dots.push_back(
            {p.a.x + eye.x * radius * 0.8f - half + 0.5f, p.a.y - eye.y * radius * 0.8f - half + 0.5f});
    }
    p.dotSize = eyeSize;
    p.dotColour = eyeColour;
    add(std::move(p));
}

Image16 Figure::paint(Layer layer, int width, int height, int clipRow) const {
    std::vector<const FigurePart*> order;
    for (const FigurePart& p : parts_) {
        if (p.layer == kBodyLayer || p.layer == layer) order.push_back(&p);
    }
    // Lowest depth first, so nearer parts cover farther ones.
    std::stable_sort(order.begin(), order.end(),
                     [](const FigurePart* a, const FigurePart* b) { return a->depth < b->depth; });
    Canvas c(width, height);
    for (size_t k = 0; k < order.size(); ++k) rasterize(*order[k], layer, static_cast<int>(k), c);

    Image16 out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (c.owner[c.at(x, y)] == layer) out.set(x, y, c.colour.at(x, y));
        }
    }
    // The outline goes round the layer's pixels where nothing nearer stands: a worn layer does not
    // draw a line over the arm in front of it.
    Image16 outlined = out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (out.at(x, y) != 0) continue;
            const int mine = c.stamp[c.at(x, y)];
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    if (!out.inside(x + dx, y + dy) || out.at(x + dx, y + dy) == 0) continue;
                    // Unpainted pixels have stamp -1 and always pass. Hair and face share the
                    // head's stamp, so no line is drawn between them.
                    edge = layer == kBodyLayer || mine < c.stamp[c.at(x + dx, y + dy)];
                }
            }
            if (edge) outlined.set(x, y, kOutline);
        }
    }
    // Done after the outline, so the cut leaves no line along its edge.
    if (clipRow >= 0) {
        for (int y = std::max(clipRow, 0); y < height; ++y) {
            for (int x = 0; x < width; ++x) outlined.set(x, y, 0);
        }
    }
    return outlined;
}

} // namespace mkworld
