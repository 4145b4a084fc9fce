// Handlers of speech and messages. Each is named in the catalogue and, until its own code comes, consumes its
// message without effect.
#include "session/handlers_catalogue.h"

void PacketManager::HandleFollow(std::span<const uint8_t>) {}
void PacketManager::HandleAsciiSpeech(std::span<const uint8_t>) {}
void PacketManager::HandleGroup(std::span<const uint8_t>) {}
void PacketManager::HandleLocalizedMessage(std::span<const uint8_t>) {}
void PacketManager::HandleLocalizedAffix(std::span<const uint8_t>) {}
