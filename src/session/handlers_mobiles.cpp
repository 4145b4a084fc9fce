// Handlers of mobiles: moving (0x77, 0xD2), entering view with their equipment (0x78, 0xD3), and
// single items equipped (0x2E). Creation and movement are the object manager's; these decide what
// applies to the player and keep its status bars and the name requests in step.
#include "core/config_file.h"
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "net/packet_send.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_player_windows.h"
#include "world/world_object_manager.h"
#include "world/world_pools.h"

#include <vector>

namespace {

// Set in a worn entry's graphic when a hue word follows it. The bit is not part of the graphic:
// 0x9F00 means graphic 0x1F00 with a hue after it, while 0x1F00 alone has no hue word and gets hue
// 0.
constexpr uint16_t kHueFollows = 0x8000;
constexpr uint8_t kStatusQueryStatus = 4;
constexpr uint8_t kHiddenFlag = 0x80;

// Filled by readMobile, which does not check the reader itself. The values may be used only after
// the caller has seen fields.Ok().
struct MobileFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint8_t notoriety = 0;
};

// The fields 0x77, 0xD2, 0x78 and 0xD3 share, in their order; the long forms' three words after them
// are read and not used.
MobileFields readMobile(ByteReader& fields, bool longForm) {
    MobileFields m;
    m.serial = fields.ReadU32BE();
    m.graphic = fields.ReadU16BE();
    m.x = fields.ReadU16BE();
    m.y = fields.ReadU16BE();
    m.z = static_cast<int8_t>(fields.ReadU8());
    m.direction = fields.ReadU8();
    m.hue = fields.ReadU16BE();
    m.flags = fields.ReadU8();
    m.notoriety = fields.ReadU8();
    // In the long incoming message the equipment list comes next, so without this skip
    // readEquipment would take these six bytes for the first entry.
    if (longForm) fields.Skip(6);
    return m;
}

struct WornEntry {
    uint32_t serial;
    uint16_t graphic;
    uint8_t layer;
    uint16_t hue;
};

// Up to a serial of 0 or the message's end: an entry cut short is not read.
std::vector<WornEntry> readEquipment(ByteReader& fields) {
    std::vector<WornEntry> list;
    // An entry takes 7 bytes, or 9 with its hue, so the size of the list cannot be computed ahead.
    // Entries read before a break are kept.
    while (fields.Remaining() > 0) {
        const uint32_t serial = fields.ReadU32BE();
        if (!fields.Ok() || serial == 0) break;
        const uint16_t graphic = fields.ReadU16BE();
        const uint8_t layer = fields.ReadU8();
        const uint16_t hue = (graphic & kHueFollows) != 0 ? fields.ReadU16BE() : 0;
        if (!fields.Ok()) break;
        list.push_back({serial, static_cast<uint16_t>(graphic & ~kHueFollows), layer, hue});
    }
    return list;
}

// Without a connection the message is dropped silently.
void send(const MessageBuffer& message) {
    if (g_pClientSock != nullptr) g_pClientSock->Send(message);
}

// Only the player's status flags come from a mobile message: its position is the walk's.
void takePlayerFlags(CPlayerMobile& player, uint8_t flags) {
    const uint8_t before = player.GetStatusFlags();
    const bool linked = player.IsLinked();
    // The player goes back on the draw list only if it was there before, so a flag change never
    // makes an unlinked player appear. The status windows are redrawn only when the flags differ.
    if (linked) player.RemoveFromDrawList();
    player.SetStatusFlags(flags);
    if (linked) player.AddToDrawList();
    if (flags != before) RedrawPlayerStatusGumps(&player);
}

// Back in the world after being kept out of it (a party member out of range).
void showAgain(CMobile& mobile) {
    // Both message paths call this for a mobile whether or not it had been kept out, so it must
    // also suit one already in view.
    mobile.SetDrawable(true);
    mobile.SetFresh(false);
    CObjectManager::AppendToGroundList(&mobile);
    mobile.AddToDrawList();
}

