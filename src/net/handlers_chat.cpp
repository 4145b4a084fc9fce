// Handlers of chat, help queue, profile and unicode speech. Each is named in the catalogue and, until its own
// code comes, consumes its message without effect.
#include "net/incoming_catalogue.h"

void PacketManager::HandleUnicodeSpeech(std::span<const uint8_t>) {}
void PacketManager::HandleChatMessage(std::span<const uint8_t>) {}
void PacketManager::HandleChatText(std::span<const uint8_t>) {}
void PacketManager::HandleOpenChat(std::span<const uint8_t>) {}
void PacketManager::HandleProfile(std::span<const uint8_t>) {}
void PacketManager::HandleGlobalQueueList(std::span<const uint8_t>) {}
void PacketManager::HandleGlobalQueueCount(std::span<const uint8_t>) {}
