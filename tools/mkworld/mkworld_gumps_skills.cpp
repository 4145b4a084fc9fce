// The skills window's art: its parchment in four pieces (top, two middles, bottom) 345 wide, the
// title, the rules, the scroll arrows, the group arrows, the lock, the use gem, the new-group
// plaque, the total's label and the small picture it minimises to.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

constexpr int kWidth = 345;
constexpr TextStyle kInk{GlyphScale::Small, {8, 5, 2}, {8, 5, 2}, false, 0};

Image16 sheet(int height, uint32_t seed, bool top, bool bottom) {
    Image16 image = noiseFill(kWidth, height, kParchment, 1.5f, 14, seed, false);
    const uint16_t rim = flat(kBronzeDark);
    for (int y = 0; y < height; ++y)
        for (int d = 0; d < 3; ++d) {
            image.set(d, y, rim);
            image.set(kWidth - 1 - d, y, rim);
        }
    for (int x = 0; x < kWidth; ++x)
        for (int d = 0; d < 3; ++d) {
            if (top) image.set(x, d, rim);
            if (bottom) image.set(x, height - 1 - d, rim);
        }
    return image;
}

// A triangle pointing up, down or right in the given ink.
Image16 triangle(int size, char way, Colour ink) {
    Image16 image(size, size);
    const uint16_t pixel = flat(ink);
    for (int r = 0; r < size; ++r) {
        const int half = r / 2;
        for (int k = -half; k <= half; ++k) {
            const int c = size / 2 + k;
            if (way == 'u') image.set(c, r, pixel);
            if (way == 'd') image.set(c, size - 1 - r, pixel);
            if (way == 'r') image.set(size - 1 - r, c, pixel);
        }
    }
    return image;
}

Image16 padlock() {
    Image16 image(10, 10);
    const uint16_t ink = flat(kBronzeDark);
    for (int x = 3; x <= 6; ++x) image.set(x, 0, ink);
    for (int y = 0; y < 4; ++y) {
        image.set(2, y + 1, ink);
        image.set(7, y + 1, ink);
    }
    Mask body(10, 10);
    fillRoundedRect(body, 1, 4, 9, 10, 1);
    paintFlat(image, body, flat(kBronzeLight));
    image.set(5, 6, ink);
    image.set(5, 7, ink);
    return image;
}

Image16 line(int width, Colour colour) {
    Image16 image(width, 2);
    for (int x = 0; x < width; ++x) {
        image.set(x, 0, flat(colour));
        image.set(x, 1, flat(kBronzeLight));
    }
    return image;
}

Image16 gem(bool over) {
    Image16 image(12, 12);
    shadedEllipse(image, {6, 6}, 5.5f, 5.5f, over ? Colour{6, 16, 6} : Colour{3, 10, 3},
                  over ? Colour{16, 30, 16} : Colour{10, 22, 10});
    outline(image);
    return image;
}

Image16 titled(int width, int height, std::string_view text, uint32_t seed) {
    Image16 image = noiseFill(width, height, kParchment, 1.0f, 6, seed, true);
    drawTextCentred(image, 0, 0, width, height, text, kInk);
    return image;
}

} // namespace

void addSkillsGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({8000, sheet(60, seed ^ 8000u, true, false)});
    out.push_back({8001, sheet(40, seed ^ 8001u, false, false)});
    out.push_back({8002, sheet(40, seed ^ 8002u, false, false)});
    out.push_back({8003, sheet(60, seed ^ 8003u, false, true)});
    out.push_back({2086, triangle(10, 'd', kBronzeDark)});
    out.push_back({2087, triangle(10, 'r', kBronzeDark)});
    // The scroll arrows 2084/2085, the rule 2091 and the minimise bar 2093 are the scroll windows'.
    out.push_back({2092, padlock()});
    out.push_back({2100, titled(108, 16, "SKILLS", seed ^ 2100u)});
    out.push_back({2101, line(4, kBronzeLight)});
    out.push_back({2102, titled(48, 14, "TOTAL", seed ^ 2102u)});
    out.push_back({2103, gem(false)});
    out.push_back({2104, gem(true)});
    out.push_back({2105, plaque(64, 22, "SKILLS", 0)});
    out.push_back({2106, plaque(84, 18, "NEW GROUP", 0)});
}

} // namespace mkworld
