// Server items: their life in the object list, taking them out of the world and out of their owner,
// containers with their children, map items with their pins, corpses and preview objects.
#include "world/world_items.h"

#include "render/render_dirty_rect.h"
#include "render/render_lighting.h"
#include "world/world_mobile.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_placement_preview.h"
#include "world/world_pools.h"
#include "world/world_tile_data.h"

#include <new>
#include <vector>

namespace {

constexpr uint8_t kLiftableFlag = 0x20;
constexpr uint8_t kHeaviestLiftable = 90;
constexpr uint16_t kSpellbookGraphics[] = {3834, 3643};

} // namespace

// --- plain items ---------------------------------------------------------------------------------

CDynamicItem::CDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment)
    : CObj(graphic, increment), serial_(serial) {
    // Every item joins the object list here, derived ones too; a class that wants to stay out must
    // unlink itself in its own constructor.
    CObjectManager::LinkObject(this);
}

CDynamicItem::CDynamicItem() = default;

CDynamicItem::~CDynamicItem() {
    LeaveServerWorld();
}

// Shared by the destructor, Release and ResetDynamic, so it must do no harm on an item that has
// left already. The windows are told first, while the item still has its serial, owner and place,
// and the object list is left last.
void CDynamicItem::LeaveServerWorld() {
    FreeMultiParts();
    shopName_.clear();
    shopPrice_ = 0;
    // The windows are gone already when shut-down releases what is left.
    if (!CObjectManager::IsShuttingDown()) WorldObjectWindows().ObjectDestroyed(*this);
    windows_ = {};
    if (IsPlaced() || inGroundList || IsLinked()) RemoveFromWorld();
    // A member kept out of the world is not drawable, and taking it out again does nothing.
    if (owner_ != nullptr) DetachFromOwner();
    CObjectManager::UnlinkObject(this);
}

// The pool flag makes a second release do nothing; otherwise the item would enter the pool twice.
// Containers and map items override this and are deleted instead.
void CDynamicItem::Release() {
    if (inPool) return;
    LeaveServerWorld();
    LeaveWorldModel();
    ReturnDynamicItem(this);
}

void CDynamicItem::ResetDynamic(uint32_t serial, uint16_t graphic, int8_t increment) {
    // The old identity goes first: the item leaves the object list while it still carries its old
    // serial, and is linked again once the new one is set.
    LeaveServerWorld();
    ResetObj(graphic, increment);
    serial_ = serial;
    owner_ = nullptr;
    statusFlags_ = 0;
    layer_ = 0;
    personalLight_ = 0;
    CObjectManager::LinkObject(this);
}

void CDynamicItem::SetSerial(uint32_t serial) {
    const uint32_t old = serial_;
    serial_ = serial;
    // The object list needs the old serial to find the entry it has to move.
    CObjectManager::ReindexObject(this, old);
}

CGump* CDynamicItem::GetWindow(int32_t slot) const {
    return slot >= 0 && slot < kWindowSlots ? windows_[static_cast<size_t>(slot)] : nullptr;
}

void CDynamicItem::SetWindow(int32_t slot, CGump* window) {
    if (slot >= 0 && slot < kWindowSlots) windows_[static_cast<size_t>(slot)] = window;
}

void CDynamicItem::SetMultiParts(std::unique_ptr<MultiCompList> parts) {
    FreeMultiParts();
    multiParts_ = std::move(parts);
}

void CDynamicItem::FreeMultiParts() {
    // Cleared before it goes, so that nothing reaches the list while its parts are released.
    std::unique_ptr<MultiCompList> parts = std::move(multiParts_);
    if (parts != nullptr) parts->Clear();
}

void CDynamicItem::SetStatusFlags(uint8_t flags) {
    statusFlags_ = flags;
}

// Being owned by a mobile is not enough: the item must also fill one of its layer slots.
bool CDynamicItem::IsEquipped() const {
    return owner_ != nullptr && owner_->IsMobile() &&
           static_cast<const CMobile*>(owner_)->FindLayerOf(this) >= 0;
}

