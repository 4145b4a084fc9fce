// A map-manager test in its own install: the least install in the HD folder as a maximum install,
// map and statics files written sparsely by the test, the data cache and the map manager started
// over them, and everything back at its start state afterwards.
#pragma once

#include "core/data_cache.h"
#include "core/file_manager_sandbox.h"
#include "fixtures/le_writer.h"
#include "fixtures/map_digest_writer.h"
#include "fixtures/map_files_writer.h"
#include "fixtures/minimal_install.h"
#include "world/map_manager.h"
#include "world/seasons.h"

#include <gtest/gtest.h>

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
        CDHDCache::shutdown();
        ResetMapManager();
        g_Season = 1;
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

    void start() {
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        MapManager::startup();
    }
};

// A block whose cells are all flat at z except the cells given.
inline fixtures::PlacedMapBlock placedBlock(uint32_t number, uint16_t tile, int8_t z) {
    return {number, fixtures::uniformBlock(tile, z)};
}

} // namespace vhtest
