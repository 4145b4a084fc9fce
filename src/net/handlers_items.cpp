// Handlers of containers and moving items. Each is named in the catalogue and, until its own code comes,
// consumes its message without effect.
#include "net/incoming_catalogue.h"

void PacketManager::HandleDragEffect(std::span<const uint8_t>) {}
void PacketManager::HandleOpenContainer(std::span<const uint8_t>) {}
void PacketManager::HandleAddToContainer(std::span<const uint8_t>) {}
void PacketManager::HandleRejectMoveItem(std::span<const uint8_t>) {}
void PacketManager::HandlePickUpClear(std::span<const uint8_t>) {}
void PacketManager::HandlePickUpDone(std::span<const uint8_t>) {}
void PacketManager::HandleContainerContents(std::span<const uint8_t>) {}
