// The effects' pictures: the explosions' frames, the fireball, the sparkle's twinkle, and the gump
// art of the lightning bolts and the snow flakes.
#include "mkworld_art.h"
#include "mkworld_gumps.h"
#include "mkworld_ids.h"

#include <cmath>

namespace mkworld {
namespace {

// A ball of fire growing and cooling from yellow to a dark red rim as the frames run.
Image16 explosionFrame(int frame, int frames) {
    const float t = static_cast<float>(frame) / static_cast<float>(frames - 1);
    const float radius = 5.0f + 17.0f * std::sqrt(t);
    Image16 image(48, 44);
    const Point centre{24, 26};
    Mask ball(image.width, image.height);
    fillEllipse(ball, centre, radius, radius * 0.8f);
    paint(image, ball, [&](int x, int y) {
        const float dx = (static_cast<float>(x) - centre.x) / radius;
        const float dy = (static_cast<float>(y) - centre.y) / (radius * 0.8f);
        const float r = std::sqrt(dx * dx + dy * dy);
        const Colour hot = mix({31, 30, 18}, {31, 16, 2}, r);
        return dithered(mix(hot, {14, 3, 1}, t * r), x, y);
    });
    // Late frames break up into embers.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) != 0 && hashUnit(x, y, static_cast<uint32_t>(frame)) < t * t * 0.7f)
                image.set(x, y, 0);
        }
    }
    return image;
}

// Pointing along +x, the direction the client turns it from.
Image16 fireball() {
    Image16 image(30, 14);
    Mask tail(image.width, image.height);
    fillCapsule(tail, {4, 7}, {20, 7}, 3);
    paint(image, tail, [](int x, int y) { return dithered(mix({12, 3, 1}, {31, 14, 2}, x / 20.0f), x, y); });
    shadedEllipse(image, {22, 7}, 6, 5, {31, 12, 1}, {31, 31, 20});
    return image;
}

// A four-pointed star that swells and shrinks.
Image16 sparkleFrame(int frame, int frames) {
    const float t = std::sin(kPi * static_cast<float>(frame + 1) / static_cast<float>(frames + 1));
    const float arm = 4 + 12 * t;
    Image16 image(36, 36);
    Mask star(image.width, image.height);
    const Point c{18, 18};
    const Point corners[] = {{c.x, c.y - arm}, {c.x + 2, c.y - 2}, {c.x + arm, c.y}, {c.x + 2, c.y + 2},
                             {c.x, c.y + arm}, {c.x - 2, c.y + 2}, {c.x - arm, c.y}, {c.x - 2, c.y - 2}};
    fillPolygon(star, corners);
    paint(image, star, [&](int x, int y) {
        const float d = std::hypot(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y) / arm;
        return flat(mix({31, 31, 31}, {10, 18, 31}, d));
    });
    return image;
}

// A jagged bolt from the sky down to its foot at the bottom centre.
Image16 lightningBolt(uint32_t seed) {
    Image16 image(40, 160);
    Mask bolt(image.width, image.height);
    Point from{20, 0};
    for (int step = 1; step <= 10; ++step) {
        const float y = 16.0f * static_cast<float>(step);
        const float wander = step == 10 ? 0 : (hashUnit(step, 3, seed) - 0.5f) * 22.0f;
        const Point to{20 + wander, std::min(y, 159.0f)};
        fillCapsule(bolt, from, to, 1.6f);
        from = to;
    }
    paint(image, bolt, [](int, int) { return flat({28, 30, 31}); });
    return image;
}

Image16 solid(int width, int height, Colour colour) {
    Image16 image(width, height);
    for (uint16_t& p : image.pixels) p = flat(colour);
    return image;
}

} // namespace

std::vector<StaticPicture> effectArt() {
    std::vector<StaticPicture> out;
    for (int f = 0; f < ids::kExplosionFrames; ++f) {
        out.push_back(
            {static_cast<uint16_t>(ids::kExplosionFirst + f), explosionFrame(f, ids::kExplosionFrames)});
        out.push_back({static_cast<uint16_t>(ids::kExplosionMobileFirst + f),
                       explosionFrame(f, ids::kExplosionFrames)});
    }
    out.push_back({ids::kFireball, fireball()});
    for (int f = 0; f < ids::kSparkleFrames; ++f)
        out.push_back({static_cast<uint16_t>(ids::kSparkleFirst + f), sparkleFrame(f, ids::kSparkleFrames)});
    return out;
}

void addEffectGumps(GumpPictures& out, uint32_t seed) {
    for (uint32_t k = 0; k < ids::kLightningBolts; ++k)
        out.push_back({ids::kLightningFirst + k, lightningBolt(seed * 31 + k)});
    out.push_back({ids::kSnowArt, solid(3, 3, {31, 31, 31})});
    out.push_back({ids::kSnowCheckArt, solid(3, 3, {31, 31, 31})});
}

} // namespace mkworld
