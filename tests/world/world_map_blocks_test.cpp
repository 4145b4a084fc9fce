// Where the map manager reads a tile from: block and cell numbering, the difference lists, the
// facets' geometry, the land queries at the map's edges, distances, and the map-block check.
#include "net/client_sock.h"
#include "world/world_test_hooks.h"
#include "world_map_sandbox.h"

#include <memory>

namespace {

using MapBlocks = vhtest::MapSandbox;
using fixtures::MapBlock;
using fixtures::PlacedMapBlock;
using fixtures::uniformBlock;
using vhtest::placedBlock;

// Tile (1234, 567) of the first facets: block column 154 of 512-block columns, row 70, cell 2 + 7 * 8.
constexpr uint32_t kBlock = 154 * 512 + 70;
// Block numbers run down a column, so the next number is the block one row below, tiles y = 568 to
// 575.
constexpr uint32_t kBlockBelow = kBlock + 1;
// Row 7 is a block's last, so the corners at y + 1 lie in kBlockBelow, in its cells 2 and 3;
// column 2 is not the last, so x + 1 stays in the same block.
constexpr int kCell = 58;

TEST_F(MapBlocks, TileAndCornersComeFromTheirBlocksAndCells) {
    MapBlock a = uniformBlock(3, 0);
    a.cells[kCell] = {0x0123, 7};
    a.cells[kCell + 1] = {0x0124, 9};
    MapBlock b = uniformBlock(3, 0);
    b.cells[2] = {5, 12};
    b.cells[3] = {5, -4};
    // The map's last tile, (6143, 4095).
    MapBlock last = uniformBlock(3, 0);
    last.cells[63] = {0x44, -20};
    // 6143 >> 3 = 767 and 4095 >> 3 = 511 give the last block; both remainders are 7, hence cell
    // 63.
    writeMap({{kBlock, a}, {kBlockBelow, b}, {767 * 512 + 511, last}});
    start();

    EXPECT_EQ(MapManager::GetBlockNumber(1234, 567), kBlock);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 7);
    EXPECT_EQ(MapManager::GetLandTileId(1234, 567), 0x0123);
    EXPECT_EQ(MapManager::GetLandTileId(1235, 567), 0x0124);
    // The corners go round the tile: itself, x + 1, both + 1, y + 1.
    EXPECT_EQ(MapManager::GetCornerZ(1234, 567), (std::array<int8_t, 4>{7, 9, -4, 12}));
    const auto bytes = MapManager::GetMapBlock(kBlock);
    // A header of 4 bytes comes first, then 3 bytes a cell: the tile id with its low byte first,
    // and the height. Cell 58 starts at 4 + 174 = 178.
    EXPECT_EQ(bytes[4 + 3 * kCell], 0x23);
    EXPECT_EQ(bytes[5 + 3 * kCell], 0x01);
    EXPECT_EQ(bytes[6 + 3 * kCell], 7);

