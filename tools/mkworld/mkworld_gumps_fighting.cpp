// The fighting style window's art: the window with its title, the two slider tracks and their
// arrows, the two style switches, the four plaques, and the small picture it minimises to.
#include "mkworld_gumps.h"

#include <string>
#include <utility>

namespace mkworld {
namespace {

constexpr int kWidth = 290, kHeight = 212;
constexpr TextStyle kInk{GlyphScale::Small, {8, 5, 2}, {8, 5, 2}, false, 0};

void sunken(Image16& image, int x0, int y0, int x1, int y1) {
    Mask hole(image.width, image.height);
    fillRoundedRect(hole, x0, y0, x1, y1, 2);
    paintFlat(image, hole, flat({9, 7, 4}));
    bevel(image, x0, y0, x1, y1, -3);
}

Image16 window(uint32_t seed) {
    Image16 image = noiseFill(kWidth, kHeight, kParchment, 1.5f, 10, seed ^ 2110u, true);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, kWidth - k, kHeight - k, -4);
    drawText(image, 22, 16, "FIGHTING STYLE", TextStyle{GlyphScale::Widened, {8, 5, 2}, {8, 5, 2}, false, 0});
    // The minimise mark at (254, 20) - (277, 44).
    sunken(image, 256, 22, 276, 43);
    drawTextCentred(image, 256, 22, 276, 43, "-", TextStyle{});
    drawText(image, 22, 52, "STYLE", kInk);
    // The two sliders' tracks under their thumbs (y 107 and 150, x 92 to 197), the arrows beside.
    const char* labels[] = {"FIRST", "SECOND"};
    const int tops[] = {107, 150};
    for (int k = 0; k < 2; ++k) {
        const int top = tops[k];
        drawText(image, 92, top - 12, labels[k], kInk);
        sunken(image, 92, top + 4, 197, top + 10);
        drawTextCentred(image, 81, top, 91, top + 14, "<", kInk);
        drawTextCentred(image, 198, top, 206, top + 14, ">", kInk);
    }
    return image;
}

// A style switch: a gem with the style's number, lit when the style is chosen.
Image16 styleSwitch(char number, bool on, bool over) {
    Image16 image(52, 28);
    Mask body(52, 28);
    fillRoundedRect(body, 0, 0, 52, 28, 4);
    const Colour base = on ? Colour{26, 18, 6} : Colour{12, 9, 5};
    paint(image, body, [&](int x, int y) { return dithered(plus(base, over ? 3.0f : 0.0f), x, y); });
    bevel(image, 1, 1, 51, 27, on ? -3 : 3);
    outline(image);
    const std::string label = std::string("STYLE ") + number;
    drawTextCentred(image, on ? 1 : 0, on ? 1 : 0, 52, 28, label, TextStyle{});
    return image;
}

Image16 minimised(uint32_t seed) {
    Image16 image = noiseFill(64, 28, kParchment, 1.5f, 10, seed ^ 2131u, true);
    bevel(image, 0, 0, 64, 28, -4);
    drawTextCentred(image, 0, 0, 64, 28, "FIGHT", kInk);
    return image;
}

} // namespace

void addFightingGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2110, window(seed)});
    // Each switch is up, down and over.
    for (const auto& [first, number] : {std::pair{2111u, '2'}, std::pair{2114u, '1'}}) {
        out.push_back({first, styleSwitch(number, false, false)});
        out.push_back({first + 1, styleSwitch(number, true, false)});
        out.push_back({first + 2, styleSwitch(number, false, true)});
    }
    // The plaques: up, over, down for ids up, down, over.
    addPlaque(out, 2119, 2121, 2120, 56, 22, "CLOSE");
    addPlaque(out, 2122, 2124, 2123, 56, 22, "APPLY");
    addPlaque(out, 2125, 2127, 2126, 56, 22, "STYLE 1");
    addPlaque(out, 2128, 2130, 2129, 56, 22, "OK");
    out.push_back({2131, minimised(seed)});
}

} // namespace mkworld
