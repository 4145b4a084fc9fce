// Trees, bushes, rocks, flowers, grass tufts and the campfire.
#include "mkworld_art.h"
#include "mkworld_ids.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

// Draws plants, a rock and the campfire's frames in code, and natureArt pairs each picture with
// its graphic. What varies comes from hashes of an index, a number for the property and the seed,
// so one seed always gives the same pictures. Canopy, bush, flowers and grass use property numbers
// 0 to 10 without sharing any, which keeps their shapes independent although they get the same
// seed; a new property needs a number of its own. Canopy and bush both pass their discs to
// foliage.
Image16 trunk(uint32_t seed) {
    Image16 image(44, 96);
    const TileCorners tile = tileCorners(image);
    const Point foot = tile.centre, top{foot.x, foot.y - 70};
    Mask mask(image.width, image.height);
    fillCapsule(mask, foot, top, 4);
    // The roots spread at the foot.
    const Point flare[] = {{foot.x - 8, foot.y + 2}, {foot.x, foot.y - 12}, {foot.x + 8, foot.y + 2}};
    fillPolygon(mask, flare);
    const Colour bark{12, 7, 3}, lit{18, 11, 5};
    paint(image, mask, [&](int x, int y) {
        // 0 at the trunk's left side and 1 at its right, eight pixels on; the roots reach further
        // out and take the nearer side's colour.
        const float across = std::clamp((static_cast<float>(x) + 0.5f - foot.x + 4) / 8, 0.0f, 1.0f);
        Colour c = mix(lit, bark, across);
        // Streaks of bark down the trunk.
        if (hash32(x, y / 5, seed) % 5 == 0) c = times(c, 0.75f);
        return dithered(c, x, y);
    });
    outline(image);
    return image;
}

// A ball of leaves in pixels of the picture. The radius must not be zero, as foliage divides by
// it.
struct Disc {
    Point centre;
    float radius;
};

// Discs of leaves, lit one by one as spheres; where they overlap the one nearer the viewer shows.
Image16 foliage(int width, int height, const std::vector<Disc>& discs, Colour dark, Colour light) {
    Image16 image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A negative best means that no disc covers the pixel. This holds as long as disc
            // centres have no negative y, since the depth below is then at least 0.
            float best = -1, bx = 0, by = 0;
            for (const Disc& d : discs) {
                const float dx = (static_cast<float>(x) + 0.5f - d.centre.x) / d.radius;
                const float dy = (static_cast<float>(y) + 0.5f - d.centre.y) / d.radius;
                const float r2 = dx * dx + dy * dy;
                if (r2 > 1) continue;
                // Height of the ball's surface plus a tenth of its row, so lower discs tend to
                // win. A radius of 20 centred on row 40 gives 24 in the middle and 4 at the rim.
                const float depth = std::sqrt(1 - r2) * d.radius + d.centre.y * 0.1f;
                // Keeps the offsets of the winning disc along with its depth, because the shading
                // needs the position on that very ball.
                if (depth > best) best = depth, bx = dx, by = dy;
            }
            if (best < 0) continue;
            image.set(x, y, dithered(mix(dark, light, sphereShade(bx, by)), x, y));
        }
    }
    outline(image);
    return image;
}

Image16 canopy(uint32_t seed) {
    std::vector<Disc> discs;
    for (int k = 0; k < 6; ++k) {
        const float radius = 14 + 8 * hashUnit(k, 0, seed);
        const float above = 50 + 30 * hashUnit(k, 1, seed);
        // The spread shrinks as the radius grows, so a disc stays two pixels from either side:
        // with radius 14, x lies between 16 and 68.
        const float x = 42 + (hashUnit(k, 2, seed) - 0.5f) * (84 - 2 * radius - 4);
        discs.push_back({{x, 104 - above}, radius});
    }
    // Centres lie on rows 24 to 54 with radii up to 22, so leaves may reach row 76; whatever is
    // below row 69 gets cleared. The outline is already drawn by then, so the cut edge has none.
    Image16 image = foliage(84, 104, discs, {4, 12, 3}, {12, 24, 6});
    // The trunk shows below the leaves.
    for (int y = 104 - 34; y < 104; ++y) {
        for (int x = 0; x < 84; ++x) image.set(x, y, 0);
    }
    return image;
}

Image16 bush(uint32_t seed) {
    std::vector<Disc> discs;
    for (int k = 0; k < 4; ++k) {
        const float radius = 8 + 4 * hashUnit(k, 3, seed);
        // With radii of 8 to 12, x from 12 to 28 and y from 14 to 22, even the largest disc just
        // fits the 40 by 34 picture.
        discs.push_back({{12 + 16 * hashUnit(k, 4, seed), 34 - 12 - 8 * hashUnit(k, 5, seed)}, radius});
    }
    return foliage(40, 34, discs, {3, 10, 3}, {10, 22, 5});
}