// A worn item may be neither a mobile nor the wearer itself, on a layer outside the slots.
bool canWear(const CDynamicItem* known, const CMobile& wearer, uint8_t layer, const char* handler) {
    // Checked first because the layer goes on to Equip as the slot. A null item passes the second
    // test: it is still to be created.
    if (layer >= CMobile::kLayerSlots) {
        VHReport::warning("%s: layer %u lies outside the %d layer slots; the item is ignored.\n", handler,
                          layer, CMobile::kLayerSlots);
        return false;
    }
    // Wearing a container that holds the wearer would make each the owner of the other.
    if (known != nullptr && (known->IsMobile() || wearer.IsInside(known))) {
        VHReport::warning("%s: object 0x%08X cannot be worn by mobile 0x%08X; ignored.\n", handler,
                          known->GetSerial(), wearer.GetSerial());
        return false;
    }
    return true;
}

// The graphic alone picks the class, so this serves only serials not known yet. The result may be
// null, and both callers test for it.
CDynamicItem* newWornItem(uint32_t serial, uint16_t graphic, int8_t increment) {
    if (IsContainerGraphic(graphic)) return new CContainerObj(serial, graphic, increment, 1);
    return NewDynamicItem(serial, graphic, increment);
}

void setWornHues(CDynamicItem& item, uint16_t hue) {
    // The draw hue is worked out from the item's graphic and the hue just stored, so the graphic
    // must be final before this call and these two lines keep their order.
    item.SetHue(NormalizeHue(hue));
    item.SetDrawHue(RemappedArtHue(item.GetGraphic(), item.GetHue()));
}

// A known item is taken from where it was and keeps its graphic; only its hue, layer and wearer
// come from the entry. A refused entry is passed over and the rest of the list still applies.
void wearListed(CMobile& mobile, const WornEntry& entry) {
    CDynamicItem* item = CObjectManager::FindObject(entry.serial);
    if (!canWear(item, mobile, entry.layer, "PacketManager::HandleMobileIncoming")) return;
    if (item == nullptr)
        item = newWornItem(entry.serial, entry.graphic, 0);
    else
        item->RemoveFromWorld();
    if (item == nullptr) return;
    setWornHues(*item, entry.hue);
    item->Equip(&mobile, entry.layer);
}

// Free of a rider's owner slot: the mobile stands in the world again.
void leaveRider(CMobile& mobile) {
    CContainerObj* const owner = mobile.GetOwner();
    // A mobile that has something on its own mount layer is left with its owner.
    if (owner == nullptr || mobile.GetLayer(CMobile::kMountLayer) != nullptr) return;
    if (owner->IsMobile()) static_cast<CMobile*>(owner)->SetMounted(false);
    mobile.RemoveFromWorld();
    mobile.DetachFromOwner();
    mobile.PlaceInWorld(mobile.GetX(), mobile.GetY(), mobile.GetZ());
}

void mobileMoving(std::span<const uint8_t> message, bool longForm, const char* handler) {
    ByteReader fields = Packet::Fields(message);
    const MobileFields m = readMobile(fields, longForm);
    if (!fields.Ok()) return Packet::ReportShort(message, handler);

    CDynamicItem* const obj = CObjectManager::FindObject(m.serial);
    // A moving message creates nothing: a serial that is unknown or belongs to an item is ignored.
    if (obj == nullptr || !obj->IsMobile()) return;
    auto& mobile = static_cast<CMobile&>(*obj);
    mobile.SetNotoriety(m.notoriety);
    if (mobile.IsPlayer()) {
        takePlayerFlags(static_cast<CPlayerMobile&>(mobile), m.flags);
        return;
    }
    showAgain(mobile);
    CObjectManager::HandleMove(m.serial, m.graphic, 0, 0, m.x, m.y, m.z, m.direction, m.hue, m.flags);
}

