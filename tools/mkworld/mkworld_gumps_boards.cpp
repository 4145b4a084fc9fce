// The bulletin board's art: the board with its list and post panel, a line's bullet, the new
// message's title, the message window's rules, its scroll arrows and its post and reply buttons.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

constexpr Colour kCork{20, 13, 6};
constexpr Colour kFrameWood{10, 6, 2};
constexpr TextStyle kInk{GlyphScale::Small, {6, 3, 1}, {6, 3, 1}, false, 0};

Image16 board(uint32_t seed) {
    Image16 image = noiseFill(400, 350, kCork, 2.0f, 6, seed ^ 2170u, false);
    for (int k = 0; k < 6; ++k) bevel(image, k, k, 400 - k, 350 - k, 3);
    // The list's paper (109, 159) - (354, 324), the post panel (21, 171) - (92, 250), the arrows.
    const Image16 paper = noiseFill(252, 172, kParchment, 1.5f, 12, seed ^ 2171u, false);
    for (int y = 0; y < 172; ++y)
        for (int x = 0; x < 252; ++x) image.set(105 + x, 155 + y, paper.at(x, y));
    Mask panel(400, 350);
    fillRoundedRect(panel, 21, 171, 93, 251, 4);
    paintDithered(image, panel, kParchment);
    drawTextCentred(image, 21, 171, 93, 211, "POST", kInk);
    drawTextCentred(image, 21, 211, 93, 251, "NEW", kInk);
    drawTextCentred(image, 356, 144, 375, 157, "^", TextStyle{});
    drawTextCentred(image, 356, 320, 375, 335, "v", TextStyle{});
    // The name plate the board's name is written on.
    Mask plate(400, 350);
    fillRoundedRect(plate, 120, 30, 360, 64, 5);
    paintDithered(image, plate, kFrameWood);
    outline(image);
    return image;
}

Image16 bullet() {
    Image16 image(10, 10);
    shadedEllipse(image, {5, 5}, 4, 4, {16, 2, 2}, {30, 8, 6});
    outline(image);
    return image;
}

Image16 title() {
    Image16 image(120, 18);
    drawTextCentred(image, 0, 0, 120, 18, "NEW MESSAGE", kInk);
    return image;
}

} // namespace

void addBoardGumps(GumpPictures& out, uint32_t seed) {
    out.push_back({2170, board(seed)});
    out.push_back({5411, bullet()});
    out.push_back({2179, title()});
    // The divider 2091 and the scroll arrows 2084/2085 are the skills window's.
    out.push_back({2182, plaque(56, 22, "POST", 0)});
    out.push_back({2180, plaque(56, 22, "REPLY", 0)});
}

} // namespace mkworld
