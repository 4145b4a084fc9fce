// The books' art: the spellbook open with its eight circle tabs, the page corners, the bookmark's
// pieces, the rule under a spell's picture, the folded book and a picture for every spell; and the
// plain book window with its two corners.
#include "mkworld_gumps.h"

#include <string>

namespace mkworld {
namespace {

constexpr int kBookWidth = 380, kBookHeight = 200;
constexpr Colour kLeather{10, 3, 3};

Image16 openBook(uint32_t seed) {
    Image16 image(kBookWidth, kBookHeight);
    Mask cover(kBookWidth, kBookHeight);
    fillRoundedRect(cover, 30, 0, 376, 172, 6);
    paintDithered(image, cover, kLeather);
    // Two pages either side of the spine, the right one a little wider, as the text boxes are.
    const Image16 leftPage = noiseFill(148, 166, kParchment, 1.5f, 12, seed ^ 2220u, true);
    const Image16 rightPage = noiseFill(152, 166, kParchment, 1.5f, 12, seed ^ 2221u, true);
    for (int y = 0; y < 166; ++y) {
        for (int x = 0; x < 148; ++x) image.set(42 + x, 3 + y, leftPage.at(x, y));
        for (int x = 0; x < 152; ++x) image.set(208 + x, 3 + y, rightPage.at(x, y));
    }
    for (int y = 3; y < 169; ++y) {
        image.set(196, y, flat({14, 9, 5}));
        image.set(200, y, flat({14, 9, 5}));
    }
    // The spine's clasp, where a click folds the book.
    Mask clasp(kBookWidth, kBookHeight);
    fillRoundedRect(clasp, 3, 100, 22, 119, 3);
    paintDithered(image, clasp, {24, 18, 6});
    outline(image);
    return image;
}

Image16 tab(int circle) {
    Image16 image(26, 20);
    Mask body(26, 20);
    fillRoundedRect(body, 0, 0, 26, 20, 3);
    paintDithered(image, body, mix({20, 4, 4}, {4, 8, 20}, static_cast<float>(circle) / 7.0f));
    bevel(image, 0, 0, 26, 20, 2);
    drawTextCentred(image, 0, 0, 26, 20, std::to_string(circle + 1), TextStyle{});
    return image;
}

// A page's folded corner, size pixels square.
Image16 corner(bool next, int size) {
    Image16 image(size, size);
    Mask fold(size, size);
    const float end = static_cast<float>(size - 1);
    const Point left[] = {{0, 0}, {end, 0}, {0, end}};
    const Point right[] = {{0, 0}, {end, 0}, {end, end}};
    if (next)
        fillPolygon(fold, right);
    else
        fillPolygon(fold, left);
    paintDithered(image, fold, {22, 19, 12});
    outline(image);
    return image;
}

Image16 ribbon(int width, int height) {
    Image16 image(width, height);
    Mask band(width, height);
    fillRoundedRect(band, 0, 0, width, height, 1);
    paintDithered(image, band, {26, 4, 6});
    return image;
}

Image16 folded(uint32_t seed) {
    Image16 image = noiseFill(44, 52, kLeather, 1.0f, 8, seed ^ 2234u, true);
    bevel(image, 0, 0, 44, 52, -3);
    drawTextCentred(image, 0, 0, 44, 52, "*", TextStyle{});
    return image;
}

// The book window's picture: two pages for text from (38, 32) and (224, 32).
Image16 plainBook(uint32_t seed) {
    constexpr int kWidth = 380, kHeight = 230;
    Image16 image(kWidth, kHeight);
    Mask cover(kWidth, kHeight);
    fillRoundedRect(cover, 0, 6, kWidth, kHeight, 6);
    paintDithered(image, cover, {6, 8, 14});
    // The pages hold text from (38, 32) and (224, 32), 156 wide, down to 210.
    const Image16 left = noiseFill(172, 212, kParchment, 1.5f, 12, seed ^ 510u, true);
    const Image16 right = noiseFill(172, 212, kParchment, 1.5f, 12, seed ^ 511u, true);
    for (int y = 0; y < 212; ++y)
        for (int x = 0; x < 172; ++x) {
            image.set(14 + x, 10 + y, left.at(x, y));
            image.set(194 + x, 10 + y, right.at(x, y));
        }
    for (int y = 10; y < 222; ++y) image.set(190, y, flat({12, 9, 5}));
    outline(image);
    return image;
}

// A spell's picture: a sigil of its circle's colour and its number.
Image16 spellPicture(int spell, uint32_t seed) {
    const Colour tint = mix({28, 20, 4}, {6, 10, 28}, static_cast<float>(spell / 8) / 7.0f);
    Image16 image =
        noiseFill(44, 44, times(tint, 0.5f), 2.0f, 6, seed ^ static_cast<uint32_t>(2240 + spell), true);
    shadedEllipse(image, {22, 22}, 15, 15, times(tint, 0.6f), tint);
    drawTextCentred(image, 0, 0, 44, 44, std::to_string(spell + 1), TextStyle{});
    bevel(image, 0, 0, 44, 44, -2);
    return image;
}

} // namespace

void addSpellbookGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2220, openBook(seed)});
    for (int circle = 0; circle < 8; ++circle)
        out.push_back({2225u + static_cast<uint32_t>(circle), tab(circle)});
    out.push_back({2221, ribbon(8, 38)});
    out.push_back({2222, ribbon(8, 37)});
    out.push_back({2223, ribbon(8, 10)});
    out.push_back({2224, ribbon(8, 10)});
    out.push_back({2234, folded(seed)});
    out.push_back({2235, corner(false, 18)});
    out.push_back({2236, corner(true, 18)});
    // The rule 2101 is the skills window's.
    for (int spell = 0; spell < 64; ++spell)
        out.push_back({2240u + static_cast<uint32_t>(spell), spellPicture(spell, seed)});
}

void addBookGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({510, plainBook(seed)});
    out.push_back({511, corner(false, 22)});
    out.push_back({512, corner(true, 22)});
}

} // namespace mkworld
