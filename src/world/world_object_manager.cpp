// The object manager's updates from the server: an object created or moved (world items and
// mobiles), and an item put into a container.
#include "world/world_object_manager.h"
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "world/world_bark_stash.h"
#include "world/world_gump_services.h"
#include "world/world_map_manager.h"
#include "world/world_multi.h"
#include "world/world_pools.h"
#include "world/world_text_services.h"
#include "world/world_tile_data.h"

namespace {

// Set in the serial of an item and clear in that of a mobile: 0x40000001 is an item, 0x00000001 a
// mobile.
constexpr uint32_t kItemSerialBit = 0x40000000;
constexpr uint16_t kCorpseGraphic = 0x2006;
constexpr uint16_t kFirstMultiGraphic = 0x4000;
constexpr uint8_t kDirectionMask = 0x7F;
constexpr int32_t kWrapMargin = 18;
constexpr int32_t kFollowDistance = 3;

// Gives 0 as long as no time source is set.
uint32_t now() {
    return g_TimeSource != nullptr ? g_TimeSource() : 0;
}

// An object just across the wrap seam is put beside the player.
int32_t wrapped(int32_t at, int32_t playerAt, int32_t size) {
    // With a size of 1000 and the player at 5, an object at 990 lies above 982 and becomes -10.
    // With the player at 990, an object at 4 becomes 1004. The result may thus be negative or
    // beyond the map size.
    if (playerAt < kWrapMargin && at > size - kWrapMargin) return at - size;
    if (playerAt >= size - kWrapMargin && at <= kWrapMargin) return at + size;
    return at;
}

// The draw hue depends on the object's graphic and on the normalised hue, so the graphic must be
// set before this is called.
void setHues(CObj& obj, uint16_t hue) {
    obj.SetHue(NormalizeHue(hue));
    obj.SetDrawHue(RemappedArtHue(obj.GetGraphic(), obj.GetHue()));
}

// Compares with where the mobile will end up: its newest queued step, or its present state when
// none waits. A step keeps the running bit inside its direction, while the mobile keeps it apart,
// hence the two ways of comparing. The casts match those of QueueStep: a wrapped x of -10 is
// stored as 65526 and has to be compared as such.
bool sameAsNewest(const CMobile& mobile, int32_t x, int32_t y, int8_t z, uint8_t direction, uint16_t graphic,
                  uint8_t flags) {
    if (mobile.GetStepCount() > 0) {
        const CMobile::Step& s = mobile.GetStep(mobile.GetStepCount() - 1);
        return s.x == static_cast<uint16_t>(x) && s.y == static_cast<uint16_t>(y) && s.z == z &&
               s.direction == direction && s.graphic == graphic && s.flags == flags;
    }
    return mobile.GetX() == x && mobile.GetY() == y && mobile.GetZ() == z &&
           (mobile.GetDirection() & kDirectionMask) == (direction & kDirectionMask) &&
           mobile.IsRunning() == ((direction & CMobile::kRunningBit) != 0) &&
           mobile.GetGraphic() == graphic && mobile.GetStatusFlags() == flags;
}

// A full queue: the mobile stands at once where the server says.
void jump(CMobile& mobile, int32_t x, int32_t y, int8_t z, uint8_t direction, uint16_t graphic, uint16_t hue,
          uint8_t flags) {
    // A linked mobile leaves the draw list before its position and graphic change and joins again
    // afterwards, so it is filed by its new values. One that was not linked stays out.
    const bool linked = mobile.IsLinked();
    if (linked) mobile.RemoveFromDrawList();
    mobile.SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y), z);
    mobile.SetStepMovesLeft(1);
    mobile.SetGraphicRemapped(graphic);
    mobile.SetDirection(direction & kDirectionMask);
    setHues(mobile, hue);
    mobile.ClearSteps();
    mobile.SetStatusFlags(flags);
    mobile.SetStanding(false);
    if (linked) mobile.AddToDrawList();
}

