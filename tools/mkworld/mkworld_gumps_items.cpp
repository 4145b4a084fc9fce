// The gump art of moving items and of what hangs in the game view: the stack amount box with its
// slider groove and OK button, the target bar's frame and fill, and the quest arrow in eight directions.
#include "mkworld_gumps.h"

#include <cmath>
#include <numbers>

namespace mkworld {
namespace {

// Slate with a bronze rim, a groove for the slider and a dark field for the number.
Image16 stackBox(uint32_t seed) {
    Image16 image = noiseFill(170, 64, kSlate, 1, 6, seed, true);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, 170 - k, 64 - k, 3);
    for (int y = 19; y < 25; ++y) {
        for (int x = 26; x < 150; ++x) image.set(x, y, rgb5(2, 2, 3));
    }
    bevel(image, 26, 19, 150, 25, -1);
    for (int y = 38; y < 56; ++y) {
        for (int x = 26; x < 96; ++x) image.set(x, y, rgb5(1, 1, 2));
    }
    bevel(image, 26, 38, 96, 56, -2);
    return image;
}

// The bar's frame: a dark case with a light rim, hued by the mobile's notoriety; the fill inside.
Image16 barFrame() {
    Image16 image(40, 8);
    for (int x = 0; x < 40; ++x) {
        image.set(x, 0, rgb5(28, 28, 28));
        image.set(x, 7, rgb5(20, 20, 20));
    }
    for (int y = 0; y < 8; ++y) {
        image.set(0, y, rgb5(28, 28, 28));
        image.set(39, y, rgb5(20, 20, 20));
        for (int x = 36; x < 39; ++x) image.set(x, y, rgb5(14, 14, 14));
    }
    return image;
}

Image16 barFill() {
    Image16 image(34, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 1; x < 34; ++x) image.set(x, y, rgb5(31 - 2 * y, 31 - 2 * y, 31 - 2 * y));
    }
    return image;
}

// The arrow of sector k: the direction counts clockwise from the map's north, which the view shows
// up and to the right, so sector k points 45 k + 22.5 degrees clockwise from the screen's up.
Image16 arrow(int k) {
    constexpr int kSize = 28;
    Image16 image(kSize, kSize);
    const float angle = (static_cast<float>(k) + 0.5f) * std::numbers::pi_v<float> / 4;
    const float c = std::cos(angle), s = std::sin(angle);
    const auto at = [&](float along, float across) {
        return Point{kSize / 2.0f + along * s + across * c, kSize / 2.0f - along * c + across * s};
    };
    const Point shape[] = {at(12, 0), at(2, -8), at(2, -3), at(-11, -3), at(-11, 3), at(2, 3), at(2, 8)};
    Mask body(kSize, kSize);
    fillPolygon(body, shape);
    paintDithered(image, body, {30, 24, 4});
    outline(image);
    return image;
}

} // namespace

void addItemGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2140, stackBox(seed ^ 2140u)});
    // The slider's knob (2117, 2118) is the hue window's.
    // The OK button: up, over (the shared small plaque's), down.
    out.push_back({2141, plaque(44, 20, "OK", 0)});
    out.push_back({2142, brightened(plaque(44, 20, "OK", 1), -3)});
    out.push_back({4200, barFrame()});
    out.push_back({4201, barFill()});
    for (int k = 0; k < 8; ++k) out.push_back({4500u + static_cast<uint32_t>(k), arrow(k)});
    // The profession screen's up button is arrow 4506 (up and to the left); its over and pressed
    // looks are that arrow lighter and darker.
    out.push_back({4509, brightened(arrow(6), 4)});
    out.push_back({4510, brightened(arrow(6), -4)});
}

} // namespace mkworld
