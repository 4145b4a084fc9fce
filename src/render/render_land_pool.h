// The pools of land tiles: blocks of 128 tiles, all constructed when the block is made and never
// given back to the heap; a new block hands out its tiles in address order.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class Tile> class LandTilePool {
public:
    static constexpr size_t kTilesPerBlock = 128;

    // A free tile, or null when no block can be had.
    Tile* Take() {
        if (free_.empty() && !AddBlock()) return nullptr;
        Tile* tile = free_.back();
        free_.pop_back();
        return tile;
    }
    void Give(Tile* tile) { free_.push_back(tile); }

private:
    bool AddBlock() {
        std::unique_ptr<Tile[]> block(new (std::nothrow) Tile[kTilesPerBlock]);
        if (!block) return false;
        // Last to first onto the stack, so that the first comes off first.
        for (size_t i = kTilesPerBlock; i-- > 0;) free_.push_back(&block[i]);
        blocks_.push_back(std::move(block));
        return true;
    }

    std::vector<std::unique_ptr<Tile[]>> blocks_;
    std::vector<Tile*> free_;
};

// One pool per class for the whole run: it is never destroyed, so no tile outlives the draw map's
// globals at exit.
template <class Tile> LandTilePool<Tile>& landTilePool() {
    static auto* pool = new LandTilePool<Tile>;
    return *pool;
}
