// The player's interactions with objects: use, name, lift and reach; what lies under a screen point
// or on a tile.
#include "core/language_manager.h"
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "world/world_gump_services.h"
#include "world/world_lift.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_scene_face.h"
#include "world/world_test_hooks.h"
#include "world/world_text_services.h"
#include "world/world_tile_data.h"

#include <algorithm>

namespace {

constexpr int32_t kReach = 3;
// The player's eyes, above its feet.
constexpr int32_t kEyeHeight = 12;
constexpr uint16_t kNameHue = 995;
constexpr int32_t kNameFont = 3;
// GetTopItemZ answers 0 when its result equals this value.
constexpr int32_t kNoHeight = -127;

// The mode follows the numbering of LocalTargetStarter: 0 at once, 1 any object or location, 2 a
// mobile.
struct ScrollTarget {
    uint16_t graphic;
    int mode;
};
constexpr ScrollTarget kScrollTargets[] = {{3827, 1}, {3828, 1}, {3829, 0}, {3830, 0},
                                           {3833, 0}, {3831, 2}, {3832, 2}, {899, 2}};

void sendUse(uint32_t serial) {
    MessageBuffer message;
    PacketManager::SendDoubleClick(message, serial);
    SendOnMainConnection(message);
}

// The first layer slot from 1 on that holds the item; 0 when none does.
uint16_t sourceLayer(const CMobile& mobile, const CDynamicItem& item) {
    // Slot 0 is not searched, which leaves 0 free to mean that no slot holds the item.
    for (int32_t layer = 1; layer < CMobile::kLayerSlots; ++layer) {
        if (mobile.GetLayer(layer) == &item) return static_cast<uint16_t>(layer);
    }
    return 0;
}

// Copies plain values and serials out of the item and its owner, so it has to run while the item
// still exists; GetObject releases the item right afterwards.
void rememberLift(const CDynamicItem& item, uint16_t amount) {
    DragState& d = CObjectManager::Drag();
    // Starting from a fresh state clears the source and drag picture of an earlier lift, which an
    // item without an owner would otherwise inherit.
    d = DragState{};
    d.x = static_cast<uint16_t>(item.GetX());
    d.y = static_cast<uint16_t>(item.GetY());
    // A negative height wraps in the unsigned field: -5 is kept as 65531.
    d.z = static_cast<uint16_t>(item.GetZ());
    d.graphic = item.GetGraphic();
    d.displayGraphic = item.GetDisplayGraphic();
    d.increment = item.GetGraphicIncrement();
    d.serial = item.GetSerial();
    d.hue = NormalizeHue(item.GetHue());
    d.drawHue = NormalizeHue(item.GetDrawHue());
    // Amount 0 means the whole item: 0 of a stack of 50 records 50, while 20 records 20.
    d.amount = amount != 0 ? amount : item.GetAmount();
    d.statusFlags = item.GetStatusFlags();
    d.tileFlags = item.GetTileFlags();
    const CContainerObj* owner = item.GetOwner();
    if (owner == nullptr) return;
    // Only one source serial is set: a mobile together with the layer, or else a container. Both
    // stay 0 for an item without an owner.
    if (owner->IsMobile()) {
        d.sourceMobile = owner->GetSerial();
        d.sourceLayer = sourceLayer(static_cast<const CMobile&>(*owner), item);
    } else {
        d.sourceContainer = owner->GetSerial();
    }
}

LocalTargetStarter g_LocalTargetStarter = nullptr;

} // namespace

void SetLocalTargetStarter(LocalTargetStarter starter) {
    g_LocalTargetStarter = starter;
}

// The range test comes first, so the line of sight is only traced for objects that are near
// enough. Without a player nothing is within reach.
bool CObj::IsWithinReach() const {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || !InRangeOfPlayer(kReach)) return false;
    // An item inside a container or on a mobile is judged from the position of its outermost
    // holder.
    const CObj& from = Outermost();
    return MapManager::IsLineClear(from.GetX(), from.GetY(), from.GetZ(), player->GetX(), player->GetY(),
                                   player->GetZ() + kEyeHeight, kTileImpassable);
}

void UseObject(CObj* object) {
    if (object == nullptr || !object->IsDynamic()) return;
    auto& item = static_cast<CDynamicItem&>(*object);
    // Set before the branches below, so maps and scrolls count as the last used object even when
    // no message goes out.
    CObjectManager::SetLastUsedObject(item.GetSerial());
    if (item.IsMapItem()) {
        // An open map window is only raised; the server is asked just when there is none.
        if (!WorldObjectWindows().BringMapWindowToFront(static_cast<CMapItem&>(item)))
            sendUse(item.GetSerial());
        return;
    }
    // A listed scroll starts local targeting and sends no use message, even while no starter is
    // installed.
    for (const ScrollTarget& scroll : kScrollTargets) {
        if (scroll.graphic == item.GetGraphic()) {
            if (g_LocalTargetStarter != nullptr) g_LocalTargetStarter("scroll", scroll.mode, 0);
            return;
        }
    }
    sendUse(item.GetSerial());
}

