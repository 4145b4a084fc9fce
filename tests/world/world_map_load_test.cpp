// The world the map manager loads around the player: land tiles flat or stretched, the statics
// window, steps across the wrap seam, the strip beyond the wrapping area, lines of sight and the
// z-clip.
#include "scene/scene_land_tile.h"
#include "world/world_items.h"
#include "world/world_pools.h"
#include "world_map_sandbox.h"

#include <set>
#include <tuple>

namespace {

using MapLoading = vhtest::MapSandbox;
using vhtest::blocksAround;
using vhtest::landAt;
using vhtest::setCell;

constexpr uint16_t kTextured = 3;
constexpr uint16_t kPlain = 5;
constexpr uint16_t kTexture = 7;

fixtures::TileDataDescription groundTiles() {
    fixtures::TileDataDescription d;
    d.land[kTextured] = {0, kTexture, "grass"};
    d.land[kPlain] = {0, 0, "rock"};
    return d;
}

TEST_F(MapLoading, EveryTileAroundThePlayerGetsOneLandTileFlatOrStretched) {
    std::vector<fixtures::PlacedMapBlock> blocks = blocksAround(1004, 1004, 24, kTextured, 0);
    // Corners that differ: the tiles that share cell (1001, 1000) as a corner.
    setCell(blocks, 1001, 1000, kTextured, 4);
    // (1010, 1010) is level, but a cell of the 4 x 4 around it is not.
    setCell(blocks, 1012, 1009, kTextured, 2);
    // Land without a texture stays flat whatever its corners.
    setCell(blocks, 995, 995, kPlain, 0);
    setCell(blocks, 996, 995, kTextured, 9);
    writeMap(blocks);
    writeTileData(groundTiles());
    startInWorld(1004, 1004, 0);

    int tiles = 0;
    for (int32_t y = 1004 - 18; y <= 1004 + 18; ++y) {
        for (int32_t x = 1004 - 18; x <= 1004 + 18; ++x) {
            const CDrawItem* land = landAt(x, y);
            ASSERT_NE(land, nullptr) << x << "," << y;
            ++tiles;
        }
    }
    EXPECT_EQ(tiles, 37 * 37);
    EXPECT_EQ(landAt(1004 - 19, 1004), nullptr);
    EXPECT_EQ(landAt(1004, 1004 + 19), nullptr);

    const struct {
        int32_t x, y;
        bool stretched;
        int16_t z;
    } rows[] = {
        {1000, 1000, true, 1},  // corner 1 is 4 high: (0 + 4 + 0 + 0) / 4
        {1000, 999, true, 1},   // corner 2
        {1001, 1000, true, 1},  // corner 0
        {999, 1000, true, 0},   // level, but its 4 x 4 reaches (1001, 1000)
        {998, 1000, false, 0},  // its 4 x 4 stops a column short
        {1010, 1010, true, 0},  // level, with a neighbour that is not
        {1013, 1013, false, 0}, // level all round
        {995, 995, false, 0},   // no texture
    };
    for (const auto& r : rows) {
        const CDrawItem* land = landAt(r.x, r.y);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(land->IsStretchedLand(), r.stretched) << r.x << "," << r.y;
        EXPECT_EQ(land->GetZ(), r.z) << r.x << "," << r.y;
        EXPECT_EQ(land->GetGraphic(), r.x == 995 ? kPlain : kTextured);
    }
    // Reloading makes no second tile anywhere.
    MapManager::LoadAroundPlayer();
    int cellItems = 0;
    for (auto& cells : DrawMapThingie::table) {
        for (const CDrawItem* head : cells) {
            for (const CDrawItem* item = head; item != nullptr; item = item->GetNext())
                cellItems += item->IsLandTile();
        }
    }
    EXPECT_EQ(cellItems, 37 * 37);
}

TEST_F(MapLoading, ALevelTileBesideTheMapsEdgeIsFlat) {
    // The last rows of the map: the 4 x 4 around (2000, 4094), walked column by column, meets row
    // 4096 outside the map in its first column, before the raised cell in its third.
    std::vector<fixtures::PlacedMapBlock> blocks = blocksAround(2000, 4080, 24, kTextured, 0);
    setCell(blocks, 2001, 4093, kTextured, 3);
    writeMap(blocks);
    writeTileData(groundTiles());
    startInWorld(2000, 4080, 0);
    ASSERT_NE(landAt(2000, 4094), nullptr);
    EXPECT_FALSE(landAt(2000, 4094)->IsStretchedLand());
    EXPECT_FALSE(landAt(2000, 4090)->IsStretchedLand());
    EXPECT_TRUE(landAt(2000, 4093)->IsStretchedLand()) << "its 4 x 4 holds the raised cell and is all inside";
}

TEST_F(MapLoading, AStepEastAtTheWrapWidthLandsOnZeroAndShiftsEveryDrawItem) {
    std::vector<fixtures::PlacedMapBlock> blocks = blocksAround(5119, 100, 30, kPlain, 0);
    for (const auto& b : blocksAround(0, 100, 30, kPlain, 0)) blocks.push_back(b);
    setCell(blocks, 5118, 100, kPlain, 7);
    setCell(blocks, 2, 100, kPlain, -5);
    writeMap(blocks);
    writeStatics({{5118 / 8 * 512 + 100 / 8, {{1234, 5118 % 8, 100 % 8, 7, 0}}}});
    writeTileData(groundTiles());
    startInWorld(5119, 100, 0);

    // Inside the wrapping area the tiles east of the seam show the map's first columns.
    ASSERT_NE(landAt(5122, 100), nullptr);
    EXPECT_EQ(landAt(5122, 100)->GetZ(), -5);
    ASSERT_NE(landAt(5118, 100), nullptr);
    EXPECT_EQ(landAt(5118, 100)->GetZ(), 7);
    std::set<std::tuple<int, int, int>> before;
    for (auto& cells : DrawMapThingie::table) {
        for (const CDrawItem* head : cells) {
            for (const CDrawItem* item = head; item != nullptr; item = item->GetNext())
                before.insert({item->GetX(), item->GetY(), item->IsLandTile()});
        }
    }

    MapManager::MovePlayerBy(1, 0, 0);
    EXPECT_EQ(MapManager::GetPlayerPosition().x, 0);
    EXPECT_EQ(landAt(5118, 100), nullptr);
    ASSERT_NE(landAt(-2, 100), nullptr);
    EXPECT_EQ(landAt(-2, 100)->GetZ(), 7);
    ASSERT_NE(landAt(2, 100), nullptr);
    EXPECT_EQ(landAt(2, 100)->GetZ(), -5);
    EXPECT_EQ(g_pPlayerObject->GetX(), 5119 - 5120);
    // Every item that was there is there 5120 tiles further west; the new column comes on top.
    std::set<std::tuple<int, int, int>> after;
    for (auto& cells : DrawMapThingie::table) {
        for (const CDrawItem* head : cells) {
            for (const CDrawItem* item = head; item != nullptr; item = item->GetNext())
                after.insert({item->GetX(), item->GetY(), item->IsLandTile()});
        }
    }
    for (const auto& [x, y, land] : before) {
        EXPECT_TRUE(after.count({x - 5120, y, land})) << x << "," << y;
    }
    const CObj* stat = CObjectManager::GroundListOldest();
    bool found = false;
    for (; stat != nullptr; stat = stat->ground.next)
        found |= stat->GetGraphic() == 1234 && stat->GetX() == -2;
    EXPECT_TRUE(found) << "the static came along";
}

TEST_F(MapLoading, BeyondTheWrapWidthNothingWrapsAndOutsideTheStripIsTile580) {
    std::vector<fixtures::PlacedMapBlock> blocks = blocksAround(5130, 100, 30, kPlain, 0);
    setCell(blocks, 5130, 100, 44, 3);
    writeMap(blocks);
    writeTileData(groundTiles());
    startInWorld(5130, 100, 0);
    ASSERT_NE(landAt(5130, 100), nullptr);
    EXPECT_EQ(landAt(5130, 100)->GetGraphic(), 44);
    EXPECT_EQ(landAt(5130, 100)->GetZ(), 3);
    ASSERT_NE(landAt(5119, 100), nullptr);
    EXPECT_EQ(landAt(5119, 100)->GetGraphic(), MapManager::kOutsideStripTile);
    MapManager::MovePlayerBy(-1, 0, 0);
    EXPECT_EQ(MapManager::GetPlayerPosition().x, 5129) << "no wrapping beyond the wrap width";
}

TEST_F(MapLoading, TheStaticsWindowFollowsThePlayerBlockByBlock) {
    // One static in every block of a wide area, graphic 100 + its block column.
    std::vector<fixtures::PlacedStaticsBlock> statics;
    for (int32_t bx = 110; bx < 140; ++bx) {
        for (int32_t by = 110; by < 140; ++by)
            statics.push_back(
                {static_cast<uint32_t>(bx * 512 + by), {{static_cast<uint16_t>(100 + bx), 3, 4, 0, 0}}});
    }
    writeStatics(statics);
    writeTileData(groundTiles());
    // (1000, 1000): blocks (1000 - 18) >> 3 = 122 ... 127 both ways.
    startInWorld(1000, 1000, 0);
    const auto window = [] {
        std::set<std::pair<int, int>> blocks;
        for (const CObj* o = CObjectManager::GroundListOldest(); o != nullptr; o = o->ground.next) {
            if (!o->IsDynamic()) blocks.insert({o->GetX() >> 3, o->GetY() >> 3});
        }
        return blocks;
    };
    std::set<std::pair<int, int>> expected;
    for (int bx = 122; bx < 128; ++bx) {
        for (int by = 122; by < 128; ++by) expected.insert({bx, by});
    }
    EXPECT_EQ(window(), expected);
    EXPECT_EQ(MapManager::GetStaticsWindow().baseX, 122);
    EXPECT_EQ(MapManager::GetStaticsWindow().baseY, 122);

    // Within the block nothing changes; across it one column goes and one comes.
    MapManager::MovePlayerBy(1, 0, 0);
    EXPECT_EQ(window(), expected);
    for (int step = 0; step < 7; ++step) MapManager::MovePlayerBy(1, 0, 0);
    ASSERT_EQ(MapManager::GetPlayerPosition().x, 1008);
    for (int by = 122; by < 128; ++by) {
        expected.erase({122, by});
        expected.insert({128, by});
    }
    EXPECT_EQ(window(), expected);
    const auto& slots = MapManager::GetStaticsWindow().slots;
    EXPECT_EQ(std::count(slots.begin(), slots.end(), -1), 0);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 122 * 512 + 125), 0);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 128 * 512 + 125), 1);

    // The world cleared: the window is empty and is loaded whole again.
    MapManager::ResetBlocks();
    EXPECT_EQ(MapManager::GetStaticsWindow().baseX, MapManager::kNoWindow);
    MapManager::SetFacet(1);
    EXPECT_EQ(MapManager::GetStaticsWindow().baseX, MapManager::kNoWindow);
}

