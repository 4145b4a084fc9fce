// The garden shed as the demo world writes it and as the client builds it: the multi record the
// demo shard's item names, made of art and tile data rows the world has, a closed 3 x 3 hut with one
// doorway under a whole roof; after the log-in its parts stand around the item in the draw map.
#include "core/data_cache.h"
#include "demo_world_sandbox.h"
#include "fixtures/minimal_install.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"
#include "shard/demo.h"
#include "shard_play_sandbox.h"
#include "world/world_items.h"
#include "world/world_multi.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <tuple>

namespace {

constexpr uint16_t kRoof = 1050;
constexpr int kShedSide = 3;

// Wall graphics by the edge of their cell they stand on, with the neighbour across that edge: x
// grows to the lower right of the screen, y to the lower left.
struct WallEdge {
    uint16_t graphic;
    int dx, dy;
};
constexpr WallEdge kWalls[] = {{1040, -1, 0}, {1041, 0, -1}, {1042, 1, 0}, {1043, 0, 1}};

const shard::WorldItemData& shedItem() {
    return *std::find_if(
        shard::kDemoItems.begin(), shard::kDemoItems.end(),
        [](const shard::WorldItemData& d) { return d.graphic == 0x4000 + shard::kDemoShedMulti; });
}

class DemoShed : public vhtest::DemoWorldSandbox {};

TEST_F(DemoShed, TheShardsMultiIsAClosedHutWithOneDoorwayUnderAWholeRoof) {
    const std::optional<Record> shed = record("multi.idx", "multi.mul", shard::kDemoShedMulti);
    ASSERT_TRUE(shed.has_value()) << "the multi the demo shard sends has no record";
    ASSERT_EQ(shed->bytes.size() % 12, 0u);
    const std::vector<MultiRecord> records = ParseMultiRecords(shed->bytes);
    ASSERT_GT(records.size(), 1u);

    // Record 0 is the item itself, where the shard puts it.
    EXPECT_EQ(records[0].flags, 0u);
    EXPECT_EQ(std::tie(records[0].x, records[0].y, records[0].z), std::make_tuple(0, 0, 0));

    CObjectManager::startup();
    std::set<std::tuple<uint16_t, int, int, int>> seen;
    std::set<std::pair<int, int>> roofed, walled;
    for (size_t i = 0; i < records.size(); ++i) {
        const MultiRecord& r = records[i];
        SCOPED_TRACE(testing::Message() << "record " << i << " graphic " << r.graphic);
        if (i > 0) {
            EXPECT_EQ(r.flags, 1u) << "every other record is a part";
        }
        EXPECT_TRUE(seen.insert({r.graphic, r.x, r.y, r.z}).second) << "twice";
        EXPECT_TRUE(r.x >= 0 && r.x < kShedSide && r.y >= 0 && r.y < kShedSide) << r.x << "," << r.y;
        // Drawn from the world's own art, sorted and walked by its own tile data.
        EXPECT_TRUE(record("artidx.mul", "art.mul", 0x4000u + r.graphic).has_value());
        EXPECT_NE(GetItemTileData(r.graphic).flags, 0u);
        if (r.graphic == kRoof) {
            EXPECT_EQ(r.z, 20) << "the roof sits on the walls' tops";
            roofed.insert({r.x, r.y});
        }
        for (const WallEdge& wall : kWalls) {
            if (wall.graphic != r.graphic) continue;
            EXPECT_EQ(r.z, 0);
            walled.insert({r.x + wall.dx, r.y + wall.dy});
            // A wall stands between its ring cell and the one cell inside.
            EXPECT_EQ(std::make_pair(r.x + wall.dx, r.y + wall.dy), std::make_pair(1, 1));
            EXPECT_NE(std::make_pair(int{r.x}, int{r.y}), std::make_pair(1, 1));
        }
    }
    EXPECT_EQ(roofed.size(), size_t{kShedSide * kShedSide}) << "the roof covers every cell, the ring as well";
    size_t walls = 0;
    for (const MultiRecord& r : records) {
        walls += static_cast<size_t>(std::count_if(
            std::begin(kWalls), std::end(kWalls), [&](const WallEdge& w) { return w.graphic == r.graphic; }));
    }
    EXPECT_EQ(walls, 3u) << "three sides walled, one left as the doorway";
}

// The real client logged in to the demo shard, with the world's shed and tile data in its install.
class DemoShedInGame : public vhtest::ShardPlaySandbox {
protected:
    DemoShedInGame() : ShardPlaySandbox(vhtest::countingNames()) {}

    void SetUp() override {
        ShardPlaySandbox::SetUp();
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
        mkworld::WorldWriter out(hd());
        mkworld::writeMultis(out);
        mkworld::writeTileData(out);
        ASSERT_TRUE(out.ok()) << out.error();
        CObjectManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
    }
    void TearDown() override {
        CDHDCache::shutdown();
        ShardPlaySandbox::TearDown();
    }
};

// Whether the item is filed in the draw map's list of its cell.
bool inItsCell(const CDrawItem* item) {
    for (const CDrawItem* d = DrawManager::GetCellTail(item->GetX(), item->GetY()); d != nullptr;
         d = d->GetPrev()) {
        if (d == item) return true;
    }
    return false;
}

TEST_F(DemoShedInGame, TheShedsPartsStandAroundItsItemInTheDrawMap) {
    const std::string bytes = vhtest::readFile(hd() / "multi.mul");
    const std::vector<MultiRecord> records =
        ParseMultiRecords({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_FALSE(records.empty());

    shard_.Start(shard::DemoScenario());
    Login::AccountLogin("anyone", "anything", false);
    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::ShardChoice; }));
    const ShardChoice choice = LoginScreens::OfferedShards().at(0);
    Login::ChooseShard(choice.id, choice.text);
    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::CharacterSelection; }));
    Login::PlayCharacterAsk();
    const shard::WorldItemData& placed = shedItem();
    ASSERT_TRUE(pollUntil([&] { return g_bInGame && CObjectManager::FindObject(placed.serial) != nullptr; }));

    const CDynamicItem* shed = CObjectManager::FindObject(placed.serial);
    EXPECT_EQ(shed->GetGraphic(), records[0].graphic) << "the item shows record 0";
    EXPECT_TRUE(inItsCell(shed));
    const MultiCompList* parts = shed->GetMultiParts();
    ASSERT_NE(parts, nullptr) << "the client built no parts for the shed";
    EXPECT_EQ(parts->GetMultiId(), shard::kDemoShedMulti);
    EXPECT_TRUE(parts->IsPlaced());

    std::vector<std::tuple<uint16_t, int, int, int>> expected, built;
    for (size_t i = 1; i < records.size(); ++i) {
        if (records[i].flags == 1)
            expected.emplace_back(records[i].graphic, placed.x + records[i].x, placed.y + records[i].y,
                                  placed.z + records[i].z);
    }
    for (const MultiCompList::Node& node : parts->Nodes()) {
        const CObj* part = node.part;
        ASSERT_NE(part, nullptr);
        built.emplace_back(part->GetGraphic(), part->GetX(), part->GetY(), part->GetZ());
        EXPECT_TRUE(part->IsMultiPart());
        EXPECT_TRUE(inItsCell(part)) << part->GetGraphic() << " at " << part->GetX() << "," << part->GetY();
    }
    EXPECT_EQ(built, expected);

    ASSERT_TRUE(
        pollUntil([] { return vhtest::namesSent().load() == static_cast<int>(shard::kDemoMobiles.size()); }));
    Login::LogOut();
    for (const std::string& failure : shard_.Finish()) ADD_FAILURE() << failure;
}

} // namespace
