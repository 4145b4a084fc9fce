// The backpack, end to end: the real client, headless, on the demo world; the shard opens the
// player's backpack (0x24, then 0x3C with the demo's gold, apples and potion) and the frame shows
// its window with the items inside; an apple dragged out of it onto the grass beside the player is
// lifted (0x07) and dropped there (0x08) with the bytes the shard expects, and the next frame
// shows it on the ground and the other apple still in the backpack.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_questions.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The first container window opens one cascade step in from the game area's corner; art 60 is
// 230 x 204.
constexpr int kPackLeft = 32, kPackTop = 32, kPackWidth = 230, kPackHeight = 204;

class DemoBackpackE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    // The player and the backpack only, the backpack opened by the shard once the player is in.
    // With a creature, the slime stands still and the shard asks for a target once it is in.
    shard::Script script(bool creature = false) {
        shard::Script s;
        for (const uint8_t id :
             {0x01, 0x02, 0x06, 0x09, 0x34, 0x6C, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
            s.Ignore(id);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        s.On(0x6C, [this](shard::ClientMessage& m) {
            note(m);
            return std::vector<shard::Message>{};
        });
        auto moves = std::make_shared<shard::DemoItemMoves>();
        auto walker = std::make_shared<shard::DemoWalker>();
        s.On(0x07, [this, moves](shard::ClientMessage& m) {
            note(m);
            return shard::DemoLift(*moves, m.U32(1), m.U16(5));
        });
        s.On(0x08, [this, moves, walker](shard::ClientMessage& m) {
            note(m);
            return shard::DemoDrop(*moves, *walker, m);
        });
        vhtest::DemoLogIn(s, shard::kDemoPlayerWorn)
            .Send(shard::OpenContainer(shard::kDemoBackpack, shard::kDemoBackpackGump))
            .Send(shard::ContainerContents(shard::kDemoBackpackItems))
            .Send(shard::QuestArrow(true, shard::kDemoSignpostX, shard::kDemoSignpostY));
        if (creature) {
            const shard::DemoMobile& slime = shard::kDemoMobiles[1];
            s.Send(shard::MobileIncoming(slime.mobile, slime.worn)).Send(shard::TargetRequest(0, 7, 0));
        }
        s.ServeUntilClosed();
        return s;
    }

    void note(shard::ClientMessage& m) {
        std::lock_guard<std::mutex> lock(movesMutex_);
        moves_.emplace_back(m.Bytes().begin(), m.Bytes().end());
    }
    std::vector<Bytes> moves() {
        std::lock_guard<std::mutex> lock(movesMutex_);
        return moves_;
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

    void logIn(const char* name) {
        startClient(std::string("e2e.") + name + "." + std::to_string(getpid()));
        ASSERT_GT(client_, 0);
        input("frames 10\ntext demo\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0x3C")) << clientSaid();
    }
    void closeClient() {
        input("close\n");
        EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
        client_ = -1;
        for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
    }

    std::mutex movesMutex_;
    std::vector<Bytes> moves_;
};

TEST_F(DemoBackpackE2E, TheOpenedBackpackShowsItsItemsAndAnAppleDragsOutOntoTheGrass) {
    shard_->Start(script());
    logIn("backpack");
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame open = frame("open");
    ASSERT_EQ(open.width, 640) << clientSaid();
    // The window with the gold, two apples and the blue potion on its floor.
    vhtest::expectScreenGolden("backpack_open", crop(open, kPackLeft, kPackTop, kPackWidth, kPackHeight), {});

    // The first apple pressed, pulled 6 pixels (a lift), carried to the tile east of the player.
    input("down 137 128\nframes 2\nmove 143 128\nframes 2\nmove 250 220\nframes 2\nmove 341 273\nframes 4\n"
          "up 341 273\n");
    ASSERT_TRUE(shardSaid("send 0x29")) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame dropped = frame("dropped");
    ASSERT_EQ(dropped.width, 640) << clientSaid();
    const uint8_t x = static_cast<uint8_t>(shard::kDemoPlayer.x + 1),
                  y = static_cast<uint8_t>(shard::kDemoPlayer.y);
    const std::vector<Bytes> expected = {
        {0x07, 0x40, 0x00, 0x01, 0x12, 0x00, 0x01},
        {0x08, 0x40, 0x00, 0x01, 0x12, 0x00, x, 0x00, y, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    EXPECT_EQ(moves(), expected);
    // The apple lies on the grass, its place in the backpack is empty, the other apple stays.
    const auto same = [&](int left, int top) {
        return crop(open, left, top, 12, 12).rgb == crop(dropped, left, top, 12, 12).rgb;
    };
    EXPECT_FALSE(same(335, 267));
    EXPECT_FALSE(same(131, 122));
    EXPECT_TRUE(same(157, 132));

    // The gold asks how many; 30 typed and Enter lift 30 of the 100, dropped back into the pack.
    input("down 104 121\nframes 2\nmove 110 121\nframes 4\nup 110 121\nframes 4\n");
    const vhtest::ScreenFrame asking = frame("stack");
    input("text 30\nkey return\nframes 4\nmove 200 150\nframes 4\nup 200 150\n");
    ASSERT_TRUE(shardSaid("send 0x29", 2)) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame split = frame("split");
    ASSERT_EQ(split.width, 640) << clientSaid();
    const std::vector<Bytes> all = moves();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], (Bytes{0x07, 0x40, 0x00, 0x01, 0x11, 0x00, 30}));
    EXPECT_EQ(Bytes(all[3].end() - 4, all[3].end()), (Bytes{0x40, 0x00, 0x01, 0x01}));
    closeClient();
}

TEST_F(DemoBackpackE2E, ATargetedCreatureGetsItsBarAndTheBuckleShrinksTheBackpack) {
    shard_->Start(script(true));
    logIn("bar");
    ASSERT_TRUE(shardSaid("send 0x6C")) << clientSaid();
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame before = frame("targeting");
    // The slime picked: the answer names it, and its bar hangs just below its middle.
    input("frames 4\nclick 452 314\nframes 10\nmove 20 460\nframes 10\n");
    const vhtest::ScreenFrame barred = frame("bar");
    ASSERT_EQ(barred.width, 640) << clientSaid();
    const std::vector<Bytes> answers = moves();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_GE(answers[0].size(), 11u);
    EXPECT_EQ(Bytes(answers[0].begin() + 7, answers[0].begin() + 11), (Bytes{0x00, 0x00, 0x02, 0x01}));
    EXPECT_NE(crop(before, 436, 322, 40, 8).rgb, crop(barred, 436, 322, 40, 8).rgb);
    EXPECT_EQ(crop(before, 300, 400, 40, 40).rgb, crop(barred, 300, 400, 40, 40).rgb);
    // The buckle: the window gives way to the world and a small bag stands in its place.
    input("click 145 202\nframes 4\nmove 20 460\nframes 10\n");
    const vhtest::ScreenFrame shrunk = frame("shrunk");
    ASSERT_EQ(shrunk.width, 640) << clientSaid();
    EXPECT_NE(crop(barred, 100, 100, 60, 60).rgb, crop(shrunk, 100, 100, 60, 60).rgb);
    closeClient();
}

} // namespace
