// The messenger of the second service, as far as leaving a game and shut-down reset it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Messenger {

// The messenger's id on the second service; -1 when none.
extern int32_t g_MessengerId;
// Replaces the second-service connection with a fresh one and forgets the messenger id.
void ResetConnection();
// Frees the stored messages and the address book.
void FreeMessages();

// The web window's page history goes: no address is kept and none is on view.
void FreePageTable();

} // namespace Messenger
