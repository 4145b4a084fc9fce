// The figure puppet the animations are drawn with: round body parts in the figure's own space,
// seen from one of the five stored facings and painted far to near. Every worn layer is painted
// with the body, so that a layer keeps only the pixels the body does not hide; each layer then
// becomes its own picture, registered with the body's.
#pragma once

#include "mkworld_pixels.h"

#include <cstdint>
#include <vector>

namespace mkworld {

// In the figure's own space, in pixels: x towards its right hand, y up from the ground, z the way
// it faces.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float k);
Vec3 lerp(Vec3 a, Vec3 b, float t);

// The five stored facings: 0 towards the viewer (screen down), 1 down-left, 2 left, 3 up-left,
// 4 away (screen up). The client mirrors them for the other three.
constexpr int kStoredFacings = 5;

// How a facing shows the figure's space on the picture.
class FacingView {
public:
    FacingView(int facing, Point anchor);

    Point project(Vec3 p) const;
    // Towards the viewer: nearer parts are painted later.
    float depth(Vec3 p) const;
    // A direction of the figure's space in the view's space: screen right, up, towards the viewer.
    Vec3 toView(Vec3 d) const;

private:
    Vec3 right_, forward_;
    Point anchor_;
};

// A material: a ramp from its shadow to its lit colour, in few steps so that a record's palette
// stays small.
struct Material {
    Colour dark;
    Colour light;
    int steps = 6;
};

// Who a painted pixel belongs to: the body (layer 0) or a worn layer.
using Layer = int;
constexpr Layer kBodyLayer = 0;

// One painted part of a figure, as it lies on the picture.
struct FigurePart {
    enum Kind : uint8_t { kCapsule, kEllipse, kHead } kind = kCapsule;
    Layer layer = kBodyLayer;
    float depth = 0;
    // Capsule ends or ellipse centre, on the picture.
    Point a, b;
    float radius = 0;
    // The ellipse's inverse shape matrix on the picture.
    float m00 = 0, m01 = 0, m11 = 0;
    // Half extents of the ellipse, for its shading.
    float ex = 1, ey = 1;
    Material material;
    float darken = 1;
    // A head: the way its face looks, in the view's space, and its hair.
    Vec3 face;
    Layer hairLayer = kBodyLayer;
    Material hair;
    // Eyes or sockets: squares of dotSize pixels drawn over the face.
    std::vector<Point> dots;
    int dotSize = 1;
    uint16_t dotColour = 0;
};

class Figure {
public:
    explicit Figure(const FacingView& view) : view_(view) {}

    // A limb: a capsule from a to b.
    void capsule(Layer layer, Vec3 a, Vec3 b, float radius, const Material& m, float darken = 1);
    // A body part: an ellipsoid with half axes along the three given directions.
    void ellipsoid(Layer layer, Vec3 centre, Vec3 axisX, Vec3 axisY, Vec3 axisZ, const Material& m,
                   float darken = 1);
    // The parts added next lie just over the part last added, whatever their own depth, as clothes
    // lie over what they cover; until cleared.
    void over() { over_ = parts_.empty() ? 0 : parts_.back().depth + 0.01f, overSet_ = true; }
    void clearOver() { overSet_ = false; }
    // A head: a sphere with two eyes (eyeSize pixels square) on the side it looks to, after
    // turning by turn radians from the figure's facing. With a hair layer, its back and top are
    // hair, painted on that layer.
    void head(Vec3 centre, float radius, float turn, const Material& skin, uint16_t eyeColour, int eyeSize,
              Layer hairLayer = kBodyLayer, const Material& hair = {});

    // The picture of one layer: the body whole, a worn layer where the body leaves it seen, each
    // outlined in opaque black. Rows from clipRow down stay empty (-1: none).
    Image16 paint(Layer layer, int width, int height, int clipRow = -1) const;

    const FacingView& view() const { return view_; }

private:
    void add(FigurePart part);

    FacingView view_;
    std::vector<FigurePart> parts_;
    float over_ = 0;
    bool overSet_ = false;
};

} // namespace mkworld
