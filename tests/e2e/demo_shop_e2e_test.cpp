// Buying from the villager, end to end: the real client, headless, on the demo world's art; the
// shard opens the backpack and the villager's buy list (her stock containers, the goods by 0x3C,
// the prices by 0x74, the window by 0x24 type 48). Two double clicks on the apples put two on the
// bill, signing it sends the deal (0x3B with the expected bytes), and the shard's answer puts the
// apples in the backpack, takes the gold and closes the windows.
#include "client_process_sandbox.h"
#include "demo_villager_script.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_shop.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buy list opens at (150, 5) and its bill at (320, 219); the backpack one cascade step in.
constexpr int kShopLeft = 150, kShopTop = 5, kShopWidth = 260, kBillTop = 219;
constexpr int kBillLeft = 320, kBillWidth = 260, kBillHeight = 230;
constexpr int kPackLeft = 32, kPackTop = 32, kPackWidth = 230, kPackHeight = 204;

class DemoShopE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        auto moves = std::make_shared<shard::DemoItemMoves>();
        auto shop = std::make_shared<shard::DemoShop>();
        s.On(0x3B, [this, moves, shop](shard::ClientMessage& m) {
            deals_.Add(m);
            return shard::DemoBuy(*shop, *moves, m);
        });
        vhtest::VillagerScriptStart(s)
            .Send(shard::OpenContainer(shard::kDemoBackpack, shard::kDemoBackpackGump))
            .Send(shard::ContainerContents(shard::kDemoBackpackItems));
        s.Send(shard::DemoPlayerStatus(shard::DemoBackpackGold(*moves)));
        for (shard::Message& m : shard::DemoShopBuyOffer()) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    vhtest::DealLog deals_;
};

TEST_F(DemoShopE2E, TwoApplesBoughtFromTheVillagerLandInTheBackpackForSixGold) {
    shard_->Start(script());
    startClient("e2e.shop." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(2);
    ASSERT_TRUE(shardSaid("send 0x24", 2)) << clientSaid();
    input("move 20 460\nframes 10\n");

    // The apples lead the list: two double clicks on their row.
    const int rowX = kShopLeft + 100, rowY = kShopTop + 80;
    for (int i = 0; i < 2; ++i)
        input("down " + std::to_string(rowX) + " " + std::to_string(rowY) + "\nup " + std::to_string(rowX) +
              " " + std::to_string(rowY) + "\nframes 1\ndown " + std::to_string(rowX) + " " +
              std::to_string(rowY) + "\nup " + std::to_string(rowX) + " " + std::to_string(rowY) +
              "\nframes 3\n");
    input("move 20 460\nframes 4\n");
    const vhtest::ScreenFrame listed = dumpFrame("listed");
    ASSERT_EQ(listed.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "shop_buy_list", vhtest::cropScreen(listed, kShopLeft, kShopTop, kShopWidth, kBillTop - kShopTop),
        {});
    vhtest::expectScreenGolden("shop_bill_two_apples",
                               vhtest::cropScreen(listed, kBillLeft, kBillTop, kBillWidth, kBillHeight), {});

    // The quill signs; the deal goes when the signature is written out.
    input("move 364 425\nframes 1\ndown 364 425\nup 364 425\nframes 40\n");
    ASSERT_TRUE(shardSaid("send 0x3B")) << clientSaid();
    const std::vector<Bytes> expected = {
        {0x3B, 0x00, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x02, 26, 0x40, 0x00, 0x03, 0x21, 0x00, 0x02},
    };
    EXPECT_EQ(deals_.All(), expected);

    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame bought = dumpFrame("bought");
    ASSERT_EQ(bought.width, 640) << clientSaid();
    // The windows are gone; the backpack holds two apples more and 94 gold.
    vhtest::expectScreenGolden("shop_backpack_after",
                               vhtest::cropScreen(bought, kPackLeft, kPackTop, kPackWidth, kPackHeight), {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
