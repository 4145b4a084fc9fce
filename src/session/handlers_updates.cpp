// Handlers of data file versions and updates. Each is named in the catalogue and, until its own code comes,
// consumes its message without effect.
#include "session/handlers_catalogue.h"

void PacketManager::HandleVersionInfo(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateStatics(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateMap(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateTileData(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateArt(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateAnimData(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateHues(std::span<const uint8_t>) {}
void PacketManager::HandleVersionOk(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateRegions(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateMulti(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateVersionedItem(std::span<const uint8_t>) {}
