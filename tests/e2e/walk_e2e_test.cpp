// A newcomer's walk, end to end: the client's own entry and main loop in a child process, on the
// demo world, against the scripted shard on the loopback. The child is driven as a user drives
// it, through the headless input queue only: the password typed into the main menu and Enter,
// Enter on the shard screen, a click on the character screen's arrow, then five tiles east holding the right
// button, and five more pressing the Right key. The shard expects the walk requests one by one, in order, and
// acknowledges each.
#include "app/entry.h"
#include "app/main_loop.h"
#include "app/main_window.h"
#include "gump/mouse_manager.h"
#include "mkworld.h"
#include "net/login_confirm.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "shard/shard.h"
#include "support/test_support.h"
#include "windows/login_screens.h"
#include "windows/main_menu_gump.h"
#include "windows/windows_char_select.h"
#include "world/object_manager.h"
#include "world/player_mobile.h"
#include "world/walk_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kCharacter = "Wanderer";
// On the demo meadow, facing east; the five tiles east of it and the five after are open grass.
constexpr shard::PlayerStart kPlayer = {0x00000100, 400, 64, 64, 0, 2, 0};
constexpr int kStepsByMouse = 5;
constexpr int kStepsByKeys = 5;
constexpr uint8_t kEast = 2;

shard::Script walkScript() {
    const shard::ShardEntry demo{0, "Demo", 0, 0, shard::kLoopback};
    const std::string characters[] = {kCharacter};
    const shard::StartLocation starts[] = {{0, "Solmarch", "The Harbour Inn"}};
    shard::Script script;
    // The log-in's and the world's other requests (the update range among them) are no part of the walk.
    for (const uint8_t id : {0x01, 0x34, 0xA4, 0xA7, 0xBB, 0xBD, 0xBF, 0xC8}) script.Ignore(id);
    script.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    script.AcceptLogin()
        .Expect(0x80,
                [](shard::ClientMessage& m) {
                    m.ExpectText(1, 30, "demo");
                    m.ExpectText(31, 30, "walker");
                })
        .Send(shard::ServerList(1, std::span(&demo, 1)))
        .Expect(0xA0, [](shard::ClientMessage& m) { m.ExpectU16(1, 0); })
        .Relay(0x0D3E0C0D)
        .RelayedGame()
        .Expect(0x91)
        .Send(shard::CharacterList(characters, starts))
        .Expect(0x5D, [](shard::ClientMessage& m) { m.ExpectText(5, 30, kCharacter); })
        .Send(shard::LoginConfirm(kPlayer))
        .Send(shard::LoginComplete())
        .Send(shard::MobileIncoming(
            {kPlayer.serial, kPlayer.body, kPlayer.x, kPlayer.y, kPlayer.z, kPlayer.direction, 0, 0, 1}, {}));
    // The first request after the log-in carries 0, the next ones count on from 1; every one is a
    // step east, walked.
    for (uint8_t sequence = 0; sequence < kStepsByMouse + kStepsByKeys; ++sequence) {
        script
            .Expect(0x02,
                    [sequence](shard::ClientMessage& m) {
                        m.ExpectU8(1, kEast);
                        m.ExpectU8(2, sequence);
                    })
            .Send(shard::MoveAck(sequence, 1));
    }
    script.ServeUntilClosed();
    return script;
}

// --- the child: the client and its user ------------------------------------------------------

enum class Stage { MainMenu, ShardChoice, CharacterChoice, World, Mouse, MouseSettles, Keys, Done };

