// The party list, as far as leaving a game and the draw map use it.
#pragma once

#include <cstdint>

namespace PartyList {

// Clears the member entries and the party window's frame.
void Clear();
// A member of the player's party: kept when the draw map lets go of mobiles.
bool IsMember(uint32_t serial);

} // namespace PartyList
