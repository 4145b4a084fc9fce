// The items the shard hands out. The potion and the tunic are grey where the item's hue should
// colour them.
#include "mkworld_art.h"
#include "mkworld_ids.h"

#include <cmath>
#include <utility>

namespace mkworld {
namespace {

// Draws the pictures of the items in code, each function on a small image of its own with
// coordinates in that image's pixels. Shapes are painted from back to front, small details are set
// as single pixels over them, and the outline comes last so that it follows the finished shape.
// itemArt pairs the results with their graphics. Nothing here is random, so every run gives the
// same pictures. The two gold tones are shared by the coins, the backpack's clasp, the sword's
// guard and the spellbook's star.
const Colour kGoldDark{18, 13, 2};
const Colour kGoldLight{31, 27, 10};

// The flap is painted over the body, and the two clasp pixels go on after it, at the flap's lower
// edge.
Image16 backpack() {
    Image16 image(30, 28);
    shadedEllipse(image, {15, 17}, 12, 10, {9, 5, 2}, {24, 15, 8});
    Mask flap(image.width, image.height);
    const Point cover[] = {{5, 10}, {15, 6}, {25, 10}, {22, 17}, {8, 17}};
    fillPolygon(flap, cover);
    paintDithered(image, flap, {13, 7, 3});
    image.set(15, 16, flat(kGoldLight));
    image.set(15, 17, flat(kGoldDark));
    outline(image);
    return image;
}

// Coins as small gold ellipses, each with a darker rim.
Image16 coins(int width, int height, std::initializer_list<Point> at) {
    Image16 image(width, height);
    // Later coins cover earlier ones, so a heap lists its bottom row first and its top coins last.
    for (const Point c : at) {
        shadedEllipse(image, c, 5, 3, kGoldDark, kGoldLight);
        // The rim is a nine-pixel line low on the coin: one centred on (6, 4) gets it in row 6,
        // columns 2 to 10.
        for (int x = static_cast<int>(c.x) - 4; x <= static_cast<int>(c.x) + 4; ++x)
            image.set(x, static_cast<int>(c.y + 2.5f), flat(kGoldDark));
    }
    outline(image);
    return image;
}

Image16 apple() {
    Image16 image(12, 13);
    shadedEllipse(image, {6, 8}, 5, 4.8f, {12, 2, 2}, {31, 8, 6});
    // The stalk's lower pixel touches the top of the fruit, so it has to be set after the ellipse.
    image.set(6, 2, flat({10, 6, 2}));
    image.set(6, 3, flat({10, 6, 2}));
    image.set(7, 1, flat({6, 18, 4}));
    image.set(8, 1, flat({6, 18, 4}));
    image.set(8, 2, flat({4, 14, 3}));
    outline(image);
    return image;
}

Image16 bread() {
    Image16 image(16, 10);
    shadedEllipse(image, {8, 5.5f}, 7.5f, 4.2f, {16, 9, 3}, {29, 20, 9});
    for (int x : {4, 8, 12}) image.set(x, 3, flat({12, 7, 2}));
    outline(image);
    return image;
}

Image16 potion() {
    Image16 image(10, 18);
    Mask glass(image.width, image.height);
    // Neck and belly share one mask and overlap around row 8, which makes them a single piece of
    // glass.
    fillRoundedRect(glass, 4, 2, 7, 8, 0.5f);
    fillEllipse(glass, {5, 12.5f}, 4.5f, 5);
    // The glass edge is pale blue, which no hue changes; the liquid inside is grey.
    paintDithered(image, glass, {22, 26, 30});
    // Smaller than the belly by over a pixel on every side, which leaves the ring of glass
    // visible. Both tones have equal channels, and that is what makes the liquid grey.
    shadedEllipse(image, {5, 13}, 3.3f, 3.8f, {10, 10, 10}, {27, 27, 27});
    for (int x = 4; x < 7; ++x) image.set(x, 1, flat({14, 9, 4}));
    outline(image);
    return image;
}

Image16 sword() {
    Image16 image(30, 30);
    Mask blade(image.width, image.height);
    // The blade lies along the diagonal x + y = 30, so testing whether the sum is even gives lines
    // that run down its length: 30 is bright, 29 and 31 are dark.
    fillCapsule(blade, {26.5f, 3.5f}, {11, 19}, 1.6f);
    paint(image, blade, [](int x, int y) {
        // The edge nearer the light is brighter.
        return dithered((x + y) % 2 == 0 ? Colour{26, 26, 27} : Colour{17, 17, 19}, x, y);
    });
    Mask grip(image.width, image.height);
    fillCapsule(grip, {10, 20}, {5, 25}, 1.4f);
    paintDithered(image, grip, {12, 7, 3});
    Mask guard(image.width, image.height);
    // The guard crosses that diagonal at a right angle where blade and grip meet, and is painted
    // last to cover the joint. The pommel, on the same diagonal, shares its mask for the gold.
    fillCapsule(guard, {7, 16}, {14, 23}, 1.3f);
    fillEllipse(guard, {4, 26}, 1.8f, 1.8f);
    paintDithered(image, guard, kGoldLight);
    outline(image);
    return image;
}

Image16 tunic() {
    Image16 image(28, 24);
    Mask cloth(image.width, image.height);
    // The outline runs clockwise from the left of the collar, with the sleeves reaching out to
    // columns 1 and 27.
    const Point shape[] = {{9, 2},   {19, 2}, {27, 8}, {24, 12}, {20, 9},
                           {20, 23}, {8, 23}, {8, 9},  {4, 12},  {1, 8}};
    fillPolygon(cloth, shape);
    paint(image, cloth, [](int x, int y) {
        // Folds: soft vertical shading in greys.
        const float fold = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 1.1f);
        // A fold's crest adds 10 to the grey of 14 and each row takes away a sixth: at row 18 a
        // crest comes to 14 + 10 - 3 = 21.
        return dithered(plus(Colour{14, 14, 14}, 10 * fold - static_cast<float>(y) / 6), x, y);
    });
    outline(image);
    return image;
}

Image16 hair() {
    Image16 image(16, 12);
    Mask cap(image.width, image.height);
    fillEllipse(cap, {8, 9}, 7, 8);
    for (int y = 9; y < 12; ++y) {
        // Opens the space for the face, columns 4 to 11, and leaves a lock on either side. It must
        // happen before the shading, which paints what the mask still holds. The 16 is the image's
        // width and has to change with it.
        for (int x = 4; x < 12; ++x) cap.on[static_cast<size_t>(y) * 16 + x] = 0;
    }
    shadeEllipse(image, cap, {8, 9}, 7, 8, {4, 2, 1}, {13, 8, 4});
    outline(image);
    return image;
}

// A rolled parchment with a red seal.
Image16 deed() {
    Image16 image(20, 12);
    Mask roll(image.width, image.height);
    fillCapsule(roll, {4, 6}, {16, 6}, 3.5f);
    paintDithered(image, roll, {28, 25, 18});
    // The shadow line is set before the seal, which then covers its middle.
    for (int x = 3; x < 18; ++x) image.set(x, 8, flat({20, 17, 11}));
    shadedEllipse(image, {10, 6}, 2.2f, 2.2f, {16, 2, 2}, {30, 6, 5});
    outline(image);
    return image;
}

// An open sheet with a coast drawn on it.
Image16 chart() {
    Image16 image(20, 14);
    Mask sheet(image.width, image.height);
    fillRoundedRect(sheet, 1, 1, 18, 12, 1.5f);
    paintDithered(image, sheet, {28, 26, 19});
    Mask coast(image.width, image.height);
    // The land stays inside the sheet, so a margin of parchment remains around it.
    fillEllipse(coast, {9, 7}, 5, 3.5f);
    paintDithered(image, coast, {12, 18, 8});
    outline(image);
    return image;
}

// A closed book in red leather with a gold star on its cover.
Image16 spellbook() {
    Image16 image(16, 14);
    Mask cover(image.width, image.height);
    fillRoundedRect(cover, 1, 1, 15, 13, 1);
    paintDithered(image, cover, {20, 3, 4});
    // A pale column just inside the left side, one row short of the cover at top and bottom.
    for (int y = 2; y < 13; ++y) image.set(2, y, flat({28, 26, 20}));
    // Four pixels around (9, 7), whose own leather stays red; the lowest one is darker.
    image.set(9, 6, flat(kGoldLight));
    image.set(8, 7, flat(kGoldLight));
    image.set(10, 7, flat(kGoldLight));
    image.set(9, 8, flat(kGoldDark));
    outline(image);
    return image;
}

// A notice board on two posts, papers pinned to it.
Image16 bulletinBoard() {
    Image16 image(30, 40);
    // The posts start at row 14, behind the panel painted next, and show only below it.
    for (int y = 14; y < 40; ++y) {
        image.set(5, y, flat({10, 6, 2}));
        image.set(24, y, flat({10, 6, 2}));
    }
    Mask panel(image.width, image.height);
    fillRoundedRect(panel, 1, 1, 29, 24, 1);
    paintDithered(image, panel, {20, 13, 6});
    // Upper left corners of the papers, each 8 wide and 7 high.
    for (const auto& [x0, y0] : {std::pair{5, 5}, std::pair{15, 8}, std::pair{8, 14}})
        for (int y = y0; y < y0 + 7; ++y)
            for (int x = x0; x < x0 + 8; ++x) image.set(x, y, flat({29, 28, 24}));
    outline(image);
    return image;
}

// A blue book lying closed.
Image16 book() {
    Image16 image(16, 12);
    Mask cover(image.width, image.height);
    fillRoundedRect(cover, 1, 1, 15, 11, 1);
    paintDithered(image, cover, {5, 8, 20});
    for (int x = 3; x < 14; ++x) image.set(x, 10, flat({28, 26, 20}));
    outline(image);
    return image;
}

} // namespace

