// The messenger of the second service, as far as leaving a game resets it.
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