// A weight of 90 can still be lifted; from 91 on the status flag is needed.
bool CDynamicItem::CanLift() const {
    return (statusFlags_ & kLiftableFlag) != 0 ||
           GetItemTileData(GetGraphic() + GetGraphicIncrement()).weight <= kHeaviestLiftable;
}

// Gives the centre of the drawn rectangle; either pointer may be null when that coordinate is not
// wanted.
void CDynamicItem::GetScreenPos(int32_t* screenX, int32_t* screenY) const {
    const plat::Rect& r = GetRect();
    if (screenX != nullptr) *screenX = (r.left + r.right) >> 1;
    if (screenY != nullptr) *screenY = (r.top + r.bottom) >> 1;
}

// Cuts the links on both sides and returns the former owner, or null if there was none. It tells
// no window; RemoveFromWorld does that for its callers.
CContainerObj* CDynamicItem::DetachFromOwner() {
    CContainerObj* const owner = owner_;
    if (owner == nullptr) return nullptr;
    if (owner->IsMobile()) {
        auto* mobile = static_cast<CMobile*>(owner);
        // Searched again after each slot is cleared, so an item found on several layers leaves
        // them all.
        for (int32_t layer = mobile->FindLayerOf(this); layer >= 0; layer = mobile->FindLayerOf(this)) {
            mobile->SetLayer(layer, nullptr);
            if (layer == CMobile::kMountLayer) mobile->SetMounted(false);
        }
    }
    // Does nothing for a worn item that was never in the child list.
    owner->RemoveChild(this);
    owner_ = nullptr;
    return owner;
}

void CDynamicItem::RemoveFromWorld() {
    if (!IsDrawable()) return;
    // Kept here because DetachFromOwner clears owner_, and the window calls at the end still need
    // the old owner.
    CContainerObj* const owner = owner_;
    if (owner == nullptr) {
        if (IsLinked()) RemoveFromDrawList();
    } else if (owner->IsMobile()) {
        owner->Invalidate();
    }
    CObjectManager::LeaveAnimatedList(this);
    CObjectManager::LeaveLightList(this);
    CObjectManager::LeaveFoliageList(this);
    // Only light that placing added is taken away again.
    if (owner == nullptr && personalLight_ != 0 && inGroundList) {
        g_PersonalLightLevel -= personalLight_;
        WorldObjectWindows().RebuildRadar();
        DrawManager::InvalidateAll();
    }
    // Must be asked before the detach, which empties the layer slot; afterwards the answer would
    // be false and the worn-items window would miss the change.
    const bool worn = IsEquipped();
    if (owner != nullptr) {
        if (owner->IsCorpse()) owner->Invalidate();
        DetachFromOwner();
    }
    CObjectManager::RemoveFromGroundList(this);
    SetFresh(true);
    // At shut-down the windows no longer exist, so the item leaves the world without telling them.
    if (CObjectManager::IsShuttingDown()) return;
    if (owner != nullptr) {
        // The cast holds because an item counts as worn only when its owner is a mobile.
        if (worn) WorldObjectWindows().WornItemsChanged(*static_cast<CMobile*>(owner));
        WorldObjectWindows().ItemLeftContainer(*owner, *this);
    }
    WorldObjectWindows().ObjectLeftWorld(*this);
}

// --- containers ----------------------------------------------------------------------------------

CContainerObj::CContainerObj(uint32_t serial, uint16_t graphic, int8_t increment, int keepInList)
    : CDynamicItem(serial, graphic, increment) {
    // The base constructor has already linked the item, so keeping it out means taking it out
    // again.
    if (keepInList == 0) CObjectManager::UnlinkObject(this);
}