struct Driver {
    Stage stage = Stage::MainMenu;
    uint64_t since = 0;
    int keysPressed = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Driver g_Driver;

void say(const char* what) {
    std::fprintf(stderr, "walker: %s\n", what);
}

void press(uint16_t key) {
    plat::test::key(key, true, 0);
    plat::test::key(key, false, 0);
}

[[noreturn]] void finish(int code) {
    if (code != 0) {
        const int x = g_pPlayerObject ? g_pPlayerObject->GetX() : -1;
        std::fprintf(stderr, "walker: stuck at stage %d, player x %d, next sequence %d\n",
                     static_cast<int>(g_Driver.stage), x, GetWalkState().nextSequence);
    }
    std::fflush(stderr);
    std::_Exit(code);
}

bool walkSettled() {
    const WalkState& w = GetWalkState();
    return w.count == 0 && w.progress == 0;
}

// Once per pass of the main loop; each stage waits for what its user would wait for.
void drive(uint64_t pass) {
    Driver& d = g_Driver;
    if (std::chrono::steady_clock::now() - d.start > std::chrono::seconds(60)) finish(3);
    // A few passes between the user's actions, as between a person's.
    if (pass < d.since + 5) return;
    switch (d.stage) {
    case Stage::MainMenu:
        if (AcctLoginGumpPtr == nullptr) return;
        plat::test::text("walker");
        press(plat::hid::Return);
        d.stage = Stage::ShardChoice;
        break;
    case Stage::ShardChoice:
        if (LoginScreens::Shown() != LoginScreen::ShardChoice) return;
        press(plat::hid::Return);
        d.stage = Stage::CharacterChoice;
        break;
    case Stage::CharacterChoice: {
        if (LoginScreens::Shown() != LoginScreen::CharacterSelection || LoginGumpPtr == nullptr) return;
        // The first slot is chosen already: the arrow plays it.
        const CGump* next = LoginGumpPtr->nextButton;
        const int32_t x = LoginGumpPtr->x + next->x + next->width / 2;
        const int32_t y = LoginGumpPtr->y + next->y + next->height / 2;
        plat::test::mouseMove(x, y);
        plat::test::button(plat::MouseButton::Left, true, x, y);
        plat::test::button(plat::MouseButton::Left, false, x, y);
        d.stage = Stage::World;
        break;
    }
    case Stage::World: {
        if (!g_bInWorld || !g_pPlayerObject || g_pPlayerObject->GetX() != kPlayer.x) return;
        // Right of the view's centre, inside the walking ellipse: east, walking.
        const int32_t x = g_GameAreaOffsetX + GraphicManager::GetScreenWidth() / 2 + 100;
        const int32_t y = g_GameAreaOffsetY + GraphicManager::GetScreenHeight() / 2;
        plat::test::mouseMove(x, y);
        plat::test::button(plat::MouseButton::Right, true, x, y);
        d.stage = Stage::Mouse;
        break;
    }
    case Stage::Mouse:
        // One request at a time while the button is held: let go once the fifth is out.
        if (GetWalkState().nextSequence < kStepsByMouse) break;
        {
            int32_t x = 0, y = 0;
            MouseManager::GetMousePos(&x, &y);
            plat::test::button(plat::MouseButton::Right, false, x, y);
        }
        d.stage = Stage::MouseSettles;
        break;
    case Stage::MouseSettles:
        if (!walkSettled()) break;
        if (g_pPlayerObject->GetX() != kPlayer.x + kStepsByMouse) {
            say("the mouse's walk did not end five tiles east");
            finish(4);
        }
        d.stage = Stage::Keys;
        break;
    case Stage::Keys:
        if (!walkSettled()) break;
        if (g_pPlayerObject->GetX() != kPlayer.x + kStepsByMouse + d.keysPressed) {
            say("a key's step did not take the player one tile east");
            finish(5);
        }
        if (d.keysPressed == kStepsByKeys) {
            d.stage = Stage::Done;
            break;
        }
        press(plat::hid::Right);
        ++d.keysPressed;
        break;
    case Stage::Done:
        if (g_pPlayerObject->GetY() != kPlayer.y) {
            say("the walk left its row");
            finish(6);
        }
        plat::post(g_hMainWnd, plat::WM_CLOSE, 0, 0);
        break;
    }
    d.since = pass;
}

[[noreturn]] void runClient(const std::filesystem::path& world, const std::filesystem::path& registry) {
    if (chdir(world.c_str()) != 0) std::_Exit(10);
    setenv("VH_PLATFORM", "headless", 1);
    setenv("VH_REGISTRY", registry.c_str(), 1);
    setenv("VH_NS", ("e2e.walk." + std::to_string(getpid())).c_str(), 1);
    setenv("VH_SECRET_STORE", "memory", 1);
    SetMainLoopHook(drive);
    const int code = WinMain(nullptr, nullptr, "", plat::SW_SHOWNORMAL);
    finish(g_Driver.stage == Stage::Done ? code : 7);
}

TEST(WalkE2E, TheNewcomerWalksFiveTilesByMouseAndFiveByKeysAndTheShardAcknowledgesEachInOrder) {
    vhtest::TempDir dir;
    shard::TestShard shard;
    ASSERT_TRUE(shard.Listen(0));
    mkworld::WorldOptions options;
    options.out = dir / "demo-world";
    options.loginHost = "127.0.0.1";
    options.loginPort = shard.Port();
    std::string error;
    ASSERT_TRUE(mkworld::writeWorld(options, &error)) << error;

    // The child before the shard's thread: it forks from a process of one thread.
    const std::filesystem::path errFile = dir / "client.err";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (std::freopen(errFile.c_str(), "w", stderr) == nullptr) std::_Exit(11);
        runClient(options.out, mkworld::settingsFileFor(options.out));
    }
    shard.Start(walkScript());

    int status = 0;
    for (int i = 0; i < 900 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(100'000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        shard.Stop();
        ADD_FAILURE() << "the client did not end";
    }
    const std::vector<std::string> failures = shard.Finish();
    const std::string said = vhtest::readFile(errFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

} // namespace
