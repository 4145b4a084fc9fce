// The gump art of the game: the game-area edges, the paperdoll's sheet and buttons, the backpack,
// the status sheet and bars, and the radar frames.
#include "mkworld_gumps.h"

#include <cmath>

namespace mkworld {
namespace {

// The base colour that backpackInside darkens towards its edges.
const Colour kLeather{14, 8, 4};

Image16 strip(int width, int height) {
    Image16 image(width, height);
    // The gradient runs over the short side, light at the top or left. For 32 by 6, t is y / 5 and
    // goes from 0 to 1; the short side must be longer than one pixel, or the division has a zero
    // divisor.
    const bool across = width > height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t =
                across ? static_cast<float>(y) / (height - 1) : static_cast<float>(x) / (width - 1);
            image.set(x, y, dithered(mix(kBronzeLight, kBronzeDark, t), x, y));
        }
    }
    bevel(image, 0, 0, width, height, 3);
    return image;
}

// The paperdoll sheet: parchment, a dark oval behind the figure, a title plate; the player's
// sheet also has the backdrop of the button column and the minimise knob.
Image16 paperdollSheet(bool player, uint32_t seed) {
    Image16 image = noiseFill(262, 324, kParchment, 1.5f, 14, seed, false);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The oval is centred on (93, 137.5) with radii 85 and 118.5, so it ends at x 178 and
            // y 256, just short of the button column at 180 and the title plate at 260.
            const float dx = (static_cast<float>(x) - 93) / 85,
                        dy = (static_cast<float>(y) - 137.5f) / 118.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Squaring r keeps the dark middle wide: halfway out the mix is only a quarter of the
            // way to the lighter edge colour.
            if (r < 1) image.set(x, y, flat(mix({11, 9, 6}, {20, 17, 11}, r * r)));
        }
    }
    Mask plate(262, 324);
    fillRoundedRect(plate, 36, 260, 222, 282, 3);
    paintFlat(image, plate, flat({18, 13, 6}));
    bevel(image, 36, 260, 222, 282, 3);
    if (player) {
        Mask column(262, 324);
        fillRoundedRect(column, 180, 40, 258, 262, 4);
        paint(image, column, [](int x, int) {
            // The divisor is the column's width, 258 - 180, so the shade runs its full range from
            // left to right; change them together.
            return flat(mix({16, 13, 8}, {12, 9, 5}, (x - 180) / 78.0f));
        });
        bevel(image, 180, 40, 258, 262, 3);
        shadedEllipse(image, {234, 269}, 9, 9, kBronzeDark, kBronzeLight);
    }
    // Three bevels, each one pixel further in, build the border. They come last so that nothing
    // drawn before covers it.
    for (int k = 0; k < 3; ++k) bevel(image, k, k, 262 - k, 324 - k, -4);
    return image;
}

Image16 scrollIcon() {
    Image16 image(14, 14);
    Mask paper(14, 14);
    fillRoundedRect(paper, 3, 2, 11, 12, 1);
    paintDithered(image, paper, kParchment);
    Mask rolls(14, 14);
    fillCapsule(rolls, {2, 2.5f}, {12, 2.5f}, 1.5f);
    fillCapsule(rolls, {2, 11.5f}, {12, 11.5f}, 1.5f);
    paintFlat(image, rolls, rgb5(20, 16, 9));
    // The text lines lie at y 5, 7 and 9, between the two rolls, which cover roughly 1 to 4 and 10
    // to 13.
    for (int y = 5; y < 10; y += 2) {
        for (int x = 5; x < 10; ++x) image.set(x, y, rgb5(12, 10, 8));
    }
    outline(image);
    return image;
}

Image16 mailbag(bool unread) {
    Image16 image(24, 20);
    Mask sack(24, 20);
    fillEllipse(sack, {12, 12.5f}, 9, 7);
    const Point neck[] = {{8, 6}, {16, 6}, {14, 3}, {10, 3}};
    fillPolygon(sack, neck);
    // Sack and neck share one mask and are shaded as a single ellipse, so no seam shows where they
    // meet.
    shadeEllipse(image, sack, {12, 11}, 10, 9, {12, 9, 5}, {26, 22, 14});
    for (int x = 9; x < 16; ++x) image.set(x, 6, rgb5(10, 6, 2));
    // The dot is drawn before the outline, so that the outline runs around it too.
    if (unread) {
        shadedEllipse(image, {19, 4}, 3, 3, {16, 2, 2}, {31, 6, 4});
    }
    outline(image);
    return image;
}

