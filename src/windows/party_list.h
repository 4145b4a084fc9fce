// The party list, as far as leaving a game resets it.
#pragma once

namespace PartyList {

// Clears the member entries and the party window's frame.
void Clear();

} // namespace PartyList