Image16 rock() {
    Image16 image(28, 18);
    shadedEllipse(image, {14, 10}, 12, 7, {7, 7, 7}, {22, 22, 21});
    outline(image);
    return image;
}

Image16 flowers(uint32_t seed) {
    Image16 image(22, 12);
    const uint16_t stem = rgb5(5, 14, 4);
    const uint16_t petals[] = {rgb5(28, 5, 5), rgb5(30, 27, 6), rgb5(30, 30, 29)};
    for (int k = 0; k < 6; ++k) {
        const int x = 2 + static_cast<int>(hash32(k, 6, seed) % 17);
        const int y = 1 + static_cast<int>(hash32(k, 7, seed) % 5);
        // The stem starts under the two rows of petals and runs to the ground. It is drawn over
        // earlier flowers, so later ones stand in front.
        for (int sy = y + 2; sy < 12; ++sy) image.set(x, sy, stem);
        const uint16_t petal = petals[hash32(k, 8, seed) % 3];
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) image.set(x + dx, y + dy, petal);
        }
    }
    return image;
}

Image16 grassTuft(uint32_t seed) {
    Image16 image(16, 14);
    for (int k = 0; k < 7; ++k) {
        const float lean = (hashUnit(k, 9, seed) - 0.5f) * 10;
        const float tall = 8 + 5 * hashUnit(k, 10, seed);
        const float foot = 5 + static_cast<float>(k);
        // A mask for each blade lets it be shaded by its own height, dark at the foot and light at
        // the tip, and lets later blades cover earlier ones.
        Mask blade(image.width, image.height);
        fillCapsule(blade, {foot, 13.5f}, {foot + lean, 13.5f - tall}, 0.6f);
        paint(image, blade, [&](int x, int y) {
            const float up = (13.5f - static_cast<float>(y)) / tall;
            return dithered(mix({4, 11, 3}, {12, 24, 7}, up), x, y);
        });
    }
    return image;
}

// Frame k of the fire: stones, and three tongues whose heights follow the phase.
Image16 campfire(int frame) {
    Image16 image(44, 44);
    const TileCorners tile = tileCorners(image);
    const Point centre = tile.centre;
    for (int k = 0; k < 5; ++k) {
        const float angle = 2 * kPi * static_cast<float>(k) / 5 + 0.3f;
        const Point at{centre.x + 11 * std::cos(angle), centre.y + 5.5f * std::sin(angle)};
        shadedEllipse(image, at, 3.5f, 2.5f, {8, 8, 8}, {20, 20, 19});
    }
    // A quarter turn per frame, so the movement repeats after four frames.
    const float phase = 2 * kPi * static_cast<float>(frame) / 4;
    for (int k = 0; k < 3; ++k) {
        const float x0 = centre.x - 6 + 6 * static_cast<float>(k);
        // The first tongue is 14, 20, 14 and 8 pixels high over frames 0 to 3. The offset of 2.1,
        // about a third of a turn, keeps the three from rising together.
        const float height = 14 + 6 * std::sin(phase + 2.1f * static_cast<float>(k));
        const float halfWidth = 4;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // A parabola: the tongue narrows as it rises.
                const float up = centre.y + 2 - (static_cast<float>(y) + 0.5f);
                if (up < 0 || up > height) continue;
                const float across = (static_cast<float>(x) + 0.5f - x0) / halfWidth;
                // Falls from 1 at the base to 0 at the tip. Comparing it with the square makes the
                // half width 4 at the base and about 2.8 at half height.
                const float limit = 1 - up / height;
                if (across * across > limit) continue;
                // 1 on the tongue's axis and 0 at its edge, whatever the height. The lower bound
                // avoids dividing by zero at the very tip.
                const float heat = 1 - std::sqrt(across * across / std::max(limit, 0.01f));
                const Colour core{31, 28, 10}, orange{31, 18, 4}, red{24, 6, 2};
                // The inner 40 percent of the half width is the bright core, orange follows up to
                // 75 percent, and the rest is red.
                const Colour c = heat > 0.6f ? core : heat > 0.25f ? orange : red;
                image.set(x, y, flat(c));
            }
        }
    }
    return image;
}

} // namespace

std::vector<StaticPicture> natureArt(uint32_t seed) {
    std::vector<StaticPicture> art;
    art.push_back({ids::kTreeTrunk, trunk(seed)});
    art.push_back({ids::kTreeCanopy, canopy(seed)});
    art.push_back({ids::kBush, bush(seed)});
    art.push_back({ids::kRockStatic, rock()});
    art.push_back({ids::kFlowers, flowers(seed)});
    art.push_back({ids::kGrassTuft, grassTuft(seed)});
    // The frames take consecutive graphics from the first one on.
    for (int frame = 0; frame < ids::kCampfireFrames; ++frame)
        art.push_back({static_cast<uint16_t>(ids::kCampfireFirst + frame), campfire(frame)});
    return art;
}

} // namespace mkworld
