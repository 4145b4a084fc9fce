// The gump arts of the controls on the log-in screens: the stone box every log-in field stands on
// (3000-3008, at the exact sizes the tool tips rely on), the scroll bar's arrows, thumb and track
// (250-257), the check box (210, 211) and the round back and next buttons (5537-5542, up, over and
// down). All drawn here from simple shapes, in 5-5-5 colours with 0 left for transparency.
#include "mkworld.h"

#include "fixtures/gump_art_writer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mkworld {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// An opaque colour; black is 0x0001 so that it is not the transparent 0.
uint16_t rgb5(Rgb c) {
    const auto channel = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 31)); };
    const auto p = static_cast<uint16_t>(channel(c.r) << 10 | channel(c.g) << 5 | channel(c.b));
    return p != 0 ? p : uint16_t{1};
}

Rgb shade(Rgb c, int by) {
    return {c.r + by, c.g + by, c.b + by};
}

uint32_t hash32(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), 0) {}
    void set(int x, int y, uint16_t p) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = p;
    }
};

// The stone: a flat grey with sparse hashed specks, so that rows keep long runs. The border is a
// bevel 4 pixels wide: lit along the top and left, shadowed along the bottom and right, the outer
// rows most.
constexpr Rgb kGranite{12, 12, 12};
constexpr int kBevel = 4;

uint16_t granite(int x, int y, uint32_t seed, int light) {
    const uint32_t h = hash32(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
    const int speck = h % 23 == 0 ? 3 : h % 29 == 0 ? -3 : 0;
    return rgb5(shade(kGranite, speck + light));
}

// Piece (column, row) of the 3 x 3 box: sizes by column and row, the light by place in the border.
Image boxPiece(int column, int row, uint32_t seed) {
    constexpr int kWidths[3] = {kBevel, 245, kBevel};
    constexpr int kHeights[3] = {kBevel, 244, kBevel};
    const int w = column == 1 && row == 1 ? 240 : kWidths[column];
    const int h = column == 1 && row == 1 ? 240 : kHeights[row];
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int light = 0;
            if (row == 0) light = std::max(light, kBevel - y);
            if (column == 0) light = std::max(light, kBevel - x);
            if (row == 2) light = std::min(light, -(y + 1));
            if (column == 2) light = std::min(light, -(x + 1));
            // The two mixed corners split along their diagonal.
            if ((row == 0 && column == 2) || (row == 2 && column == 0)) {
                light = x + y < kBevel - 1 ? 2 : -2;
            }
            image.set(x, y, granite(x + column * 300, y + row * 300, seed, light));
        }
    }
    return image;
}

// Bronze of the buttons, darkest at the foot.
Rgb bronze(int y, int h) {
    const int t = h > 1 ? y * 10 / (h - 1) : 0;
    return {22 - t, 16 - t * 8 / 10, 7 - t * 4 / 10};
}

// A square button face with a 1-pixel bevel; content shifted by one when pressed.
Image buttonFace(int w, int h, int light) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int edge = 0;
            if (x == 0 || y == 0) edge = 3;
            if (x == w - 1 || y == h - 1) edge = -4;
            image.set(x, y, rgb5(shade(bronze(y, h), edge + light)));
        }
    }
    return image;
}

// An arrow head pointing up (or down), its apex at row top.
void arrowHead(Image& image, bool up, int shift) {
    const uint16_t ink = rgb5({29, 28, 24});
    for (int r = 0; r < 5; ++r) {
        const int y = (up ? 5 + r : 10 - r) + shift;
        for (int x = 8 - r; x <= 7 + r; ++x) image.set(x + shift, y, ink);
    }
}

Image scrollArrow(bool up, bool pressed) {
    Image image = buttonFace(16, 16, pressed ? -3 : 0);
    arrowHead(image, up, pressed ? 1 : 0);
    return image;
}