void moveMobile(CMobile& mobile, int32_t x, int32_t y, int8_t z, uint8_t direction, uint16_t graphic,
                uint16_t hue, uint8_t flags) {
    mobile.SetLastActionTime(now());
    // Tested before anything is queued, so a step is never added to a full queue.
    if (mobile.GetStepCount() >= CMobile::kStepQueueSize) {
        jump(mobile, x, y, z, direction, graphic, hue, flags);
        return;
    }
    // Done before the test for a repeated message, so even an update that changes nothing else
    // ends the standing state.
    if (mobile.IsStanding()) {
        const bool linked = mobile.IsLinked();
        if (linked) mobile.RemoveFromDrawList();
        mobile.SetStanding(false);
        if (linked) mobile.AddToDrawList();
    }
    // A mobile made by the same message comes through here too, already placed by createAs; this
    // test keeps it from queueing a step to where it stands.
    if (sameAsNewest(mobile, x, y, z, direction, graphic, flags)) return;
    mobile.QueueStep({static_cast<uint16_t>(x), static_cast<uint16_t>(y), z, graphic, direction, flags});
}

// The player follows the mobile when it gets more than 3 tiles away; false when no path is found.
bool follow(const CMobile& mobile) {
    // True also stands for nothing to do: no player, nobody followed, or another mobile followed.
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || !player->IsFollowing() || player->GetFollowedSerial() != mobile.GetSerial())
        return true;
    if (mobile.InRangeOfPlayer(kFollowDistance)) return true;
    // The path leads to the end of the newest queued step, not to where the mobile is drawn at the
    // moment.
    int32_t tx = 0, ty = 0, tz = 0;
    mobile.GetNewestPosition(&tx, &ty, &tz);
    if (WorldGumps().WalkPathTo(tx, ty, tz)) return true;
    WorldTexts().ShowSystemText(0, 3, "Can't get there (follow)");
    return false;
}

// An item only gets its fields here and is placed later by HandleMove. A mobile is placed at once,
// since HandleMove merely queues steps for it and a step needs a place to start from.
void createAs(CDynamicItem& obj, int32_t x, int32_t y, int8_t z, uint8_t direction, uint16_t hue,
              uint16_t amount, uint8_t flags) {
    if (!obj.IsMobile()) {
        obj.SetDirection(direction);
        setHues(obj, hue);
        obj.SetAmount(amount);
        obj.SetStatusFlags(flags);
        return;
    }
    auto& mobile = static_cast<CMobile&>(obj);
    mobile.SetScreenOffset(0, 0);
    mobile.SetRunning((direction & CMobile::kRunningBit) != 0);
    mobile.SetDirection(direction & kDirectionMask);
    setHues(mobile, hue);
    mobile.SetDrawZ(z);
    mobile.PlaceInWorld(static_cast<int16_t>(x), static_cast<int16_t>(y), z);
    mobile.SetStatusFlags(flags);
    mobile.SetStanding(false);
}

} // namespace

