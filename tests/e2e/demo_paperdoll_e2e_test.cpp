// The paperdoll end to end: the real client, headless, on the demo world; a double click on the
// player asks for the own paperdoll (0x06 with bit 31), the shard answers with 0x88 and the frame
// shows the figure in the red tunic with the sword; its LOG OUT button asks the quit question, yes
// brings the main menu back, and the same character logs in again.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The player's sheet (art 2000) is 262 x 324, placed at the right edge of the 640-pixel frame.
constexpr int kDollLeft = 640 - 262, kDollWidth = 262, kDollHeight = 324;

class DemoPaperdollE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    vhtest::ScreenFrame frame(const std::string& name) {
        const std::filesystem::path path = dir_ / (name + ".ppm");
        input("frames 3\ndump " + path.string() + "\n");
        vhtest::ScreenFrame shot;
        for (int i = 0; i < 1000 && shot.width == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shot = vhtest::readScreenPpm(path);
        }
        if (const char* keep = std::getenv("VH_E2E_KEEP_FRAMES"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".ppm"),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }
};

TEST_F(DemoPaperdollE2E, ADoubleClickOnThePlayerShowsItsPaperdollAndItsLogOutGoesBackToTheMainMenu) {
    // Every connection gets a session of its own, so the second log-in is served too.
    std::thread serving(
        [this] { shard_->Serve([] { return shard::DemoScenario(); }, [](std::vector<std::string>) {}); });
    struct Joiner {
        shard::TestShard& shard;
        std::thread& thread;
        ~Joiner() {
            shard.Stop();
            thread.join();
        }
    } joiner{*shard_, serving};
    logInByKeys("e2e.paperdoll." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    const int px = vhtest::DemoScreenX(shard::kDemoPlayer.x, shard::kDemoPlayer.y);
    const int py = vhtest::DemoScreenY(shard::kDemoPlayer.x, shard::kDemoPlayer.y) - 30;
    const std::string player = std::to_string(px) + " " + std::to_string(py);
    input("move 100 420\nframes 20\nclick " + player + "\nclick " + player + "\nmove 100 420\n");
    ASSERT_TRUE(shardSaid("send 0x88")) << clientSaid();
    input("frames 20\n");
    const vhtest::ScreenFrame open = frame("paperdoll");
    ASSERT_EQ(open.width, 640) << clientSaid();
    vhtest::expectScreenGolden("paperdoll_open",
                               vhtest::cropScreen(open, kDollLeft, 0, kDollWidth, kDollHeight), {});

    // LOG OUT, then yes in the question at the middle of the game area.
    input("click " + std::to_string(kDollLeft + 185 + 30) + " 109\nframes 10\n");
    const vhtest::ScreenFrame question = frame("question");
    ASSERT_EQ(question.width, 640) << clientSaid();
    input("click 352 271\nframes 30\n");
    const vhtest::ScreenFrame menu = frame("menu");
    ASSERT_EQ(menu.width, 640) << clientSaid();
    // The main menu's top, above the pointer and the blinking caret.
    vhtest::expectScreenGolden("paperdoll_logged_out", vhtest::cropScreen(menu, 0, 0, 640, 240), {});
    // Any account is let in: the same keys log the character in again.
    input("frames 10\ntext demo\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA8", 2)) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0xA9", 2)) << clientSaid();
    input("frames 10\nkey return\n");
    ASSERT_TRUE(shardSaid("send 0x78", 2 * (shard::kDemoMobiles.size() + 1))) << clientSaid();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
