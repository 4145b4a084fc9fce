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
// Where the desktop test drags it: left and down, still wholly on the 640 x 480 frame.
constexpr int kMovedBy = 200, kMovedDown = 40;

class DemoPaperdollE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }
    void TearDown() override {
        if (serving_.joinable()) {
            shard_->Stop();
            serving_.join();
        }
        ClientProcessSandbox::TearDown();
    }

    // Every connection gets a session of its own, so a second log-in is served too.
    void serveEveryLogIn() {
        serving_ = std::thread(
            [this] { shard_->Serve([] { return shard::DemoScenario(); }, [](std::vector<std::string>) {}); });
    }
    // From the main menu the same keys log the character in again, until the shard has sent the
    // world a second time.
    void logInAgain() {
        input("frames 10\ntext demo\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA8", 2)) << clientSaid();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0xA9", 2)) << clientSaid();
        input("frames 10\nkey return\n");
        ASSERT_TRUE(shardSaid("send 0x78", 2 * (shard::kDemoMobiles.size() + 1))) << clientSaid();
    }

    // A double click on the player, answered by the shard's 0x88.
    void openOwnPaperdoll() {
        const int px = vhtest::DemoScreenX(shard::kDemoPlayer.x, shard::kDemoPlayer.y);
        const int py = vhtest::DemoScreenY(shard::kDemoPlayer.x, shard::kDemoPlayer.y) - 30;
        const std::string player = std::to_string(px) + " " + std::to_string(py);
        input("move 100 420\nframes 20\nclick " + player + "\nclick " + player + "\nmove 100 420\n");
        ASSERT_TRUE(shardSaid("send 0x88")) << clientSaid();
        input("frames 20\n");
    }

    std::thread serving_;

    vhtest::ScreenFrame frame(const std::string& name) { return dumpFrame(name, 3); }
};

TEST_F(DemoPaperdollE2E, ADoubleClickOnThePlayerShowsItsPaperdollAndItsLogOutGoesBackToTheMainMenu) {
    serveEveryLogIn();
    logInByKeys("e2e.paperdoll." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    openOwnPaperdoll();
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
    logInAgain();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

// The desktop keeps the paperdoll's place: dragged aside, logged out by its button and in again,
// the client asks for it once more and it opens where it was.
TEST_F(DemoPaperdollE2E, APaperdollOpenAtLogOutReopensWhereItWasAtTheNextLogIn) {
    serveEveryLogIn();
    logInByKeys("e2e.desktop." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    openOwnPaperdoll();

    // Dragged by its sheet, away from the worn layers and the buttons.
    constexpr int kLeft = kDollLeft - kMovedBy, kTop = kMovedDown;
    const int gripX = kDollLeft + 150, gripY = 8;
    input("down " + std::to_string(gripX) + " " + std::to_string(gripY) + "\nframes 2\n");
    for (int step = 1; step <= 4; ++step)
        input("move " + std::to_string(gripX - kMovedBy * step / 4) + " " +
              std::to_string(gripY + kMovedDown * step / 4) + "\nframes 2\n");
    input("up " + std::to_string(gripX - kMovedBy) + " " + std::to_string(gripY + kMovedDown) +
          "\nmove 100 420\nframes 10\n");
    const vhtest::ScreenFrame moved = frame("moved");
    ASSERT_EQ(moved.width, 640) << clientSaid();

    // LOG OUT at its new place saves the desktop; yes; and the same character logs in again.
    input("click " + std::to_string(kLeft + 185 + 30) + " " + std::to_string(kTop + 109) + "\nframes 10\n");
    input("click 352 271\nframes 30\n");
    logInAgain();
    ASSERT_TRUE(shardSaid("send 0x88", 2)) << "the desktop asks for the paperdoll\n" << clientSaid();
    input("move 100 420\nframes 20\n");
    const vhtest::ScreenFrame reopened = frame("reopened");
    ASSERT_EQ(reopened.width, 640) << clientSaid();
    // The column of buttons: the world's names may stand over the figure.
    const vhtest::ScreenFrame before = vhtest::cropScreen(moved, kLeft + 178, kTop + 40, 84, 230);
    const vhtest::ScreenFrame after = vhtest::cropScreen(reopened, kLeft + 178, kTop + 40, 84, 230);
    EXPECT_EQ(after.rgb, before.rgb) << "the paperdoll stands where it stood";
    vhtest::expectScreenGolden("paperdoll_reopened", after, {});
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
