// The chat family's small buttons and minimised look, and the help queue's escalation window: its
// parchment in four pieces, the divider under its prompt, its thumb and its resize grip.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

// A square bronze button with a sign: a cross for close, a bar for minimise.
Image16 signButton(bool cross, int shift) {
    Image16 image = noiseFill(14, 14, kBronzeDark, 1.5f, 3, 2708u, true);
    bevel(image, 0, 0, 14, 14, 2);
    const uint16_t ink = flat(kIvory);
    for (int k = 3; k <= 10; ++k) {
        if (cross) {
            image.set(k + shift, k + shift, ink);
            image.set(13 - k + shift, k + shift, ink);
        } else {
            image.set(k + shift, 9 + shift, ink);
            image.set(k + shift, 10 + shift, ink);
        }
    }
    outline(image);
    return image;
}

// Parchment of the escalation window; the pieces stack into one sheet 300 wide.
Image16 parchment(int height, uint32_t seed, bool top, bool bottom) {
    Image16 image = noiseFill(300, height, kParchment, 1.5f, 14, seed, false);
    const uint16_t rim = flat(kBronzeDark);
    for (int y = 0; y < height; ++y)
        for (int x : {0, 1, 2, 297, 298, 299}) image.set(x, y, rim);
    for (int x = 0; x < 300; ++x)
        for (int d = 0; d < 3; ++d) {
            if (top) image.set(x, d, rim);
            if (bottom) image.set(x, height - 1 - d, rim);
        }
    return image;
}

Image16 rule(int width) {
    Image16 image(width, 3);
    for (int x = 0; x < width; ++x) {
        image.set(x, 0, flat(kBronzeLight));
        image.set(x, 1, flat(kBronzeDark));
        image.set(x, 2, flat(kBronzeDark));
    }
    return image;
}

} // namespace

void addChatGumps(GumpPictures& out, uint32_t seed) {
    // Close and minimise, up and pressed.
    out.push_back({2708, signButton(true, 0)});
    out.push_back({2709, brightened(signButton(true, 1), -3)});
    out.push_back({2710, signButton(false, 0)});
    out.push_back({2711, brightened(signButton(false, 1), -3)});
    // The minimised chat window, and the mark it carries while new lines wait.
    out.push_back({2642, plaque(64, 22, "CHAT", 0)});
    Image16 mark(10, 10);
    shadedEllipse(mark, {5, 5}, 4.5f, 4.5f, {16, 2, 2}, {31, 10, 8});
    outline(mark);
    out.push_back({2643, mark});
    // The escalation window: top, two middles, bottom.
    out.push_back({2080, parchment(60, seed ^ 2080u, true, false)});
    out.push_back({2081, parchment(40, seed ^ 2081u, false, false)});
    out.push_back({2082, parchment(40, seed ^ 2082u, false, false)});
    out.push_back({2083, parchment(60, seed ^ 2083u, false, true)});
    // The divider's left end, middle and right end.
    out.push_back({92, rule(4)});
    out.push_back({93, rule(16)});
    out.push_back({94, rule(4)});
    // The thumb of its scroll bar, and the resize grip and its lit look.
    Image16 thumb = noiseFill(12, 16, kBronzeLight, 1.5f, 3, seed ^ 31u, true);
    bevel(thumb, 0, 0, 12, 16, 2);
    outline(thumb);
    out.push_back({31, thumb});
    Image16 grip = noiseFill(26, 10, kBronzeDark, 1.5f, 3, seed ^ 2094u, true);
    bevel(grip, 0, 0, 26, 10, 2);
    for (int x = 6; x < 20; x += 3) grip.set(x, 5, flat(kIvory));
    outline(grip);
    out.push_back({2094, grip});
    out.push_back({2095, brightened(grip, 3)});
}

} // namespace mkworld
