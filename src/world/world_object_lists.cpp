// The object manager's lists: the object list with its serial index, the mobile, ground, light,
// animated, foliage and preview lists, and the manager's start-up and shut-down.
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "render/render_lighting.h"
#include "world/world_bark_stash.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Both ends are null when the list is empty, and both point to the same object when it has one
// member. The objects carry the links themselves, so joining or leaving allocates nothing.
template <class T> struct ObjectList {
    T* head = nullptr;
    T* tail = nullptr;
};

struct Lists {
    ObjectList<CObj> ground;
    ObjectList<CObj> light;
    ObjectList<CObj> animated;
    ObjectList<CObj> foliage;
    ObjectList<CObj> multiParts;
    ObjectList<CDynamicItem> objects;
    ObjectList<CMobile> mobiles;
    ObjectList<CPreviewObj> previews;
    // Changed only together with the mobile list: LinkMobile and UnlinkMobile test the membership
    // flag first, so a repeated call does not count twice.
    int32_t mobileCount = 0;
    // Every object of the object list by serial, oldest first: a serial the server reuses before
    // the old object goes finds the newest, as a walk from the head would.
    std::unordered_map<uint32_t, std::vector<CDynamicItem*>> bySerial;
    // The addresses of the members of the object list. A pointer noted earlier can be looked up
    // here without reading the object, which may be gone by then.
    std::unordered_set<const CObj*> live;
    DragState drag;
    bool liftPending = false;
    uint32_t lastUsed = 0;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
Lists g_Lists;

Lists& lists() {
    return g_Lists;
}

// The one place where an object enters a list. A null prev makes it the head and a null next makes
// it the tail; in an empty list both are null, so it becomes both. The link and the flag passed in
// must belong to the same list, since the flag alone tells later calls whether the object is a
// member.
template <class T, class M>
void linkBetween(ObjectList<T>& list, T* obj, T* prev, T* next, M link, bool T::*member) {
    obj->*link = {next, prev};
    (prev != nullptr ? (prev->*link).next : list.head) = obj;
    (next != nullptr ? (next->*link).prev : list.tail) = obj;
    obj->*member = true;
}

// The newest member ends up at the head. An object already in the list keeps its place, because
// linking it twice would cut the chain around its old position.
template <class T, class M> void pushFront(ObjectList<T>& list, T* obj, M link, bool T::*member) {
    if (obj->*member) return;
    linkBetween(list, obj, static_cast<T*>(nullptr), list.head, link, member);
}

// Keeps the oldest member at the head and the newest at the tail; the ground list depends on this
// order for its oldest and newest ends.
template <class T, class M> void pushBack(ObjectList<T>& list, T* obj, M link, bool T::*member) {
    if (obj->*member) return;
    linkBetween(list, obj, list.tail, static_cast<T*>(nullptr), link, member);
}

template <class T, class M> void unlink(ObjectList<T>& list, T* obj, M link, bool T::*member) {
    if (!(obj->*member)) return;
    // Copied first, since the object's own links are cleared below while its neighbours still have
    // to be joined to each other. For A, B, C, taking out B makes A's next C and C's prev A.
    const auto l = obj->*link;
    (l.prev != nullptr ? (l.prev->*link).next : list.head) = l.next;
    (l.next != nullptr ? (l.next->*link).prev : list.tail) = l.prev;
    obj->*link = {};
    obj->*member = false;
}

// Forgets every member without touching the objects' other state.
template <class T, class M> void forget(ObjectList<T>& list, M link, bool T::*member) {
    for (T* obj = list.head; obj != nullptr;) {
        // Read before the links are cleared, or the walk would end after the first member.
        T* next = (obj->*link).next;
        obj->*link = {};
        obj->*member = false;
        obj = next;
    }
    list = {};
}

// Deletes nothing: the objects stay with their owners and only lose their membership. The drag
// state, the pending lift and the last used serial are not lists and are reset by the callers.
void forgetAll() {
    Lists& l = lists();
    forget(l.ground, &CObj::ground, &CObj::inGroundList);
    forget(l.light, &CObj::light, &CObj::inLightList);
    forget(l.animated, &CObj::animated, &CObj::inAnimatedList);
    forget(l.foliage, &CObj::foliage, &CObj::inFoliageList);
    forget(l.multiParts, &CObj::multiPart, &CObj::inMultiPartList);
    forget(l.objects, &CDynamicItem::objectLinks, &CDynamicItem::inObjectList);
    forget(l.mobiles, &CMobile::mobileLinks, &CMobile::inMobileList);
    forget(l.previews, &CPreviewObj::previewLinks, &CPreviewObj::inPreviewList);
    l.bySerial.clear();
    l.live.clear();
    l.mobileCount = 0;
}

void index(CDynamicItem* item, uint32_t serial) {
    lists().bySerial[serial].push_back(item);
}

// The serial is passed in rather than read from the item, because ReindexObject calls this after
// the item has already taken its new one. A serial left without objects loses its entry, so the
// map does not grow with every serial ever seen.
void unindex(CDynamicItem* item, uint32_t serial) {
    auto& bySerial = lists().bySerial;
    const auto found = bySerial.find(serial);
    if (found == bySerial.end()) return;
    std::vector<CDynamicItem*>& items = found->second;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    if (items.empty()) bySerial.erase(found);
}

// Server objects first (a container takes its contents along), then whatever still stands in the
// world.
bool g_ShuttingDown = false;

void releaseEverything() {
    // Visible through IsShuttingDown for as long as the releases below run, and cleared again once
    // they are done.
    g_ShuttingDown = true;
    Lists& l = lists();
    CObjectManager::ClearWorld();
    while (l.objects.head != nullptr) {
        CDynamicItem* const item = l.objects.head;
        item->Release();
        // An object that did not leave the list would be met again and again.
        if (l.objects.head == item)
            unlink(l.objects, item, &CDynamicItem::objectLinks, &CDynamicItem::inObjectList);
    }
    while (l.previews.head != nullptr) l.previews.head->Release();
    g_ShuttingDown = false;
}

} // namespace

