// A newcomer's walk, end to end: the real client, headless, on the demo world, against the scripted
// shard on the loopback, driven only through its input script as a user drives it: the password
// typed into the main menu and Enter, Enter on the shard and the character screens, then five tiles
// east holding the right button and five more pressing the Right key. The shard expects the walk
// requests one by one, in order, and acknowledges each; one request more is a failure.
#include "client_process_sandbox.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kCharacter = "Wanderer";
// On the demo meadow, facing east; the five tiles east of it and the five after are open grass.
constexpr shard::PlayerStart kPlayer = {0x00000100, 400, 64, 64, 0, 2, 0};
constexpr size_t kStepsByMouse = 5;
constexpr size_t kStepsByKeys = 5;
constexpr uint8_t kEast = 2;

shard::Script walkScript() {
    const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    const std::string characters[] = {kCharacter};
    const shard::StartLocation starts[] = {{0, "Solmarch", "The Harbour Inn"}};
    shard::Script script;
    // The log-in's and the world's other requests (the update range among them) are no part of the walk.
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8}) script.Ignore(id);
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    script.AcceptLogin()
        .Expect(0x80,
                [](shard::ClientMessage& m) {
                    m.ExpectText(1, 30, "demo");
                    m.ExpectText(31, 30, "walker");
                })
        .Send(shard::ServerList(1, std::span(&demo, 1)))
        .Expect(0xA0, [](shard::ClientMessage& m) { m.ExpectU16(1, 0); })
        .Relay(0x0D3E0C0D)
        .RelayedGame()
        .Expect(0x91)
        .Send(shard::CharacterList(characters, starts))
        .Expect(0x5D, [](shard::ClientMessage& m) { m.ExpectText(5, 30, kCharacter); })
        .Send(shard::LoginConfirm(kPlayer))
        .Send(shard::LoginComplete())
        .Send(shard::MobileIncoming(
            {kPlayer.serial, kPlayer.body, kPlayer.x, kPlayer.y, kPlayer.z, kPlayer.direction, 0, 0, 1}, {}));
    // The first request after the log-in carries 0, the next ones count on from 1; every one is a
    // step east, walked.
    for (uint8_t sequence = 0; sequence < kStepsByMouse + kStepsByKeys; ++sequence) {
        script
            .Expect(0x02,
                    [sequence](shard::ClientMessage& m) {
                        m.ExpectU8(1, kEast);
                        m.ExpectU8(2, sequence);
                    })
            .Send(shard::MoveAck(sequence, 1));
    }
    script.ServeUntilClosed();
    return script;
}

// The client's game area is 640 x 480 on the demo world: right of its centre, inside the walking
// ellipse, the pointer asks for east, walking.
constexpr const char* kEastOfThePlayer = "420 240";
constexpr const char* kRightKey = "79";

class WalkE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
};

TEST_F(WalkE2E, TheNewcomerWalksFiveTilesByMouseAndFiveByKeysAndTheShardAcknowledgesEachInOrder) {
    shard_->Start(walkScript());
    startClient("e2e.walk." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);

    // The demo account is filled in and the password field has the focus.
    input("frames 10\ntext walker\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9")) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x78")) << clientSaid();

    // Held, the right button walks towards the pointer one step at a time; it lets go once the
    // fifth request is out, before the fifth step has ended.
    input(std::string("frames 20\nmove ") + kEastOfThePlayer + "\nrdown " + kEastOfThePlayer + "\n");
    ASSERT_TRUE(shardSaid("recv 0x02", kStepsByMouse)) << clientSaid();
    input(std::string("rup ") + kEastOfThePlayer + "\n");
    ASSERT_TRUE(shardSaid("send 0x22", kStepsByMouse));

    // Each key a press of its own, once the step before it is acknowledged.
    for (size_t step = 1; step <= kStepsByKeys; ++step) {
        input(std::string("frames 5\nkey ") + kRightKey + "\n");
        ASSERT_TRUE(shardSaid("send 0x22", kStepsByMouse + step)) << "key " << step;
    }

    input("frames 30\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
    EXPECT_EQ(linesSaid("recv 0x02"), kStepsByMouse + kStepsByKeys);
}

} // namespace