namespace CObjectManager {

// The order of the tests decides: the serial comes before the graphic, and a graphic flagged both
// as map and as container becomes a map item.
CDynamicItem* CreateObject(uint32_t serial, uint16_t graphic, int8_t increment) {
    if ((serial & kItemSerialBit) == 0) return new CMobile(serial, graphic, increment);
    if (graphic == kCorpseGraphic) return new CCorpse(serial, kCorpseGraphic);
    if (IsMapGraphic(graphic)) return new CMapItem(serial, graphic, increment, 1);
    if (IsContainerGraphic(graphic)) return new CContainerObj(serial, graphic, increment, 1);
    return NewDynamicItem(serial, graphic, increment);
}

void HandleMove(uint32_t serial, uint16_t graphic, int8_t increment, uint16_t amount, uint16_t x, uint16_t y,
                int8_t z, uint8_t direction, uint16_t hue, uint8_t flags) {
    // Wider than the message's 16 bits, because wrapping can give a negative coordinate.
    int32_t atX = x, atY = y;
    if (const CPlayerMobile* player = g_pPlayerObject.get();
        player != nullptr && player->GetX() < MapManager::GetWrapWidth()) {
        atX = wrapped(x, player->GetX(), MapManager::GetWrapWidth());
        atY = wrapped(y, player->GetY(), MapManager::GetWrapHeight());
    }
    int32_t multiId = -1;
    if (graphic >= kFirstMultiGraphic) {
        // Graphic 0x4005 gives multi id 5, and the item itself takes graphic 1. An id of -1 means
        // an ordinary object, as 0 is a valid id.
        multiId = graphic - kFirstMultiGraphic;
        graphic = 1;
    }

    CDynamicItem* obj = FindObject(serial);
    const bool created = obj == nullptr;
    if (created) {
        obj = CreateObject(serial, graphic, increment);
        if (obj == nullptr) return;
        createAs(*obj, atX, atY, z, direction, hue, amount, flags);
    } else {
        if (!MemoryManager::validateObject(obj, __FILE_NAME__, __LINE__))
            VHReport::error(
                "CObjectManager::HandleMove: either pointer 'pObj' is not valid, or the data it points "
                "to is not valid. the program may crash!\n");
        // An item is placed afresh below, so it first leaves its old spot. Mobiles stay, as they
        // walk there by steps, and so does an item that already has its multi parts.
        if (!obj->IsMobile() && obj->GetMultiParts() == nullptr) obj->RemoveFromWorld();
    }

    if (!obj->IsMobile()) {
        obj->SetGraphicIncrement(increment);
        obj->SetDirection(direction);
        obj->SetAmount(amount);
        obj->SetStatusFlags(flags);
        obj->SetHue(NormalizeHue(hue));
        if (multiId < 0) {
            obj->SetGraphicRemapped(graphic);
            obj->PlaceInWorld(static_cast<int16_t>(atX), static_cast<int16_t>(atY), z);
        } else {
            obj->PlaceMulti(static_cast<int16_t>(atX), static_cast<int16_t>(atY), z, multiId);
        }
        // Set last, because the graphic it is derived from is settled only by the branches above.
        obj->SetDrawHue(RemappedArtHue(obj->GetGraphic(), obj->GetHue()));
    } else {
        auto& mobile = static_cast<CMobile&>(*obj);
        moveMobile(mobile, atX, atY, z, direction, graphic, hue, flags);
        if (!follow(mobile)) return;
    }

    if (created) BarkStash::Restore(*obj);
    // Has to stay the last step: the object may be gone after it.
    if (!obj->InUpdateRange() && !obj->IsMultiPart()) ReleaseObject(obj);
}

// False means that nothing was added. An item already known under the serial is not moved but
// released and made anew, so pointers to the old one must not be kept across this call.
bool AddItemToContainer(uint32_t serial, uint16_t graphic, int8_t increment, uint16_t amount, uint16_t x,
                        uint16_t y, uint32_t containerSerial, uint16_t hue) {
    CPlayerMobile* const player = g_pPlayerObject.get();
    CDynamicItem* container = nullptr;
    if (player != nullptr && containerSerial == player->GetSerial())
        container = player;
    else
        container = FindObject(containerSerial);
    // The cast to CContainerObj further down relies on this test.
    if (container == nullptr || !container->IsContainer()) return false;

    if (CDynamicItem* const existing = FindObject(serial)) {
        // Checked before the release, which takes an item's contents along: if the container lay
        // inside the existing item, it would vanish while still needed here.
        if (existing == player || existing == container || container->IsInside(existing)) {
            VHReport::error(
                "CObjectManager::AddItemToContainer: item 0x%08X cannot go into container 0x%08X, "
                "which is itself or inside it, or the player; the message is dropped.\n",
                serial, containerSerial);
            return false;
        }
        existing->Release();
    }

    CDynamicItem* const item = CreateObject(serial, graphic, increment);
    if (item == nullptr) return false;
    setHues(*item, hue);
    item->SetAmount(amount);
    item->AddToContainer(static_cast<CContainerObj*>(container), static_cast<int16_t>(x),
                         static_cast<int16_t>(y), 0);
    return true;
}

// Accepts null, and leaves the player alone because g_pPlayerObject owns it. Callers can therefore
// pass whatever a layer or a lookup gave them.
void ReleaseObject(CObj* object) {
    if (object == nullptr || object == g_pPlayerObject.get()) return;
    object->Release();
}

} // namespace CObjectManager

bool IsContainerGraphic(uint16_t graphic) {
    return (GetItemTileData(graphic).flags & kTileContainer) != 0;
}

bool IsMapGraphic(uint16_t graphic) {
    return (GetItemTileData(graphic).flags & kTileMap) != 0;
}

// Both ends of each range belong to it: 3833 and 7981 are scrolls, 3834 and 7980 are not.
bool IsScrollGraphic(uint16_t graphic) {
    return (graphic >= 3827 && graphic <= 3833) || (graphic >= 7981 && graphic <= 8044);
}
