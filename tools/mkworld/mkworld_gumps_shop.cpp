// The shop's windows: the buy and sell lists on parchment in a bronze frame, their bills with the
// total and the signature line, the scroll thumb, the plus and minus buttons and the divider
// between list lines; and the secure trade window with its two offer panes and accept boxes.
#include "mkworld_gumps.h"

#include <string_view>

namespace mkworld {
namespace {

constexpr int kListWidth = 260, kListHeight = 250;
constexpr int kBillWidth = 260, kBillHeight = 230;

void fillRect(Image16& image, int x0, int y0, int x1, int y1, uint16_t pixel) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.set(x, y, pixel);
}

// A bronze frame around parchment, with a darker well where the lines go and a groove for the thumb.
Image16 panel(int width, int height, uint32_t seed, int wellTop, int wellBottom, std::string_view title) {
    Image16 image = noiseFill(width, height, kBronzeDark, 2.0f, 9.0f, seed, true);
    bevel(image, 0, 0, width - 1, height - 1, 3);
    const Image16 paper = noiseFill(width - 16, height - 16, kParchment, 1.5f, 14.0f, seed + 1, true);
    image.blend(paper, 8, 8);
    // A window without a list (wellBottom at wellTop) is plain parchment.
    if (wellBottom > wellTop) {
        fillRect(image, 28, wellTop, 230, wellBottom, flat(mix(kParchment, kIvory, 0.5f)));
        fillRect(image, 236, wellTop, 250, wellBottom, flat(kBronzeLight));
    }
    const TextStyle heading{GlyphScale::Small, {10, 6, 2}, {6, 3, 1}, false, 0};
    drawTextCentred(image, 0, 14, width, 14 + textHeight(GlyphScale::Small), title, heading);
    return image;
}

Image16 bill(uint32_t seed, std::string_view title, bool withGold) {
    Image16 image = panel(kBillWidth, kBillHeight, seed, 64, 158, title);
    const TextStyle label{GlyphScale::Small, {10, 6, 2}, {6, 3, 1}, false, 0};
    drawText(image, 24, 172, withGold ? "TOTAL" : "", label);
    if (withGold) drawText(image, 140, 172, "GOLD", label);
    if (!withGold) drawText(image, 130, 172, "TOTAL", label);
    // The signature line and the quill that signs, the clear mark at the right.
    fillRect(image, 70, 214, 200, 215, flat({8, 5, 2}));
    Mask quill(kBillWidth, kBillHeight);
    const Point nib[] = {{36, 216}, {52, 198}, {54, 200}, {38, 218}};
    fillPolygon(quill, nib);
    paintFlat(image, quill, flat({4, 4, 6}));
    Mask cross(kBillWidth, kBillHeight);
    fillCapsule(cross, {209, 202}, {221, 213}, 1.5f);
    fillCapsule(cross, {221, 202}, {209, 213}, 1.5f);
    paintFlat(image, cross, flat({20, 4, 3}));
    return image;
}

Image16 sign(bool plus) {
    Image16 image(16, 16);
    shadedEllipse(image, {8, 8}, 7.5f, 7.5f, kBronzeDark, kBronzeLight);
    fillRect(image, 4, 7, 12, 9, flat(kIvory));
    if (plus) fillRect(image, 7, 4, 9, 12, flat(kIvory));
    outline(image);
    return image;
}

// The trade window's accept box, and the options window's switches: one check box serves both.
Image16 acceptBox(bool ticked, int brighter) {
    Image16 image(16, 16);
    fillRect(image, 0, 0, 16, 16, flat(plus(kBronzeDark, static_cast<float>(brighter))));
    fillRect(image, 2, 2, 14, 14, flat(plus(kParchment, static_cast<float>(brighter))));
    if (ticked) {
        Mask tick(16, 16);
        fillCapsule(tick, {4, 8}, {7, 11}, 1.2f);
        fillCapsule(tick, {7, 11}, {12, 4}, 1.2f);
        paintFlat(image, tick, flat({4, 14, 4}));
    }
    return image;
}

} // namespace

void addShopGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2160, panel(kListWidth, kListHeight, seed + 2160, 56, 238, "FOR SALE")});
    out.push_back({2162, panel(kListWidth, kListHeight, seed + 2162, 56, 238, "WANTED")});
    out.push_back({2161, bill(seed + 2161, "BILL OF SALE", true)});
    out.push_back({2163, bill(seed + 2163, "OFFER", false)});
    Image16 thumb(14, 16);
    shadedEllipse(thumb, {7, 8}, 6.5f, 7.5f, {20, 14, 4}, {30, 24, 10});
    outline(thumb);
    out.push_back({2088, thumb});
    out.push_back({55, sign(true)});
    out.push_back({56, sign(false)});
    // The divider: a short cap, a middle that repeats, the other cap.
    Image16 left(4, 3), middle(8, 3), right(4, 3);
    for (Image16* piece : {&left, &middle, &right})
        fillRect(*piece, 0, 1, piece->width, 2, flat(kBronzeDark));
    left.set(0, 0, flat(kBronzeDark));
    left.set(0, 2, flat(kBronzeDark));
    right.set(3, 0, flat(kBronzeDark));
    right.set(3, 2, flat(kBronzeDark));
    out.push_back({57, left});
    out.push_back({58, middle});
    out.push_back({59, right});

    // The trade window: the own offer's pane at (46, 88), the partner's at (192, 71).
    Image16 trade = panel(320, 240, seed + 2150, 0, 0, "SECURE TRADE");
    out.push_back({2150, trade});
    Image16 pane = noiseFill(110, 66, kSlate, 1.5f, 8.0f, seed + 82, true);
    bevel(pane, 0, 0, 109, 65, 2);
    out.push_back({82, pane});
    out.push_back({2151, acceptBox(false, 0)});
    out.push_back({2152, acceptBox(false, 3)});
    out.push_back({2153, acceptBox(true, 0)});
    out.push_back({2154, acceptBox(true, 3)});
}

} // namespace mkworld
