// The speech line's shard commands, end to end: the real client, headless, on the demo world, logs
// in to the demo's second shard as its game master, connects to the first shard by its name, opens
// the shard menu at the pointer and switches to the first shard, where the player stands on the
// first shard's start, and back to its own spot on the heath.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_heath.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The second row of the shard list, where Heath is listed.
// The pointer where the shard menu opens, and the menu's rows below it.
constexpr int kMenuX = 300, kMenuY = 200;
constexpr int kMenuCropWidth = 230, kMenuCropHeight = 90;
// The menu's rows: the current shard first (greyed), then the one connected by the command.
constexpr int kMenuRowX = kMenuX + 40, kFirstRowY = kMenuY + 14, kRowHeight = 13;

class ShardSwitchE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override {
        openShard();
        serving_ = std::thread([this] {
            shard_->Serve(shard::DemoScenario, [this](const std::vector<std::string>& ended) {
                const std::lock_guard lock(failuresMutex_);
                failures_.insert(failures_.end(), ended.begin(), ended.end());
            });
        });
    }
    void TearDown() override {
        if (client_ > 0) {
            kill(client_, SIGKILL);
            vhtest::waitExit(client_);
            client_ = -1;
        }
        shard_->Stop();
        if (serving_.joinable()) serving_.join();
        ClientProcessSandbox::TearDown();
    }

    vhtest::ScreenFrame frame(const std::string& name) {
        input("frames 2\n");
        return dumpFrame(name);
    }

    // The game view right of the system texts and the player's own speech, above the journal lines.
    static std::vector<uint8_t> view(const vhtest::ScreenFrame& shot) {
        return vhtest::cropScreen(shot, 200, 0, 440, 370).rgb;
    }

    // The share of pixels that are not black.
    static double litShare(const std::vector<uint8_t>& rgb) {
        size_t lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
        return rgb.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(rgb.size() / 3);
    }

    // The shard command on the speech line: "=" makes the line a command for a game master.
    void command(const std::string& text) { input("frames 5\ntext =" + text + "\nframes 2\nkey return\n"); }

    std::string shardLog() {
        const std::lock_guard lock(mutex_);
        std::string all;
        for (const std::string& line : shardLog_) all += line + "\n";
        return all;
    }

    std::thread serving_;
    std::mutex failuresMutex_;
    std::vector<std::string> failures_;
};

TEST_F(ShardSwitchE2E, TheShardMenuSwitchesToTheFirstShardAndBack) {
    startClient("e2e.shards." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    keysToHeathCharacterList();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x1B")) << clientSaid();
    input("move 600 460\n");
    const vhtest::ScreenFrame heath = frame("heath");
    ASSERT_EQ(heath.width, 640) << clientSaid();
    EXPECT_EQ(linesSaid("send 0xC3"), 0u) << "the demo's own account is sent a help call";

    command("con " + std::string(shard::kDemoShardName));
    // The first shard's login confirmation on the second connection, and its world.
    ASSERT_TRUE(shardSaid("send 0x1B", 2)) << clientSaid() << shardLog();
    ASSERT_TRUE(shardSaid("send 0x78", 2)) << clientSaid();

    input("move " + std::to_string(kMenuX) + " " + std::to_string(kMenuY) + "\n");
    command("sw");
    const vhtest::ScreenFrame menu = frame("menu");
    vhtest::expectScreenGolden(
        "shard_menu", vhtest::cropScreen(menu, kMenuX - 10, kMenuY - 10, kMenuCropWidth, kMenuCropHeight),
        {});

    // To the first shard: the world of the heath goes, and the view moves to the first shard's start.
    pick(kMenuRowX, kFirstRowY + kRowHeight);
    input("move 600 460\nframes 20\n");
    const vhtest::ScreenFrame demo = frame("demo");
    ASSERT_EQ(demo.width, 640) << clientSaid();
    EXPECT_NE(view(demo), view(heath)) << "the view did not move";
    // The land around the new spot is drawn at once, and after a step east, which the first shard
    // acknowledges, still.
    EXPECT_GT(litShare(view(demo)), 0.9) << "the view is black until the first step";
    input("frames 5\nkey 79\n");
    ASSERT_TRUE(shardSaid("send 0x22")) << clientSaid();
    const vhtest::ScreenFrame stepped = frame("stepped");
    ASSERT_EQ(stepped.width, 640) << clientSaid();
    EXPECT_GT(litShare(view(stepped)), 0.9) << "no land drawn on the first shard";
    EXPECT_NE(view(stepped), view(heath));

    // And back: after a step east and one back west the heath's view is as it was left.
    input("move " + std::to_string(kMenuX) + " " + std::to_string(kMenuY) + "\n");
    command("sw");
    pick(kMenuRowX, kFirstRowY);
    input("move 600 460\n");
    const size_t acks = linesSaid("send 0x22");
    // Each first press turns the player, the second steps.
    input("frames 10\nkey 79\nframes 10\nkey 79\nframes 10\nkey 80\nframes 10\nkey 80\nframes 20\n");
    ASSERT_TRUE(shardSaid("send 0x22", acks + 4)) << clientSaid();
    const vhtest::ScreenFrame back = frame("back");
    ASSERT_EQ(back.width, 640) << clientSaid();
    EXPECT_EQ(view(back), view(heath)) << "not back on the heath";
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    shard_->Stop();
    serving_.join();
    // A shard connection's play request carries the account's name where the character's stands;
    // the demo's check of that name is the only word the shard may have.
    const std::lock_guard lock(failuresMutex_);
    for (const std::string& failure : failures_) {
        if (failure.rfind("0x5D play character at 5: text \"demo\"", 0) != 0) ADD_FAILURE() << failure;
    }
}

} // namespace
