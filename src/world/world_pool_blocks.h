// The block pool behind the pools of the world and of the scene's land tiles: blocks allocated
// whole and never freed, their objects handed out in address order.
#pragma once

#include "core/memory_manager.h"
#include "core/report_log.h"
#include "world/world_pools.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace PoolBlocks {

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

} // namespace PoolBlocks
