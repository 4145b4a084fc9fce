// A name over a head, end to end: the real client, headless, on the demo world, logged in by keys;
// a single click on the villager asks the shard for its name, and the label is drawn over the
// villager's head in the presented frame. A step within the villager's reach brings its greeting,
// drawn over its head too.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_speech.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Only the player and the villager, without the sky's pulse, so that the frame is the same each run.
// With walking the shard walks the player and the villager greets it as the demo does.
shard::Script nameScript(bool walking = false) {
    shard::Script script;
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8}) script.Ignore(id);
    if (walking) {
        auto walker = std::make_shared<shard::DemoWalker>();
        auto greeter = std::make_shared<shard::DemoGreeter>();
        script.On(0x02, [walker, greeter](shard::ClientMessage& m) {
            std::vector<shard::Message> out = shard::DemoWalk(*walker, m.U8(1), m.U8(2));
            for (shard::Message& said : shard::DemoGreeting(*greeter, walker->x, walker->y))
                out.push_back(std::move(said));
            return out;
        });
    } else {
        script.Ignore(0x02);
    }
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    // Walking, the names the client asks for at log-in stay unanswered: only the greeting shows.
    if (walking)
        script.Ignore(0x09);
    else
        script.On(0x09, [](shard::ClientMessage& m) { return shard::DemoNameOf(m.U32(1)); });
    const shard::DemoMobile& villager = shard::kDemoMobiles[0];
    vhtest::DemoLogIn(script).Send(shard::MobileIncoming(villager.mobile, villager.worn));
    script.ServeUntilClosed();
    return script;
}

// Where the villager stands on the 640 x 480 game area, and the rows above its head.
constexpr int kVillagerX = 210, kVillagerY = 140;
constexpr int kCropLeft = 130, kCropTop = 70, kCropWidth = 160, kCropHeight = 50;

class DemoBarkE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    // Logs the demo character in by keys.
    void logIn(const char* name) {
        logInByKeys(std::string("e2e.") + name + "." + std::to_string(getpid()), 2);
    }

    // The rows over the villager's head in the next presented frame, the pointer away.
    void expectOverTheVillager(const char* golden, int cropLeft, int cropTop) {
        input("move 600 460\n");
        const vhtest::ScreenFrame shot = dumpFrame(golden);
        ASSERT_EQ(shot.width, 640) << clientSaid();
        vhtest::expectScreenGolden(golden,
                                   vhtest::cropScreen(shot, cropLeft, cropTop, kCropWidth, kCropHeight), {});
    }

    void closeClient() {
        input("close\n");
        EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
        client_ = -1;
        for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
    }
};

TEST_F(DemoBarkE2E, ASingleClickOnTheVillagerShowsItsNameOverItsHead) {
    shard_->Start(nameScript());
    logIn("bark");
    const std::string at = std::to_string(kVillagerX) + " " + std::to_string(kVillagerY);
    input("frames 20\nclick " + at + "\n");
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    // Past the double-click time, then a frame with the label.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    expectOverTheVillager("villager_name", kCropLeft, kCropTop);
    closeClient();
}

TEST_F(DemoBarkE2E, AWalkNearTheVillagerBringsItsGreetingOverItsHead) {
    shard_->Start(nameScript(true));
    logIn("greeting");
    // The player stands at the edge of the villager's reach, facing east: the Left key turns it
    // west where it stands, and the walk answer comes with the greeting.
    input("frames 20\nkey 80\n");
    ASSERT_TRUE(shardSaid("send 0x22")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    // Time for the greeting to arrive and be drawn; well within its lifetime.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The greeting is wider than the name: the crop starts a little further right.
    expectOverTheVillager("villager_greeting", kCropLeft + 12, kCropTop);
    closeClient();
}

} // namespace
