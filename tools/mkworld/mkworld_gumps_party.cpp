// The party window's buttons: tell, kick, leave and invite gems, the can-loot switch, and the okay
// and cancel plaques.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

// A round gem of the colour with a light mark in its middle; a pressed gem's mark sits lower.
Image16 gem(Colour dark, Colour light, int shift) {
    Image16 image(20, 20);
    shadedEllipse(image, {10, 10}, 9.5f, 9.5f, dark, light);
    Mask mark(20, 20);
    fillEllipse(mark, {10.0f + static_cast<float>(shift), 10.0f + static_cast<float>(shift)}, 3, 3);
    paintFlat(image, mark, flat(kIvory));
    outline(image);
    return image;
}

} // namespace

void addPartyGumps(GumpPictures& out) {
    // Up, over, down.
    addButton(out, 4029, 4030, 4031, [](ButtonState, int s) { return gem({2, 8, 14}, {8, 20, 30}, s); });
    addButton(out, 4017, 4018, 4019, [](ButtonState, int s) { return gem({14, 2, 2}, {30, 8, 6}, s); });
    addButton(out, 4014, 4015, 4016, [](ButtonState, int s) { return gem({12, 8, 2}, {28, 20, 6}, s); });
    addButton(out, 4008, 4009, 4010, [](ButtonState, int s) { return gem({2, 12, 4}, {8, 28, 10}, s); });
    // The can-loot switch: off is a dark gem; on is the invite gem's bright one.
    out.push_back({4002, gem({6, 6, 6}, {14, 14, 14}, 0)});
    addPlaque(out, 249, 247, 248, 64, 22, "OKAY");
    addPlaque(out, 243, 242, 241, 64, 22, "CANCEL");
}

} // namespace mkworld
