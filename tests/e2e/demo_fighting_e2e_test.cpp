// The fighting style window end to end: the real client, headless, on the demo world with a
// desktop for new characters that holds the window; after the log-in the frame shows it where the
// desktop put it, the second style is chosen, the first slider's arrow is clicked three times and
// Apply sends the war-mode message with the chosen style and values.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kLeft = 340, kTop = 20, kWidth = 290, kHeight = 212;

struct WarModes {
    std::mutex mutex;
    std::vector<Bytes> sent;
};

class DemoFightingE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override {
        openShard();
        // Serial 0 (any character), then the window's record: tag 7, x, y, not minimised.
        const Bytes desktop = {0, 0, 0, 0, 7, kLeft & 0xFF, kLeft >> 8, 0, 0, kTop, 0, 0, 0, 0};
        std::ofstream(dir_ / "world" / "desktop.nwb", std::ios::binary)
            .write(reinterpret_cast<const char*>(desktop.data()),
                   static_cast<std::streamsize>(desktop.size()));
    }

    static shard::Script script(std::shared_ptr<WarModes> modes) {
        shard::Script s;
        vhtest::DemoQuietAnswers(s);
        s.On(0x72, [modes](shard::ClientMessage& m) {
            std::lock_guard<std::mutex> lock(modes->mutex);
            modes->sent.emplace_back(m.Bytes().begin(), m.Bytes().end());
            return std::vector<shard::Message>{};
        });
        vhtest::DemoLogIn(s);
        s.ServeUntilClosed();
        return s;
    }

    // A click at the window's point (x, y).
    void click(int x, int y) {
        const std::string at = std::to_string(kLeft + x) + " " + std::to_string(kTop + y);
        input("move " + at + "\nframes 2\ndown " + at + "\nframes 2\nup " + at + "\nframes 2\n");
    }
};

TEST_F(DemoFightingE2E, TheDesktopOpensTheWindowAndApplySendsTheChosenStyle) {
    auto modes = std::make_shared<WarModes>();
    shard_->Start(script(modes));
    startClient("e2e.fighting." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    // The second style's switch, then the first slider's "more" arrow three times.
    click(151 + 26, 64 + 14);
    for (int k = 0; k < 3; ++k) click(202, 114);
    input("move 20 460\nframes 10\n");
    const vhtest::ScreenFrame shot = frame("fighting");
    // The newbie desktop fits the main window to the desktop's work area.
    ASSERT_GT(shot.width, 640) << clientSaid();
    vhtest::expectScreenGolden("fighting_window", vhtest::cropScreen(shot, kLeft, kTop, kWidth, kHeight), {});

    click(88 + 28, 178 + 11);
    // Style 1, values 3 (the thumb 3 of its 93 places along) and 0.
    const Bytes want = {0x72, 0x00, 0x01, 0x03, 0x00};
    bool sent = false;
    for (int i = 0; i < 2000 && !sent; ++i) {
        {
            std::lock_guard<std::mutex> lock(modes->mutex);
            sent = !modes->sent.empty() && modes->sent.back() == want;
        }
        if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sent) << clientSaid();
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

} // namespace
