// The paperdoll's pictures: the body seen from the front, and the equipment drawn over it on
// canvases of the same size and place (all drawn at one point of the window).
#include "mkworld_gumps.h"
#include "mkworld_ids.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

constexpr int kWidth = 150;
constexpr int kHeight = 236;
// Figure units to pixels; the figure is 62 units from its feet to its crown.
constexpr float kScale = 3.6f;

// A joint of the figure seen from the front: x from the middle, y up from the feet, in units.
struct Joint {
    float x, y;
};

Point place(Joint j) {
    return {kWidth / 2.0f + j.x * kScale, kHeight - 6 - j.y * kScale};
}

constexpr Joint kHead{0, 57}, kNeck{0, 52}, kPelvis{0, 32};
constexpr Joint kShoulder{9, 50}, kElbow{11.5f, 39}, kWrist{12.5f, 28};
constexpr Joint kHip{4, 31}, kKnee{4.5f, 17}, kAnkle{5, 3};

constexpr Joint mirrored(Joint j) {
    return {-j.x, j.y};
}

// Smooth light on a limb or a body part: across the part from its left edge, brighter on the left.
uint16_t skinShade(Colour dark, Colour light, float across) {
    return flat(mix(light, dark, std::clamp(across, 0.0f, 1.0f)));
}

void limb(Image16& image, Joint a, Joint b, float radius, Colour dark, Colour light) {
    Mask mask(kWidth, kHeight);
    const Point pa = place(a), pb = place(b);
    fillCapsule(mask, pa, pb, radius * kScale);
    const float left = std::min(pa.x, pb.x) - radius * kScale;
    const float span = std::fabs(pa.x - pb.x) + 2 * radius * kScale;
    paint(image, mask,
          [&](int x, int) { return skinShade(dark, light, (static_cast<float>(x) - left) / span); });
}

void ellipse(Image16& image, Joint centre, float rx, float ry, Colour dark, Colour light) {
    const Point c = place(centre);
    Mask mask(kWidth, kHeight);
    fillEllipse(mask, c, rx * kScale, ry * kScale);
    paint(image, mask, [&](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f - c.x) / (rx * kScale);
        const float dy = (static_cast<float>(y) + 0.5f - c.y) / (ry * kScale);
        return flat(mix(dark, light, sphereShade(dx, dy)));
    });
}

// The chest, broad at the shoulders, narrowing to the waist, lit as a cylinder; grow widens it
// (for clothes).
void torso(Image16& image, float grow, Colour dark, Colour light) {
    Mask mask(kWidth, kHeight);
    const float g = grow;
    const Point outline[] = {place({-8.5f - g, 49}),    place({8.5f + g, 49}),      place({7.5f + g, 42}),
                             place({6.2f + g, 33 - g}), place({-6.2f - g, 33 - g}), place({-7.5f - g, 42})};
    fillPolygon(mask, outline);
    fillCapsule(mask, place({-6.5f, 49}), place({6.5f, 49}), (2 + g) * kScale);
    for (int y = 0; y < kHeight; ++y) {
        int left = kWidth, right = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (mask.at(x, y)) left = std::min(left, x), right = std::max(right, x);
        }
        for (int x = left; x <= right; ++x) {
            const float across =
                2 * (static_cast<float>(x - left) + 0.5f) / static_cast<float>(right - left + 1) - 1;
            image.set(x, y, flat(mix(dark, light, sphereShade(across, -0.3f))));
        }
    }
}

const Colour kSkinDark{14, 9, 6}, kSkinLight{29, 22, 17};
const Colour kLeatherDark{6, 3, 1}, kLeatherLight{16, 10, 5};

// Both sides of the figure: limbs of the far side first would make no difference from the front.
Image16 body() {
    Image16 image(kWidth, kHeight);
    for (bool right : {false, true}) {
        const auto side = [right](Joint j) { return right ? j : mirrored(j); };
        limb(image, side(kHip), side(kKnee), 3.5f, kSkinDark, kSkinLight);
        limb(image, side(kKnee), side(kAnkle), 3, kSkinDark, kSkinLight);
        // Boots from mid-shin down.
        limb(image, side({4.8f, 9}), side(kAnkle), 3.2f, kLeatherDark, kLeatherLight);
        limb(image, side(kShoulder), side(kElbow), 2.5f, kSkinDark, kSkinLight);
        limb(image, side(kElbow), side(kWrist), 2.3f, kSkinDark, kSkinLight);
    }
    torso(image, 0, kSkinDark, kSkinLight);
    limb(image, kNeck, kHead, 2, kSkinDark, kSkinLight);
    ellipse(image, kHead, 5, 5.5f, kSkinDark, kSkinLight);
    // The loincloth.
    ellipse(image, kPelvis, 6.5f, 4, kLeatherDark, kLeatherLight);
    const Point eyes = place({0, 57.5f});
    for (int dx : {-6, 5}) {
        image.set(static_cast<int>(eyes.x) + dx, static_cast<int>(eyes.y), rgb5(3, 2, 2));
        image.set(static_cast<int>(eyes.x) + dx + 1, static_cast<int>(eyes.y), rgb5(3, 2, 2));
    }
    outline(image);
    return image;
}

