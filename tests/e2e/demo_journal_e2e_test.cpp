// The journal and the profile end to end: the real client, headless, on the demo world. The player
// says a line, the paperdoll's JOURNAL button opens the journal, which shows the line the shard
// echoed; the profile icon asks for the profile (0xB8), which opens with the shard's text; typing
// into it and closing it sends the edited text back. With tips on, the tip of the day opens.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kDollLeft = 640 - 262;
// The journal opens at the top left. The crops hold the parchment only (300 wide, from below the
// minimise button to above the resize button), not the world that moves beside it.
constexpr int kBoxWidth = 300, kBoxTop = 11, kBoxHeight = 290 - 11;
// The profile opens at (170, 90).
constexpr int kProfileX = 170, kProfileY = 90;

class DemoJournalE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    vhtest::ScreenFrame frame(const std::string& name) { return dumpFrame(name, 3); }
};

TEST_F(DemoJournalE2E, TheJournalShowsWhatWasSaidAndTheProfileOpensAndSendsItsEdit) {
    shard_->Start(shard::DemoScenario());
    logInByKeys("e2e.journal." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    input("frames 10\ntext Fair winds on the heath\nkey return\nframes 10\n");
    ASSERT_TRUE(shardSaid("send 0xAE")) << clientSaid();

    // The own paperdoll, then its JOURNAL button.
    const int px = vhtest::DemoScreenX(shard::kDemoPlayer.x, shard::kDemoPlayer.y);
    const int py = vhtest::DemoScreenY(shard::kDemoPlayer.x, shard::kDemoPlayer.y) - 30;
    const std::string player = std::to_string(px) + " " + std::to_string(py);
    input("move 100 420\nframes 20\nclick " + player + "\nclick " + player + "\nmove 100 420\n");
    ASSERT_TRUE(shardSaid("send 0x88")) << clientSaid();
    input("frames 20\nclick " + std::to_string(kDollLeft + 185 + 30) + " 135\nmove 620 470\nframes 20\n");
    const vhtest::ScreenFrame journal = frame("journal");
    ASSERT_EQ(journal.width, 640) << clientSaid();
    vhtest::expectScreenGolden("journal_open", vhtest::cropScreen(journal, 0, kBoxTop, kBoxWidth, kBoxHeight),
                               {});

    // The profile icon under the figure asks for the profile.
    const std::string icon = std::to_string(kDollLeft + 23 + 6) + " " + std::to_string(196 + 6);
    input("click " + icon + "\nclick " + icon + "\nmove 620 470\n");
    ASSERT_TRUE(shardSaid("recv 0xB8")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0xB8")) << clientSaid();
    input("frames 20\n");
    const vhtest::ScreenFrame profile = frame("profile");
    ASSERT_EQ(profile.width, 640) << clientSaid();
    vhtest::expectScreenGolden(
        "profile_open", vhtest::cropScreen(profile, kProfileX, kProfileY + kBoxTop, kBoxWidth, kBoxHeight),
        {});

    // A click in the own profile starts editing; a right click closes it and sends the edit.
    const std::string inside = std::to_string(kProfileX + 120) + " " + std::to_string(kProfileY + 150);
    input("click " + inside + "\nframes 5\ntext !\nframes 5\nrclick " + inside + "\nframes 10\n");
    ASSERT_TRUE(shardSaid("recv 0xB8", 2)) << clientSaid();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

// With tips on, the shard answers the request that follows the log-in with its first tip: the tips
// window opens at (200, 100); its next button asks for the tip after it.
TEST_F(DemoJournalE2E, TheTipOfTheDayOpensAfterTheLogInAndAsksForTheNextTip) {
    // The world's settings with the tip of the day switched on.
    const std::filesystem::path settings = dir_ / "world" / "vh.cfg";
    std::string withTips = vhtest::readFile(settings);
    if (const size_t at = withTips.find("ShowTips=no"); at != std::string::npos)
        withTips.replace(at, std::string_view("ShowTips=no").size(), "ShowTips=yes");
    ASSERT_NE(withTips.find("ShowTips=yes"), std::string::npos);
    std::ofstream(settings, std::ios::binary) << withTips;
    shard_->Start(shard::DemoScenario());
    logInByKeys("e2e.tip." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    ASSERT_TRUE(shardSaid("send 0xA6")) << clientSaid();
    input("move 620 470\nframes 20\n");
    const vhtest::ScreenFrame tip = frame("tip");
    // The title and the first rows: the slime's name may pass over the window's foot.
    ASSERT_EQ(tip.width, 640) << clientSaid();
    vhtest::expectScreenGolden("tip_open", vhtest::cropScreen(tip, 230, 100 + kBoxTop, 240, 130), {});
    // The next button at (251, 300 - 10 - 24) of the window.
    input("click " + std::to_string(200 + 251 + 8) + " " + std::to_string(100 + 266 + 8) + "\nframes 10\n");
    ASSERT_TRUE(shardSaid("recv 0xA7", 2)) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0xA6", 2)) << clientSaid();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
