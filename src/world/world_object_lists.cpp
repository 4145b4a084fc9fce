// The object manager's ground, light and animated lists, and its start-up and shut-down.
#include "core/least_managers.h"
#include "core/report_log.h"
#include "world/object_manager.h"
#include "world/world_object.h"
#include "world/world_tile_data.h"

namespace {

using LinkField = CObj::Links CObj::*;
using MemberFlag = bool CObj::*;

struct ObjectList {
    CObj* head = nullptr;
    CObj* tail = nullptr;
};

struct Lists {
    ObjectList ground;
    ObjectList light;
    ObjectList animated;
};

Lists& lists() {
    static Lists l;
    return l;
}

void linkBetween(ObjectList& list, CObj* obj, CObj* prev, CObj* next, LinkField link, MemberFlag member) {
    obj->*link = {next, prev};
    (prev != nullptr ? (prev->*link).next : list.head) = obj;
    (next != nullptr ? (next->*link).prev : list.tail) = obj;
    obj->*member = true;
}

void pushFront(ObjectList& list, CObj* obj, LinkField link, MemberFlag member) {
    linkBetween(list, obj, nullptr, list.head, link, member);
}

void pushBack(ObjectList& list, CObj* obj, LinkField link, MemberFlag member) {
    linkBetween(list, obj, list.tail, nullptr, link, member);
}

void unlink(ObjectList& list, CObj* obj, LinkField link, MemberFlag member) {
    if (!(obj->*member)) return;
    const CObj::Links l = obj->*link;
    (l.prev != nullptr ? (l.prev->*link).next : list.head) = l.next;
    (l.next != nullptr ? (l.next->*link).prev : list.tail) = l.prev;
    obj->*link = {};
    obj->*member = false;
}

// Forgets every member without touching the objects' other state.
void clear(ObjectList& list, LinkField link, MemberFlag member) {
    for (CObj* obj = list.head; obj != nullptr;) {
        CObj* next = (obj->*link).next;
        obj->*link = {};
        obj->*member = false;
        obj = next;
    }
    list = {};
}

void clearAll() {
    Lists& l = lists();
    clear(l.ground, &CObj::ground, &CObj::inGroundList);
    clear(l.light, &CObj::light, &CObj::inLightList);
    clear(l.animated, &CObj::animated, &CObj::inAnimatedList);
}

constexpr bool shinesAlways(uint16_t graphic) {
    return (graphic >= 15874 && graphic <= 15883) || (graphic >= 14612 && graphic <= 14633);
}

} // namespace

CObj::CObj(uint16_t graphic, int8_t increment) : increment_(increment) {
    SetGraphic(graphic & 0x3FFF);
}

CObj::~CObj() {
    Lists& l = lists();
    unlink(l.ground, this, &CObj::ground, &CObj::inGroundList);
    unlink(l.light, this, &CObj::light, &CObj::inLightList);
    unlink(l.animated, this, &CObj::animated, &CObj::inAnimatedList);
}

uint32_t CObj::GetTileFlags() const {
    return GetItemTileData(GetGraphic() + increment_).flags;
}

int32_t CObj::GetHeight() const {
    return GetItemTileData(GetGraphic() + increment_).height;
}

namespace CObjectManager {

void startup() {
    VHReport::message("CObjectManager::startup: begin.\n");
    clearAll();
    AllocateTileData();
    LoadTileData();
}

void shutdown() {
    clearAll();
    FreeTileData();
}

CObj* GroundListOldest() {
    return lists().ground.head;
}

CObj* LightListHead() {
    return lists().light.head;
}

CObj* AnimatedListHead() {
    return lists().animated.head;
}

void AppendToGroundList(CObj* obj) {
    if (obj == nullptr || obj->inGroundList) return;
    pushBack(lists().ground, obj, &CObj::ground, &CObj::inGroundList);
}

void RemoveFromGroundList(CObj* obj) {
    if (obj != nullptr) unlink(lists().ground, obj, &CObj::ground, &CObj::inGroundList);
}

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
    if (obj == nullptr || obj->inAnimatedList) return;
    pushFront(lists().animated, obj, &CObj::animated, &CObj::inAnimatedList);
}

void LeaveAnimatedList(CObj* obj) {
    if (obj != nullptr) unlink(lists().animated, obj, &CObj::animated, &CObj::inAnimatedList);
}

bool IsLightSource(const CObj& obj) {
    return (obj.GetTileFlags() & kTileLightSource) != 0 || shinesAlways(obj.GetGraphic());
}

void RebuildLightAndAnimatedLists() {
    Lists& l = lists();
    while (l.light.head != nullptr) LeaveLightList(l.light.head);
    clear(l.animated, &CObj::animated, &CObj::inAnimatedList);
    for (CObj* obj = l.ground.head; obj != nullptr; obj = obj->ground.next) {
        if ((GetItemTileData(obj->GetGraphic()).flags & kTileAnimated) != 0) JoinAnimatedList(obj);
        if (IsLightSource(*obj)) JoinLightList(obj);
    }
}

} // namespace CObjectManager
