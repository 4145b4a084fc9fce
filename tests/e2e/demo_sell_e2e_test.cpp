// Selling to the villager, end to end: the real client, headless, on the demo world's art; the
// shard opens the backpack and the villager's sell list of the player's potion (0x9E). A double
// click puts the potion on the bill; the frame shows the sell form and its bill, and signing sends
// the sale (0x9F with the expected bytes).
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

// The sell form opens at (100, 0) and its bill at (270, 214).
constexpr int kShopLeft = 100, kShopTop = 0, kShopWidth = 260, kBillLeft = 270, kBillTop = 214;
constexpr int kBillWidth = 260, kBillHeight = 230;

class DemoSellE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    shard::Script script() {
        shard::Script s;
        auto moves = std::make_shared<shard::DemoItemMoves>();
        s.On(0x9F, [this, moves](shard::ClientMessage& m) {
            deals_.Add(m);
            return shard::DemoSell(*moves, m);
        });
        vhtest::VillagerScriptStart(s)
            .Send(shard::OpenContainer(shard::kDemoBackpack, shard::kDemoBackpackGump))
            .Send(shard::ContainerContents(shard::kDemoBackpackItems));
        for (shard::Message& m : shard::DemoShopSellOffer(*moves)) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    vhtest::DealLog deals_;
};

TEST_F(DemoSellE2E, ThePotionSoldToTheVillagerIsOnTheBillAndTheSaleIsSent) {
    shard_->Start(script());
    startClient("e2e.sell." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys(2);
    ASSERT_TRUE(shardSaid("send 0x9E")) << clientSaid();
    input("move 20 460\nframes 10\n");

    // The potion is the only line: a double click on it.
    const std::string row = std::to_string(kShopLeft + 100) + " " + std::to_string(kShopTop + 80);
    input("down " + row + "\nup " + row + "\nframes 1\ndown " + row + "\nup " + row + "\nframes 3\n");
    input("move 20 460\nframes 4\n");
    const vhtest::ScreenFrame listed = dumpFrame("sell_listed");
    ASSERT_EQ(listed.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "sell_list", vhtest::cropScreen(listed, kShopLeft, kShopTop, kShopWidth, kBillTop - kShopTop), {});
    vhtest::expectScreenGolden("sell_bill_one_potion",
                               vhtest::cropScreen(listed, kBillLeft, kBillTop, kBillWidth, kBillHeight), {});

    // The quill signs; the sale goes when the signature is written out, and the shard ends the deal.
    const std::string quill = std::to_string(kBillLeft + 44) + " " + std::to_string(kBillTop + 206);
    input("move " + quill + "\nframes 1\ndown " + quill + "\nup " + quill + "\nframes 40\n");
    ASSERT_TRUE(shardSaid("send 0x3B")) << clientSaid();
    const std::vector<Bytes> expected = {
        {0x9F, 0x00, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0x40, 0x00, 0x01, 0x14, 0x00, 0x01},
    };
    EXPECT_EQ(deals_.All(), expected);
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
