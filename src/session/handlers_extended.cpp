// Handlers of extended messages, by their sub-command word: the walk keys, the help e-mail form,
// server gumps the server closes, the party, the facet, property lists and the enabled parts of the
// difference files. Other sub-commands are consumed without effect.
#include "chat/chat_gms_line.h"
#include "core/data_cache.h"
#include "gump/gump_manager.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "net/shard_record.h"
#include "session/handlers_catalogue.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint16_t kWalkKeys = 1;
constexpr uint16_t kAddWalkKey = 2;
constexpr uint16_t kHelpEmail = 3;
constexpr uint16_t kCloseServerGump = 4;
constexpr uint16_t kParty = 6;
constexpr uint16_t kFacet = 8;
constexpr uint16_t kItemProperties = 16;
constexpr uint16_t kDiffLists = 17;

constexpr size_t kKeys = CPlayerMobile::kWalkKeys;
static_assert(std::tuple_size_v<decltype(ShardRecord::walkKeys)> == kKeys);

// Past the sub-command word.
ByteReader subFields(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    return r;
}

// Messages of a connection that is not the main one change its record only.
ShardRecord* secondaryRecord() {
    ShardRecord* const record = g_pCurrentRecord;
    return record != nullptr && record->connection != g_pClientSock ? record : nullptr;
}

void handleWalkKeys(std::span<const uint8_t> message) {
    ByteReader r = subFields(message);
    std::array<uint32_t, kKeys> keys{};
    for (uint32_t& key : keys) key = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (walk keys)");
    if (ShardRecord* const record = secondaryRecord()) {
        record->walkKeys = keys;
        return;
    }
    CPlayerMobile* const player = g_pPlayerObject.get();
    if (player == nullptr) return;
    for (size_t i = 0; i < kKeys; ++i) player->SetWalkKey(keys[i], static_cast<int32_t>(i));
}

void handleAddWalkKey(std::span<const uint8_t> message) {
    ByteReader r = subFields(message);
    const uint32_t key = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (add walk key)");
    if (secondaryRecord() != nullptr) return;
    if (CPlayerMobile* const player = g_pPlayerObject.get()) return player->AddWalkKey(key);
    // Without a player the main connection's record keeps the key until one exists.
    ShardRecord* const record = g_pCurrentRecord;
    if (record == nullptr) return;
    const auto slot = std::find(record->walkKeys.begin(), record->walkKeys.end(), 0u);
    if (slot != record->walkKeys.end()) *slot = key;
}

void handleFacet(std::span<const uint8_t> message) {
    ByteReader r = subFields(message);
    const uint8_t facet = r.ReadU8();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (facet)");
    if (ShardRecord* const record = secondaryRecord()) {
        record->facet = facet;
        return;
    }
    g_CurrentFacet = facet;
    MapManager::SetFacet(facet);
}

void handleDiffLists(std::span<const uint8_t> message) {
    ByteReader r = subFields(message);
    const uint32_t statics0 = r.ReadU32BE();
    const uint32_t statics1 = r.ReadU32BE();
    const uint32_t map0 = r.ReadU32BE();
    const uint32_t map1 = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (difference lists)");
    CDHDCache::SetDiffEnabledCounts(statics0, statics1, map0, map1);
}

// A fixed ASCII field, up to its first zero, widened.
std::u16string fixedText(std::span<const uint8_t> field) {
    return std::u16string(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
}

// Address, name, subject and body in fields of 32, 32, 32 and 128 bytes; the mail goes out at once.
void handleHelpEmail(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    const std::u16string address = fixedText(r.ReadBytes(32));
    const std::u16string name = fixedText(r.ReadBytes(32));
    const std::u16string subject = fixedText(r.ReadBytes(32));
    const std::u16string body = fixedText(r.ReadBytes(128));
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (help mail)");
    GMS::SendHelpEmail({.address = address,
                        .name = name,
                        .subject = subject,
                        .body = body,
                        .title = u"Help Email",
                        .senderId = address});
}

} // namespace

void PacketManager::HandleExtended(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const uint16_t sub = r.ReadU16BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended");
    switch (sub) {
    case kWalkKeys:
        return handleWalkKeys(message);
    case kAddWalkKey:
        return handleAddWalkKey(message);
    case kHelpEmail:
        return handleHelpEmail(message);
    case kCloseServerGump:
        return HandleCloseServerGump(message);
    case kParty:
        return HandleParty(message);
    case kFacet:
        return handleFacet(message);
    case kItemProperties:
        return HandleItemProperties(message);
    case kDiffLists:
        return handleDiffLists(message);
    default:
        return;
    }
}
