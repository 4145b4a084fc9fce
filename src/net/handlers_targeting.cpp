// Handlers of targets, prompts, menus and server gumps. Each is named in the catalogue and, until its own
// code comes, consumes its message without effect.
#include "net/incoming_catalogue.h"

void PacketManager::HandlePathfind(std::span<const uint8_t>) {}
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
