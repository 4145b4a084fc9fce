// The gump art of the log-in screens: the title scene, the account panel, the side buttons, the
// boxes, the shard list and the character list. Sizes follow the places the screens draw them at;
// the tool-tip frame 3000-3008 must be exactly its size.
#include "mkworld_gumps.h"

#include <cmath>

namespace mkworld {
namespace {

// The scene is painted from back to front, and each layer hides what lies behind it: sky, stars,
// moon, far hills, keep, near hills. Changing the order would put stars in front of the hills.
Image16 titleScene(uint32_t seed) {
    constexpr int w = 640, h = 480;
    Image16 image(w, h);
    // The sky, one colour a row, so the picture's runs stay long.
    for (int y = 0; y < h; ++y) {
        const uint16_t sky = flat(mix({2, 3, 10}, {10, 6, 16}, static_cast<float>(y) / (h - 1)));
        for (int x = 0; x < w; ++x) image.set(x, y, sky);
    }
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < w; ++x) {
            // A hash of the position decides each star, so the same seed gives the same sky. At a
            // chance of 0.0015 over 640 by 300 pixels, some 290 stars can be expected.
            if (hashUnit(x, y, seed ^ 0x57A2u) < 0.0015f) image.set(x, y, rgb5(28, 28, 30));
        }
    }
    Mask moon(w, h);
    fillEllipse(moon, {500, 90}, 28, 28);
    paintFlat(image, moon, rgb5(29, 28, 22));

    // Far hills, the keep on its hill, near hills.
    const auto hills = [&](float baseY, float height, uint32_t salt, Colour colour) {
        std::vector<Point> outline = {{0, static_cast<float>(h)}};
        for (int x = 0; x <= w; x += 20)
            outline.push_back({static_cast<float>(x),
                               baseY - height * valueNoise(static_cast<float>(x) / 120, 0, seed ^ salt)});
        outline.push_back({static_cast<float>(w), static_cast<float>(h)});
        Mask mask(w, h);
        fillPolygon(mask, outline);
        paint(image, mask, [&](int, int) { return flat(colour); });
    };
    hills(380, 90, 0x1111u, {5, 5, 10});
    Mask keep(w, h);
    // The keep's foot is at 380, the base line of the far hills, so it stands in them wherever the
    // ridge happens to run. The near hills are painted over it afterwards.
    fillRoundedRect(keep, 150, 250, 210, 380, 0);
    fillRoundedRect(keep, 130, 290, 230, 380, 0);
    // Four battlements, each eight pixels wide with gaps of eight, sit directly on the tower's top
    // edge at y 250.
    for (int k = 0; k < 4; ++k) fillRoundedRect(keep, 150 + 16 * k, 240, 158 + 16 * k, 250, 0);
    paintFlat(image, keep, rgb5(3, 3, 6));
    hills(440, 60, 0x2222u, {2, 2, 5});
    return image;
}

Image16 title() {
    Image16 image(640, 120);
    TextStyle gold{GlyphScale::Epx6, {31, 26, 10}, {20, 12, 3}, false, 2};
    drawTextCentred(image, 0, 0, 640, 120, "VARENHOLT", gold);
    return image;
}

Image16 crest(uint32_t seed) {
    Image16 image(68, 68);
    Mask shield(68, 68);
    const Point shape[] = {{6, 5}, {62, 5}, {62, 34}, {54, 50}, {34, 64}, {14, 50}, {6, 34}};
    fillPolygon(shield, shape);
    paint(image, shield, [&](int x, int y) {
        // Comparing the two tests splits the shield into quarters: (10, 10) is left and above, so
        // they agree and it is blue; (50, 10) is above only, so it is gold.
        const bool quarter = (x < 34) != (y < 32);
        const Colour c = quarter ? Colour{24, 18, 6} : Colour{6, 8, 20};
        return dithered(plus(c, (valueNoise(x / 9.0f, y / 9.0f, seed) - 0.5f) * 2), x, y);
    });
    // A tree in the middle.
    Mask tree(68, 68);
    fillCapsule(tree, {34, 46}, {34, 30}, 2);
    fillEllipse(tree, {34, 24}, 10, 9);
    paintDithered(image, tree, {29, 28, 24});
    outline(image);
    return image;
}

