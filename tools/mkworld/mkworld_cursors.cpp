// The pointers (art 24659-24697, 26 x 26): the war set in bronze-red, the peace set in ivory-gold.
// Row 0 and column 0 stay clear but for the two green markers that tell the hot spot.
#include "mkworld_art.h"
#include "mkworld_ids.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

constexpr int kSize = 26;
constexpr uint16_t kHotSpotMarker = 0x03E0;

struct Shape {
    Mask mask{kSize, kSize};
    int hotX = 1;
    int hotY = 1;
    // A bright pixel beside the pointer's tip, for the second frame of the pointer.
    bool sparkle = false;
};

// Points of an arrow with its tip at the origin pointing up, turned by angle (clockwise).
Shape arrow(int direction) {
    const float angle = static_cast<float>(direction) * kPi / 4;
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const Point centre{13, 13};
    const Point tip{centre.x + 11 * dx, centre.y + 11 * dy};
    const Point local[] = {{0, 0}, {5, 10}, {2, 10}, {2, 22}, {-2, 22}, {-2, 10}, {-5, 10}};
    std::vector<Point> corners;
    for (const Point p : local) {
        // Local y runs from the tip back along the arrow, local x across it.
        corners.push_back({tip.x - p.y * dx - p.x * dy, tip.y - p.y * dy + p.x * dx});
    }
    Shape shape;
    fillPolygon(shape.mask, corners);
    shape.hotX = std::clamp(static_cast<int>(std::lround(tip.x)), 1, kSize - 1);
    shape.hotY = std::clamp(static_cast<int>(std::lround(tip.y)), 1, kSize - 1);
    shape.mask.set(shape.hotX, shape.hotY);
    return shape;
}

Shape pointer(bool sparkle) {
    Shape shape;
    const Point corners[] = {{1, 1}, {1, 18}, {5.5f, 14}, {9, 21}, {12, 19.5f}, {8.5f, 12.5f}, {14, 12.5f}};
    fillPolygon(shape.mask, corners);
    shape.mask.set(1, 1);
    shape.sparkle = sparkle;
    return shape;
}

Shape target() {
    Shape shape;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(static_cast<float>(x - 13), static_cast<float>(y - 13));
            if (std::fabs(r - 9) < 1.0f || ((x == 13 || y == 13) && r < 11)) shape.mask.set(x, y);
        }
    }
    shape.hotX = shape.hotY = 13;
    return shape;
}

Shape hourglass() {
    Shape shape;
    const Point glass[] = {{6, 2},   {20, 2}, {20, 4}, {14.5f, 13}, {20, 22},
                           {20, 24}, {6, 24}, {6, 22}, {11.5f, 13}, {6, 4}};
    fillPolygon(shape.mask, glass);
    shape.hotX = shape.hotY = 13;
    return shape;
}

Image16 draw(const Shape& shape, Colour body) {
    Image16 image(kSize, kSize);
    paint(image, shape.mask, [&](int x, int y) {
        // The rim, where the shape meets the outside, is lighter.
        const bool rim = !shape.mask.at(x - 1, y) || !shape.mask.at(x + 1, y) || !shape.mask.at(x, y - 1) ||
                         !shape.mask.at(x, y + 1);
        return flat(rim ? plus(body, 4) : body);
    });
    if (shape.sparkle) {
        for (const auto& [x, y] : {std::pair{17, 4}, {16, 4}, {18, 4}, {17, 3}, {17, 5}})
            image.set(x, y, rgb5(31, 31, 31));
    }
    outline(image);
    for (int i = 0; i < kSize; ++i) {
        image.set(i, 0, 0);
        image.set(0, i, 0);
    }
    image.set(shape.hotX, 0, kHotSpotMarker);
    image.set(0, shape.hotY, kHotSpotMarker);
    return image;
}

// The shape of pointer k of a set: eight arrows, then the pointer, its sparkling frame, the target
// and the busy glass at their places; the rest are copies of the pointer.
Shape shapeOf(int k, bool war) {
    if (k < 8) return arrow(k);
    const int pointerAt = 9, targetAt = 12, busyAt = 13;
    if (k == pointerAt + 1) return pointer(true);
    if (k == targetAt) return target();
    if (k == busyAt) return hourglass();
    (void)war;
    return pointer(false);
}

} // namespace

std::vector<CursorPicture> cursorArt() {
    std::vector<CursorPicture> art;
    const Colour war{26, 10, 6}, peace{30, 27, 18};
    for (uint32_t id = ids::kCursorWarFirst; id <= ids::kCursorLast; ++id) {
        const bool isWar = id < ids::kCursorPeaceFirst;
        const int k = static_cast<int>(id - (isWar ? ids::kCursorWarFirst : ids::kCursorPeaceFirst));
        art.push_back({id, draw(shapeOf(k, isWar), isWar ? war : peace)});
    }
    return art;
}

} // namespace mkworld
