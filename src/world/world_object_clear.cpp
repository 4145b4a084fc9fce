// Emptying the world at log-out, and dropping what leaves the update range. Both walk lists whose
// members a release may take along (a mobile its worn items, a container its contents), so each walk
// first notes what it will release and then releases only what is still alive.
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "world/world_mobile.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"

#include <vector>

namespace {

bool isStatic(const CObj& obj) {
    return !obj.IsDynamic() && !obj.IsMultiPart();
}

void releaseLive(const std::vector<CDynamicItem*>& items) {
    for (CDynamicItem* item : items) {
        if (CObjectManager::IsLiveObject(item)) CObjectManager::ReleaseObject(item);
    }
}

std::vector<CDynamicItem*> topLevelObjects() {
    std::vector<CDynamicItem*> top;
    for (CDynamicItem* item = CObjectManager::ObjectListHead(); item != nullptr;
         item = item->objectLinks.next) {
        if (item->GetOwner() == nullptr) top.push_back(item);
    }
    return top;
}

} // namespace

namespace CObjectManager {

void ClearWorld() {
    if (CPlayerMobile* player = g_pPlayerObject.get()) {
        if (!player->IsFresh() || player->inGroundList || player->IsLinked()) player->RemoveFromWorld();
        // Every slot: an item left worn would be kept by a player that outlives the world.
        for (int32_t layer = 0; layer < CMobile::kLayerSlots; ++layer) ReleaseObject(player->GetLayer(layer));
    }
    // Statics are released one by one: none takes another along.
    for (CObj* obj = GroundListOldest(); obj != nullptr;) {
        CObj* const next = obj->ground.next;
        if (isStatic(*obj)) obj->Release();
        obj = next;
    }
    // A multi item takes its parts along, the placed and the out-of-range ones alike.
    releaseLive(topLevelObjects());
    // An object whose owner went without it would be unreachable: none may stay.
    while (CDynamicItem* const left = ObjectListHead()) {
        ReleaseObject(left);
        if (ObjectListHead() == left) UnlinkObject(left);
    }
}

void PlaceMultiPartsByRange() {
    for (CObj* part = MultiPartListHead(); part != nullptr; part = part->multiPart.next) {
        if (!MemoryManager::validateObject(part, __FILE_NAME__, __LINE__)) {
            VHReport::error(
                "CObjectManager::UpdateMovement: either pointer 'pMyObj' is not valid, or the data it "
                "points to is not valid. breaking out of loop.\n");
            break;
        }
        const bool inRange = part->InUpdateRange();
        if (!inRange && !part->IsFresh()) {
            part->RemoveFromWorld();
        } else if (inRange && part->IsFresh()) {
            part->PlaceInWorld(part->GetX(), part->GetY(), part->GetZ());
        }
    }
}

void DropOutOfRange(CDynamicItem* item) {
    if (WorldObjectWindows().IsPartyMember(item->GetSerial())) {
        item->RemoveFromWorld();
        item->SetDrawable(false);
    } else {
        ReleaseObject(item);
    }
}

void RemoveOutOfRange() {
    PlaceMultiPartsByRange();
    std::vector<CDynamicItem*> dropped;
    for (CDynamicItem* item : topLevelObjects()) {
        if (!item->InUpdateRange()) dropped.push_back(item);
    }
    for (CDynamicItem* item : dropped) {
        if (IsLiveObject(item)) DropOutOfRange(item);
    }
}

} // namespace CObjectManager