void ShowObjectName(CObj* object) {
    // An object that already has text is left alone, so repeated clicks don't pile up names.
    if (object == nullptr || object->GetTextChain() != nullptr) return;
    WorldTexts().SetLabelSpeaker();
    if (object->IsDynamic()) return;
    object->AddUnicodeOverheadText(object->GetLocalizedName(), kNameHue, kNameFont,
                                   LanguageManager::getUserLanguageCodeString(), nullptr);
}

namespace CObjectManager {

void RememberLift(const CDynamicItem& item, uint16_t amount) {
    rememberLift(item, amount);
}

// Lifts in a fixed order: check, remember, release, then tell the server. Mobiles and objects that
// aren't dynamic can't be lifted.
void GetObject(CObj* object, uint16_t amount) {
    if (object == nullptr || !object->IsDynamic() || object->IsMobile()) return;
    if (!object->IsWithinReach()) return;
    auto& item = static_cast<CDynamicItem&>(*object);
    // A stack of 50 with amount 0 opens the amount window and nothing is lifted yet; a call with
    // amount 20 goes on to the lift.
    if ((item.GetTileFlags() & kTileStackable) != 0 && item.GetAmount() >= 2 && amount == 0) {
        if (!WorldObjectWindows().OpenStackAmount(item))
            VHReport::warning(
                "CObjectManager::GetObject: Prevented client crash by testing for return value from "
                "'(CStackGump*)CGumpManager::OpenGump(pObj, 49, NULL, FALSE);'. It is NULL! "
                "Returning from function.\n");
        return;
    }
    rememberLift(item, amount);
    // Serial and amount are taken now because the item can't be read after its release.
    const uint32_t serial = item.GetSerial();
    const uint16_t lifted = Drag().amount;
    // The lifted item leaves the world model at once; the drag state is all that remains of it.
    ReleaseObject(&item);
    // The hovered object may be the one just released.
    WorldGumps().ClearHoveredObject();
    SetLiftPending(true);
    MessageBuffer message;
    PacketManager::SendPickUpItem(message, serial, lifted);
    SendOnMainConnection(message);
    // Comes after rememberLift, which resets this field; it stays null when the window services
    // make no picture.
    Drag().dragGump = WorldObjectWindows().MakeDragGump();
}

namespace {
ScreenPick g_screenPickForTests = nullptr;
} // namespace

void SetScreenPickForTests(ScreenPick pick) {
    g_screenPickForTests = pick;
}

CObj* GetObjAtScreenLoc(int32_t x, int32_t y) {
    // An installed test pick replaces the scene lookup and its checks entirely.
    if (g_screenPickForTests != nullptr) return g_screenPickForTests(x, y);
    CDrawItem* const item = SceneFace::PickObject(x, y, 1);
    if (item == nullptr) return nullptr;
    // The check has to precede the cast, since a picked draw item need not be a CObj.
    if (!MemoryManager::validateObject(item, __FILE_NAME__, __LINE__) || !item->IsObj()) {
        VHReport::error(
            "CObjectManager::GetObjAtScreenLoc: either pointer 'pItem' is not valid, or the data it "
            "points to is not valid. setting 'pItem = 0'.\n");
        return nullptr;
    }
    return static_cast<CObj*>(item);
}

} // namespace CObjectManager

int32_t GetTopItemZ(int32_t x, int32_t y) {
    // With z clipping on, the search starts from 0. Otherwise it starts from the mean of two
    // neighbouring land heights: 10 and 20 give 15, and an item at 15 with height 5 raises the
    // result to 20.
    int32_t top =
        SceneFace::IsZClipOn() ? 0 : (MapManager::GetLandZ(x + 1, y) + MapManager::GetLandZ(x, y + 1)) / 2;
    for (const CObj* obj = CObjectManager::GroundListOldest(); obj != nullptr; obj = obj->ground.next) {
        if (obj->GetX() != x || obj->GetY() != y || obj->IsHidden()) continue;
        top = std::max(top, obj->GetZ() + obj->GetHeight());
    }
    return top == kNoHeight ? 0 : top;
}

// The span includes its bottom but not its top: an object at 10 with height 5 matches 10 to 14,
// and one of height 0 matches nothing.
CObj* GetObjectAt(int32_t x, int32_t y, int32_t z) {
    for (CObj* obj = CObjectManager::GroundListNewest(); obj != nullptr; obj = obj->ground.prev) {
        if (obj->GetX() == x && obj->GetY() == y && obj->GetZ() <= z && z < obj->GetZ() + obj->GetHeight())
            return obj;
    }
    return nullptr;
}
