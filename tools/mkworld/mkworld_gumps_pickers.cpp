// The gump art of the server's questions: the hue window with its slider and OK, the menu of
// pictures, and the framed menu of texts with its two buttons. The string query reuses the log-in
// parchment, field and plaques.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

// A parchment sheet with a sunken well for each rectangle (left, top, right, bottom).
struct Well {
    int x0, y0, x1, y1;
};
Image16 sheet(int width, int height, std::initializer_list<Well> wells, uint32_t seed) {
    Image16 image = noiseFill(width, height, kParchment, 1.5f, 10, seed, true);
    for (int k = 0; k < 2; ++k) bevel(image, k, k, width - k, height - k, -4);
    for (const Well& w : wells) {
        Mask hole(width, height);
        fillRoundedRect(hole, w.x0 - 2, w.y0 - 2, w.x1 + 2, w.y1 + 2, 2);
        paintFlat(image, hole, flat({9, 7, 4}));
        bevel(image, w.x0 - 2, w.y0 - 2, w.x1 + 2, w.y1 + 2, -3);
    }
    return image;
}

Image16 knob(int width, int height, Colour dark, Colour light) {
    Image16 image(width, height);
    shadedEllipse(image, {(width - 1) / 2.0f, (height - 1) / 2.0f}, width / 2.0f, height / 2.0f, dark, light);
    outline(image);
    return image;
}

} // namespace

void addPickerGumps(GumpPictures& out, uint32_t seed) {
    // The hue window: swatches at (34, 34) - (193, 113), the slider's track at y 142 from x 38 to
    // 186 between its arrows at 26 and 184, OK at (208, 138).
    Image16 hues = sheet(262, 172, {{34, 34, 193, 113}, {38, 146, 186, 151}}, seed ^ 2310u);
    const TextStyle dark{GlyphScale::Small, {8, 5, 2}, {8, 5, 2}, false, 0};
    drawText(hues, 34, 16, "Choose a colour", dark);
    drawTextCentred(hues, 26, 142, 39, 158, "<", dark);
    drawTextCentred(hues, 184, 142, 197, 158, ">", dark);
    out.push_back({2310, hues});
    addPlaque(out, 2311, 2313, 2312, 40, 24, "OK");
    out.push_back({2117, knob(12, 14, kBronzeDark, kBronzeLight)});
    out.push_back({2118, knob(12, 14, kBronzeDark, {28, 22, 10})});

    // The menu of pictures: the strip at (40, 47) - (257, 91) between its arrows, the name below.
    Image16 pictures = sheet(297, 130, {{40, 47, 257, 91}, {39, 103, 257, 119}}, seed ^ 2320u);
    drawTextCentred(pictures, 22, 61, 35, 79, "<", dark);
    drawTextCentred(pictures, 261, 61, 274, 79, ">", dark);
    out.push_back({2320, pictures});

    // The menu of texts: a nine-piece parchment frame, a round switch before each entry, and its
    // Cancel and OK plaques.
    addFrame(out, 5100, 12, 24, [seed](int w, int h) { return sheet(w, h, {}, seed ^ 5100u); });
    out.push_back({5002, knob(16, 16, {6, 5, 3}, {14, 11, 7})});
    out.push_back({5003, knob(16, 16, {14, 3, 2}, {31, 12, 8})});
    addPlaque(out, 5200, 5202, 5201, 80, 24, "CANCEL");
    addPlaque(out, 5042, 5044, 5043, 80, 24, "OK");
}

} // namespace mkworld