// The backpack's inside: leather, a stitched border, the flap, a lighter floor for the items and
// the buckle that minimises it.
Image16 backpackInside(uint32_t seed) {
    Image16 image = noiseFill(230, 204, kLeather, 1.5f, 10, seed, false);
    for (int y = 0; y < 204; ++y) {
        for (int x = 0; x < 230; ++x) {
            const float dx = (x - 115) / 115.0f, dy = (y - 102) / 102.0f;
            // The leather darkens with the squared distance from the middle, from full brightness
            // to 0.65 at the middle of an edge. The clamp keeps the corners, where the sum nears
            // 2, at that same 0.65. The stitches come afterwards and so keep their full colour.
            image.set(x, y, scaled(image.at(x, y), 1 - 0.35f * std::min(1.0f, dx * dx + dy * dy)));
        }
    }
    // One pixel in four gives the stitches. The rows at 6 and 197 and the columns at 6 and 223 are
    // all inset by six pixels from the edges of the 230 by 204 picture.
    for (int k = 6; k < 224; k += 4) {
        image.set(k, 6, rgb5(24, 20, 12));
        image.set(k, 197, rgb5(24, 20, 12));
    }
    for (int k = 6; k < 198; k += 4) {
        image.set(6, k, rgb5(24, 20, 12));
        image.set(223, k, rgb5(24, 20, 12));
    }
    Mask floor(230, 204);
    fillRoundedRect(floor, 44, 65, 186, 159, 6);
    paint(image, floor, [&](int x, int y) {
        return flat(plus({19, 12, 6}, (valueNoise(x / 12.0f, y / 12.0f, seed ^ 0xF1u) - 0.5f) * 2));
    });
    Mask flap(230, 204);
    // The flap's tip ends at y 55, above the item floor that starts at 65, and its top corners
    // stay inside the stitched border.
    const Point cover[] = {{10, 10}, {220, 10}, {214, 45}, {115, 55}, {16, 45}};
    fillPolygon(flap, cover);
    // The flap lightens downwards, and x % 7 adds up to 6 to the row, which draws fine upright
    // streaks that repeat every seven pixels.
    paint(image, flap, [](int x, int y) { return flat(mix({11, 6, 3}, {16, 9, 4}, (y + x % 7) / 60.0f)); });
    Mask buckle(230, 204);
    // The buckle lies below the floor, which ends at 159, so it takes no room from the items. The
    // hole is inset by four pixels and leaves a rim.
    fillRoundedRect(buckle, 104, 162, 123, 180, 3);
    paintFlat(image, buckle, rgb5(27, 22, 8));
    Mask hole(230, 204);
    fillRoundedRect(hole, 108, 166, 119, 176, 2);
    paintFlat(image, hole, rgb5(9, 5, 2));
    return image;
}

Image16 smallBag() {
    Image16 image(44, 30);
    shadedEllipse(image, {22, 17}, 17, 11, {9, 5, 2}, {24, 15, 8});
    Mask flap(44, 30);
    const Point cover[] = {{8, 10}, {22, 5}, {36, 10}, {32, 17}, {12, 17}};
    fillPolygon(flap, cover);
    paintDithered(image, flap, {13, 7, 3});
    outline(image);
    return image;
}

Image16 statusSheet(uint32_t seed) {
    Image16 image = noiseFill(264, 140, kSlate, 1.5f, 8, seed, true);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, 264 - k, 140 - k, 3);
    const TextStyle label;
    const char* left[] = {"Name", "Str", "Dex", "Int", "Sex", "Luck"};
    const int leftRows[] = {45, 64, 76, 88, 100, 112};
    for (int i = 0; i < 6; ++i) drawText(image, 14, leftRows[i], left[i], label);
    const char* right[] = {"Hits", "Stam", "Mana", "Gold", "Weight"};
    // The right column uses the left one's rows from the second on, so Hits stands level with Str
    // at 64 and the name keeps a row to itself. The offset allows at most five labels here.
    for (int i = 0; i < 5; ++i) drawText(image, 128, leftRows[i + 1], right[i], label);
    shadedEllipse(image, {251.5f, 124}, 9, 9, kBronzeDark, kBronzeLight);
    return image;
}

