// The notice, end to end: the real client, headless, on the demo world against the demo shard. A
// double click on the scroll by the signpost opens the server's two-page gump; its arrow goes to
// the second page, a name is typed, the bell ticked and OK pressed; the shard receives the 0xB1
// reply with exactly those answers, and both pages are drawn as their golden crops show.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScrollX = 59, kScrollY = 70;
constexpr int kGumpWidth = 260, kGumpHeight = 200;

std::string at(int x, int y) {
    return std::to_string(shard::kDemoNoticeX + x) + " " + std::to_string(shard::kDemoNoticeY + y);
}

class DemoNoticeE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    vhtest::ScreenFrame gumpCrop(const std::string& name) {
        input("move 600 460\nframes 2\n");
        const vhtest::ScreenFrame shot = dumpFrame(name);
        if (shot.width < shard::kDemoNoticeX + kGumpWidth) return {kGumpWidth, kGumpHeight, {}};
        return vhtest::cropScreen(shot, shard::kDemoNoticeX, shard::kDemoNoticeY, kGumpWidth, kGumpHeight);
    }

    std::mutex repliesMutex_;
    std::vector<std::vector<uint8_t>> replies_;
};

void putLong(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

TEST_F(DemoNoticeE2E, TheNoticeOpensTurnsItsPageAndAnswersWithTheNameAndChoices) {
    shard::Script script = shard::DemoScenario();
    script.On(0xB1, [this](shard::ClientMessage& m) {
        {
            std::lock_guard<std::mutex> lock(repliesMutex_);
            replies_.emplace_back(m.Bytes().begin(), m.Bytes().end());
        }
        return shard::DemoNoticeReply(m);
    });
    shard_->Start(std::move(script));
    logInByKeys("e2e.notice." + std::to_string(getpid()), shard::kDemoMobiles.size() + 1);
    if (HasFatalFailure()) return;

    const std::string scroll = std::to_string(vhtest::DemoScreenX(kScrollX, kScrollY)) + " " +
                               std::to_string(vhtest::DemoScreenY(kScrollX, kScrollY));
    input("move 600 460\nframes 20\nclick " + scroll + "\nclick " + scroll + "\n");
    ASSERT_TRUE(shardSaid("send 0xB0")) << clientSaid();
    const vhtest::ScreenFrame first = gumpCrop("first");
    ASSERT_FALSE(first.rgb.empty()) << clientSaid();
    vhtest::expectScreenGolden("notice_first_page", first, {});

    // The arrow to the second page, the name field, the bell, then a pause past the double-click
    // time so that no click pairs with the next.
    input("click " + at(227, 169) + "\nframes 4\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    input("click " + at(20, 66) + "\nframes 2\ntext Ann\nframes 2\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    input("click " + at(18, 92) + "\nframes 2\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const vhtest::ScreenFrame second = gumpCrop("second");
    ASSERT_FALSE(second.rgb.empty()) << clientSaid();
    vhtest::expectScreenGolden("notice_second_page", second, {});
    input("click " + at(200, 175) + "\nframes 4\n");
    ASSERT_TRUE(shardSaid("recv 0xB1")) << clientSaid();
    ASSERT_TRUE(shardSaid("send 0x1C")) << clientSaid();
    input("frames 2\nclose\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;

    std::vector<uint8_t> expected{0xB1, 0, 0};
    putLong(expected, shard::kDemoNoticeSerial);
    putLong(expected, shard::kDemoNoticeType);
    putLong(expected, 1);
    // The bell's box and the morning's radio, in layout order; then the name.
    putLong(expected, 2);
    putLong(expected, 10);
    putLong(expected, 20);
    putLong(expected, 1);
    for (const int b : {0, 3, 0, 3, 0, int{'A'}, 0, int{'n'}, 0, int{'n'}})
        expected.push_back(static_cast<uint8_t>(b));
    expected[2] = static_cast<uint8_t>(expected.size());
    std::lock_guard<std::mutex> lock(repliesMutex_);
    ASSERT_EQ(replies_.size(), 1u);
    EXPECT_EQ(replies_[0], expected);
}

} // namespace