// A bevelled stone panel: corners with a rivet, lighter edges.
Image16 panel(int width, int height, Colour base, int border, uint32_t seed, bool rivets) {
    Image16 image = noiseFill(width, height, base, 1.5f, 6, seed, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The lighter band is as wide as the border; the bevel at its inner edge has the
            // opposite sign to the outer ones, so the middle looks sunk.
            if (x < border || y < border || x >= width - border || y >= height - border)
                image.set(x, y, shift(image.at(x, y), 3));
        }
    }
    for (int k = 0; k < 2; ++k) bevel(image, k, k, width - k, height - k, 3);
    bevel(image, border - 1, border - 1, width - border + 1, height - border + 1, -3);
    if (rivets) {
        // The rivets sit six pixels in from the corners, which is the middle of a border of 12.
        for (const Point c : {Point{6, 6}, Point{width - 6.0f, 6}, Point{6, height - 6.0f},
                              Point{width - 6.0f, height - 6.0f}}) {
            shadedEllipse(image, c, 2.5f, 2.5f, {6, 6, 7}, {22, 22, 23});
        }
    }
    return image;
}

// The granite of the tool tips and the log-in fields: a 4-pixel bevel, light above and left.
Image16 granitePiece(int piece, int width, int height, uint32_t seed) {
    Image16 image = noiseFill(width, height, kGranite, 2, 3, seed + static_cast<uint32_t>(piece), true);
    // Pieces are numbered row by row from 0 to 8. Top and left pieces are lightened, bottom and
    // right ones darkened; the corners 2 and 6 get both, so the two shifts offset each other, and
    // the centre, 4, gets neither.
    const int column = piece % 3, row = piece / 3;
    if (row == 0 || column == 0) image = brightened(image, 4);
    if (row == 2 || column == 2) image = brightened(image, -4);
    return image;
}

Image16 parchment(int width, int height, uint32_t seed) {
    // Both sides must exceed 200 to count as large: 320 by 230 does, 180 by 108 does not. The
    // result sets the last argument of noiseFill.
    const bool large = width > 200 && height > 200;
    Image16 image = noiseFill(width, height, kParchment, 1.5f, 12, seed, !large);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, width - k, height - k, -4);
    return image;
}

// A parchment frame with a rolled scroll in each corner.
Image16 scrollFrame(int width, int height, uint32_t seed) {
    Image16 image = parchment(width, height, seed);
    bevel(image, 10, 10, width - 10, height - 10, -3);
    // A scroll of radius 15 centred 22 pixels in covers 7 to 37 from each edge, which fits within
    // the 44 that addLoginGumps passes to addFrame.
    for (const Point c : {Point{22, 22}, Point{width - 22.0f, 22}, Point{22, height - 22.0f},
                          Point{width - 22.0f, height - 22.0f}}) {
        Mask roll(width, height);
        fillEllipse(roll, c, 15, 15);
        paint(image, roll, [&](int x, int y) {
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - c.x, static_cast<float>(y) + 0.5f - c.y);
            // The cosine turns the distance into light and dark rings about 4.8 pixels apart,
            // bright at the centre, like the end of rolled paper. Multiplying by the sphere's
            // shade rounds the whole.
            const float ring = 0.5f + 0.5f * std::cos(r * 1.3f);
            return dithered(
                mix({18, 15, 9}, {29, 26, 19}, ring * sphereShade((x - c.x) / 15, (y - c.y) / 15)), x, y);
        });
    }
    return image;
}

Image16 checkBox(bool ticked, uint32_t seed) {
    Image16 image = noiseFill(16, 16, kGranite, 1.5f, 3, seed, true);
    bevel(image, 0, 0, 16, 16, -4);
    bevel(image, 1, 1, 15, 15, -2);
    if (ticked) {
        Mask tick(16, 16);
        // The two strokes share the point (7, 11), so the tick has no gap at its bend.
        fillCapsule(tick, {4, 8}, {7, 11}, 1.2f);
        fillCapsule(tick, {7, 11}, {12, 4}, 1.2f);
        paintFlat(image, tick, rgb5(30, 26, 10));
    }
    return image;
}

