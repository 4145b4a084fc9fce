// The book window's art: the open book with two pages, and its two page corners.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

Image16 openBook(uint32_t seed) {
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

Image16 corner(bool next) {
    Image16 image(22, 22);
    Mask fold(22, 22);
    const Point left[] = {{0, 0}, {21, 0}, {0, 21}};
    const Point right[] = {{0, 0}, {21, 0}, {21, 21}};
    if (next)
        fillPolygon(fold, right);
    else
        fillPolygon(fold, left);
    paintDithered(image, fold, {22, 19, 12});
    outline(image);
    return image;
}

} // namespace

void addBookGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({510, openBook(seed)});
    out.push_back({511, corner(false)});
    out.push_back({512, corner(true)});
}

} // namespace mkworld
