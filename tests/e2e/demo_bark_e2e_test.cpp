// A name over a head, end to end: the real client, headless, on the demo world, logged in by keys;
// a single click on the villager asks the shard for its name, and the label is drawn over the
// villager's head in the presented frame.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Only the player and the villager, without the sky's pulse, so that the frame is the same each run.
shard::Script nameScript() {
    const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    const std::string characters[] = {shard::kDemoCharacter};
    shard::Script script;
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8, 0x02}) script.Ignore(id);
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    script.On(0x09, [](shard::ClientMessage& m) { return shard::DemoNameOf(m.U32(1)); });
    const shard::PlayerStart& p = shard::kDemoPlayer;
    const shard::DemoMobile& villager = shard::kDemoMobiles[0];
    script.AcceptLogin()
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
        .Send(shard::MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, 1}, {}))
        .Send(shard::MobileIncoming(villager.mobile, villager.worn));
    script.ServeUntilClosed();
    return script;
}

// Where the villager stands on the 640 x 480 game area, and the rows above its head.
constexpr int kVillagerX = 210, kVillagerY = 140;
constexpr int kCropLeft = 130, kCropTop = 70, kCropWidth = 160, kCropHeight = 50;

class DemoBarkE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(DemoBarkE2E, ASingleClickOnTheVillagerShowsItsNameOverItsHead) {
    shard_->Start(nameScript());
    startClient("e2e.bark." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    input("frames 10\ntext demo\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x78", 2)) << clientSaid();

    const std::string at = std::to_string(kVillagerX) + " " + std::to_string(kVillagerY);
    input("frames 20\nclick " + at + "\n");
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    // Past the double-click time, then a frame with the label.
    const std::filesystem::path frame = dir_ / "frame.ppm";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    input("move 600 460\nframes 2\ndump " + frame.string() + "\n");
    vhtest::ScreenFrame shot;
    for (int i = 0; i < 1000 && shot.width == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        shot = vhtest::readScreenPpm(frame);
    }
    ASSERT_EQ(shot.width, 640) << clientSaid();
    vhtest::ScreenFrame crop{kCropWidth, kCropHeight, {}};
    for (int y = kCropTop; y < kCropTop + kCropHeight; ++y) {
        const auto row = shot.rgb.begin() + (static_cast<ptrdiff_t>(y) * shot.width + kCropLeft) * 3;
        crop.rgb.insert(crop.rgb.end(), row, row + kCropWidth * 3);
    }
    vhtest::expectScreenGolden("villager_name", crop, {});

    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
