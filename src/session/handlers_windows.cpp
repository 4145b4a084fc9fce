// Handlers of books, boards, trade, shops, signs and maps. Each is named in the catalogue and, until its own
// code comes, consumes its message without effect.
#include "session/handlers_catalogue.h"

void PacketManager::HandleMapPin(std::span<const uint8_t>) {}
void PacketManager::HandleBookPages(std::span<const uint8_t>) {}
void PacketManager::HandleBulletinBoard(std::span<const uint8_t>) {}
void PacketManager::HandlePaperdoll(std::span<const uint8_t>) {}
void PacketManager::HandleSign(std::span<const uint8_t>) {}
void PacketManager::HandleCourseMap(std::span<const uint8_t>) {}
void PacketManager::HandleBookHeader(std::span<const uint8_t>) {}
void PacketManager::HandleBookHeaderNew(std::span<const uint8_t>) {}