TEST_F(MapLoading, ThePlacementPreviewsObjectsOutlastTheStaticsWindow) {
    writeTileData(groundTiles());
    startInWorld(1000, 1000, 0);
    // Far outside the window the next step loads: a plain static there would be let go of.
    auto* preview = new CPreviewObj(300, 1100, 1000);
    ASSERT_TRUE(preview->inGroundList);
    for (int step = 0; step < 8; ++step) MapManager::MovePlayerBy(1, 0, 0);
    ASSERT_NE(MapManager::GetStaticsWindow().baseX, 122);
    EXPECT_EQ(CObjectManager::PreviewListHead(), preview);
    EXPECT_TRUE(preview->inGroundList);
    preview->Release();
}

TEST_F(MapLoading, ShadesAcrossTheWrapSeamComeFromTheTilesShown) {
    std::vector<fixtures::PlacedMapBlock> blocks = blocksAround(5115, 100, 30, kTextured, 0);
    for (const auto& b : blocksAround(3, 100, 30, kTextured, 0)) blocks.push_back(b);
    // A slope on both sides of the seam: (5118 ... 5119) and (0 ... 1).
    for (int32_t y = 95; y <= 105; ++y) {
        setCell(blocks, 5118, y, kTextured, 2);
        setCell(blocks, 5119, y, kTextured, 4);
        setCell(blocks, 0, y, kTextured, 6);
        setCell(blocks, 1, y, kTextured, 3);
    }
    writeMap(blocks);
    writeTileData(groundTiles());
    startInWorld(5110, 100, 0);
    const CDrawItem* east = landAt(5119, 100);
    ASSERT_NE(east, nullptr);
    ASSERT_TRUE(east->IsStretchedLand());
    const LandShape shown = static_cast<const CStretchedLand*>(east)->GetShape();

    // From the other side of the seam the same tile is (-1, 100).
    MapManager::SetPlayerPosition(2, 100, 0);
    const CDrawItem* west = landAt(-1, 100);
    ASSERT_NE(west, nullptr);
    ASSERT_TRUE(west->IsStretchedLand());
    EXPECT_EQ(static_cast<const CStretchedLand*>(west)->GetCorners(),
              static_cast<const CStretchedLand*>(east)->GetCorners());
    EXPECT_EQ(static_cast<const CStretchedLand*>(west)->GetShape().shade, shown.shade);
}

