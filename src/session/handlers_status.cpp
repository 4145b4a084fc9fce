// Handlers of status, combat and attributes. Each is named in the catalogue and, until its own code comes,
// consumes its message without effect; the opponent's serial is kept for the player's facing.
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "world/world_movement.h"

void PacketManager::HandleMobileStatus(std::span<const uint8_t>) {}
void PacketManager::HandleDeathScreen(std::span<const uint8_t>) {}
void PacketManager::HandleMobileAttributes(std::span<const uint8_t>) {}
void PacketManager::HandleOpponent(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleOpponent");
    g_OpponentSerial = serial;
}
void PacketManager::HandleCombatant(std::span<const uint8_t>) {}
void PacketManager::HandleCombatantClear(std::span<const uint8_t>) {}
void PacketManager::HandleSkills(std::span<const uint8_t>) {}
void PacketManager::HandleAnimation(std::span<const uint8_t>) {}
void PacketManager::HandleWarMode(std::span<const uint8_t>) {}
void PacketManager::HandleHits(std::span<const uint8_t>) {}
void PacketManager::HandleMana(std::span<const uint8_t>) {}
void PacketManager::HandleStamina(std::span<const uint8_t>) {}
void PacketManager::HandleAttackTarget(std::span<const uint8_t>) {}
void PacketManager::HandleDeathAnimation(std::span<const uint8_t>) {}