Image thumb() {
    Image image = buttonFace(16, 16, 2);
    const uint16_t groove = rgb5({8, 5, 2});
    for (int y : {5, 8, 11})
        for (int x = 4; x < 12; ++x) image.set(x, y, groove);
    return image;
}

// The track: a dark groove with lighter rims; the caps round it off at either end.
Image trackPiece(int h, int cap) {
    Image image(16, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 16; ++x) {
            int light = x < 2 ? 4 : x > 13 ? -1 : 0;
            if ((cap > 0 && y < 2) || (cap < 0 && y >= h - 2)) light = cap > 0 ? 5 : -2;
            image.set(x, y, rgb5(shade({4, 4, 5}, light)));
        }
    }
    return image;
}

Image checkBox(bool ticked) {
    Image image(16, 16);
    const uint16_t paper = rgb5({27, 26, 22});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.set(x, y,
                      x == 0 || y == 0     ? rgb5({9, 7, 4})
                      : x == 15 || y == 15 ? rgb5({30, 29, 25})
                                           : paper);
    if (!ticked) return image;
    const uint16_t ink = rgb5({4, 12, 3});
    // A tick: a short stroke down to the right, then a long one up to the right.
    for (int i = 0; i < 4; ++i) {
        image.set(3 + i, 7 + i, ink);
        image.set(3 + i, 8 + i, ink);
    }
    for (int i = 0; i < 7; ++i) {
        image.set(6 + i, 10 - i, ink);
        image.set(6 + i, 11 - i, ink);
    }
    return image;
}

// A disc of radius 11 in bronze, with an arrow to the left (back) or right (next); state 0 up,
// 1 over (lighter), 2 down (darker, its content one pixel down and right).
Image roundButton(bool next, int state) {
    Image image(24, 24);
    const int light = state == 1 ? 3 : state == 2 ? -3 : 0;
    const int shift = state == 2 ? 1 : 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int dx = 2 * (x - shift) - 23, dy = 2 * (y - shift) - 23;
            const int d2 = dx * dx + dy * dy;
            if (d2 > 22 * 22) continue;
            const int rim = d2 > 19 * 19 ? (dx + dy < 0 ? 3 : -4) : 0;
            image.set(x, y, rgb5(shade(bronze(y, 24), rim + light)));
        }
    }
    const uint16_t ink = rgb5({29, 28, 24});
    for (int r = 0; r < 6; ++r) {
        const int x = (next ? 16 - r : 7 + r) + shift;
        for (int y = 11 - r; y <= 12 + r; ++y) image.set(x, y + shift, ink);
    }
    for (int x = 10; x <= 14; ++x)
        for (int y = 10; y <= 13; ++y) image.set((next ? x - 3 : x) + shift, y + shift, ink);
    return image;
}

void add(std::vector<fixtures::IndexedItem>& items, uint32_t id, const Image& image) {
    items.push_back(fixtures::gumpArtItem(id, image.w, image.h, image.px));
}

} // namespace

std::vector<fixtures::IndexedItem> controlGumpArts(uint32_t seed) {
    std::vector<fixtures::IndexedItem> items;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            add(items, 3000 + static_cast<uint32_t>(row * 3 + column), boxPiece(column, row, seed));
    add(items, 210, checkBox(false));
    add(items, 211, checkBox(true));
    add(items, 250, scrollArrow(true, false));
    add(items, 251, scrollArrow(true, true));
    add(items, 252, scrollArrow(false, false));
    add(items, 253, scrollArrow(false, true));
    add(items, 254, thumb());
    add(items, 255, trackPiece(8, -1));
    add(items, 256, trackPiece(16, 0));
    add(items, 257, trackPiece(8, 1));
    for (int state = 0; state < 3; ++state) {
        add(items, 5537 + static_cast<uint32_t>(state), roundButton(false, state));
        add(items, 5540 + static_cast<uint32_t>(state), roundButton(true, state));
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return items;
}

} // namespace mkworld