// Greys, so that a partial hue colours the tunic: the torso and the upper arms, a little wider.
Image16 tunic() {
    Image16 image(kWidth, kHeight);
    const Colour dark{9, 9, 9}, light{26, 26, 26};
    for (bool right : {false, true}) {
        const Joint shoulder = right ? kShoulder : mirrored(kShoulder);
        const Joint sleeve = right ? Joint{11, 42} : mirrored({11, 42});
        limb(image, shoulder, sleeve, 2.5f + 1 / kScale, dark, light);
    }
    torso(image, 1 / kScale, dark, light);
    outline(image);
    return image;
}

Image16 hair() {
    Image16 image(kWidth, kHeight);
    const Point c = place(kHead);
    Mask cap(kWidth, kHeight);
    fillEllipse(cap, {c.x, c.y - 1}, 5.4f * kScale, 5.8f * kScale);
    for (int y = static_cast<int>(c.y - 2 * kScale); y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (std::fabs(static_cast<float>(x) + 0.5f - c.x) < 4.2f * kScale)
                cap.on[static_cast<size_t>(y) * kWidth + x] = 0;
        }
    }
    paint(image, cap, [&](int, int y) {
        return flat(mix({13, 8, 4}, {5, 3, 1}, (static_cast<float>(y) - c.y + 20) / 30));
    });
    outline(image);
    return image;
}

// Held in the figure's right hand (the viewer's left), pointing down and out.
Image16 sword() {
    Image16 image(kWidth, kHeight);
    const Point hand = place(mirrored(kWrist));
    Mask blade(kWidth, kHeight);
    fillCapsule(blade, {hand.x - 4, hand.y + 12}, {hand.x - 26, hand.y + 100}, 3.2f);
    paint(image, blade, [](int x, int) { return x % 3 == 0 ? rgb5(27, 27, 28) : rgb5(17, 17, 19); });
    Mask guard(kWidth, kHeight);
    fillCapsule(guard, {hand.x - 14, hand.y + 9}, {hand.x + 8, hand.y + 14}, 2.5f);
    paintFlat(image, guard, rgb5(29, 24, 8));
    Mask grip(kWidth, kHeight);
    fillCapsule(grip, {hand.x, hand.y - 6}, {hand.x - 2, hand.y + 9}, 2.5f);
    paintFlat(image, grip, rgb5(12, 7, 3));
    outline(image);
    return image;
}

// Slung at the figure's left shoulder (the viewer's right).
Image16 backpack() {
    Image16 image(kWidth, kHeight);
    const Point shoulder = place(kShoulder);
    const Point at{shoulder.x + 14, shoulder.y + 22};
    Mask bag(kWidth, kHeight);
    fillEllipse(bag, at, 15, 19);
    paint(image, bag, [&](int x, int y) {
        return flat(mix(kLeatherDark, kLeatherLight, sphereShade((x - at.x) / 15, (y - at.y) / 19)));
    });
    Mask strap(kWidth, kHeight);
    fillCapsule(strap, {shoulder.x - 4, shoulder.y - 4}, {at.x, at.y - 16}, 2.5f);
    paintFlat(image, strap, rgb5(10, 6, 3));
    outline(image);
    return image;
}

} // namespace

void addPaperdollGumps(GumpPictures& out) {
    // The gump art of an item is 50000 plus its animation number.
    out.push_back({12, body()});
    out.push_back({50000 + ids::kAnimBackpack, backpack()});
    out.push_back({50000 + ids::kAnimTunic, tunic()});
    out.push_back({50000 + ids::kAnimHair, hair()});
    out.push_back({50000 + ids::kAnimSword, sword()});
}

} // namespace mkworld
