// Handlers of sound, weather, the update range and the server's version requests (light and time have
// their own file). Each is named in the catalogue; until its own code comes, each but the update range
// and the version request consumes its message without effect.
#include "net/client_sock.h"
#include "net/incoming_catalogue.h"
#include "net/login_confirm.h"
#include "net/message_fields.h"
#include "net/shard_record.h"
#include "world/update_range.h"

void PacketManager::HandleSound(std::span<const uint8_t>) {}
void PacketManager::HandleWeather(std::span<const uint8_t>) {}
void PacketManager::HandleMusic(std::span<const uint8_t>) {}
void PacketManager::HandleEffect(std::span<const uint8_t>) {}
void PacketManager::HandleSequence(std::span<const uint8_t>) {}
void PacketManager::HandleFeatureFlag(std::span<const uint8_t>) {}
void PacketManager::HandleBB(std::span<const uint8_t>) {}
void PacketManager::HandleSeason(std::span<const uint8_t>) {}
void PacketManager::HandleAssistVersion(std::span<const uint8_t>) {}
void PacketManager::HandleHuedEffect(std::span<const uint8_t>) {}
void PacketManager::HandleParticleEffect(std::span<const uint8_t>) {}
void PacketManager::HandleC9(std::span<const uint8_t>) {}

// Answered on the connection that asked: a secondary shard has its own server to answer.
void PacketManager::HandleVersionRequest(std::span<const uint8_t>) {
    CClientSock* asker = g_pCurrentRecord != nullptr ? g_pCurrentRecord->connection : g_pClientSock;
    if (asker != nullptr) SendClientVersion(*asker);
}

// The range the server confirms; the desired range stays the player's.
void PacketManager::HandleUpdateRange(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t range = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateRange");
    UpdateRange::SetFromServer(range, true);
}
