// The game masters' help queue end to end: the real client, headless, logs in with the demo's game
// masters' account to the demo's second shard as its game master; the shard's count and call fill the queue
// box, the box's menu sends the follow command, and escalating the call opens the escalation window, whose
// text goes to the shard with the escalation and closes the queue box.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/demo_heath.h"
#include "shard/demo_help_queue.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The second row of the shard list, where Heath is listed.
// The queue box where a first one opens.
constexpr int kBoxX = 10, kBoxY = 10, kBoxWidth = 300, kBoxHeight = 170;
// The game master's menu, as it opens from a press at (150, 100) and is kept on the screen: its
// rows, 13 pixels apart; Follow is the sixth, Escalate the twenty-first.
constexpr int kMenuRowX = 220, kMenuFirstRowY = 64 + 6, kMenuRowHeight = 13;
constexpr int kFollowRow = 5, kEscalateRow = 20;
// The escalation window's place.
constexpr int kEscalateX = 170, kEscalateY = 90;

struct Heard {
    std::mutex mutex;
    std::vector<std::string> speech;
    // The text commands: type, then the bytes after it.
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> commands;
};

class DemoHelpQueueE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override {
        openShard();
        heath_ = std::make_shared<shard::Script>(shard::DemoHeathWorld(true));
        auto heard = heard_;
        heath_->On(0xAD, [heard](shard::ClientMessage& m) {
            const std::lock_guard lock(heard->mutex);
            heard->speech.push_back(vhtest::SpeechText(m));
            return std::vector<shard::Message>{};
        });
        heath_->On(0x12, [heard](shard::ClientMessage& m) {
            {
                const std::lock_guard lock(heard->mutex);
                const std::span<const uint8_t> bytes = m.Bytes();
                heard->commands.emplace_back(m.U8(3), std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
            }
            return shard::DemoQueueAnswer(m);
        });
        // The demo's own log-in picks the Heath of the game master by the account.
        shard::Script login;
        vhtest::DemoQuietAnswers(login);
        auto gameMaster = std::make_shared<bool>(false);
        login.AcceptLogin()
            .Expect(0x80, shard::DemoAccountCheck(gameMaster))
            .Send(shard::ServerList(shard::kDemoLoginKey, shard::DemoShardList()))
            .Branch(0xA0, shard::DemoShardChoice(
                              gameMaster, heath_,
                              std::make_shared<const shard::Script>(shard::DemoHeathWorld(false))));
        shard_->Start(std::move(login));
    }