// The seed has no name because no item varies with it; the parameter keeps the call alike for the
// callers of the other parts.
std::vector<StaticPicture> itemArt(uint32_t) {
    std::vector<StaticPicture> art;
    art.push_back({ids::kBackpack, backpack()});
    // Three consecutive graphics show piles of one, three and eight coins, each on a larger
    // picture.
    art.push_back({ids::kGoldFirst, coins(12, 8, {{6, 4}})});
    art.push_back({ids::kGoldFirst + 1, coins(18, 12, {{6, 7}, {12, 8}, {9, 4}})});
    art.push_back(
        {ids::kGoldFirst + 2,
         coins(26, 18, {{6, 13}, {13, 14}, {20, 13}, {9, 10}, {16, 10}, {12, 6}, {19, 7}, {7, 6}})});
    art.push_back({ids::kApple, apple()});
    art.push_back({ids::kPotion, potion()});
    art.push_back({ids::kBread, bread()});
    art.push_back({ids::kSword, sword()});
    art.push_back({ids::kTunic, tunic()});
    art.push_back({ids::kHair, hair()});
    art.push_back({ids::kDeed, deed()});
    art.push_back({ids::kMapChart, chart()});
    art.push_back({ids::kSpellbook, spellbook()});
    art.push_back({ids::kBulletinBoard, bulletinBoard()});
    art.push_back({ids::kBook, book()});
    return art;
}

} // namespace mkworld
