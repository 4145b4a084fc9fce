// The options window end to end: the real client on the demo world opens it by its macro key (F4),
// a press ticks "Always run", Apply saves it; a second run of the client shows it still ticked. On
// the macro page an edited text is saved into the character's macro file, and the next run plays it.
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The window's place in the demo's 640 x 480 game area: centred, 605 x 480.
constexpr int kWindowX = (640 - 605) / 2;
constexpr int kWindowY = 0;
// The first item of tab 0 ("Always run"): its check box at (70, 104) in the window.
constexpr int kBoxX = kWindowX + 70, kBoxY = kWindowY + 104;
constexpr int kApplyX = kWindowX + 258 + 20, kApplyY = kWindowY + 405 + 10;
constexpr int kMacroTabX = kWindowX + 30, kMacroTabY = kWindowY + 45 + 66 * 4 + 30;
// The first action row's text field on the macro page.
constexpr int kMacroTextX = kWindowX + 130 + 10 + 4 + 120 + 4 + 30, kMacroTextY = kWindowY + 220 + 14 + 12;

// Little-endian UTF-16 units of an ASCII text, as the macro file stores a macro's text.
std::string unitsOf(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

class DemoOptionsE2E : public vhtest::ClientProcessSandbox<> {
protected:
    void SetUp() override { openShard(); }

    vhtest::ScreenFrame frame(const std::string& name) { return dumpFrame(name, 4); }

    // The check box's 16 x 16 pixels.
    static std::vector<uint8_t> box(const vhtest::ScreenFrame& shot, int left = kBoxX, int top = kBoxY) {
        std::vector<uint8_t> out;
        for (int y = top; y < top + 16 && y < shot.height; ++y)
            for (int x = left; x < left + 16 && x < shot.width; ++x)
                for (int c = 0; c < 3; ++c)
                    out.push_back(shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3 + c]);
        return out;
    }

    void run(const std::string& name) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shardLog_.clear();
        }
        shard_->Start(shard::DemoScenario());
        startClient("e2e.options." + name + "." + std::to_string(getpid()));
        ASSERT_GT(client_, 0);
        logInByKeys();
        // F4 plays "Open Configuration".
        input("frames 20\nkey 61\nframes 20\nmove 630 470\n");
    }
    void click(int x, int y) {
        input("click " + std::to_string(x) + " " + std::to_string(y) +
              "\nframes 6\nmove 630 470\nframes 2\n");
    }
    void finish() {
        input("close\n");
        EXPECT_EQ(vhtest::waitExit(client_), 0) << clientSaid();
        client_ = -1;
        shard_->Stop();
        static_cast<void>(shard_->Finish());
    }
};

TEST_F(DemoOptionsE2E, AnAppliedOptionHoldsOverARestart) {
    run("first");
    const vhtest::ScreenFrame before = frame("options");
    ASSERT_GT(before.width, 0) << clientSaid();
    input("click " + std::to_string(kBoxX + 8) + " " + std::to_string(kBoxY + 8) +
          "\nframes 6\nmove 630 470\n");
    const vhtest::ScreenFrame ticked = frame("ticked");
    EXPECT_NE(box(before), box(ticked)) << "the press ticks the box";
    input("click " + std::to_string(kApplyX) + " " + std::to_string(kApplyY) + "\nframes 10\n");

    // The macro page shows F1's macro first; its Shift switch goes on.
    click(kWindowX + 30, kWindowY + 45 + 66 * 4 + 30);
    const vhtest::ScreenFrame macros = frame("macros");
    click(kWindowX + 258 + 8, kWindowY + 130 + 8);
    EXPECT_NE(box(frame("shift"), kWindowX + 258, kWindowY + 130),
              box(macros, kWindowX + 258, kWindowY + 130))
        << "the page's switch takes the press";
    click(kApplyX, kApplyY);
    click(kWindowX + 555, kWindowY + 45 + 66 * 4 + 30);
    static_cast<void>(frame("filters"));
    finish();
    openShard();
    run("second");
    const vhtest::ScreenFrame again = frame("again");
    EXPECT_EQ(box(again), box(ticked)) << "the applied option holds: " << clientSaid();
    finish();
}

// Every "macros.txt" the client wrote into the test's folders, with its bytes.
std::vector<std::pair<std::filesystem::path, std::string>> macroFiles(const std::filesystem::path& root) {
    std::vector<std::pair<std::filesystem::path, std::string>> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() == "macros.txt") {
            std::ifstream in(entry.path(), std::ios::binary);
            out.emplace_back(entry.path(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    return out;
}

TEST_F(DemoOptionsE2E, AnEditedMacroIsSavedAndPlayedAfterARestart) {
    run("macroedit");
    click(kMacroTabX, kMacroTabY);
    static_cast<void>(frame("macro-page"));
    click(kMacroTextX, kMacroTextY);
    input("key end\ntext  there\nframes 6\n");
    static_cast<void>(frame("macro-edited"));
    click(kApplyX, kApplyY);
    finish();

    // The character's own copy holds the new text; the install's copy is left as shipped.
    bool saved = false;
    for (const auto& [path, bytes] : macroFiles(dir_.path())) {
        const bool own = path.string().find("Wanderer") != std::string::npos;
        const bool edited = bytes.find(unitsOf("Say Hello there")) != std::string::npos;
        EXPECT_EQ(edited, own) << path;
        saved = saved || (own && edited);
    }
    EXPECT_TRUE(saved) << clientSaid();

    auto heard = std::make_shared<vhtest::Heard>();
    shard::Script script = vhtest::DemoSpeechScript(heard);
    openShard();
    // openShard rewrote the world; the user folder with the saved macros stays.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shardLog_.clear();
    }
    shard_->Start(std::move(script));
    startClient("e2e.options.macroplay." + std::to_string(getpid()));
    ASSERT_GT(client_, 0);
    logInByKeys();
    input("frames 20\nkey 58\nframes 20\n");
    EXPECT_TRUE(vhtest::WaitForSpeech(*heard, "Hello there")) << clientSaid();
    finish();
}

} // namespace
