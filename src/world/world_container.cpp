// Putting items into containers, in the order the container's graphic asks for, and onto the layer
// slots of mobiles.
#include "core/report_log.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_tile_data.h"

namespace {

// A vendor's lists: items by ascending x.
constexpr uint16_t kShopGraphic = 11000;
// Items by descending y.
constexpr uint16_t kStackedGraphic = 4006;

// The child the item goes before; null for the end of the list.
CDynamicItem* insertionPoint(const CContainerObj& container, const CDynamicItem& item) {
    CDynamicItem* const first = container.GetFirstChild();
    auto firstWhere = [first](auto goesBefore) {
        for (CDynamicItem* c = first; c != nullptr; c = c->sibling.next) {
            if (goesBefore(*c)) return c;
        }
        return static_cast<CDynamicItem*>(nullptr);
    };
    if (container.GetGraphic() == kShopGraphic)
        return firstWhere([&item](const CDynamicItem& c) { return c.GetX() >= item.GetX(); });
    if (container.GetGraphic() == kStackedGraphic)
        return firstWhere([&item](const CDynamicItem& c) { return c.GetY() <= item.GetY(); });
    if (container.IsSpellbookGraphic())
        return firstWhere([&item](const CDynamicItem& c) { return c.GetAmount() >= item.GetAmount(); });
    return first;
}

// The player never goes inside something, and nothing goes inside itself. Mobiles may stand in a
// vendor's lists, but are never worn.
bool canHold(const CObj& holder, const CObj& item) {
    return item.IsDynamic() && !item.IsPlayer() && &holder != &item && !holder.IsInside(&item);
}

// Out of the world or its former owner.
void takeOut(CDynamicItem& item) {
    if (!item.IsFresh() || item.inGroundList || item.IsLinked()) item.RemoveFromWorld();
    item.DetachFromOwner();
}

} // namespace

void CObj::AddToContainer(CContainerObj* container, int16_t itemX, int16_t itemY, int16_t itemZ) {
    if (container == nullptr) return;
    if (!canHold(*container, *this)) {
        VHReport::error("CObj::AddToContainer: the object cannot go into container 0x%08X; ignored.\n",
                        container->GetSerial());
        return;
    }
    auto& item = static_cast<CDynamicItem&>(*this);
    takeOut(item);
    SetPosition(itemX, itemY, itemZ);
    container->InsertChild(&item, insertionPoint(*container, item));
    item.SetOwner(container);
    fresh_ = 0;
    WorldObjectWindows().ItemAddedToContainer(*container, item);
    // A corpse on the ground is drawn with its contents.
    if (container->IsCorpse() && container->GetOwner() == nullptr && container->IsLinked()) {
        container->RemoveFromDrawList();
        container->AddToDrawList();
    }
}

bool CObj::Equip(CMobile* mobile, uint8_t layer) {
    if (mobile == nullptr) return false;
    if (layer >= CMobile::kLayerSlots) {
        VHReport::error("CObj::Equip: layer %u lies outside the %d layer slots; ignored.\n", layer,
                        CMobile::kLayerSlots);
        return false;
    }
    if (IsMobile() || !canHold(*mobile, *this)) {
        VHReport::error("CObj::Equip: the object cannot be worn by mobile 0x%08X; ignored.\n",
                        mobile->GetSerial());
        return false;
    }
    auto& item = static_cast<CDynamicItem&>(*this);
    // Two items on one slot would leave one of them owned by a mobile that no longer knows it.
    if (CDynamicItem* const worn = mobile->GetLayer(layer); worn != nullptr && worn != &item) worn->Release();
    takeOut(item);
    item.SetLayer(layer);
    mobile->SetLayer(layer, &item);
    item.SetOwner(mobile);
    fresh_ = 0;
    if (layer == CMobile::kMountLayer) mobile->SetMounted(true);
    if (layer == 0) return true;
    if (CObjectManager::IsLightSource(*this)) CObjectManager::JoinLightList(this);
    WorldObjectWindows().WornItemsChanged(*mobile);
    return true;
}
