// The demo shard's world as the client keeps it: after the log-in, with the real main loop polling
// the connection, the player wears what the demo dresses it in, and the demo's items, shed and
// creatures stand where the demo puts them.
#include "fixtures/le_writer.h"
#include "fixtures/tiledata_writer.h"
#include "shard/demo.h"
#include "shard_play_sandbox.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Writes its own tile data and starts the object manager before the test body, so the shard
// connection opens only once the client can build objects.
class DemoObjects : public vhtest::ShardPlaySandbox {
protected:
    DemoObjects() : ShardPlaySandbox(vhtest::countingNames()) {}

    // The base set-up goes first, since the tile data is written under hd(). A failed write is
    // fatal here: the manager isn't started and the test body doesn't run.
    void SetUp() override {
        ShardPlaySandbox::SetUp();
        fixtures::TileDataDescription tiles;
        tiles.items[3701].flags = 0x200000;
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles)));
        CObjectManager::startup();
    }
};

TEST_F(DemoObjects, TheDemosItemsShedAndCreaturesExistInTheClientsWorld) {
    shard_.Start(shard::DemoScenario());
    // Each log-in step waits for the screen it acts on, because the shard's replies arrive only
    // while pollUntil runs the loop. Choosing earlier would find no offered shard, and at(0) would
    // throw.
    Login::AccountLogin("anyone", "anything", false);
    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::ShardChoice; }));
    const ShardChoice choice = LoginScreens::OfferedShards().at(0);
    Login::ChooseShard(choice.id, choice.text);
    ASSERT_TRUE(pollUntil([] { return LoginScreens::Shown() == LoginScreen::CharacterSelection; }));
    Login::PlayCharacterAsk();
    // The last creature in the table serves as the end mark of the world's arrival: the checks
    // below look objects up once, without polling, so they need everything sent before it to be in
    // place.
    const uint32_t lastMobile = shard::kDemoMobiles.back().mobile.serial;
    ASSERT_TRUE(
        pollUntil([lastMobile] { return g_bInGame && CObjectManager::FindObject(lastMobile) != nullptr; }));

    CPlayerMobile* player = g_pPlayerObject.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetBody(), shard::kDemoPlayer.body);
    for (const shard::WornItemData& worn : shard::kDemoPlayerWorn) {
        SCOPED_TRACE(worn.graphic);
        const CDynamicItem* item = player->GetLayer(worn.layer);
        // Fatal, because the lines below dereference the item; the value checks are not, so one
        // run reports each mismatch.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetSerial(), worn.serial);
        EXPECT_EQ(item->GetGraphic(), worn.graphic);
        EXPECT_EQ(item->GetHue(), worn.hue);
    }
    EXPECT_TRUE(player->GetLayer(21)->IsContainer());

    for (const shard::WorldItemData& placed : shard::kDemoItems) {
        SCOPED_TRACE(placed.graphic);
        const CDynamicItem* item = CObjectManager::FindObject(placed.serial);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetX(), placed.x);
        EXPECT_EQ(item->GetY(), placed.y);
        EXPECT_EQ(item->GetHue(), placed.hue);
        EXPECT_TRUE(item->inGroundList);
        // The shed is a multi item; the others are what the demo says.
        if (placed.graphic < 0x4000) {
            // A placed graphic of 0x3FFF is still compared here, while one of 0x4000 is checked
            // only for place, hue and lying on the ground.
            EXPECT_EQ(item->GetGraphic(), placed.graphic);
            EXPECT_EQ(item->GetAmount(), placed.amount);
        }
    }

    for (const shard::DemoMobile& demo : shard::kDemoMobiles) {
        SCOPED_TRACE(demo.name);
        const CDynamicItem* found = CObjectManager::FindObject(demo.mobile.serial);
        ASSERT_NE(found, nullptr);
        // Must come before the static_cast, which checks nothing at run time.
        ASSERT_TRUE(found->IsMobile());
        const auto* mobile = static_cast<const CMobile*>(found);
        EXPECT_EQ(mobile->GetBody(), demo.mobile.body);
        EXPECT_EQ(mobile->GetX(), demo.mobile.x);
        EXPECT_EQ(mobile->GetZ(), demo.mobile.z);
        EXPECT_EQ(mobile->GetNotoriety(), demo.mobile.notoriety);
        for (const shard::WornItemData& worn : demo.worn) {
            ASSERT_NE(mobile->GetLayer(worn.layer), nullptr);
            EXPECT_EQ(mobile->GetLayer(worn.layer)->GetHue(), worn.hue);
        }
    }

    // One name for each creature the client had not seen before.
    ASSERT_TRUE(
        pollUntil([] { return vhtest::namesSent().load() == static_cast<int>(shard::kDemoMobiles.size()); }));
    // Logging out has to empty the object list, so player and the pointers looked up above must
    // not be used from here on.
    Login::LogOut();
    EXPECT_EQ(CObjectManager::ObjectListHead(), nullptr);
    for (const std::string& failure : shard_.Finish()) ADD_FAILURE() << failure;
}

} // namespace
