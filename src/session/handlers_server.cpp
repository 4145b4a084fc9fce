// Handlers of sound, music, weather, the update range, the feature flag and the server's version
// requests (light and time, the season and the effects have their own files), and of the messages
// read without effect.
#include "core/version_text.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "net/shard_record.h"
#include "scene/scene_sequence.h"
#include "session/handlers_catalogue.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"
#include "world/world_defs.h"
#include "world/world_update_range.h"
#include "world/world_weather.h"

#include <cstring>

namespace {

constexpr uint8_t kAmbientMode = 0;
constexpr uint16_t kFirstUnknownSound = 1147;

CClientSock* askingConnection() {
    return g_pCurrentRecord != nullptr ? g_pCurrentRecord->connection : g_pClientSock;
}

uint16_t remappedSound(uint16_t id) {
    const DefTable* table = DefManager::Table(kDefSound);
    return table != nullptr && table->Contains(id) ? table->Lookup(id, 0) : id;
}

} // namespace

void PacketManager::HandleSound(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t mode = fields.ReadU8();
    const uint16_t id = fields.ReadU16BE();
    fields.Skip(2);
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const uint16_t z = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSound");

    if (mode == kAmbientMode) return SoundManager::SetAmbientSound(id);
    // The sound manager remaps whatever it plays; the id goes on as sent, so it is remapped once.
    if (remappedSound(id) >= kFirstUnknownSound) return;
    const SoundArgs played{id, x, y, z};
    if (Sequencing::IsRecording()) {
        SequenceRecord record;
        record.kind = kRecordSound;
        record.sound = played;
        return Sequencing::Record(record);
    }
    Sequencing::PlaySound(played);
}

void PacketManager::HandleMusic(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t song = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMusic");
    MusicManager::PlaySong(song, true, false);
}

void PacketManager::HandleWeather(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t type = fields.ReadU8();
    const uint8_t count = fields.ReadU8();
    const auto temperature = static_cast<int8_t>(fields.ReadU8());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleWeather");
    WeatherManager::SetWeather(type, count, temperature);
}

void PacketManager::HandleFeatureFlag(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t flags = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleFeatureFlag");
    SetServerFeatureFlag(flags & 1u);
}

// The value comes back first, then the version text with its zero.
void PacketManager::HandleAssistVersion(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t value = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAssistVersion");

    CClientSock* const asker = askingConnection();
    if (asker == nullptr) return;
    const char* version = CVersionManager::GetVersionString();
    MessageBuffer answer;
    Packet::Begin(answer, 0xBE);
    Packet::WriteLong(answer, value);
    Packet::WriteBytes(answer, {reinterpret_cast<const uint8_t*>(version), std::strlen(version) + 1});
    asker->Send(answer);
}

void PacketManager::HandleBB(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(8);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBB");
}

void PacketManager::HandleC9(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleC9");
}

// Answered on the connection that asked: a secondary shard has its own server to answer.
void PacketManager::HandleVersionRequest(std::span<const uint8_t>) {
    CClientSock* asker = askingConnection();
    if (asker != nullptr) SendClientVersion(*asker);
}

// The range the server confirms; the desired range stays the player's.
void PacketManager::HandleUpdateRange(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t range = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateRange");
    UpdateRange::SetFromServer(range, true);
}