    // The height wraps once by the map's size; the id and the corners do not.
    EXPECT_EQ(MapManager::GetLandZ(6143, 4095), -20);
    EXPECT_EQ(MapManager::GetLandZ(-1, -1), -20);
    EXPECT_EQ(MapManager::GetLandZ(6143 + 6144, 0), 0) << "farther than one map size out";
    EXPECT_EQ(MapManager::GetLandTileId(-1, 0), MapManager::kOutsideMapTile);
    EXPECT_EQ(MapManager::GetLandTileId(0, 4096), MapManager::kOutsideMapTile);
    EXPECT_EQ(MapManager::GetCornerZ(6144, 3), (std::array<int8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(MapManager::GetCornerZ(6143, 4095), (std::array<int8_t, 4>{-20, 0, 0, 0}))
        << "the corners past the last tile wrap to the map's first row and column";

    // A block the grid does not hold reads as an empty one.
    EXPECT_EQ(MapManager::GetMapBlock(768 * 512)[6], 0);
}

TEST_F(MapBlocks, ABlockTheMapFileLacksReadsAsLevelTileZeroWithOneReport) {
    // The least install's map holds block 0 only.
    start();
    EXPECT_EQ(MapManager::GetLandZ(100, 100), 0);
    EXPECT_EQ(MapManager::GetLandTileId(100, 100), 0);
    EXPECT_NE(std::string(VHReport::lastText()).find("is not in its file"), std::string::npos)
        << VHReport::lastText();
    // Overwrites the last text, so a second report from the next read would show.
    VHReport::message("later");
    EXPECT_EQ(MapManager::GetCornerZ(200, 200), (std::array<int8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(VHReport::lastText(), "later") << "once per map file";
}

TEST_F(MapBlocks, LandTilesTakeTheSeasonsSubstitute) {
    writeMap({placedBlock(0, 196, 0)});
    start();
    EXPECT_EQ(MapManager::GetLandTileId(3, 3), 196);
    // The season changes between two reads of the same tile, so the substitute is chosen when the
    // id is asked for; the map file still holds 196.
    SetSeasonForTest(3);
    EXPECT_EQ(MapManager::GetLandTileId(3, 3), 282);
}

TEST_F(MapBlocks, DifferenceListsReplaceBlocksOnceTheServerEnablesThem) {
    writeMap({placedBlock(kBlock, 3, 1)});
    writeStatics({{kBlock, {{100, 2, 7, 5, 0}}}});
    // The block stands twice in the first facet's list: the later place counts.
    const std::vector<PlacedMapBlock> first = {placedBlock(5, 3, 10), placedBlock(kBlock, 3, 20),
                                               placedBlock(kBlock, 3, 30)};
    const std::vector<PlacedMapBlock> second = {placedBlock(kBlock, 3, 40)};
    ASSERT_TRUE(fixtures::writeMapDifferences(hd(), 0, first));
    ASSERT_TRUE(fixtures::writeMapDifferences(hd(), 1, second));
    const std::vector<fixtures::PlacedStaticsBlock> statics = {
        {kBlock, {{200, 1, 1, 0, 0}, {201, 1, 2, 0, 0}}}};
    ASSERT_TRUE(fixtures::writeStaticsDifferences(hd(), 0, statics));
    start();

    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 1) << "no list is enabled yet";
    EXPECT_EQ(MapManager::GetStaticsBlock(kBlock).size(), 7u);
    // The third and fourth counts are how many places of the first and second facet's map lists
    // apply. With 2 the search ends at the height 20; with 3, further down, the later entry of
    // height 30 for the same block takes over.
    CDHDCache::SetDiffEnabledCounts(1, 0, 2, 0);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 20) << "only the first two places are enabled";
    const auto records = MapManager::GetStaticsBlock(kBlock);
    // A statics record takes 7 bytes. Two records mean that the list's statics replace the file's
    // single one; added to it they would make 21 bytes.
    ASSERT_EQ(records.size(), 14u);
    EXPECT_EQ(records[0], 200);
    CDHDCache::SetDiffEnabledCounts(1, 0, 3, 1);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 30);

    MapManager::SetFacet(1);
    EXPECT_EQ(MapManager::GetMapWidth(), 6144);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 40) << "the second facet reads its own list";
    EXPECT_EQ(MapManager::GetStaticsBlock(kBlock).size(), 7u) << "and has no statics differences";
    // A facet number that does not exist falls back to 0, where the three enabled places still
    // apply.
    MapManager::SetFacet(5);
    EXPECT_EQ(MapManager::GetFacet(), 0);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 30);
}

