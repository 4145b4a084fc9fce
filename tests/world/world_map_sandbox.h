// A map-manager test in its own install: the least install in the HD folder as a maximum install,
// map and statics files written sparsely by the test, the data cache and the map manager started
// over them, and everything back at its start state afterwards.
#pragma once

#include "core/data_cache.h"
#include "fixtures/le_writer.h"
#include "fixtures/map_digest_writer.h"
#include "fixtures/map_files_writer.h"
#include "fixtures/minimal_install.h"
#include "fixtures/tiledata_writer.h"
#include "render/render_dirty_rect.h"
#include "render/render_draw_item.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "support/file_manager_sandbox.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vhtest {

class MapSandbox : public FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
    }

    void TearDown() override {
        MapManager::ResetBlocks();
        ResetWorld();
        ResetDrawMapForTests();
        CDHDCache::shutdown();
        FileManagerSandbox::TearDown();
    }

    // The first facets' map; the statics stay empty unless written.
    void writeMap(const std::vector<fixtures::PlacedMapBlock>& blocks) {
        ASSERT_TRUE(fixtures::writeSparseMap(hd() / "map0.mul", blocks, fixtures::kFirstFacetBlocks));
    }
    void writeThirdFacetMap(const std::vector<fixtures::PlacedMapBlock>& blocks) {
        ASSERT_TRUE(fixtures::writeSparseMap(hd() / "map2.mul", blocks, fixtures::kThirdFacetBlocks));
    }
    void writeStatics(const std::vector<fixtures::PlacedStaticsBlock>& blocks) {
        ASSERT_TRUE(fixtures::writeSparseStatics(hd(), "staidx0.mul", "statics0.mul", blocks,
                                                 fixtures::kFirstFacetBlocks));
    }

    void writeTileData(const fixtures::TileDataDescription& d) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(d)));
    }

    void start() {
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        MapManager::startup();
    }

    // start, with the tile data loaded and the player placed in the world at (x, y, z): the world
    // around it is loaded.
    void startInWorld(int32_t x, int32_t y, int32_t z) {
        start();
        CObjectManager::startup();
        DrawManager::ClearMap();
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 400));
        g_pPlayerObject->PlaceInWorld(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                      static_cast<int16_t>(z));
        MapManager::SetPlayerPosition(x, y, z);
    }
};

// Every block of the first facets' grid that holds a tile of the square around (x, y).
inline std::vector<fixtures::PlacedMapBlock> blocksAround(int32_t x, int32_t y, int32_t radius, uint16_t tile,
                                                          int8_t z) {
    std::vector<fixtures::PlacedMapBlock> blocks;
    for (int32_t bx = (x - radius) >> 3; bx <= (x + radius) >> 3; ++bx) {
        for (int32_t by = (y - radius) >> 3; by <= (y + radius) >> 3; ++by)
            blocks.push_back({static_cast<uint32_t>(bx * 512 + by), fixtures::uniformBlock(tile, z)});
    }
    return blocks;
}

// Sets the z of one tile in blocks made by blocksAround.
inline void setCell(std::vector<fixtures::PlacedMapBlock>& blocks, int32_t x, int32_t y, uint16_t tile,
                    int8_t z) {
    for (fixtures::PlacedMapBlock& b : blocks) {
        if (b.number == static_cast<uint32_t>((x >> 3) * 512 + (y >> 3)))
            b.block.cells[static_cast<size_t>((x & 7) + (y & 7) * 8)] = {tile, z};
    }
}

// The land tile filed at exactly (x, y); null when there is none.
inline const CDrawItem* landAt(int32_t x, int32_t y) {
    for (const CDrawItem* item = DrawMapThingie::Head(x, y); item != nullptr; item = item->GetNext()) {
        if (item->IsLandTile() && item->GetX() == x && item->GetY() == y) return item;
    }
    return nullptr;
}

// A block of one tile at one height.
inline fixtures::PlacedMapBlock placedBlock(uint32_t number, uint16_t tile, int8_t z) {
    return {number, fixtures::uniformBlock(tile, z)};
}

} // namespace vhtest