TEST_F(MapLoading, AnImpassableStaticBlocksTheLineOfSight) {
    writeStatics(
        {{1004 / 8 * 512 + 1004 / 8, {{200, 1006 % 8, 1004 % 8, 0, 0}, {201, 1004 % 8, 1006 % 8, 0, 0}}}});
    fixtures::TileDataDescription tiles = groundTiles();
    tiles.items[200] = {0x40, 0, 0, 0, 0, 0, 0, 10, "wall"};
    tiles.items[201] = {0, 0, 0, 0, 0, 0, 0, 10, "curtain"};
    writeTileData(tiles);
    startInWorld(1004, 1004, 0);

    const struct {
        int32_t fromX, fromY, fromZ, toX, toY, toZ;
        bool clear;
    } rows[] = {
        {1004, 1004, 0, 1008, 1004, 0, false},  // through the wall
        {1008, 1004, 0, 1004, 1004, 0, false},  // the other way
        {1005, 1004, 0, 1006, 1004, 0, true},   // adjacent: no inner point
        {1006, 1004, 0, 1008, 1004, 0, true},   // the wall is an end point
        {1004, 1004, 12, 1008, 1004, 12, true}, // above its height
        {1004, 1004, 0, 1008, 1004, 20, true},  // rising over it: z 10 at x 1006
        {1004, 1004, 0, 1004, 1008, 0, true},   // through the curtain, which does not block
        {1004, 1004, 0, 1004, 1004, 0, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(MapManager::IsLineClear(r.fromX, r.fromY, r.fromZ, r.toX, r.toY, r.toZ,
                                          MapManager::kLineBlockingFlags),
                  r.clear)
            << r.fromX << "," << r.fromY << "," << r.fromZ << " to " << r.toX << "," << r.toY << "," << r.toZ;
    }
}

TEST_F(MapLoading, LandAboveThePlayersHeadTurnsTheZClipOn) {
    writeMap(blocksAround(1004, 1004, 24, kPlain, 20));
    writeTileData(groundTiles());
    startInWorld(1004, 1004, 0);
    EXPECT_TRUE(DrawManager::IsZClipOn());
    EXPECT_EQ(DrawManager::GetZClipLevel(), 16);
    MapManager::SetPlayerPosition(1004, 1004, 2);
    EXPECT_EQ(DrawManager::GetZClipLevel(), 18);
    MapManager::SetPlayerPosition(1004, 1004, 4);
    EXPECT_FALSE(DrawManager::IsZClipOn()) << "20 is not above 4 + 16";
}

} // namespace
