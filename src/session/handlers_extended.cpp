// Handlers of extended messages. Each is named in the catalogue and, until its own code comes, consumes its
// message without effect.
#include "session/handlers_catalogue.h"

void PacketManager::HandleExtended(std::span<const uint8_t>) {}
