// The party, end to end: the real client, headless, on the demo world; "/add" asks the shard for a
// target, a click on the villager makes her a member, a party line opens the party-chat window, and
// her party line shows there in the presented frame.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_party.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kVillagerX = 210, kVillagerY = 140;
// The party-chat window opens at (1, 1), 200 x 100.
constexpr int kChatWidth = 202, kChatHeight = 102;

// The player and the villager, without the sky, the slime or the sounds, so that the frame is the
// same each run; the villager's party line comes quickly.
shard::Script partyScript() {
    shard::Script script;
    vhtest::DemoQuietAnswers(script);
    auto party = std::make_shared<shard::DemoParty>();
    // The villager answers once the player has spoken to the party, whose window then shows it.
    auto heard = std::make_shared<bool>(false);
    script.On(0xBF, [party, heard](shard::ClientMessage& m) {
        if (m.U16(3) == 6 && m.U8(5) == 4) *heard = true;
        return shard::DemoPartyRequest(*party, m);
    });
    script.On(0x6C, [party](shard::ClientMessage& m) { return shard::DemoPartyPick(*party, m); });
    // One line only, so that the window holds the same lines each run.
    auto spoke = std::make_shared<bool>(false);
    script.Every(std::chrono::milliseconds(300), [party, spoke, heard] {
        if (*spoke || !*heard) return std::vector<shard::Message>{};
        std::vector<shard::Message> line = shard::DemoPartyPulse(*party);
        *spoke = !line.empty();
        return line;
    });
    const shard::DemoMobile& villager = shard::kDemoMobiles[0];
    vhtest::DemoLogIn(script).Send(shard::MobileIncoming(villager.mobile, villager.worn));
    script.ServeUntilClosed();
    return script;
}

class DemoPartyE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(DemoPartyE2E, TheInvitedVillagersPartyLineShowsInThePartyChat) {
    shard_->Start(partyScript());
    startClient("e2e.party." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    input("frames 10\ntext demo\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x78", 2)) << clientSaid();

    // "/add": the shard asks for a target, and the villager is picked.
    input("frames 10\ntext /add\nkey return\nframes 5\n");
    ASSERT_TRUE(shardSaid("send 0x6C")) << clientSaid();
    input("frames 5\nclick " + std::to_string(kVillagerX) + " " + std::to_string(kVillagerY) +
          "\nframes 5\n");
    ASSERT_TRUE(shardSaid("recv 0x6C")) << clientSaid();
    // The member list.
    ASSERT_TRUE(shardSaid("send 0xBF")) << clientSaid();

    // A line to the party opens the party-chat window; the villager's next line lands in it.
    input("frames 10\ntext /hello\nkey return\nframes 5\n");
    ASSERT_TRUE(shardSaid("recv 0xBF", 3)) << clientSaid();
    const size_t before = linesSaid("send 0xBF");
    for (int i = 0; i < 100 && linesSaid("send 0xBF") <= before; ++i) {
        input("frames 2\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(linesSaid("send 0xBF"), before) << clientSaid();

    input("move 600 460\n");
    const vhtest::ScreenFrame shot = dumpFrame("party_chat", 5);
    ASSERT_EQ(shot.width, 640) << clientSaid();
    vhtest::expectScreenGolden("party_chat", vhtest::cropScreen(shot, 0, 0, kChatWidth, kChatHeight), {});

    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
