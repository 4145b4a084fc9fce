// The cursor art: static art 24659-24697, each 26 x 26, the war set bronze-red and the peace set
// ivory-gold, with a light rim and a dark outline. Row 0 and column 0 hold nothing but the hot-spot
// markers, at (hot x, 0) and (0, hot y).
#include "mkworld.h"

#include "fixtures/art_writer.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace mkworld {
namespace {

constexpr int kSize = 26;
constexpr int kCentre = 13;
constexpr uint32_t kFirstArt = 24659;
constexpr uint32_t kFirstPeaceArt = 24682;
constexpr uint32_t kLastArt = 24697;
constexpr uint16_t kMarker = 0x03E0;
constexpr uint16_t kOutline = 0x0001;

constexpr uint16_t rgb(uint16_t r, uint16_t g, uint16_t b) {
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

struct Colours {
    uint16_t body;
    uint16_t rim;
};
constexpr Colours kWar{rgb(26, 10, 6), rgb(31, 22, 16)};
constexpr Colours kPeace{rgb(30, 27, 18), rgb(31, 31, 28)};

using Shape = std::function<bool(int x, int y)>;

struct Cursor {
    Shape shape;
    int hotX;
    int hotY;
};

// An arrow 22 long and 10 wide through the centre, pointing in screen direction k (0 up, clockwise).
Cursor arrow(int k) {
    const double angle = k * std::numbers::pi / 4;
    const double c = std::cos(angle), s = std::sin(angle);
    Shape shape = [c, s](int x, int y) {
        // Back into the frame of the arrow that points up.
        const double dx = x - kCentre, dy = y - kCentre;
        const double u = dx * c + dy * s, v = -dx * s + dy * c;
        if (v < -11 || v > 11) return false;
        if (v < -3) return std::abs(u) <= (v + 11) * 5 / 8;
        return std::abs(u) <= 2;
    };
    const int tipX = static_cast<int>(std::lround(kCentre + 11 * s));
    const int tipY = static_cast<int>(std::lround(kCentre - 11 * c));
    return {shape, tipX, tipY};
}

// The ordinary pointer, to the upper left, with its tip at (1, 1); the second frame sparkles.
Cursor pointer(bool sparkle) {
    Shape shape = [sparkle](int x, int y) {
        if (sparkle && x == 19 && y == 4) return true;
        const bool head = y >= 1 && y <= 16 && x >= 1 && x <= 1 + (y - 1) * 2 / 3;
        const int tailX = 4 + (y - 12) / 2;
        const bool tail = y > 12 && y <= 21 && x >= tailX && x <= tailX + 2;
        return head || tail;
    };
    return {shape, 1, 1};
}

Cursor target() {
    Shape shape = [](int x, int y) {
        const double d = std::hypot(x - kCentre, y - kCentre);
        const bool ring = std::abs(d - 9) < 0.8;
        const bool cross =
            (x == kCentre && std::abs(y - kCentre) <= 6) || (y == kCentre && std::abs(x - kCentre) <= 6);
        return ring || cross;
    };
    return {shape, kCentre, kCentre};
}

// An hourglass 14 wide and 22 high.
Cursor busy() {
    Shape shape = [](int x, int y) {
        if (x < 6 || x >= 20 || y < 2 || y >= 24) return false;
        if (y < 4 || y >= 22) return true;
        return std::abs(x - kCentre) <= 1 + std::abs(y - kCentre) * 6 / 9;
    };
    return {shape, kCentre, kCentre};
}

Cursor cursorFor(uint32_t art) {
    const uint32_t k = art < kFirstPeaceArt ? art - kFirstArt : art - kFirstPeaceArt;
    if (k < 8) return arrow(static_cast<int>(k));
    switch (k) {
    case 9:
    case 10:
        return pointer(k == 10);
    case 12:
        return target();
    case 13:
        return busy();
    default:
        return pointer(false);
    }
}

std::vector<uint16_t> paint(const Cursor& cursor, const Colours& colours) {
    std::vector<uint16_t> pixels(kSize * kSize, 0);
    const auto in = [&](int x, int y) {
        return x >= 1 && y >= 1 && x < kSize && y < kSize && cursor.shape(x, y);
    };
    for (int y = 1; y < kSize; ++y) {
        for (int x = 1; x < kSize; ++x) {
            bool edge = false, near = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    edge = edge || !in(nx, ny);
                    near = near || in(nx, ny);
                }
            uint16_t& p = pixels[static_cast<size_t>(y * kSize + x)];
            if (in(x, y)) {
                p = edge ? colours.rim : colours.body;
            } else if (near) {
                p = kOutline;
            }
        }
    }
    pixels[static_cast<size_t>(cursor.hotX)] = kMarker;
    pixels[static_cast<size_t>(cursor.hotY * kSize)] = kMarker;
    return pixels;
}

} // namespace

std::vector<fixtures::IndexedItem> cursorArt() {
    std::vector<fixtures::IndexedItem> items;
    for (uint32_t art = kFirstArt; art <= kLastArt; ++art) {
        const Colours& colours = art < kFirstPeaceArt ? kWar : kPeace;
        items.push_back(fixtures::staticArtItem(art - 0x4000, kSize, kSize, paint(cursorFor(art), colours)));
    }
    return items;
}

} // namespace mkworld
