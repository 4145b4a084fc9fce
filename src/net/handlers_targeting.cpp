// Handlers of targets, prompts, menus and server gumps. Each is named in the catalogue and, until its own
// code comes, consumes its message without effect.
#include "net/incoming_catalogue.h"
#include "net/message_fields.h"
#include "world/walk_queue.h"

// The server asks the player to walk to a point.
void PacketManager::HandlePathfind(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const int16_t z = static_cast<int16_t>(fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePathfind");
    PathfindTo(x, y, z);
}
void PacketManager::HandleTarget(std::span<const uint8_t>) {}
void PacketManager::HandleItemMenu(std::span<const uint8_t>) {}
void PacketManager::HandleHuePicker(std::span<const uint8_t>) {}
void PacketManager::HandleMultiPlacement(std::span<const uint8_t>) {}
void PacketManager::HandlePrompt(std::span<const uint8_t>) {}
void PacketManager::HandleWebPage(std::span<const uint8_t>) {}
void PacketManager::HandleTip(std::span<const uint8_t>) {}
void PacketManager::HandleStringQuery(std::span<const uint8_t>) {}
void PacketManager::HandleGenericGump(std::span<const uint8_t>) {}
void PacketManager::HandleObjectListTarget(std::span<const uint8_t>) {}
void PacketManager::HandleHelpText(std::span<const uint8_t>) {}
void PacketManager::HandleQuestArrow(std::span<const uint8_t>) {}
void PacketManager::HandleUnicodePrompt(std::span<const uint8_t>) {}
