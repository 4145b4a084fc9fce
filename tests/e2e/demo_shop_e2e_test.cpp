// Buying from the villager, end to end: the real client, headless, on the demo world's art; the
// shard opens the backpack and the villager's buy list (her stock containers, the goods by 0x3C,
// the prices by 0x74, the window by 0x24 type 48). Two double clicks on the apples put two on the
// bill, signing it sends the deal (0x3B with the expected bytes), and the shard's answer puts the
// apples in the backpack, takes the gold and closes the windows.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_shop.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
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
        const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
        const std::string characters[] = {shard::kDemoCharacter};
        shard::Script s;
        for (const uint8_t id :
             {0x01, 0x02, 0x03, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xAD, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
            s.Ignore(id);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        auto moves = std::make_shared<shard::DemoItemMoves>();
        auto shop = std::make_shared<shard::DemoShop>();
        s.On(0x3B, [this, moves, shop](shard::ClientMessage& m) {
            {
                std::lock_guard<std::mutex> lock(dealMutex_);
                deals_.emplace_back(m.Bytes().begin(), m.Bytes().end());
            }
            return shard::DemoBuy(*shop, *moves, m);
        });
        const shard::PlayerStart& p = shard::kDemoPlayer;
        s.AcceptLogin()
            .Expect(0x80)
            .Send(shard::ServerList(1, std::span(&demo, 1)))
            .Expect(0xA0)
            .Relay(shard::kDemoRelayKey)
            .RelayedGame()
            .Expect(0x91)
            .Send(shard::CharacterList(characters, shard::kDemoStarts))
            .Expect(0x5D)
            .Send(shard::LoginConfirm(p))
            .Send(shard::LoginComplete())
            .Send(shard::MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, 1},
                                        shard::kDemoPlayerWorn))
            .Send(shard::MobileIncoming(shard::kDemoMobiles[0].mobile, shard::kDemoMobiles[0].worn))
            .Send(shard::OpenContainer(shard::kDemoBackpack, shard::kDemoBackpackGump))
            .Send(shard::ContainerContents(shard::kDemoBackpackItems));
        for (shard::Message& m : shard::DemoShopBuyOffer()) s.Send(std::move(m));
        s.ServeUntilClosed();
        return s;
    }

    std::vector<Bytes> deals() {
        std::lock_guard<std::mutex> lock(dealMutex_);
        return deals_;
    }

    vhtest::ScreenFrame frame(const std::string& name) {
        const std::filesystem::path path = dir_ / (name + ".ppm");
        input("frames 2\ndump " + path.string() + "\n");
        vhtest::ScreenFrame shot;
        for (int i = 0; i < 1000 && shot.width == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shot = vhtest::readScreenPpm(path);
        }
        if (const char* keep = std::getenv("VH_E2E_KEEP_FRAMES"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".ppm"),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    static vhtest::ScreenFrame crop(const vhtest::ScreenFrame& shot, int left, int top, int width,
                                    int height) {
        vhtest::ScreenFrame out{width, height, {}};
        for (int y = top; y < top + height; ++y) {
            const auto row = shot.rgb.begin() + (static_cast<ptrdiff_t>(y) * shot.width + left) * 3;
            out.rgb.insert(out.rgb.end(), row, row + width * 3);
        }
        return out;
    }

    std::mutex dealMutex_;
    std::vector<Bytes> deals_;
};

TEST_F(DemoShopE2E, TwoApplesBoughtFromTheVillagerLandInTheBackpackForSixGold) {
    shard_->Start(script());
    startClient("e2e.shop." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    input("frames 10\ntext demo\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    input("frames 10\nkey return\n");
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
    const vhtest::ScreenFrame listed = frame("listed");
    ASSERT_EQ(listed.width, 640) << clientSaid();
    vhtest::expectScreenGolden("shop_buy_list",
                               crop(listed, kShopLeft, kShopTop, kShopWidth, kBillTop - kShopTop), {});
    vhtest::expectScreenGolden("shop_bill_two_apples",
                               crop(listed, kBillLeft, kBillTop, kBillWidth, kBillHeight), {});

    // The quill signs; the deal goes when the signature is written out.
    input("move 364 425\nframes 1\ndown 364 425\nup 364 425\nframes 40\n");
    ASSERT_TRUE(shardSaid("send 0x3B")) << clientSaid();
    const std::vector<Bytes> expected = {
        {0x3B, 0x00, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x02, 26, 0x40, 0x00, 0x03, 0x21, 0x00, 0x02},
    };
    EXPECT_EQ(deals(), expected);

    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame bought = frame("bought");
    ASSERT_EQ(bought.width, 640) << clientSaid();
    // The windows are gone; the backpack holds two apples more and 94 gold.
    vhtest::expectScreenGolden("shop_backpack_after",
                               crop(bought, kPackLeft, kPackTop, kPackWidth, kPackHeight), {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