TEST_F(MapBlocks, TheThirdFacetHasItsOwnGridAndFiles) {
    // Block 30870 is (1234, 567) in the third facet's 200-block columns; in the first facets' grid
    // the same number is a different place, which must not be read.
    writeMap({placedBlock(154 * 200 + 70, 3, 9)});
    // The second block is the grid's last: 2303 >> 3 = 287 and 1599 >> 3 = 199.
    writeThirdFacetMap({placedBlock(154 * 200 + 70, 4, 5), placedBlock(287 * 200 + 199, 6, -3)});
    ASSERT_TRUE(fixtures::writeMapDifferences(
        hd(), 0, std::vector<PlacedMapBlock>{placedBlock(154 * 200 + 70, 3, 50)}));
    start();
    // Enables the first facet's list, whose height 50 sits under the same block number; seeing it
    // in the third facet would mean the lists are not kept apart.
    CDHDCache::SetDiffEnabledCounts(0, 0, 1, 1);

    MapManager::SetFacet(2);
    EXPECT_EQ(MapManager::GetFacet(), 2);
    EXPECT_EQ(MapManager::GetMapWidth(), 2304);
    EXPECT_EQ(MapManager::GetMapHeight(), 1600);
    EXPECT_EQ(MapManager::GetWrapWidth(), 2304);
    EXPECT_EQ(MapManager::GetWrapHeight(), 1600);
    EXPECT_EQ(MapManager::GetBlocksWide(), 288);
    EXPECT_EQ(MapManager::GetBlocksHigh(), 200);
    EXPECT_EQ(MapManager::GetBlockNumber(1234, 567), 154u * 200 + 70);
    EXPECT_EQ(MapManager::GetLandZ(1234, 567), 5) << "no difference list applies to the third facet";
    EXPECT_EQ(MapManager::GetLandTileId(1234, 567), 4);
    EXPECT_EQ(MapManager::GetLandZ(2303, 1599), -3);
    EXPECT_EQ(MapManager::GetLandTileId(2304, 0), MapManager::kOutsideMapTile);

    MapManager::SetFacet(0);
    // 30870 = 60 * 512 + 150, and 60 * 8 = 480, 150 * 8 = 1200. The height is the list's 50 and
    // not the file's 9.
    EXPECT_EQ(MapManager::GetLandZ(480, 1200), 50) << "block 30870 of the first facets is (480, 1200)";
}

TEST_F(MapBlocks, DistancesWrapInsideTheWrappingAreaOnly) {
    start();
    // The distance is the larger of the x and y differences, and z does not count. Inside the
    // wrapping area the shorter way round is taken: 5110 - 10 = 5100, and 5120 - 5100 = 20. With
    // one point beyond that width the answer is kFarDistance; with both beyond, the plain
    // difference, so y from 0 to 4090 stays 4090, while 10 to 4090 inside wraps to 4096 - 4080 =
    // 16.
    struct Row {
        int facet;
        MapManager::Position a, b;
        int32_t distance;
    } rows[] = {
        {0, {10, 100, 0}, {5110, 100, 0}, 20},
        {0, {10, 100, 0}, {5200, 100, 0}, MapManager::kFarDistance},
        {0, {5200, 100, 0}, {10, 100, 0}, MapManager::kFarDistance},
        {0, {5200, 100, 0}, {5300, 110, 0}, 100},
        {0, {5200, 0, 0}, {5210, 4090, 0}, 4090},
        {0, {300, 10, 0}, {303, 4090, 0}, 16},
        {0, {-10, 20, 5}, {10, 20, -5}, 20},
        {0, {7, 7, 0}, {7, 7, 100}, 0},
        {2, {10, 10, 0}, {2300, 10, 0}, 14},
        {2, {10, 10, 0}, {10, 1590, 0}, 20},
    };
    for (const Row& r : rows) {
        MapManager::SetFacet(r.facet);
        EXPECT_EQ(MapManager::GetDistance(r.a, r.b), r.distance)
            << r.a.x << "," << r.a.y << " " << r.b.x << "," << r.b.y << " facet " << r.facet;
        EXPECT_EQ(MapManager::GetDistanceTo(r.a, r.b.x, r.b.y), r.distance);
    }
}

