// The pools of statics and plain items. Each block is constructed whole, and its objects
// after the first wait on the free list so that they come out in address order; blocks live as long
// as the program.
#include "world/world_pools.h"

#include "world/world_items.h"
#include "world/world_pool_blocks.h"
#include "world/world_seasons.h"

namespace {

using PoolBlocks::pool;

auto& staticPool() {
    return pool<CObj, kStaticObjBlock>();
}
auto& dynamicPool() {
    return pool<CDynamicItem, kDynamicItemBlock>();
}

CObj* takeStatic(uint16_t graphic) {
    CObj* const obj = staticPool().Take();
    if (obj == nullptr) return nullptr;
    obj->inPool = false;
    obj->ResetStatic(graphic);
    return obj;
}

} // namespace

CObj* NewStaticObj(uint16_t graphic) {
    return takeStatic(GetSeasonStaticGraphic(graphic));
}

CObj* NewMultiPartObj(uint16_t graphic) {
    return takeStatic(graphic);
}

CDynamicItem* NewDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment) {
    CDynamicItem* const item = dynamicPool().Take();
    if (item == nullptr) return nullptr;
    item->inPool = false;
    item->ResetDynamic(serial, graphic, increment);
    return item;
}

void ReturnStaticObj(CObj* obj) {
    if (obj == nullptr || obj->inPool) return;
    if (!staticPool().Owns(obj)) {
        // A part made on the heap by someone else: it is not ours to keep.
        delete obj;
        return;
    }
    obj->inPool = true;
    staticPool().Give(obj);
}

void ReturnDynamicItem(CDynamicItem* item) {
    if (item == nullptr || item->inPool) return;
    if (!dynamicPool().Owns(item)) {
        delete item;
        return;
    }
    item->inPool = true;
    dynamicPool().Give(item);
}

PoolStats StaticObjPoolStats() {
    return staticPool().Stats();
}

PoolStats DynamicItemPoolStats() {
    return dynamicPool().Stats();
}
