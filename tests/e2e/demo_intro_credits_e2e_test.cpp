// The intro and the credits, end to end: the real client, headless, on the demo world. The main
// menu's INTRO button plays "music/intro.wve" (a frame of its palette part and one of its DCT part
// are found among the presented frames, as their golden crops show), a key skips it and the menu
// comes back; the CREDITS button scrolls "credits.dat" over its picture, and closing the window
// meanwhile ends the client with exit code 0.
#include "client_process_sandbox.h"
#include "screen_golden.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The buttons of the main menu's left column.
constexpr const char* kIntroButton = "24 392";
constexpr const char* kCreditsButton = "24 416";

class DemoIntroCreditsE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    vhtest::ScreenFrame shot() {
        const std::filesystem::path path = dir_ / ("frame" + std::to_string(frames_++) + ".ppm");
        input("frames 1\ndump " + path.string() + "\n");
        vhtest::ScreenFrame frame;
        for (int i = 0; i < 1000 && frame.width == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frame = vhtest::readScreenPpm(path);
        }
        return frame;
    }

    // Shoots frames until one's crop matches the golden. While renewing goldens, a golden of this
    // test is written from the shot taken renewAfterMs from now.
    bool findCrop(const std::string& golden, int left, int top, int width, int height, int tries,
                  int renewAfterMs = -1) {
        const bool renew = vhtest::updatingGoldens() && renewAfterMs >= 0;
        if (renew) std::this_thread::sleep_for(std::chrono::milliseconds(renewAfterMs));
        for (int i = 0; i < tries; ++i) {
            const vhtest::ScreenFrame frame = shot();
            if (frame.width < left + width || frame.height < top + height) continue;
            const vhtest::ScreenFrame crop = vhtest::cropScreen(frame, left, top, width, height);
            if (renew) {
                vhtest::expectScreenGolden(golden, crop, {});
                return true;
            }
            if (vhtest::matchesScreenGolden(golden, crop, {})) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The client at its main menu, then the button pressed.
    void pressOnTheMainMenu(const std::string& name, const std::string& button) {
        shard_->Start(shard::DemoScenario());
        startClient("e2e." + name + "." + std::to_string(getpid()));
        ASSERT_GT(client_, 0);
        input("frames 10\n");
        ASSERT_TRUE(findCrop("main_menu", 0, 0, 640, 480, 200)) << clientSaid();
        input("move " + button + "\nframes 2\nclick " + button + "\n");
    }

    int frames_ = 0;
};

TEST_F(DemoIntroCreditsE2E, TheIntroPlaysFromTheMenuAndAKeyEndsIt) {
    ASSERT_NO_FATAL_FAILURE(pressOnTheMainMenu("intro", kIntroButton));
    // The ground of the palette part, doubled in width, every other line; then the DCT part's.
    EXPECT_TRUE(findCrop("intro_palette_ground", 0, 390, 160, 80, 400, 1000)) << clientSaid();
    EXPECT_TRUE(findCrop("intro_dct_ground", 0, 390, 160, 80, 400, 1500)) << clientSaid();
    input("key escape\n");
    // Back at the main menu (its log-in panel; the pointer rests on the INTRO button).
    EXPECT_TRUE(findCrop("intro_back_to_menu", 130, 290, 450, 150, 400, 1500)) << clientSaid();
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

// The install's first launch plays the intro at start-up; closing the window meanwhile ends the
// intro and then the client, with exit code 0.
TEST_F(DemoIntroCreditsE2E, TheFirstLaunchPlaysTheIntroAndAClosedWindowEndsTheClient) {
    const std::filesystem::path settings = dir_ / "world" / "vh.cfg";
    std::string text = vhtest::readFile(settings);
    const std::string no = "ClientFirstLaunch=no";
    ASSERT_NE(text.find(no), std::string::npos);
    text.replace(text.find(no), no.size(), "ClientFirstLaunch=yes");
    std::ofstream(settings, std::ios::binary) << text;
    shard_->Start(shard::DemoScenario());
    startClient("e2e.first." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    EXPECT_TRUE(findCrop("intro_palette_ground", 0, 390, 160, 80, 400)) << clientSaid();
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

TEST_F(DemoIntroCreditsE2E, TheCreditsScrollAndClosingTheWindowIsANormalQuit) {
    ASSERT_NO_FATAL_FAILURE(pressOnTheMainMenu("credits", kCreditsButton));
    // The picture behind the lines, and the first line come up from the bottom after a second.
    EXPECT_TRUE(findCrop("credits_background", 0, 0, 120, 300, 400, 500)) << clientSaid();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const vhtest::ScreenFrame frame = shot();
    ASSERT_EQ(frame.width, 640) << clientSaid();
    int light = 0; // text pixels over the dark picture
    for (int y = 300; y < 480; ++y)
        for (int x = 200; x < 440; ++x) light += frame.rgb[size_t(y * 640 + x) * 3] > 180 ? 1 : 0;
    EXPECT_GT(light, 20);
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
    client_ = -1;
}

} // namespace