class MapBlockCheck : public vhtest::MapSandbox {
protected:
    // The connection goes before the sandbox, and the global is cleared so that the base's
    // teardown does not find a deleted socket. Deleting null does nothing if a test ended before
    // making one.
    void TearDown() override {
        delete g_pClientSock;
        SetMainConnection(nullptr);
        vhtest::MapSandbox::TearDown();
    }
    static uint32_t reportsSent() { return g_pClientSock->SentStats().packets.Get(0xC5).messages; }
};

TEST_F(MapBlockCheck, OneReportPerMismatchingBlockPerRun) {
    // Blocks 0 to 3 are tiles (0 ... 7, 0 ... 31); the table disagrees with blocks 2 and 3.
    const std::vector<PlacedMapBlock> blocks = {placedBlock(0, 3, 1), placedBlock(1, 3, 2),
                                                placedBlock(2, 3, 3), placedBlock(3, 3, 4)};
    writeMap(blocks);
    std::vector<uint8_t> table = fixtures::buildMapDigests(blocks, fixtures::kFirstFacetBlocks);
    // Two blocks share a table byte, the even one in the high nibble. Byte 1 covers blocks 2 and
    // 3: flipping 0x10 spoils block 2, and 0x01 on the next line spoils block 3.
    table[1] ^= 0x10;
    table[1] ^= 0x01;
    ASSERT_TRUE(fixtures::writeBytes(hd() / "mapdigest0.mul", table));
    SetMainConnection(new CClientSock);
    start();

    // This read must not mark block 2 as checked, or the read after EnableBlockCheck would send
    // nothing.
    EXPECT_EQ(MapManager::GetLandZ(0, 16), 3);
    EXPECT_EQ(reportsSent(), 0u) << "the check is off until the server asks for it";

    MapManager::EnableBlockCheck();
    EXPECT_EQ(MapManager::GetLandZ(0, 0), 1);
    EXPECT_EQ(MapManager::GetLandZ(0, 8), 2);
    EXPECT_EQ(reportsSent(), 0u);
    EXPECT_EQ(MapManager::GetLandZ(0, 16), 3) << "a mismatch does not change what is read";
    EXPECT_EQ(reportsSent(), 1u);
    EXPECT_EQ(g_pClientSock->SentStats().packets.Get(0xC5).bytes, 203u);
    // Both reads stay in block 2, tiles y = 16 to 23.
    MapManager::GetLandZ(5, 17);
    MapManager::GetCornerZ(3, 20);
    EXPECT_EQ(reportsSent(), 1u) << "a block is checked once per run";
    EXPECT_EQ(MapManager::GetLandZ(0, 24), 4);
    EXPECT_EQ(reportsSent(), 2u) << "odd blocks compare the low nibble";

    // A facet change, and the world being cleared, keep the checked set.
    MapManager::SetFacet(1);
    MapManager::ResetBlocks();
    MapManager::GetLandZ(0, 16);
    EXPECT_EQ(reportsSent(), 2u);
}

TEST_F(MapBlockCheck, AMapWithoutATableIsNotCheckedAndSaysSoOnce) {
    writeThirdFacetMap({placedBlock(0, 3, 1)});
    SetMainConnection(new CClientSock);
    start();
    MapManager::EnableBlockCheck();
    MapManager::SetFacet(2);
    MapManager::GetLandZ(0, 0);
    EXPECT_NE(std::string(VHReport::lastText()).find("mapdigest2.mul"), std::string::npos)
        << VHReport::lastText();
    VHReport::message("later");
    // Tile y = 8 is in block 1, a second block of the same facet: a report for each block would
    // replace the text.
    MapManager::GetLandZ(0, 8);
    EXPECT_EQ(VHReport::lastText(), "later");
    EXPECT_EQ(reportsSent(), 0u);
}

} // namespace
