// The scroll windows' art beyond the shared parchment: the journal's, the tip's and the notice's
// titles, the rules under them, the scroll arrows, the follow pin, the minimise bar and the small
// pictures they minimise to; the tip buttons and switch; the profile's second divider.
#include "mkworld_gumps.h"

#include <string_view>

namespace mkworld {
namespace {

// A small bronze button with a triangle pointing up or down.
Image16 arrow(bool up) {
    Image16 image = noiseFill(14, 14, kBronzeDark, 1.5f, 3, up ? 2084u : 2085u, true);
    bevel(image, 0, 0, 14, 14, 2);
    const uint16_t ink = flat(kIvory);
    for (int row = 0; row < 5; ++row) {
        const int y = up ? 4 + row : 9 - row;
        for (int x = 7 - row; x <= 6 + row; ++x) image.set(x, y, ink);
    }
    outline(image);
    return image;
}

Image16 title(std::string_view text) {
    const TextStyle style{GlyphScale::Widened, {8, 5, 2}, {8, 5, 2}, false, 0};
    Image16 image(textWidth(text, GlyphScale::Widened) + 2, textHeight(GlyphScale::Widened) + 2);
    drawText(image, 1, 1, text, style);
    return image;
}

Image16 rule(int width) {
    Image16 image(width, 3);
    for (int x = 0; x < width; ++x) {
        image.set(x, 0, flat(kBronzeLight));
        image.set(x, 1, flat(kBronzeDark));
        image.set(x, 2, flat(kBronzeLight));
    }
    return image;
}

// A square switch or pin: raised when off, sunk with a lit gem when on.
Image16 pin(bool on, uint32_t seed) {
    Image16 image = noiseFill(14, 14, kBronzeDark, 1.5f, 3, seed, true);
    bevel(image, 0, 0, 14, 14, on ? -2 : 2);
    if (on) shadedEllipse(image, {7, 7}, 3.5f, 3.5f, {16, 2, 2}, {31, 10, 8});
    outline(image);
    return image;
}

Image16 minimiseBar() {
    Image16 image = noiseFill(26, 12, kBronzeDark, 1.5f, 3, 2093u, true);
    bevel(image, 0, 0, 26, 12, 2);
    for (int x = 7; x < 19; ++x) image.set(x, 7, flat(kIvory));
    outline(image);
    return image;
}

Image16 tipButton(std::string_view label) {
    Image16 image = noiseFill(22, 18, kBronzeDark, 1.5f, 3, 2508u, true);
    bevel(image, 0, 0, 22, 18, 2);
    drawTextCentred(image, 0, 0, 22, 18, label, TextStyle{});
    outline(image);
    return image;
}

} // namespace

void addJournalGumps(GumpPictures& out, uint32_t /*seed*/) {
    out.push_back({2084, arrow(true)});
    out.push_back({2085, arrow(false)});
    out.push_back({2090, title("JOURNAL")});
    out.push_back({2091, rule(240)});
    // 2092, the held view, is the skills window's padlock.
    out.push_back({2093, minimiseBar()});
    out.push_back({2096, plaque(72, 22, "JOURNAL", 0)});
    out.push_back({2506, title("TIP OF THE DAY")});
    out.push_back({2507, plaque(56, 22, "TIP", 0)});
    out.push_back({2508, tipButton("<")});
    out.push_back({2509, tipButton(">")});
    out.push_back({2510, pin(false, 2510u)});
    out.push_back({2511, pin(true, 2511u)});
    out.push_back({2514, title("NOTICE")});
    out.push_back({2515, plaque(64, 22, "NOTICE", 0)});
    out.push_back({2516, plaque(72, 22, "PROFILE", 0)});
    // The profile's second divider: ends and a middle that sits lower.
    out.push_back({95, rule(4)});
    out.push_back({96, rule(16)});
    out.push_back({97, rule(4)});
}

} // namespace mkworld