// Leaves the world before the sprite parts and contents are released, while the object is still a
// container; in the base destructor virtual calls would no longer reach this class. The contents
// go last, once the container's window is closed.
CContainerObj::~CContainerObj() {
    if (IsPlaced() || inGroundList || IsLinked()) RemoveFromWorld();
    ReleaseSpriteParts("CContainerObj::~CContainerObj: bigMobComponents is NULL or 0xdddddddd \n");
    if (!CObjectManager::IsShuttingDown()) WorldObjectWindows().DeleteContainerWindow(*this);
    openGump_ = nullptr;
    ReleaseContents();
}

// Not pooled: the pointer is invalid after this call.
void CContainerObj::Release() {
    delete this;
}

bool CContainerObj::IsSpellbookGraphic() const {
    for (const uint16_t graphic : kSpellbookGraphics) {
        if (GetGraphic() == graphic) return true;
    }
    return false;
}

// Links the item before the given child, or at the end for null, which walks the whole list. That
// child must belong to this container. An item already in a list is ignored, so it has to be
// removed first. The owner is left for the caller to set.
void CContainerObj::InsertChild(CDynamicItem* item, CDynamicItem* before) {
    if (item == nullptr || item->inChildList) return;
    CDynamicItem* prev = nullptr;
    if (before == nullptr) {
        for (CDynamicItem* c = firstChild_; c != nullptr; c = c->sibling.next) prev = c;
    } else {
        prev = before->sibling.prev;
    }
    // Putting X before B in A, B: X gets next B and previous A, then A's next and B's previous
    // become X. With no previous child, X becomes the first.
    item->sibling = {before, prev};
    (prev != nullptr ? prev->sibling.next : firstChild_) = item;
    if (before != nullptr) before->sibling.prev = item;
    item->inChildList = true;
}

// Only the links change; owner_ stays, and DetachFromOwner clears it. The flag does not say whose
// list the item is in, so call this on the container that holds it.
void CContainerObj::RemoveChild(CDynamicItem* item) {
    if (item == nullptr || !item->inChildList) return;
    CDynamicItem* const prev = item->sibling.prev;
    CDynamicItem* const next = item->sibling.next;
    if (prev != nullptr)
        prev->sibling.next = next;
    else if (firstChild_ == item)
        firstChild_ = next;
    if (next != nullptr) next->sibling.prev = prev;
    item->sibling = {};
    item->inChildList = false;
}

void CContainerObj::ReleaseContents() {
    // Takes the head anew each round, since releasing a child unlinks it and may free it. A child
    // that is a container releases its own contents on the way.
    while (CDynamicItem* const child = firstChild_) {
        child->Release();
        // A child that did not let go would be met again and again.
        if (firstChild_ == child) RemoveChild(child);
    }
}

// --- map items -----------------------------------------------------------------------------------

CMapItem::CMapItem(uint32_t serial, uint16_t graphic, int8_t increment, int keepInList)
    : CDynamicItem(serial, graphic, increment) {
    if (keepInList == 0) CObjectManager::UnlinkObject(this);
}

CMapItem::~CMapItem() {
    if (!CObjectManager::IsShuttingDown()) WorldObjectWindows().DeleteMapWindow(*this);
    mapWindow_ = nullptr;
}

void CMapItem::Release() {
    delete this;
}

// Indexes count from 0, and one out of range changes nothing. With three pins, an insert at 3 adds
// at the end, while a move or removal at 3 is ignored.
void CMapItem::EditPin(int32_t operation, int32_t index, uint16_t pinX, uint16_t pinY) {
    const bool inList = index >= 0 && static_cast<size_t>(index) < pins_.size();
    // A bad index falls back to the beginning, so that no iterator outside the list is formed; the
    // move and remove cases use it only when the index is valid.
    const auto at = pins_.begin() + (inList ? index : 0);
    switch (operation) {
    case kPinAppend:
        pins_.push_back({pinX, pinY});
        break;
    case kPinInsert:
        if (index >= 0 && static_cast<size_t>(index) <= pins_.size())
            pins_.insert(pins_.begin() + index, {pinX, pinY});
        break;
    case kPinMove:
        if (inList) *at = {pinX, pinY};
        break;
    case kPinRemove:
        if (inList) pins_.erase(at);
        break;
    case kPinClear:
        pins_.clear();
        break;
    default:
        break;
    }
}

