// Conference chat end to end: the real client, headless, on the demo world, logged in by keys. The
// client has no control yet that asks for chat, so the shard opens it as the demo answers that
// request; the client joins "Meadow" by its command, and the bot's greeting shows in the window.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_chat.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

shard::Script chatScript() {
    shard::Script script;
    for (const uint8_t id : {0x01, 0x02, 0x09, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        script.Ignore(id);
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    auto chat = std::make_shared<shard::DemoChat>();
    script.On(0xB3, [chat](shard::ClientMessage& m) { return shard::DemoChatCommand(*chat, m.Bytes()); });
    vhtest::DemoLogIn(script);
    uint8_t open[64] = {0xB5};
    for (shard::Message& m : shard::DemoOpenChat(*chat, open)) script.Send(std::move(m));
    script.ServeUntilClosed();
    return script;
}

// The foot of the message box: the welcome, the join and the bot's greeting.
constexpr int kCropLeft = 0, kCropTop = 305, kCropWidth = 440, kCropHeight = 56;

class DemoChatE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(DemoChatE2E, JoiningTheMeadowShowsTheBotsGreetingInTheChatWindow) {
    shard_->Start(chatScript());
    startClient(std::string("e2e.chat.") + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    ASSERT_TRUE(shardSaid("send 0xB2", 3)) << clientSaid();
    // A click in the message box gives the window the keys; the command goes out on Enter.
    input("frames 20\nclick 300 100\nframes 5\ntext /join \"Meadow\"\nkey return\n");
    ASSERT_TRUE(shardSaid("recv 0xB3")) << clientSaid();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    input("move 630 470\n");
    const vhtest::ScreenFrame shot = dumpFrame("chat_meadow");
    ASSERT_EQ(shot.width, 640) << clientSaid();
    vhtest::expectScreenGolden("chat_meadow",
                               vhtest::cropScreen(shot, kCropLeft, kCropTop, kCropWidth, kCropHeight), {});
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