    bool heardSpeech(const std::string& text) {
        for (int i = 0; i < 2000; ++i) {
            {
                const std::lock_guard lock(heard_->mutex);
                if (std::find(heard_->speech.begin(), heard_->speech.end(), text) != heard_->speech.end())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    size_t timesSaid(const std::string& text) {
        const std::lock_guard lock(heard_->mutex);
        return static_cast<size_t>(std::count(heard_->speech.begin(), heard_->speech.end(), text));
    }
    bool heardCommand(uint8_t type, std::vector<uint8_t>* bytes) {
        for (int i = 0; i < 2000; ++i) {
            {
                const std::lock_guard lock(heard_->mutex);
                for (const auto& [t, b] : heard_->commands)
                    if (t == type) {
                        *bytes = b;
                        return true;
                    }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
    std::shared_ptr<shard::Script> heath_;
};

TEST_F(DemoHelpQueueE2E, TheGameMasterAnswersAndEscalatesACall) {
    startClient("e2e.helpqueue." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    keysToHeathCharacterList(shard::kDemoGameMasterAccount);
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xC3")) << clientSaid();
    input("move 600 460\nframes 10\n");
    const vhtest::ScreenFrame queued = frame("queue");
    ASSERT_EQ(queued.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "help_queue_box", vhtest::cropScreen(queued, kBoxX - 4, kBoxY - 4, kBoxWidth + 8, kBoxHeight + 8),
        {});

    // The menu on the box: Follow follows the caller.
    input("rclick 150 100\nframes 6\n");
    static_cast<void>(frame("menu"));
    pick(kMenuRowX, kMenuFirstRowY + kFollowRow * kMenuRowHeight);
    EXPECT_TRUE(heardSpeech("=fl #" + std::to_string(shard::kDemoCaller.serial))) << clientSaid();

    // Escalate: the game master stops following, the window opens and the box stays.
    input("rclick 150 100\nframes 6\n");
    pick(kMenuRowX, kMenuFirstRowY + kEscalateRow * kMenuRowHeight);
    EXPECT_TRUE(heardSpeech("=fl #" + std::to_string(shard::kDemoHeathPlayer.serial))) << clientSaid();
    input("move 600 460\nframes 6\n");
    input("click " + std::to_string(kEscalateX + 120) + " " + std::to_string(kEscalateY + 150) +
          "\nframes 4\ntext Still stuck after two tries\nmove 600 460\nframes 6\n");
    const vhtest::ScreenFrame escalating = frame("escalate");
    ASSERT_EQ(escalating.width, 640) << clientSaid();
    vhtest::expectScreenGolden("help_queue_escalate",
                               vhtest::cropScreen(escalating, kEscalateX, kEscalateY, 300, 300), {});
    EXPECT_EQ(vhtest::cropScreen(escalating, kBoxX, kBoxY, 150, kBoxHeight).rgb,
              vhtest::cropScreen(queued, kBoxX, kBoxY, 150, kBoxHeight).rgb)
        << "the queue box stays while the escalation is written";

    // Confirming sends the escalation code and the text, and closes the box.
    input("click " + std::to_string(kEscalateX + 65 + 10) + " " + std::to_string(kEscalateY + 240 + 8) +
          "\nmove 600 460\nframes 10\n");
    std::vector<uint8_t> escalation;
    ASSERT_TRUE(heardCommand(shard::kDemoCallEscalated, &escalation)) << clientSaid();
    const std::string text = "Still stuck after two tries";
    ASSERT_GE(escalation.size(), 5 + text.size() * 2);
    EXPECT_EQ(std::string(escalation.begin(), escalation.begin() + 3), std::string("14\0", 3));
    EXPECT_EQ(escalation[3] << 8 | escalation[4], static_cast<int>(text.size() * 2));
    std::string sent;
    for (size_t i = 5; i + 1 < escalation.size(); i += 2)
        sent += static_cast<char>(escalation[i] | escalation[i + 1]);
    EXPECT_EQ(sent, text);
    // Each pick of the menu, held for a few frames, runs its command once.
    EXPECT_EQ(timesSaid("=fl #" + std::to_string(shard::kDemoCaller.serial)), 1u);
    EXPECT_EQ(timesSaid("=fl #" + std::to_string(shard::kDemoHeathPlayer.serial)), 1u);
    const vhtest::ScreenFrame done = frame("done");
    EXPECT_NE(vhtest::cropScreen(done, kBoxX, kBoxY, 150, kBoxHeight).rgb,
              vhtest::cropScreen(queued, kBoxX, kBoxY, 150, kBoxHeight).rgb)
        << "the queue box closes with the escalation";
    EXPECT_NE(vhtest::cropScreen(done, kEscalateX, kEscalateY, 300, 300).rgb,
              vhtest::cropScreen(escalating, kEscalateX, kEscalateY, 300, 300).rgb)
        << "the escalation window closes";
    // The bar's thumb draws a pixel past the box's right edge; the closed box leaves nothing there.
    EXPECT_NE(vhtest::cropScreen(done, kBoxX + kBoxWidth, kBoxY, 1, kBoxHeight).rgb,
              vhtest::cropScreen(queued, kBoxX + kBoxWidth, kBoxY, 1, kBoxHeight).rgb)
        << "a stripe of the queue box's thumb is left";

    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