// --- corpses -------------------------------------------------------------------------------------

CCorpse::CCorpse(uint32_t serial, uint16_t graphic) : CContainerObj(serial, graphic) {}

CCorpse::~CCorpse() {
    // Leaves the draw list before the container's destructor releases the sprite parts and
    // contents it is drawn with.
    if (IsLinked()) RemoveFromDrawList();
}

// A layer outside the table reads as 0, the same as an unfilled one.
uint32_t CCorpse::GetEquipment(int32_t layer) const {
    return layer >= 0 && layer < kEquipmentLayers ? equipment_[static_cast<size_t>(layer)] : 0;
}

bool CCorpse::SetEquipment(int32_t layer, uint32_t serial) {
    if (layer < 0 || layer >= kEquipmentLayers) return false;
    equipment_[static_cast<size_t>(layer)] = serial;
    return true;
}

// --- previews ------------------------------------------------------------------------------------

namespace {

// Made once and never destroyed, as the other pools: a pooled object may be met at any exit.
std::vector<CPreviewObj*>& previewPool() {
    static auto* pool = new std::vector<CPreviewObj*>();
    return *pool;
}
uint32_t g_PreviewObjsMade = 0;

} // namespace

CPreviewObj::CPreviewObj(uint16_t graphic, int16_t placeX, int16_t placeY) : CObj(graphic) {
    Place(graphic, placeX, placeY);
}

// Serves new and reused objects alike, so it resets all the old state before linking. Placing
// comes last because it needs the height worked out here.
void CPreviewObj::Place(uint16_t graphic, int16_t placeX, int16_t placeY) {
    ResetObj(graphic, 0);
    CObjectManager::LinkPreview(this);
    SetDrawHue(0);
    // While the placement preview has a list, its height applies; otherwise the object rests on
    // the top item of the tile.
    const int32_t previewZ = g_pPlacementPreview != nullptr && g_pPlacementPreview->HasList()
                                 ? g_pPlacementPreview->CurrentZ()
                                 : GetTopItemZ(placeX, placeY);
    PlaceInWorld(placeX, placeY, static_cast<int16_t>(previewZ));
}

CPreviewObj::~CPreviewObj() {
    CObjectManager::UnlinkPreview(this);
}

void CPreviewObj::Release() {
    if (!pooled) {
        delete this;
        return;
    }
    // An object with none of these three marks is back in the pool already. Adding it again would
    // let two callers receive the same object.
    if (!inPreviewList && !IsLinked() && !inGroundList) return;
    ResetObj(GetGraphic(), 0);
    CObjectManager::UnlinkPreview(this);
    previewPool().push_back(this);
}

CPreviewObj* NewPreviewObj(uint16_t graphic, int16_t placeX, int16_t placeY) {
    std::vector<CPreviewObj*>& pool = previewPool();
    if (pool.empty()) {
        auto* made = new (std::nothrow) CPreviewObj(graphic, placeX, placeY);
        if (made == nullptr) return nullptr;
        // Set after construction, so that Release returns it to the pool instead of deleting it.
        made->pooled = true;
        ++g_PreviewObjsMade;
        return made;
    }
    // The object returned last is reused first; it keeps its old graphic until Place resets it.
    CPreviewObj* const obj = pool.back();
    pool.pop_back();
    obj->Place(graphic, placeX, placeY);
    return obj;
}

// The first number counts objects ever made for the pool, the second those waiting in it: 5 made
// and 2 waiting means 3 in use.
PreviewPoolStats PreviewObjPoolStats() {
    return {g_PreviewObjsMade, static_cast<uint32_t>(previewPool().size())};
}