void mobileIncoming(std::span<const uint8_t> message, bool longForm, const char* handler) {
    ByteReader fields = Packet::Fields(message);
    const MobileFields m = readMobile(fields, longForm);
    if (!fields.Ok()) return Packet::ReportShort(message, handler);
    // The reader is not checked again afterwards, since a list cut short still counts for its
    // whole entries.
    const std::vector<WornEntry> worn = readEquipment(fields);

    // Asked before HandleMove, which can create the mobile; asked later, a newcomer would look
    // like an old acquaintance and its name would not be requested.
    const bool existed = CObjectManager::FindObject(m.serial) != nullptr;
    CPlayerMobile* const player = g_pPlayerObject.get();
    if (player != nullptr && player->GetSerial() == m.serial)
        takePlayerFlags(*player, m.flags);
    else
        CObjectManager::HandleMove(m.serial, m.graphic, 0, 0, m.x, m.y, m.z, m.direction, m.hue, m.flags);

    // Looked up afresh, because HandleMove may just have created it.
    CDynamicItem* const obj = CObjectManager::FindObject(m.serial);
    if (obj != nullptr && obj->IsMobile()) {
        auto& mobile = static_cast<CMobile&>(*obj);
        // The mobile is dressed while off the draw list. showAgain adds it without testing for a
        // link, so it must not be linked at that point.
        if (mobile.IsLinked()) mobile.RemoveFromDrawList();
        mobile.SetNotoriety(m.notoriety);
        for (const WornEntry& entry : worn) wearListed(mobile, entry);
        showAgain(mobile);
        leaveRider(mobile);
        // An open window for this mobile has its status asked for again.
        if (const CGump* shown = ObjectWindows::FindGumpForObject(mobile)) {
            MessageBuffer query;
            PacketManager::SendMobileQuery(query, kStatusQueryStatus, ObjectWindows::GumpObjectSerial(shown));
            send(query);
        }
        // Only a newcomer is clicked for its name, and not when hidden: flags 0x84 hold 0x80, so
        // no request goes out, while 0x04 lets it through.
        const bool named = !existed && (mobile.GetStatusFlags() & kHiddenFlag) == 0 &&
                           mobile.GetGraphic() != 0 && !mobile.IsPlayer();
        if (g_ConfigOptions.showIncomingNames && named) {
            MessageBuffer click;
            PacketManager::SendSingleClick(click, m.serial);
            send(click);
        }
    }
    // Done whichever mobile the message was about, as the steps above can empty the player's mount
    // slot. It only clears the mounted state and never sets it.
    if (player != nullptr && player->GetLayer(CMobile::kMountLayer) == nullptr) player->SetMounted(false);
}

} // namespace

void PacketManager::HandleMobileMoving(std::span<const uint8_t> message) {
    mobileMoving(message, false, "PacketManager::HandleMobileMoving");
}

void PacketManager::HandleMobileMovingLong(std::span<const uint8_t> message) {
    mobileMoving(message, true, "PacketManager::HandleMobileMovingLong");
}

void PacketManager::HandleMobileIncoming(std::span<const uint8_t> message) {
    mobileIncoming(message, false, "PacketManager::HandleMobileIncoming");
}

void PacketManager::HandleMobileIncomingLong(std::span<const uint8_t> message) {
    mobileIncoming(message, true, "PacketManager::HandleMobileIncomingLong");
}

void PacketManager::HandleEquipItem(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t itemSerial = fields.ReadU32BE();
    const uint16_t graphic = fields.ReadU16BE();
    const auto increment = static_cast<int8_t>(fields.ReadU8());
    const uint8_t layer = fields.ReadU8();
    const uint32_t mobileSerial = fields.ReadU32BE();
    const uint16_t hue = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleEquipItem");

    CPlayerMobile* const player = g_pPlayerObject.get();
    const bool onPlayer = player != nullptr && mobileSerial == player->GetSerial();
    // The player is taken from its own pointer, any other wearer from the object manager. If no
    // mobile is found, the item is neither created nor moved.
    CDynamicItem* const found = onPlayer ? player : CObjectManager::FindObject(mobileSerial);
    if (found == nullptr || !found->IsMobile()) return;
    auto& wearer = static_cast<CMobile&>(*found);
    CDynamicItem* item = CObjectManager::FindObject(itemSerial);
    // Tested before anything changes, so a refused item stays where it is.
    if (!canWear(item, wearer, layer, "PacketManager::HandleEquipItem")) return;
    if (item == nullptr) {
        item = newWornItem(itemSerial, graphic, increment);
    } else {
        item->RemoveFromWorld();
        // A known item takes the message's graphic and increment only on the player; on another
        // wearer it keeps its own. The hue is set in both cases.
        if (onPlayer) {
            item->SetGraphicRemapped(graphic);
            item->SetGraphicIncrement(increment);
        }
    }
    if (item == nullptr) return;
    setWornHues(*item, hue);
    // The wearer is off the draw list while its equipment changes, and returns only if it was
    // there before.
    const bool linked = wearer.IsLinked();
    if (linked) wearer.RemoveFromDrawList();
    item->Equip(&wearer, layer);
    if (linked) wearer.AddToDrawList();
}
