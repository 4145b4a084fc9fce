// The pixel kit the demo's pictures are drawn with: 16-bit images (1-5-5-5, bit 15 clear, 0 is
// transparent, opaque black is 0x0001), seeded noise, filled shapes, shading and dithering. Every
// picture of the world follows from the world's seed through hash32, so one seed draws one world.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mkworld {

constexpr float kPi = 3.14159265f;

struct Image16 {
    Image16() = default;
    Image16(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // 0 outside the image.
    uint16_t at(int x, int y) const { return inside(x, y) ? pixels[index(x, y)] : 0; }
    // Nothing outside the image.
    void set(int x, int y, uint16_t colour) {
        if (inside(x, y)) pixels[index(x, y)] = colour;
    }
    // src drawn with its top left at (x, y); its transparent pixels leave this image as it is.
    void blend(const Image16& src, int x, int y);

    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }
};

// The colour the radar keys its map area with; no other picture holds it.
constexpr uint16_t kRadarKey = 0x0421;

// An opaque colour from 5-bit channels (clamped to 0 ... 31); black becomes 0x0001 and the radar
// key its neighbour.
uint16_t rgb5(int r, int g, int b);
// The same from 8-bit channels.
uint16_t rgb8(int r, int g, int b);
// Each channel of an opaque pixel moved by delta (clamped); transparent pixels stay so.
uint16_t shift(uint16_t pixel, int delta);
// Each channel of an opaque pixel scaled by factor.
uint16_t scaled(uint16_t pixel, float factor);

// A colour in 5-bit channel units, kept in reals while it is shaded.
struct Colour {
    float r = 0;
    float g = 0;
    float b = 0;
};
Colour mix(Colour a, Colour b, float t);
Colour times(Colour c, float factor);
Colour plus(Colour c, float delta);
// Rounded to the nearest 5-bit step.
uint16_t flat(Colour c);
// Rounded by the 4 x 4 ordered-dither threshold of pixel (x, y), which keeps gradients smooth
// within 5-bit steps.
uint16_t dithered(Colour c, int x, int y);

// An integer finaliser of (x, y, seed): well-mixed bits for every lattice point.
uint32_t hash32(int32_t x, int32_t y, uint32_t seed);
// hash32 as a number in [0, 1).
float hashUnit(int32_t x, int32_t y, uint32_t seed);
// Bilinear over hashed lattice points one unit apart, in [0, 1).
float valueNoise(float x, float y, uint32_t seed);
// Three octaves of value noise, in [0, 1).
float fbm(float x, float y, uint32_t seed);

struct Point {
    float x = 0;
    float y = 0;
};

// Which pixels a shape covers; shapes are tested at pixel centres and added to what is there.
struct Mask {
    Mask() : Mask(0, 0) {}
    Mask(int w, int h) : width(w), height(h), on(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x] != 0;
    }
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) on[static_cast<size_t>(y) * width + x] = 1;
    }

    int width;
    int height;
    std::vector<uint8_t> on;
};

// Scan lines with the even-odd rule.
void fillPolygon(Mask& mask, std::span<const Point> corners);
void fillEllipse(Mask& mask, Point centre, float rx, float ry);
// A thick line with round caps, as limbs and posts are drawn.
void fillCapsule(Mask& mask, Point a, Point b, float radius);
// Columns x0 ... x1 - 1, rows y0 ... y1 - 1, corners rounded by radius.
void fillRoundedRect(Mask& mask, int x0, int y0, int x1, int y1, float radius);

// Every pixel of the mask takes colourAt(x, y).
template <class ColourAt> void paint(Image16& image, const Mask& mask, ColourAt colourAt) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (mask.at(x, y)) image.set(x, y, colourAt(x, y));
        }
    }
}

// Every pixel of the mask in one colour, dithered, or in one pixel value.
void paintDithered(Image16& image, const Mask& mask, Colour colour);
void paintFlat(Image16& image, const Mask& mask, uint16_t pixel);

// A 1-px highlight on the top and left edges of the rectangle and a 1-px shadow on its bottom and
// right edges: opaque pixels there are lightened or darkened by amount per channel.
void bevel(Image16& image, int x0, int y0, int x1, int y1, int amount);
// Transparent pixels next to an opaque one (8 neighbours) become opaque black.
void outline(Image16& image);
// Light on a sphere at (dx, dy) of its unit disc, from the upper left: Lambert plus a 0.25
// ambient term, in [0.25, 1].
float sphereShade(float dx, float dy);

// The land diamond of a 44 x 44 tile: row r holds columns start ... start + width - 1.
int landRowStart(int r);
int landRowWidth(int r);
bool inLandDiamond(int x, int y);
// Where pixel (x, y) of the diamond lies on the tile: u from the top corner towards the right one,
// v from the top corner towards the left one, both 0 ... 1. A texture square maps onto the diamond
// the same way, so flat and stretched land match.
Point landUV(int x, int y);

// An image whose bottom row stands at the tile's bottom corner, centred on the tile: the corners of
// the tile's diamond in it.
struct TileCorners {
    Point top, right, bottom, left, centre;
};
TileCorners tileCorners(const Image16& image);

// An ellipse shaded as a sphere, from dark to light, dithered.
void shadedEllipse(Image16& image, Point centre, float rx, float ry, Colour dark, Colour light);
// Sphere shading of the mask's pixels as one ellipse, from dark to light, dithered.
void shadeEllipse(Image16& image, const Mask& mask, Point centre, float rx, float ry, Colour dark,
                  Colour light);

} // namespace mkworld