Image16 barBackground(Colour base, uint32_t seed) {
    Image16 image = noiseFill(152, 52, base, 1, 6, seed, true);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, 152 - k, 52 - k, 3);
    return image;
}

// The size matches that of fill, so a bar laid at the groove's place covers it exactly.
Image16 groove() {
    Image16 image(109, 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 109; ++x) image.set(x, y, rgb5(3, 3, 4));
    }
    bevel(image, 0, 0, 109, 11, -2);
    return image;
}

Image16 fill(Colour dark, Colour light) {
    Image16 image(109, 11);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 109; ++x) {
            // Dividing by 108, the last column, lets the gradient reach the light colour exactly
            // at the right end. Row 1 is lifted by 4 as a highlight.
            const Colour c = mix(dark, light, static_cast<float>(x) / 108);
            image.set(x, y, dithered(y == 1 ? plus(c, 4) : c, x, y));
        }
    }
    return image;
}

// A bronze ring around the map area, an inner diamond of the radar's key colour.
Image16 radarFrame(int size, uint32_t seed) {
    Image16 image = noiseFill(size, size, {16, 11, 5}, 1.5f, 6, seed, size <= 200);
    const float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the ring symmetric.
            // Dividing by half the size makes r relative, so for 150 the lighter ring lies between
            // 67.5 and 72.75 pixels from the middle.
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) / c;
            if (r > 0.9f && r < 0.97f) image.set(x, y, shift(image.at(x, y), 5));
        }
    }
    bevel(image, 0, 0, size, size, 3);
    const int margin = 6;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - c),
                        dy = std::fabs(static_cast<float>(y) + 0.5f - c);
            // The sum of the two distances gives a diamond whose tips stop six pixels from the
            // edge: 69 from the middle for a size of 150. It is drawn last because the key colour
            // must stay unbroken, and its tips reach into the ring.
            if (dx + dy <= c - static_cast<float>(margin)) image.set(x, y, kRadarKey);
        }
    }
    return image;
}

} // namespace

void addGameGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2700, strip(32, 6)});
    out.push_back({2701, strip(6, 32)});
    // Both sheets use the same seed, so the parts they share are identical.
    out.push_back({2000, paperdollSheet(true, seed ^ 2000u)});
    out.push_back({2001, paperdollSheet(false, seed ^ 2000u)});
    // Up, down, over.
    const char* labels[] = {"OPTIONS", "LOG OUT", "JOURNAL", "SKILLS", "CHAT", "PEACE", "WAR", "STATUS"};
    // addPlaque takes its ids as up, over, down, while these ids run up, down, over; hence the
    // swapped last two. For k = 1 they are 2009, 2011 and 2010.
    for (uint32_t k = 0; k < 8; ++k)
        addPlaque(out, 2006 + 3 * k, 2008 + 3 * k, 2007 + 3 * k, 72, 22, labels[k]);
    // HELP continues the pattern of three, but 2030 lies in between for the paperdoll's own
    // plaque, so it cannot be a ninth round of the loop.
    addPlaque(out, 2031, 2033, 2032, 72, 22, "HELP");
    out.push_back({2030, plaque(120, 22, "PAPERDOLL", 0)});
    out.push_back({2002, scrollIcon()});
    out.push_back({4000, mailbag(true)});
    out.push_back({4001, mailbag(false)});
    out.push_back({60, backpackInside(seed ^ 60u)});
    out.push_back({80, smallBag()});
    out.push_back({2050, statusSheet(seed ^ 2050u)});
    out.push_back({2051, barBackground({6, 7, 10}, seed ^ 2051u)});
    // This takes the seed of 2051 on purpose of a like grain: the two backgrounds differ in colour
    // alone.
    out.push_back({2055, barBackground({14, 4, 3}, seed ^ 2051u)});
    out.push_back({2052, barBackground({12, 12, 12}, seed ^ 2052u)});
    out.push_back({2053, groove()});
    out.push_back({2054, fill({3, 6, 18}, {10, 16, 31})});
    out.push_back({2056, fill({3, 14, 4}, {10, 30, 10})});
    out.push_back({2057, fill({16, 14, 2}, {31, 29, 8})});
    out.push_back({5010, radarFrame(150, seed ^ 5010u)});
    out.push_back({5011, radarFrame(250, seed ^ 5011u)});
}

} // namespace mkworld
