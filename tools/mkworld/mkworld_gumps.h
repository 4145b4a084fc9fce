// The gump art sets: the log-in screens and the game's windows.
#pragma once

#include "mkworld_gump_kit.h"

namespace mkworld {

void addLoginGumps(GumpPictures& out, uint32_t seed);
void addGameGumps(GumpPictures& out, uint32_t seed);
// The paperdoll's body and the equipment over it.
void addPaperdollGumps(GumpPictures& out);

} // namespace mkworld
