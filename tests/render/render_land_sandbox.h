// A land-drawing test in its own install: land art, textures and land tile data written by the
// test, the data cache and the tables started over them, a target of its own, and everything back
// at its start state afterwards.
#pragma once

#include "core/data_cache.h"
#include "fixtures/art_writer.h"
#include "fixtures/def_writer.h"
#include "fixtures/le_writer.h"
#include "fixtures/minimal_install.h"
#include "fixtures/texture_writer.h"
#include "fixtures/tiledata_writer.h"
#include "render/render_graphic_manager.h"
#include "render/render_land.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "support/file_manager_sandbox.h"
#include "world/world_defs.h"
#include "world/world_object_manager.h"
#include "world/world_pools.h"
#include "world/world_tile_data.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vhtest {

// A land art item whose every pixel is colour.
inline fixtures::IndexedItem uniformLandArt(uint32_t landId, uint16_t colour) {
    std::array<uint16_t, 44 * 44> square;
    square.fill(colour);
    return {landId, fixtures::encodeLandArt(square), 0};
}

class LandSandbox : public FileManagerSandbox {
protected:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    void SetUp() override {
        FileManagerSandbox::SetUp();
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
        pixels_.assign(static_cast<size_t>(kWidth * kHeight), 0);
    }

    void TearDown() override {
        ResetSpanState();
        ResetDrawMapForTests();
        g_pPlayerObject.reset();
        GraphicManager::shutdown();
        DefManager::Free();
        CObjectManager::FreeTileData();
        CDHDCache::shutdown();
        FileManagerSandbox::TearDown();
    }

    void writeArt(const std::vector<fixtures::IndexedItem>& items) {
        fixtures::IndexDataDescription d;
        d.items = items;
        ASSERT_TRUE(fixtures::writeArtFiles(hd(), d));
    }
    void writeTextures(const std::vector<fixtures::IndexedItem>& items) {
        fixtures::IndexDataDescription d;
        d.items = items;
        ASSERT_TRUE(fixtures::writeTextureFiles(hd(), d));
    }
    void writeTileData(const fixtures::TileDataDescription& d) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(d)));
    }
    void writeDefs(const fixtures::DefFilesDescription& d) { ASSERT_TRUE(fixtures::writeDefFiles(hd(), d)); }

    // The data cache, the tile data, the remaps and the grey table; the draw target is the test's.
    void start() {
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        CObjectManager::AllocateTileData();
        CObjectManager::LoadTileData();
        ASSERT_TRUE(DefManager::Load());
        GraphicManager::startup();
        SetDrawTarget(pixels_.data(), kWidth);
    }

    plat::Rect whole() const { return {0, 0, kWidth, kHeight}; }
    uint16_t at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y * kWidth + x)]; }
    void clear() { std::fill(pixels_.begin(), pixels_.end(), 0); }

    std::vector<uint16_t> pixels_;
};

} // namespace vhtest
