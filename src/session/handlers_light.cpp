// Handlers of the light levels and the time of day.
#include "core/report_log.h"
#include "core/time_source.h"
#include "net/message_fields.h"
#include "render/render_dirty_rect.h"
#include "render/render_lighting.h"
#include "session/handlers_catalogue.h"
#include "world/world_object_manager.h"

void PacketManager::HandleGlobalLight(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t level = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleGlobalLight");

    if (level == g_GlobalLightLevel) return;
    g_GlobalLightLevel = level;
    DrawManager::InvalidateAll();
}

// Only the player's own light darkens or brightens the view. Its setter moves the global level by
// the change while the player is placed; placing adds the stored level, so the level is never
// counted twice.
void PacketManager::HandlePersonalLight(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const auto level = static_cast<int8_t>(fields.ReadU8());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePersonalLight");

    CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || player->GetSerial() != serial) return;
    player->SetPersonalLight(level);
}

// The clock counts twenty real seconds to the game minute, so the server's seconds are taken in
// thirds. An hour or minute the clock cannot show is a damaged message.
void PacketManager::HandleTime(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t hour = fields.ReadU8();
    const uint8_t minute = fields.ReadU8();
    const uint8_t second = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleTime");
    if (hour > 23 || minute > 59 || second > 59) {
        VHReport::warning("PacketManager::HandleTime: %u:%u:%u is no time of day.\n", hour, minute, second);
        return;
    }
    g_GameHour = hour;
    g_GameMinute = minute;
    g_GameSecondCounter = second / 3;
}