// Owns the player. ReleaseObject passes over this object, so it goes only when this pointer is
// reset or replaced.
std::unique_ptr<CPlayerMobile> g_pPlayerObject;

namespace CObjectManager {

// Starts from empty lists and a cleared drag state. The tile data table has to be allocated before
// it can be loaded.
void startup() {
    VHReport::message("CObjectManager::startup: begin.\n");
    forgetAll();
    lists().drag = DragState{};
    lists().liftPending = false;
    lists().lastUsed = 0;
    AllocateTileData();
    LoadTileData();
}

// The objects go first, while the tile data they take their flags from still exists; that table is
// freed last. The lists are forgotten only after the releases, which need them to find the
// objects.
void shutdown() {
    releaseEverything();
    forgetAll();
    DeathAnimList::Clear();
    BarkStash::Clear();
    lists().drag = DragState{};
    lists().liftPending = false;
    FreeTileData();
}

bool IsShuttingDown() {
    return g_ShuttingDown;
}

// The player is tried first and is found even when it is not in the object list. Otherwise the
// last entry under the serial wins: if an old and a new object share one, the new one is returned,
// and the old one again once the new one has left.
CDynamicItem* FindObject(uint32_t serial) {
    CPlayerMobile* player = g_pPlayerObject.get();
    if (player != nullptr && player->GetSerial() == serial) return player;
    const auto& bySerial = lists().bySerial;
    const auto found = bySerial.find(serial);
    return found != bySerial.end() && !found->second.empty() ? found->second.back() : nullptr;
}

CDynamicItem* ObjectListHead() {
    return lists().objects.head;
}
CMobile* MobileListHead() {
    return lists().mobiles.head;
}
int32_t MobileCount() {
    return lists().mobileCount;
}
CObj* GroundListOldest() {
    return lists().ground.head;
}
CObj* GroundListNewest() {
    return lists().ground.tail;
}
CObj* LightListHead() {
    return lists().light.head;
}
CObj* AnimatedListHead() {
    return lists().animated.head;
}
CObj* FoliageListHead() {
    return lists().foliage.head;
}
CObj* MultiPartListHead() {
    return lists().multiParts.head;
}
CPreviewObj* PreviewListHead() {
    return lists().previews.head;
}

// The only list here that grows at its tail, so a walk from the head meets objects in the order
// they were placed.
void AppendToGroundList(CObj* obj) {
    if (obj != nullptr) pushBack(lists().ground, obj, &CObj::ground, &CObj::inGroundList);
}

void RemoveFromGroundList(CObj* obj) {
    if (obj != nullptr) unlink(lists().ground, obj, &CObj::ground, &CObj::inGroundList);
}

// The flag is tested here as well as in pushFront, so the light area is marked dirty only when the
// list really changes.
void JoinLightList(CObj* obj) {
    if (obj == nullptr || obj->inLightList) return;
    pushFront(lists().light, obj, &CObj::light, &CObj::inLightList);
    DirtyLightArea(obj);
}

void LeaveLightList(CObj* obj) {
    if (obj == nullptr || !obj->inLightList) return;
    unlink(lists().light, obj, &CObj::light, &CObj::inLightList);
    DirtyLightArea(obj);
}

void JoinAnimatedList(CObj* obj) {
    if (obj != nullptr) pushFront(lists().animated, obj, &CObj::animated, &CObj::inAnimatedList);
}

void LeaveAnimatedList(CObj* obj) {
    if (obj != nullptr) unlink(lists().animated, obj, &CObj::animated, &CObj::inAnimatedList);
}

void JoinFoliageList(CObj* obj) {
    if (obj != nullptr) pushFront(lists().foliage, obj, &CObj::foliage, &CObj::inFoliageList);
}

void LeaveFoliageList(CObj* obj) {
    if (obj != nullptr) unlink(lists().foliage, obj, &CObj::foliage, &CObj::inFoliageList);
}

// The list, the serial index and the live set change together here and in UnlinkObject. The entry
// is filed under the serial the item has now, so a later change of serial must go through
// ReindexObject; otherwise UnlinkObject would look under the wrong serial and leave a stale
// pointer behind.
void LinkObject(CDynamicItem* item) {
    if (item == nullptr || item->inObjectList) return;
    pushFront(lists().objects, item, &CDynamicItem::objectLinks, &CDynamicItem::inObjectList);
    index(item, item->GetSerial());
    lists().live.insert(item);
}

void UnlinkObject(CDynamicItem* item) {
    if (item == nullptr || !item->inObjectList) return;
    unlink(lists().objects, item, &CDynamicItem::objectLinks, &CDynamicItem::inObjectList);
    unindex(item, item->GetSerial());
    lists().live.erase(item);
}

// Called after the item has its new serial. Going from 5 to 9, it leaves the entry of 5 and
// becomes the newest under 9. Its place in the object list does not change.
void ReindexObject(CDynamicItem* item, uint32_t oldSerial) {
    if (item == nullptr || !item->inObjectList) return;
    unindex(item, oldSerial);
    index(item, item->GetSerial());
}

// Compares the address only and never reads the object. Just what LinkObject has entered counts,
// so a plain static gives false even while it stands in the world.
bool IsLiveObject(const CObj* obj) {
    return obj != nullptr && lists().live.count(obj) != 0;
}

void LinkMobile(CMobile* mobile) {
    if (mobile == nullptr || mobile->inMobileList) return;
    pushFront(lists().mobiles, mobile, &CMobile::mobileLinks, &CMobile::inMobileList);
    ++lists().mobileCount;
}

void UnlinkMobile(CMobile* mobile) {
    if (mobile == nullptr || !mobile->inMobileList) return;
    unlink(lists().mobiles, mobile, &CMobile::mobileLinks, &CMobile::inMobileList);
    --lists().mobileCount;
}

void LinkPreview(CPreviewObj* preview) {
    if (preview != nullptr)
        pushFront(lists().previews, preview, &CPreviewObj::previewLinks, &CPreviewObj::inPreviewList);
}

void UnlinkPreview(CPreviewObj* preview) {
    if (preview != nullptr)
        unlink(lists().previews, preview, &CPreviewObj::previewLinks, &CPreviewObj::inPreviewList);
}

bool IsLightSource(const CObj& obj) {
    return (obj.GetTileFlags() & kTileLightSource) != 0 || ShinesAlways(obj.GetGraphic());
}

// The light list is emptied through LeaveLightList, so that the area of each former light is
// marked dirty; the animated list has no such effect and is simply forgotten. Only objects in the
// ground list can join again.
void RebuildLightAndAnimatedLists() {
    Lists& l = lists();
    while (l.light.head != nullptr) LeaveLightList(l.light.head);
    forget(l.animated, &CObj::animated, &CObj::inAnimatedList);
    for (CObj* obj = l.ground.head; obj != nullptr; obj = obj->ground.next) {
        if ((GetItemTileData(obj->GetGraphic()).flags & kTileAnimated) != 0) JoinAnimatedList(obj);
        if (IsLightSource(*obj)) JoinLightList(obj);
    }
}

DragState& Drag() {
    return lists().drag;
}
bool IsLiftPending() {
    return lists().liftPending;
}
void SetLiftPending(bool pending) {
    lists().liftPending = pending;
}
uint32_t LastUsedObject() {
    return lists().lastUsed;
}
void SetLastUsedObject(uint32_t serial) {
    lists().lastUsed = serial;
}

} // namespace CObjectManager

// A part that fails the check is reported and left out of the list, so later walks do not meet it.
void AddMultiComp(CObj* part) {
    if (!MemoryManager::validateObject(part, __FILE_NAME__, __LINE__)) {
        VHReport::error(
            "AddMultiComp: either pointer 'pObj' is not valid, or the data it points to is not valid. "
            "the program may crash!\n");
        return;
    }
    pushFront(lists().multiParts, part, &CObj::multiPart, &CObj::inMultiPartList);
}

void RemoveMultiComp(CObj* part) {
    if (part != nullptr) unlink(lists().multiParts, part, &CObj::multiPart, &CObj::inMultiPartList);
}
