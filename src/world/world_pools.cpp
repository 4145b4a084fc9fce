// The pools of statics, plain items and land tiles. Each block is constructed whole, and its objects
// after the first wait on the free list so that they come out in address order; blocks live as long
// as the program.
#include "world/world_pools.h"

#include "core/memory_manager.h"
#include "core/report_log.h"
#include "scene/scene_land_tile.h"
#include "world/world_items.h"
#include "world/world_seasons.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace {

template <class T, uint32_t N> class Pool {
public:
    T* Take() {
        if (free_.empty() && !Grow()) return nullptr;
        T* const obj = free_.back();
        free_.pop_back();
        waiting_.erase(obj);
        return obj;
    }

    // False for an object already on the free list.
    bool Give(T* obj) {
        if (!waiting_.insert(obj).second) return false;
        free_.push_back(obj);
        return true;
    }

    bool Owns(const T* obj) const {
        for (T* block : blocks_) {
            if (obj >= block && obj < block + N) return true;
        }
        return false;
    }

    PoolStats Stats() const {
        return {static_cast<uint32_t>(blocks_.size()), static_cast<uint32_t>(free_.size())};
    }

private:
    bool Grow() {
        T* const block = new (std::nothrow) T[N];
        if (block == nullptr) return false;
        blocks_.push_back(block);
        for (uint32_t i = N; i-- > 0;) {
            if (!MemoryManager::validateObject(&block[i], __FILE_NAME__, __LINE__))
                VHReport::error(
                    "NewStaticObj: either pointer '&(p[i])' is not valid, or the data it points to is "
                    "not valid. the program may crash!\n");
            Give(&block[i]);
        }
        return true;
    }

    std::vector<T*> blocks_;
    std::vector<T*> free_;
    std::unordered_set<const T*> waiting_;
};

// Made once and never destroyed: pooled objects outlive every static of the program.
template <class T, uint32_t N> Pool<T, N>& pool() {
    static auto* p = new Pool<T, N>();
    return *p;
}

auto& staticPool() {
    return pool<CObj, kStaticObjBlock>();
}
auto& dynamicPool() {
    return pool<CDynamicItem, kDynamicItemBlock>();
}
auto& landPool() {
    return pool<CLandTile, kLandTileBlock>();
}
auto& stretchedPool() {
    return pool<CStretchedLand, kLandTileBlock>();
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

CLandTile* NewLandTile(uint16_t landId, uint32_t position, int16_t tileZ) {
    CLandTile* const tile = landPool().Take();
    if (tile != nullptr) tile->Init(landId, position, tileZ);
    return tile;
}

CStretchedLand* NewStretchedLand(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners) {
    CStretchedLand* const tile = stretchedPool().Take();
    if (tile != nullptr) tile->Init(landId, position, corners);
    return tile;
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

void CLandTile::Release() {
    if (IsLinked()) RemoveFromDrawList();
    landPool().Give(this);
}

void CStretchedLand::Release() {
    if (IsLinked()) RemoveFromDrawList();
    stretchedPool().Give(this);
}

PoolStats StaticObjPoolStats() {
    return staticPool().Stats();
}

PoolStats DynamicItemPoolStats() {
    return dynamicPool().Stats();
}
