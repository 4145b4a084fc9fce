// The deed's placement, end to end: the real client, headless, on the demo world against the demo
// shard; a double click on the deed raises the shed's preview, a click on a free tile of the meadow
// answers it, the shard hears that tile's x, y and z in 0x6C and puts the second shed there, and
// the next presented frame shows it where there was only grass.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_questions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using vhtest::DemoScreenX;
using vhtest::DemoScreenY;
// Open grass north-east of the player, clear of the first shed, the trees and the signpost.
constexpr int kFreeX = 67, kFreeY = 60;
constexpr uint16_t kDeedX = 62, kDeedY = 63;

class DemoPlacementE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    std::string point(int x, int y) const {
        return std::to_string(DemoScreenX(x, y)) + " " + std::to_string(DemoScreenY(x, y));
    }

    std::mutex answersMutex_;
    std::vector<std::array<uint16_t, 4>> answers_;
};

// The number of pixels that differ between the two frames inside the box.
int changedPixels(const vhtest::ScreenFrame& a, const vhtest::ScreenFrame& b, int left, int top, int right,
                  int bottom) {
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, a.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, a.width); ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3;
            if (a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] || a.rgb[at + 2] != b.rgb[at + 2])
                ++changed;
        }
    }
    return changed;
}

TEST_F(DemoPlacementE2E, TheDeedsPlacementAnsweredOnAFreeTilePutsTheSecondShedThere) {
    shard::Script script = shard::DemoScenario();
    script.On(0x6C, [this](shard::ClientMessage& m) {
        {
            std::lock_guard<std::mutex> lock(answersMutex_);
            answers_.push_back({m.U8(1), m.U16(11), m.U16(13), m.U16(15)});
        }
        return shard::DemoTargetAnswer(m);
    });
    shard_->Start(std::move(script));
    logInByKeys("e2e.placement." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);

    const std::string before = (dir_ / "before.ppm").string();
    const std::string after = (dir_ / "after.ppm").string();
    // The pointer rests away from the free tile, so that the first frame shows only grass there.
    input("move 100 400\nframes 20\ndump " + before + "\n");
    input("frames 2\nclick " + point(kDeedX, kDeedY) + "\nclick " + point(kDeedX, kDeedY) + "\n");
    shardSaid("recv 0x06");
    ASSERT_TRUE(shardSaid("send 0x99")) << clientSaid();
    input("frames 5\nmove " + point(kFreeX, kFreeY) + "\nframes 5\nclick " + point(kFreeX, kFreeY) + "\n");
    ASSERT_TRUE(shardSaid("recv 0x6C")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1A", shard::kDemoItems.size() + shard::DemoQuestionItems().size() + 1));
    input("move 100 400\nframes 20\ndump " + after + "\nframes 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;

    {
        std::lock_guard<std::mutex> lock(answersMutex_);
        ASSERT_EQ(answers_.size(), 1u);
        // A location, at the free tile on the meadow's ground.
        EXPECT_EQ(answers_[0], (std::array<uint16_t, 4>{1, kFreeX, kFreeY, 0}));
    }
    const vhtest::ScreenFrame grass = vhtest::readScreenPpm(before);
    const vhtest::ScreenFrame shed = vhtest::readScreenPpm(after);
    ASSERT_GT(grass.width, 0);
    ASSERT_EQ(shed.width, grass.width);
    // The shed's three walls and roof stand on and above the tile: most of the box around it is new.
    const int x = DemoScreenX(kFreeX, kFreeY), y = DemoScreenY(kFreeX, kFreeY);
    const int box = changedPixels(grass, shed, x - 40, y - 40, x + 40, y + 80);
    EXPECT_GT(box, 2500) << "the second shed is not drawn at its tile";
    // Far from it, the meadow is as it was (the slime's patch and the sky's effects aside).
    EXPECT_LT(changedPixels(grass, shed, 0, 400, 200, 480), 2000);
}

} // namespace
