// Handlers of world objects: items lying in the world (0x1A), deletion (0x1D), the equipment of a
// corpse (0x89), marked mobiles (0xC4) and the forced step of the player (0x97). The mobiles' messages
// are in handlers_mobiles.cpp.
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "net/shard_record.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_party_list.h"
#include "world/world_bark_stash.h"
#include "world/world_object_manager.h"
#include "world/world_walk.h"

#include <vector>

namespace {

constexpr uint32_t kAmountFollows = 0x80000000;
constexpr uint16_t kIncrementFollows = 0x8000;
constexpr uint16_t kDirectionFollows = 0x8000;
constexpr uint16_t kHueFollows = 0x8000;
constexpr uint16_t kFlagsFollow = 0x4000;
constexpr uint16_t kPositionMask = 0x3FFF;
constexpr uint32_t kAllMarked = 0xFFFFFFFF;
constexpr size_t kMaxCorpsePairs = 40;
// The layers of the worn items that a deleted party member keeps out of the world without.
constexpr int32_t kFirstMemberLayer = 1;
constexpr int32_t kLastMemberLayer = 25;

struct WorldItem {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    int8_t increment = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t direction = 0;
    int8_t z = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
};

// 0x1A: each optional field is there only when a bit of an earlier field announces it, and the
// increment comes before the amount.
WorldItem readWorldItem(ByteReader& fields) {
    WorldItem item;
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t graphic = fields.ReadU16BE();
    item.serial = serial & ~kAmountFollows;
    item.graphic = graphic & ~kIncrementFollows;
    if ((graphic & kIncrementFollows) != 0) item.increment = static_cast<int8_t>(fields.ReadU8());
    if ((serial & kAmountFollows) != 0) item.amount = fields.ReadU16BE();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    item.x = x & ~kDirectionFollows;
    item.y = y & kPositionMask;
    if ((x & kDirectionFollows) != 0) item.direction = fields.ReadU8();
    item.z = static_cast<int8_t>(fields.ReadU8());
    if ((y & kHueFollows) != 0) item.hue = fields.ReadU16BE();
    if ((y & kFlagsFollow) != 0) item.flags = fields.ReadU8();
    return item;
}

bool isPlayerSerial(uint32_t serial) {
    return g_pPlayerObject != nullptr && serial == g_pPlayerObject->GetSerial();
}

// A party member stays in the object list, out of the world, without its worn items.
void keepOutOfWorld(CDynamicItem& member) {
    member.RemoveFromWorld();
    member.SetDrawable(false);
    if (!member.IsMobile()) return;
    auto& mobile = static_cast<CMobile&>(member);
    for (int32_t layer = kFirstMemberLayer; layer <= kLastMemberLayer; ++layer) {
        CObjectManager::ReleaseObject(mobile.GetLayer(layer));
        mobile.SetLayer(layer, nullptr);
    }
}

struct CorpsePair {
    uint8_t layer;
    uint32_t serial;
};

// Up to a layer of 0, 40 pairs, or the message's end: a pair cut short is not read.
std::vector<CorpsePair> readCorpsePairs(ByteReader& fields) {
    std::vector<CorpsePair> pairs;
    while (pairs.size() < kMaxCorpsePairs) {
        const uint8_t layer = fields.ReadU8();
        if (!fields.Ok() || layer == 0) break;
        const uint32_t serial = fields.ReadU32BE();
        if (!fields.Ok()) break;
        pairs.push_back({layer, serial});
    }
    return pairs;
}

// The marked set of the shard that spoke, else of the main connection's shard.
std::set<uint32_t>* markedSet() {
    ShardRecord* record = g_pCurrentRecord != nullptr ? g_pCurrentRecord : FindShardRecord(g_pClientSock);
    return record != nullptr ? &record->markedMobiles : nullptr;
}

} // namespace

void PacketManager::HandleWorldItem(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const WorldItem item = readWorldItem(fields);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleWorldItem");
    if (isPlayerSerial(item.serial)) return;
    CObjectManager::HandleMove(item.serial, item.graphic, item.increment, item.amount, item.x, item.y, item.z,
                               item.direction, item.hue, item.flags);
}

void PacketManager::HandleDeleteObject(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleDeleteObject");

    CDynamicItem* const obj = CObjectManager::FindObject(serial);
    if (obj == nullptr || obj->IsPlayer()) return;
    // Its death animation removes it later.
    if (obj->IsMobile() && DeathAnimList::Contains(0, serial)) return;
    if (g_pPlayerObject != nullptr && g_pPlayerObject->GetLayer(0) == obj)
        CObjectManager::SetLiftPending(false);
    ObjectWindows::TargetDeleted(serial);
    if (PartyList::IsMember(serial)) {
        keepOutOfWorld(*obj);
        return;
    }
    BarkStash::Save(*obj);
    CObjectManager::ReleaseObject(obj);
}

void PacketManager::HandleCorpseEquipment(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCorpseEquipment");
    const std::vector<CorpsePair> pairs = readCorpsePairs(fields);

    CDynamicItem* const obj = CObjectManager::FindObject(serial);
    if (obj == nullptr || !obj->IsCorpse()) return;
    auto& corpse = static_cast<CCorpse&>(*obj);
    for (const CorpsePair& pair : pairs) {
        if (!corpse.SetEquipment(pair.layer, pair.serial))
            VHReport::warning(
                "PacketManager::HandleCorpseEquipment: layer %u lies outside the corpse's %d layers; "
                "ignored.\n",
                pair.layer, CCorpse::kEquipmentLayers);
    }
}

void PacketManager::HandleMarkMobile(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint8_t mark = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMarkMobile");

    std::set<uint32_t>* const marked = markedSet();
    if (marked == nullptr) return;
    if (serial == kAllMarked) {
        for (const uint32_t each : *marked) {
            if (const CDynamicItem* obj = CObjectManager::FindObject(each)) obj->Invalidate();
        }
        marked->clear();
        return;
    }
    const CDynamicItem* const obj = CObjectManager::FindObject(serial);
    if (obj == nullptr) return;
    if (mark == 0)
        marked->erase(serial);
    else
        marked->insert(serial);
    obj->Invalidate();
}

// The server moves the player one step.
void PacketManager::HandleMovePlayer(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t direction = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMovePlayer");
    HandleForcedStep(direction);
}
