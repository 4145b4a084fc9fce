// The gump art sets: the log-in screens and the game's windows.
#pragma once

#include "mkworld_gump_kit.h"

namespace mkworld {

void addLoginGumps(GumpPictures& out, uint32_t seed);
void addGameGumps(GumpPictures& out, uint32_t seed);
// The hue window, the menus of pictures and of texts.
void addPickerGumps(GumpPictures& out, uint32_t seed);
// The paperdoll's body and the equipment over it.
void addPaperdollGumps(GumpPictures& out);
// The party window's buttons.
void addPartyGumps(GumpPictures& out);
// The shop and bill windows.
void addShopGumps(GumpPictures& out, uint32_t seed);
// The lightning bolts and the snow flakes' art.
void addEffectGumps(GumpPictures& out, uint32_t seed);

} // namespace mkworld
