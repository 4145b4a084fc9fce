// The chat and messaging services, as far as leaving a game resets them.
#pragma once

#include <cstdint>

namespace Messenger {

// The messenger's id on the second service; -1 when none.
extern int32_t g_MessengerId;
// Replaces the second-service connection with a fresh one and forgets the messenger id.
void ResetConnection();
// Frees the stored messages and the address book.
void FreeMessages();

} // namespace Messenger

namespace PartyList {

void Clear();
// A member of the player's party: kept when the draw map lets go of mobiles.
bool IsMember(uint32_t serial);

} // namespace PartyList
