// Handlers of world objects: items, mobiles and their moves. Each is named in the catalogue and, until its
// own code comes, consumes its message without effect.
#include "net/incoming_catalogue.h"

void PacketManager::HandleWorldItem(std::span<const uint8_t>) {}
void PacketManager::HandleDeleteObject(std::span<const uint8_t>) {}
void PacketManager::HandleEquipItem(std::span<const uint8_t>) {}
void PacketManager::HandleMobileMoving(std::span<const uint8_t>) {}
void PacketManager::HandleMobileIncoming(std::span<const uint8_t>) {}
void PacketManager::HandleCorpseEquipment(std::span<const uint8_t>) {}
void PacketManager::HandleMovePlayer(std::span<const uint8_t>) {}
void PacketManager::HandleMarkMobile(std::span<const uint8_t>) {}
void PacketManager::HandleMobileMovingLong(std::span<const uint8_t>) {}
void PacketManager::HandleMobileIncomingLong(std::span<const uint8_t>) {}
