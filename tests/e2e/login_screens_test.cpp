// The real client, headless, driven only by input events from its input script: from the main menu
// through the account log-in, the shard list and the character list into the world, and out by
// closing the window. The scripted shard checks what it receives; each screen's presented frame is
// compared with its golden picture. Both relays: to another address (a new connection) and to the
// address the client already speaks to (the same connection in game mode).
#include "client_process_sandbox.h"
#include "screen_golden.h"
#include "shard/shard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRelayKey = 0x0BADC0DE;
// A time zone the list sorts behind every other.
constexpr int8_t kUnknownZone = 50;
constexpr uint32_t kOtherLoopback = 0x7F000002; // 127.0.0.2: the client's own address stays 127.0.0.1
constexpr const char* kAccount = "tester";
constexpr const char* kPassword = "secret";
constexpr const char* kCharacter = "Ayla";
constexpr shard::PlayerStart kPlayer = {0x00000ABC, 400, 64, 64, 0, 2, 0};
// The shard list's first row, where "Near Shard" is listed once sorted.
constexpr int kFirstRowX = 300;
constexpr int kFirstRowY = 108;

enum class RelayBranch { NewConnection, SameConnection };

// What changes with time alone: the log-in button flashes once both fields hold a character.
const std::vector<vhtest::MaskRect> kFlashingLogInButton = {{610, 445, 640, 480}};

class LoginScreensE2E : public vhtest::ClientProcessSandbox<::testing::TestWithParam<RelayBranch>> {
protected:
    void SetUp() override { openShard(address(), same() ? "127.0.0.1" : "127.0.0.2"); }

    bool same() const { return GetParam() == RelayBranch::SameConnection; }
    uint32_t address() const { return same() ? shard::kLoopback : kOtherLoopback; }

    shard::Script shardScript() const {
        const shard::ShardEntry entries[] = {{3, "Far Shard", 10, kUnknownZone, address()},
                                             {7, "Near Shard", 20, 0, address()}};
        const std::string characters[] = {kCharacter};
        const shard::StartLocation starts[] = {{0, "Solmarch", "The Harbour Inn"}};
        shard::Script s;
        // The update range is asked for on a tick of the world, whenever that falls.
        for (const uint8_t id : {0x34, 0xA7, 0xBB, 0xBD, 0xBF, 0x09, 0x06, 0xC8}) s.Ignore(id);
        s.On(0x73, [](shard::ClientMessage& m) {
            return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
        });
        s.AcceptLogin()
            .Expect(0x80,
                    [](shard::ClientMessage& m) {
                        m.ExpectText(1, 30, kAccount);
                        m.ExpectText(31, 30, kPassword);
                    })
            .Send(shard::ServerList(0x2A, entries))
            .Expect(0xA4)
            // The shard's id, as the list gave it, not its place on the screen.
            .Expect(0xA0, [](shard::ClientMessage& m) { m.ExpectU16(1, 7); })
            .Relay(kRelayKey, address());
        if (same())
            s.GameMode();
        else
            s.AcceptGame();
        s.Expect(0x91,
                 [](shard::ClientMessage& m) {
                     m.ExpectU32(1, kRelayKey);
                     m.ExpectText(5, 30, kAccount);
                     m.ExpectText(35, 30, kPassword);
                 })
            .Send(shard::CharacterList(characters, starts))
            .Expect(0x5D,
                    [](shard::ClientMessage& m) {
                        m.ExpectText(5, 30, kCharacter);
                        m.ExpectU32(65, 0);
                    })
            .Send(shard::LoginConfirm(kPlayer))
            .Send(shard::LoginComplete())
            .ServeUntilClosed();
        return s;
    }

    // The frame the client shows now, after a few more frames; empty when none came.
    vhtest::ScreenFrame frame() {
        const fs::path path = dir_ / ("frame" + std::to_string(frames_++) + ".ppm");
        input("frames 2\ndump " + path.string() + "\n");
        for (int i = 0; i < 2000 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return vhtest::readScreenPpm(path);
    }

    // Waits for the screen to settle on its golden picture (the flow runs between frames); false
    // after a bound, with the last frame compared so that its first differing pixel is named.
    void expectScreen(const std::string& name, const std::vector<vhtest::MaskRect>& masks = {}) {
        if (vhtest::updatingGoldens()) {
            input("frames 30\n");
            vhtest::expectScreenGolden(name, frame(), masks);
            return;
        }
        vhtest::ScreenFrame shown;
        for (int i = 0; i < 100; ++i) {
            shown = frame();
            if (vhtest::matchesScreenGolden(name, shown, masks)) return;
        }
        vhtest::expectScreenGolden(name, shown, masks);
    }

    int frames_ = 0;
};

TEST_P(LoginScreensE2E, FromTheMainMenuIntoTheWorldAndOutByKeysAndClicks) {
    shard_->Start(shardScript());
    startClient("e2e.screens." + std::to_string(getpid()) + (same() ? ".same" : ".new"));
    ASSERT_GT(client_, 0);

    // The demo account is filled in and the password field has the focus.
    expectScreen("main_menu");
    // Letters typed after the account and a password, then Escape: the menu is built anew, so what
    // was typed is gone and the password field shows its caret again at once.
    input("key tab\ntext zz\nkey tab\ntext pw\nkey escape\n");
    expectScreen("main_menu");

    // Tab to the account field, the demo account out and ours in, Tab back, the password, Enter.
    input("key tab\n");
    for (int i = 0; i < 4; ++i) input("key backspace\n");
    input(std::string("text ") + kAccount + "\nkey tab\ntext " + kPassword + "\n");
    expectScreen("main_menu_filled", kFlashingLogInButton);
    input("key return\n");
    ASSERT_TRUE(shardSaid("recv 0x80")) << vhtest::readFile(dir_ / "client.err");

    // The shards sorted by time zone, the unknown zone last; the first row is picked.
    expectScreen("shard_list");
    // A press picks on the list's next tick, so it is held over a few frames as a hand holds it.
    const std::string row = std::to_string(kFirstRowX) + " " + std::to_string(kFirstRowY);
    input("move " + row + "\ndown " + row + "\nframes 3\nup " + row + "\n");
    ASSERT_TRUE(shardSaid("recv 0x91"));

    // The one character in the first slot; Enter plays it.
    expectScreen("character_selection");
    input("key return\n");
    ASSERT_TRUE(shardSaid("recv 0x5D"));

    // In the world: the log-in screens are gone.
    const vhtest::ScreenFrame world = frame();
    for (int i = 0; i < 100 && vhtest::matchesScreenGolden("character_selection", world, {}); ++i) frame();
    EXPECT_FALSE(vhtest::matchesScreenGolden("character_selection", frame(), {}));

    // Out again: the window's close button ends the client, and the shard sees the connection go.
    input("close\n");
    EXPECT_EQ(vhtest::waitExit(client_), 0) << vhtest::readFile(dir_ / "client.err");
    client_ = -1;
    for (const std::string& failure : shard_->Finish()) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(BothRelays, LoginScreensE2E,
                         ::testing::Values(RelayBranch::NewConnection, RelayBranch::SameConnection),
                         [](const auto& info) {
                             return info.param == RelayBranch::NewConnection ? "NewConnection"
                                                                             : "SameConnection";
                         });

} // namespace