// A round bronze button with an arrow to the left or right.
Image16 roundButton(bool next, int offset) {
    Image16 image(24, 24);
    shadedEllipse(image, {12, 12}, 11.5f, 11.5f, {10, 6, 2}, {26, 19, 9});
    Mask arrow(24, 24);
    // The sign d mirrors the head: with no offset its tip is at x 18 for next and at 6 for
    // previous. The offset moves the arrow on both axes while the disc stays where it is.
    const float d = next ? 1.0f : -1.0f, cx = 12 + static_cast<float>(offset),
                cy = 12 + static_cast<float>(offset);
    const Point head[] = {{cx + 6 * d, cy}, {cx - 1 * d, cy - 6}, {cx - 1 * d, cy + 6}};
    fillPolygon(arrow, head);
    fillRoundedRect(arrow, static_cast<int>(cx - (next ? 6 : -1)), static_cast<int>(cy) - 2,
                    static_cast<int>(cx + (next ? 1 : 6)), static_cast<int>(cy) + 2, 0);
    paintFlat(image, arrow, flat(kIvory));
    outline(image);
    return image;
}

Image16 scrollPiece(int id, uint32_t seed) {
    // The ids choose the piece: 250 and 251 are the up arrow, 252 and 253 the down arrow, with the
    // odd one... of each pair sunk; 254 is the knob, and 255 and 257 are caps of half height. What
    // remains, 256, is plain slate.
    const bool cap = id == 255 || id == 257;
    Image16 image = noiseFill(16, cap ? 8 : 16, kDarkSlate, 1, 4, seed + static_cast<uint32_t>(id), true);
    bevel(image, 0, 0, 16, image.height, id == 251 || id == 253 ? -3 : 3);
    if (id >= 250 && id <= 253) {
        const bool up = id <= 251;
        Mask arrow(16, 16);
        // The head turns over by its rows: pointing up, the tip is at 4 and the base at 11;
        // pointing down, 12 and 5.
        const Point head[] = {{8, up ? 4.0f : 12.0f}, {3, up ? 11.0f : 5.0f}, {13, up ? 11.0f : 5.0f}};
        fillPolygon(arrow, head);
        paintFlat(image, arrow, flat(kIvory));
    } else if (id == 254) {
        Mask knob(16, 16);
        fillRoundedRect(knob, 2, 2, 14, 14, 3);
        shadeEllipse(image, knob, {8, 8}, 8, 8, {12, 8, 3}, {26, 19, 9});
    }
    return image;
}

Image16 gem(Colour colour) {
    Image16 image(12, 12);
    // The dark side is 0.3 of the gem's own colour, so one argument sets both ends of the shading.
    shadedEllipse(image, {6, 6}, 5, 5, times(colour, 0.3f), colour);
    outline(image);
    return image;
}

Image16 stoneField(int state, uint32_t seed) {
    Image16 image = noiseFill(180, 24, kGranite, 1.5f, 3, seed, true);
    bevel(image, 0, 0, 180, 24, -4);
    bevel(image, 1, 1, 179, 23, -2);
    // States 0, 1 and 2 brighten the field by 0, 2 and 4. Their caller passes the same seed for
    // all three, so the grain stays still when the state changes.
    return brightened(image, 2 * state);
}

} // namespace

// The credits' background: dusk over the sea, dark enough for light text on it.
Image16 creditsScene(uint32_t seed) {
    constexpr int w = 640, h = 480;
    Image16 image(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / (h - 1);
        // The horizon is at row 330. Above it t is rescaled so that the sky reaches its second
        // colour right there; below it t still counts from the top of the picture, so the sea
        // starts about 0.69 of the way to its darker colour.
        const uint16_t row =
            flat(y < 330 ? mix({3, 2, 9}, {14, 6, 8}, t * h / 330) : mix({2, 4, 9}, {1, 2, 5}, t));
        for (int x = 0; x < w; ++x) image.set(x, y, row);
    }
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < w; ++x)
            if (hashUnit(x, y, seed ^ 0xC4ED1u) < 0.001f) image.set(x, y, rgb5(26, 26, 28));
    return image;
}

void addLoginGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({5500, titleScene(seed)});
    out.push_back({1280, creditsScene(seed)});
    out.push_back({5536, title()});
    // This tile doubles as the centre of the creation screen's box: addCreationGumps leaves 3604
    // out and relies on this one.
    out.push_back({3604, panel(32, 32, {6, 6, 7}, 2, seed ^ 3604u, false)});
    out.push_back({1418, crest(seed)});
    addFrame(out, 5054, 12, 64, [&](int w, int h) { return panel(w, h, kSlate, 12, seed ^ 5054u, true); });
    // The sizes are listed in the row order granitePiece expects: corners of 4 by 4, edges, and
    // the 240 by 240 centre at index 4.
    const PieceSize tips[9] = {{4, 4},   {245, 4}, {4, 4},   {4, 244}, {240, 240},
                               {4, 244}, {4, 4},   {245, 4}, {4, 4}};
    addPieces(out, 3000, tips,
              [&](int piece, int w, int h) { return granitePiece(piece, w, h, seed ^ 3000u); });
    // Both boxes take the same seed, so only the tick changes between them.
    out.push_back({210, checkBox(false, seed)});
    out.push_back({211, checkBox(true, seed)});
    // The state itself is ignored; only the shift that comes with it moves the arrow.
    addButton(out, 5537, 5538, 5539, [](ButtonState, int s) { return roundButton(false, s); });
    addButton(out, 5540, 5541, 5542, [](ButtonState, int s) { return roundButton(true, s); });

    // The side buttons: up, over, down.
    addPlaque(out, 5507, 5508, 5509, 104, 22, "Credits");
    addPlaque(out, 5510, 5511, 5512, 104, 22, "Intro");
    addPlaque(out, 5513, 5514, 5515, 72, 24, "Quit");
    addPlaque(out, 5516, 5517, 5518, 104, 22, "Account");
    addPlaque(out, 5519, 5520, 5521, 104, 22, "Website");
    addPlaque(out, 5522, 5523, 5524, 104, 22, "Register");
    addPlaque(out, 5525, 5526, 5527, 104, 22, "Support");

    out.push_back({2070, parchment(180, 108, seed ^ 2070u)});
    // Up, down, over.
    addPlaque(out, 2071, 2073, 2072, 44, 20, "NO");
    // The ids here run up, down, over, but addPlaque takes over before down, so the last two are
    // swapped. Groups whose ids already run up, over, down, such as 1150 to 1152, are passed
    // straight.
    addPlaque(out, 2074, 2076, 2075, 44, 20, "YES");
    addFrame(out, 2600, 44, 64, [&](int w, int h) { return scrollFrame(w, h, seed ^ 2600u); });
    addPlaque(out, 1150, 1151, 1152, 60, 20, "CANCEL");
    addPlaque(out, 1153, 1154, 1155, 60, 20, "OK");
    addFrame(out, 3500, 12, 64,
             [&](int w, int h) { return panel(w, h, kDarkSlate, 12, seed ^ 3500u, true); });
    // scrollPiece adds the id to the seed itself, so the plain seed is enough to give each piece
    // its own grain.
    for (int id = 250; id <= 257; ++id) out.push_back({static_cast<uint32_t>(id), scrollPiece(id, seed)});
    out.push_back({2360, gem({31, 6, 4})});
    out.push_back({2361, gem({6, 28, 6})});
    out.push_back({2362, gem({8, 12, 31})});
    addPlaque(out, 2363, 2365, 2364, 96, 20, "ZONE");
    addPlaque(out, 2366, 2368, 2367, 96, 20, "LOAD");
    addPlaque(out, 2369, 2371, 2370, 96, 20, "PING");
    // A picture frame: behind the shard screen's play button, around each profession's emblem
    // (62x60 at 9, 8) on its button, whose height fits the buttons' 79 pixel rows.
    out.push_back({1417, panel(80, 76, kSlate, 6, seed ^ 1417u, true)});
    addPlaque(out, 5608, 5609, 5610, 64, 36, "PLAY");
    addPlaque(out, 5530, 5531, 5532, 96, 24, "DELETE");
    addPlaque(out, 5533, 5534, 5535, 96, 24, "NEW");
    out.push_back({1140, parchment(320, 230, seed ^ 1140u)});
    // The seed uses the first id for all three states, unlike most pictures here, to keep their
    // grain the same.
    for (int state = 0; state < 3; ++state)
        out.push_back({static_cast<uint32_t>(1141 + state), stoneField(state, seed ^ 1141u)});
    addPlaque(out, 1144, 1146, 1145, 70, 24, "CANCEL");
    addPlaque(out, 1147, 1149, 1148, 70, 24, "PLAY");
    // The demo notice's answer button.
    addPlaque(out, 2372, 2373, 2374, 70, 24, "OK");
}

} // namespace mkworld
