// The skills window end to end: the real client, headless, on the demo world; the paperdoll's
// SKILLS button asks for the player's skills (0x34 type 5), the list the shard sends opens the
// window, and the demo's group file holds the character's skills under "Combat"; opened, the group
// shows them with their values; a lock click sends its new state (0x3A) and a use button the use
// (0x12 type 0x24), which the shard answers with a system line.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The window opens at (100, 100), 345 x 300; the paperdoll stands at the frame's right edge.
constexpr int kLeft = 100, kTop = 100, kWidth = 345, kHeight = 300;
constexpr int kDollLeft = 640 - 262;

struct Sent {
    std::mutex mutex;
    std::vector<Bytes> locks;
    std::vector<Bytes> commands;
};

class DemoSkillsE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    static shard::Script script(std::shared_ptr<Sent> sent) {
        shard::Script s;
        vhtest::DemoQuietAnswers(s);
        s.On(0x06, [](shard::ClientMessage& m) { return shard::DemoPaperdoll(m.U32(1)); });
        auto fight = std::make_shared<shard::DemoFight>();
        const shard::DemoItemMoves moves;
        s.On(0x34, [fight, moves](shard::ClientMessage& m) {
            return shard::DemoMobileQuery(*fight, moves, m.U8(5), m.U32(6));
        });
        s.On(0x3A, [sent](shard::ClientMessage& m) {
            std::lock_guard<std::mutex> lock(sent->mutex);
            sent->locks.emplace_back(m.Bytes().begin(), m.Bytes().end());
            return std::vector<shard::Message>{};
        });
        s.On(0x12, [sent](shard::ClientMessage& m) {
            {
                std::lock_guard<std::mutex> lock(sent->mutex);
                sent->commands.emplace_back(m.Bytes().begin(), m.Bytes().end());
            }
            return shard::DemoTextCommand(m);
        });
        vhtest::DemoLogIn(s);
        s.ServeUntilClosed();
        return s;
    }

    void click(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        input("move " + at + "\nframes 2\ndown " + at + "\nframes 2\nup " + at + "\nframes 2\n");
    }

    static bool waitFor(Sent& sent, std::vector<Bytes> Sent::*list, size_t count) {
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard<std::mutex> lock(sent.mutex);
                if ((sent.*list).size() >= count) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(DemoSkillsE2E, ThePaperdollsSkillsButtonOpensTheWindowWithTheCharactersValues) {
    auto sent = std::make_shared<Sent>();
    shard_->Start(script(sent));
    startClient("e2e.skills." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    const int px = vhtest::DemoScreenX(shard::kDemoPlayer.x, shard::kDemoPlayer.y);
    const int py = vhtest::DemoScreenY(shard::kDemoPlayer.x, shard::kDemoPlayer.y) - 30;
    const std::string player = std::to_string(px) + " " + std::to_string(py);
    input("move 20 460\nframes 20\nclick " + player + "\nclick " + player + "\nmove 20 460\n");
    ASSERT_TRUE(shardSaid("send 0x88")) << clientSaid();
    input("frames 20\n");
    // SKILLS, then the arrow of the second header, "Combat".
    click(kDollLeft + 185 + 20, 151 + 8);
    ASSERT_TRUE(shardSaid("send 0x3A")) << clientSaid();
    input("frames 10\n");
    click(kLeft + 28 + 4, kTop + 76 + 17 + 8);
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame shot = frame("skills");
    ASSERT_EQ(shot.width, 640) << clientSaid();
    vhtest::expectScreenGolden("skills_window", vhtest::cropScreen(shot, kLeft, kTop, kWidth, kHeight), {});

    // The lock of Anatomy, the third line: up becomes down.
    click(kLeft + 255 + 24 + 10 + 4, kTop + 77 + 2 * 17 + 7 + 3);
    ASSERT_TRUE(waitFor(*sent, &Sent::locks, 1)) << clientSaid();
    {
        std::lock_guard<std::mutex> lock(sent->mutex);
        EXPECT_EQ(sent->locks[0], (Bytes{0x3A, 0x00, 0x06, 0x00, 0x01, 0x01}));
    }
    // Its use button: "1 0" as command 0x24, and the shard's line in answer.
    click(kLeft + 36 + 5, kTop + 77 + 2 * 17 + 5);
    ASSERT_TRUE(waitFor(*sent, &Sent::commands, 1)) << clientSaid();
    {
        std::lock_guard<std::mutex> lock(sent->mutex);
        EXPECT_EQ(sent->commands[0], (Bytes{0x12, 0x00, 0x08, 0x24, '1', ' ', '0', 0x00}));
    }
    EXPECT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
