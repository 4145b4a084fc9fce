// A secure trade with the villager, end to end: the real client, headless, on the demo world's art.
// The shard opens the trade as if the player had handed her the potion (both trade containers,
// the potion in the player's offer, her apple in hers, 0x6F action 0) and she accepts (action 2).
// The frame shows the window with both offers and her box ticked; a click on the player's box
// proposes (0x6F action 2 with the expected bytes) and the shard completes the trade, which
// closes the window.
#include "client_process_sandbox.h"
#include "demo_villager_script.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_shop.h"
#include "shard/demo_trade.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The trade window opens at the game area's corner; art 2150 is 320 x 240.
constexpr int kTradeWidth = 320, kTradeHeight = 240;

class DemoTradeE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        auto moves = std::make_shared<shard::DemoItemMoves>();
        auto trade = std::make_shared<shard::DemoTrade>();
        trade->open = true;
        trade->offered = shard::kDemoBackpackItems[3];
        moves->backpack.pop_back();
        s.On(0x6F, [this, moves, trade](shard::ClientMessage& m) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                said_.emplace_back(m.Bytes().begin(), m.Bytes().end());
            }
            return shard::DemoTradeAnswer(*trade, *moves, m);
        });
        shard::ContainedItemData offered = shard::kDemoBackpackItems[3];
        offered.x = 20;
        offered.y = 20;
        offered.container = shard::kDemoOwnTradeBox;
        vhtest::VillagerScriptStart(s)
            .Send(shard::AddToContainer(
                {shard::kDemoOwnTradeBox, 3701, 0, 1, 0, 0, shard::kDemoPlayer.serial, 0}))
            .Send(shard::AddToContainer(
                {shard::kDemoVillagerTradeBox, 3701, 0, 1, 0, 0, shard::kDemoVendor, 0}))
            .Send(shard::AddToContainer(offered))
            .Send(shard::AddToContainer({shard::kDemoTradedApple, shard::kDemoAppleGraphic, 0, 1, 40, 20,
                                         shard::kDemoVillagerTradeBox, 0}));
        shard::Message open(0x6F);
        open.U8(0)
            .U32(shard::kDemoVendor)
            .U32(shard::kDemoOwnTradeBox)
            .U32(shard::kDemoVillagerTradeBox)
            .U8(1);
        open.Text(shard::kDemoMobiles[0].name, std::string(shard::kDemoMobiles[0].name).size() + 1);
        shard::Message accepted(0x6F);
        accepted.U8(2).U32(shard::kDemoOwnTradeBox).U32(0).U32(1).U8(0);
        s.Send(std::move(open)).Send(std::move(accepted));
        s.ServeUntilClosed();
        return s;
    }

    std::vector<Bytes> said() {
        std::lock_guard<std::mutex> lock(mutex_);
        return said_;
    }

    std::mutex mutex_;
    std::vector<Bytes> said_;
};

TEST_F(DemoTradeE2E, TheVillagersTradeShowsBothOffersAndThePlayersAcceptCompletesIt) {
    shard_->Start(script());
    startClient("e2e.trade." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(2);
    ASSERT_TRUE(shardSaid("send 0x6F", 2)) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame open = dumpFrame("trade_open");
    ASSERT_EQ(open.width, 640) << clientSaid();
    vhtest::expectScreenGolden("trade_open", vhtest::cropScreen(open, 0, 0, kTradeWidth, kTradeHeight), {});

    // The player's box: the click proposes, the shard completes the trade and closes the window.
    input("move 60 37\nframes 1\ndown 60 37\nup 60 37\nframes 4\n");
    ASSERT_TRUE(shardSaid("send 0x6F", 3)) << clientSaid();
    const std::vector<Bytes> expected = {
        {0x6F, 0x00, 0x11, 0x02, 0x40, 0x00, 0x03, 0x50, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
         0x00},
    };
    EXPECT_EQ(said(), expected);
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame closed = dumpFrame("trade_closed");
    ASSERT_EQ(closed.width, 640) << clientSaid();
    EXPECT_NE(vhtest::cropScreen(closed, 0, 0, kTradeWidth, kTradeHeight).rgb,
              vhtest::cropScreen(open, 0, 0, kTradeWidth, kTradeHeight).rgb);
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
