// A fight, end to end: the real client, headless, on the demo world; Tab asks for war mode, the
// skeleton's status bar is dragged out of the world, and each double click on the skeleton attacks
// it: the shard swings back, the bar falls in the presented frames, and at none the skeleton falls
// and its corpse lies where it stood.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_party.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Where the skeleton stands on the screen, and where its bar is dropped (its centre).
constexpr int kSkeletonX = 100, kSkeletonY = 140;
constexpr int kBarX = 320, kBarY = 400;
constexpr int kBarWidth = 152, kBarHeight = 52;

// The player and the skeleton, without the sky, the other creatures or the sounds, so that the
// frame is the same each run.
shard::Script fightScript() {
    shard::Script script;
    vhtest::DemoQuietAnswers(script);
    auto fight = std::make_shared<shard::DemoFight>();
    const shard::DemoItemMoves moves;
    script.On(0x34, [fight, moves](shard::ClientMessage& m) {
        return shard::DemoMobileQuery(*fight, moves, m.U8(5), m.U32(6));
    });
    script.On(0x72, [](shard::ClientMessage& m) { return shard::DemoWarMode(m); });
    script.On(0x05, [fight](shard::ClientMessage& m) { return shard::DemoAttack(*fight, m.U32(1)); });
    const shard::DemoMobile& skeleton = shard::kDemoMobiles[2];
    vhtest::DemoLogIn(script).Send(shard::MobileIncoming(skeleton.mobile, skeleton.worn));
    script.ServeUntilClosed();
    return script;
}

class DemoFightE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    // With the pointer out of the way.
    vhtest::ScreenFrame dump(const std::string& name) {
        input("move 620 20\nframes 3\n");
        return dumpFrame(name);
    }
    // Columns of the bar's health row lit in the fill's blue; the empty groove is dark.
    static int filledColumns(const vhtest::ScreenFrame& bar) {
        const int row = 38 + 5;
        int n = 0;
        for (int x = 34; x < 34 + 109; ++x) {
            const size_t i = (static_cast<size_t>(row) * bar.width + x) * 3;
            n += bar.rgb[i + 2] >= 128 && bar.rgb[i + 2] > bar.rgb[i] + 40 ? 1 : 0;
        }
        return n;
    }
    void attack() {
        const size_t before = linesSaid("recv 0x05");
        // A double click on the skeleton's bar is one on the skeleton: in war mode, an attack.
        const std::string at = std::to_string(kBarX) + " " + std::to_string(kBarY);
        input("click " + at + "\nclick " + at + "\nframes 5\n");
        ASSERT_TRUE(shardSaid("recv 0x05", before + 1)) << clientSaid();
        input("frames 10\n");
    }
};

TEST_F(DemoFightE2E, TheSkeletonsBarFallsUntilItDiesAndItsCorpseLiesThere) {
    shard_->Start(fightScript());
    // Tab toggles war mode instead of holding it only while pressed.
    std::ofstream(dir_ / "world" / "vh.cfg", std::ios::app | std::ios::binary) << "HoldTabForCombat=off\r\n";
    startClient("e2e.fight." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    input("frames 10\ntext demo\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x78", 2)) << clientSaid();

    input("frames 10\nkey tab\nframes 5\n");
    ASSERT_TRUE(shardSaid("recv 0x72")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x72")) << clientSaid();

    // The skeleton dragged out of the world: its bar follows the pointer and asks for its status.
    const std::string at = std::to_string(kSkeletonX) + " " + std::to_string(kSkeletonY);
    const std::string drop = std::to_string(kBarX) + " " + std::to_string(kBarY);
    input("frames 5\ndown " + at + "\nframes 2\nmove " + std::to_string(kSkeletonX + 10) + " " +
          std::to_string(kSkeletonY + 10) + "\nframes 2\nmove " + drop + "\nframes 2\nup " + drop +
          "\nframes 5\n");
    ASSERT_TRUE(shardSaid("send 0x11")) << clientSaid();

    const int left = kBarX - kBarWidth / 2, top = kBarY - kBarHeight / 2;
    std::vector<int> filled;
    for (int blow = 0; blow < 3; ++blow) {
        attack();
        const vhtest::ScreenFrame shot = dump("blow" + std::to_string(blow));
        ASSERT_EQ(shot.width, 640) << clientSaid();
        filled.push_back(filledColumns(vhtest::cropScreen(shot, left, top, kBarWidth, kBarHeight)));
        if (blow == 1)
            vhtest::expectScreenGolden("skeleton_bar_half",
                                       vhtest::cropScreen(shot, left, top, kBarWidth, kBarHeight), {});
    }
    EXPECT_EQ(filled, (std::vector<int>{81, 54, 27})) << "a quarter of the bar goes with each blow";
    ASSERT_TRUE(shardSaid("send 0x2F", 3)) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x6E", 3)) << clientSaid();

    attack();
    ASSERT_TRUE(shardSaid("send 0xAF")) << clientSaid();
    input("frames 60\n");
    const vhtest::ScreenFrame end = dump("fallen");
    ASSERT_EQ(end.width, 640) << clientSaid();
    vhtest::expectScreenGolden("skeleton_corpse",
                               vhtest::cropScreen(end, kSkeletonX - 40, kSkeletonY, 80, 80), {});

    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
