// Start-up, refusals and shut-down of the whole program, each run in a child process.
#include "app/app_entry.h"
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_option_tables.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/named_object.h"
#include "platform/system_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "render/render_font_manager.h"
#include "support/test_support.h"
#include "windows/windows_journal.h"
#include "world/world_defs.h"
#include "world/world_object_manager.h"
#include "world/world_regions.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Start-up as the program must run it: each step, "+" before each exit operation registered right
// after it; then the exit path.
const std::vector<std::string> kExpectedEntry = {
    "VHReport::start",
    "+VHReport::stop",
    "single-copy check",
    "MemoryManager::start",
    "+MemoryManager::shutdown",
    "create PointerRegistry",
    "+DestroyPointerRegistry",
    "DefManager::Load",
    "+FreeDefTables",
    "MonochromeMonitor::setMode",
    "FileManager::startup",
    "+FileManager::shutdown",
    "MouseManager::startup",
    "+MouseManager::shutdown",
    "GraphicManager::startup",
    "+GraphicManager::shutdown",
    "DrawManager::ClearMap",
    "+empty after DrawManager::ClearMap",
    "DrawManager::startup",
    "+empty after DrawManager::startup",
    "TextManager::startup",
    "+TextManager::shutdown",
    "MapManager::startup",
    "+empty after MapManager::startup",
    "SkipDrawHandler::startup",
    "+empty after SkipDrawHandler::startup",
    "CVersionManager::startup",
    "+empty after CVersionManager::startup",
    "HueManager::CHueManager",
    "+empty after HueManager::CHueManager",
    "FontManager::startup",
    "+FontManager::shutdown",
    "CObjectManager::startup",
    "+CObjectManager::shutdown",
    "CGumpManager::startup",
    "+CGumpManager::shutdown",
    "PacketManager::startup",
    "+PacketManager::shutdown",
    "CoInitialize",
    "+CoUninitialize",
    "CDHDCache::startup",
    "+CDHDCache::shutdown",
    "CApp::startup",
    "+CApp::shutdown",
    "MusicManager::CMusicManager",
    "+MusicManager::~CMusicManager",
    "SoundManager::CSoundManager",
    "+SoundManager::~CSoundManager",
    "PathManager::startup",
    "+PathManager::shutdown",
    "MarkedMobileList::Init",
    "+empty after MarkedMobileList::Init",
    "MultiParts::startup",
    "+empty after MultiParts::startup",
    "RegionManager::startup",
    "+RegionManager::shutdown",
    "WeatherManager::startup",
    "+WeatherManager::shutdown",
    "LoadAnimData",
    "+empty after LoadAnimData",
    "thelightthingie::startup",
    "+thelightthingie::shutdown",
    "InitBodyTypes",
    "second-instance check",
    "patcher check",
    "colour check",
    "wait cursor",
    "+CloseInstanceMapping",
    "+StopCursorTimer",
    "create PlacementPreview",
    "InitCommonControls",
    "LoadSpeechFilterLists",
    "window-resize rule",
    "CDHDCache::Init",
    "LoadVersionFile",
    "MouseManager::LoadCursors",
    "CApp::LoadPlayerFile",
    "LoadSkillNames",
    "LoadUnicodeFont",
    "CreateMainWindow",
    "hide system cursor",
    "MouseManager::EnableSoftwareCursor",
    "SoundManager::Init",
    "create CNetInfo",
    "LanguageManager::startup",
    "intro",
    "create CGMSSock",
    "load accelerators",
    "CreateInitialGumps",
    "create CInputWindow",
    "FocusMainWindow",
    "create CClientSock",
    "remember last frame time",
    "MusicManager::PlaySong",
    "+SetShutdownStarted",
    "exit path: LanguageManager::shutdown",
    "exit path: kill cursor timer",
    "exit path: delete player object",
    "exit path: delete CInputWindow",
    "exit path: delete CClientSock",
    "exit path: delete CNetInfo",
    "exit path: close journal file",
    "exit path: delete PlacementPreview",
    "exit path: delete CGMSSock",
};

// Writes the recorded trace in the notation of kExpectedEntry, so the two lists can be compared as
// text. A registered FileManager::shutdown becomes "+FileManager::shutdown", and a step keeps its
// bare name.
std::vector<std::string> entryTrace() {
    std::vector<std::string> out;
    for (const EntryTraceEntry& e : EntryTrace()) {
        switch (e.kind) {
        case EntryTraceEntry::Kind::Step:
            out.emplace_back(e.name);
            break;
        case EntryTraceEntry::Kind::Registered:
            out.push_back(std::string("+") + e.name);
            break;
        case EntryTraceEntry::Kind::ExitPath:
            out.push_back(std::string("exit path: ") + e.name);
            break;
        }
    }
    return out;
}

// Compares up to the longer length, so a missing or surplus entry at the end counts too: {"a"}
// against {"a", "b"} gives "at 1: got '(end)', expected 'b'". An empty result means the lists are
// equal.
std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(end)";
        const std::string w = i < want.size() ? want[i] : "(end)";
        if (g != w) return "at " + std::to_string(i) + ": got '" + g + "', expected '" + w + "'";
    }
    return "";
}

// Runs in the child after every exit operation of the program, registered before WinMain so it
// is the last. Says whether the whole start order and its exact reverse ran.
void reportOrderAtExit() {
    const std::vector<std::string> got = entryTrace();
    // The expected exit order is derived from what this run registered: inserting at the front
    // turns "+A", "+B" into B, A. Steps and exit-path entries have no "+" and are passed over.
    std::vector<std::string> reversed;
    for (const std::string& e : got) {
        if (e[0] == '+') reversed.insert(reversed.begin(), e.substr(1));
    }
    std::vector<std::string> ran;
    for (const char* name : ExitOperationTrace()) ran.emplace_back(name);
    std::string verdict = "order ok";
    // The start order is judged first. If it is wrong, the exit order is not reported, since it
    // would usually differ for the same reason.
    if (const std::string d = firstDifference(got, kExpectedEntry); !d.empty()) {
        verdict = "start order differs " + d;
    } else if (const std::string e = firstDifference(ran, reversed); !e.empty()) {
        verdict = "exit order differs " + e;
    }
    // The tests match "order ok" against the whole of stderr, so any other line the client prints
    // there fails them too.
    std::fprintf(stderr, "%s\n", verdict.c_str());
}

// For the refusals: which exit operations ran.
void reportExitOpsAtExit() {
    std::string out = "exit operations:";
    for (const char* name : ExitOperationTrace()) out += std::string(" ") + name;
    // The name is looked up at exit to show whether this process still holds the mapping by which
    // a second client would find it.
    out += plat::NamedObject::exists("VhClientApp") ? "; instance mapping held" : "; no instance mapping";
    std::fprintf(stderr, "%s\n", out.c_str());
}

// Puts a backslash before characters with a meaning in regular expressions, so that "(a.b)"
// becomes "\(a\.b\)" and a message with full stops and brackets matches literally.
std::string escapeRegex(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

class Entry : public ::testing::Test {
protected:
    void SetUp() override {
        // The working folder is changed for the whole process, so the old one is kept for
        // TearDown.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id make the namespace unique, so clients of tests running in
        // parallel do not take one another for a second instance. The environment is set before
        // the child starts, which inherits it.
        const std::string ns = std::string("entry.") + info->name() + "." + std::to_string(getpid());
        setenv("VH_NS", ns.c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
        vhtest::registerInstall(dir_.path());
        // A frame limit left by another test would end the client before the close action had its
        // turn.
        unsetenv("VH_EXIT_AFTER_FRAMES");
    }
    void TearDown() override {
        // The working folder must be left while dir_ still exists; dir_ is destroyed with the
        // fixture, after TearDown.
        std::filesystem::current_path(previousDir_);
        unsetenv("VH_NS");
        unsetenv("VH_REGISTRY");
        unsetenv("XDG_STATE_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("VH_SECRET_STORE");
    }

    vhtest::TempDir dir_;
    std::filesystem::path previousDir_;
};

// Leaves through std::exit, as a return from main would, so the registered exit operations run. It
// does not come back, which is what EXPECT_EXIT needs from its statement.
[[noreturn]] void runClient() {
    std::exit(WinMain(nullptr, nullptr, "", plat::SW_SHOWNORMAL));
}

// Injected time: 10 ms per pass; once three frames are drawn, the action of the running test ends
// the client.
plat::test::FakeClock* g_clock = nullptr;
// A plain function pointer, so an action cannot capture anything; what it needs must be global.
void (*g_closeAction)() = nullptr;

// Runs as the main loop's hook. g_clock and g_closeAction must both be set before the hook is
// installed, because they are used without a check.
void driveThenClose(uint64_t) {
    g_clock->advanceTick(10);
    g_clock->advanceProcessClock(10);
    // The action must run once: the loop may make more passes before it ends, and a second request
    // would reach a client that is already closing. The flag starts false in each child, as the
    // parent does not run this hook.
    static bool done = false;
    if (done || FramesRendered() < 3) return;
    done = true;
    g_closeAction();
}

TEST_F(Entry, EveryWayOfClosingRunsTheStartOrderTheExitPathAndTheExactReverse) {
    struct Way {
        const char* name;
        void (*close)();
    };
    // These reach the client by different routes: a request from the platform, a key press, a
    // posted command and two signals. All must come to the same exit path.
    const Way ways[] = {
        {"window closed", [] { plat::test::closeRequest(); }},
        {"Alt+F4",
         [] {
             plat::test::key(plat::hid::F4, true, plat::mods::LAlt);
             plat::test::key(plat::hid::F4, false, 0);
         }},
        {"exit command", [] { plat::post(g_hMainWnd, plat::WM_COMMAND, IDM_EXIT, 0); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets its own child, since the client ends the process. Code 0 also proves that
        // the signals are handled: their default action would kill the child, and that does not
        // count as an exit with a code.
        EXPECT_EXIT(
            {
                std::atexit(reportOrderAtExit);
                static plat::test::FakeClock clock(1000, 0, 1'700'000'000);
                g_clock = &clock;
                g_closeAction = way.close;
                SetMainLoopHook(driveThenClose);
                runClient();
            },
            ::testing::ExitedWithCode(0), "^order ok\n$");
    }
}

TEST_F(Entry, RefusalsEndWithTheirTextAndCodeAndTheCode1OnesRunNoExitOperation) {
    struct Refusal {
        const char* name;
        void (*arrange)();
        int exitCode;
        std::string stderrText;
    };
    // Holds the name for as long as the child lives. It is filled by arrange(), inside the child,
    // so the parent does not take the name and the next row starts with it free.
    static plat::NamedObject held;
    // The single-copy check comes right after VHReport::stop is registered, so that one operation
    // runs and the code is 0. The other three checks come much later, with many operations
    // registered, yet the process must end without running them. Even the report registered below
    // stays silent, so their expected text is the message alone.
    const Refusal refusals[] = {
        {"another copy's window",
         [] { held = plat::NamedObject::create(std::string("window.") + kProductName, nullptr); }, 0,
         "Error: Another copy of VH is already running!\n"
         "exit operations: VHReport::stop; no instance mapping\n"},
        {"another instance", [] { held = plat::NamedObject::create("VhClientApp", nullptr); }, 1,
         "ERROR: Another instance of VH is already running.\n"},
        {"the patcher", [] { held = plat::NamedObject::create("VhPatchApp", nullptr); }, 1,
         "ERROR: An instance of VH Patch is already running.\n"},
        {"a desktop of 8 bits per pixel", [] { plat::test::setDesktopBpp(8); }, 1,
         "Error: Color Mode: ERROR: Varenholt requires that Windows be in 16-bit color mode in order to "
         "run.\n\nPlease go to the Windows Display Settings in the Control Panel and change the color "
         "setting "
         "before attempting to run VH.\n"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // The pattern is anchored at both ends, so an extra line, such as an exit report after a
        // refusal with code 1, fails the row.
        EXPECT_EXIT(
            {
                std::atexit(reportExitOpsAtExit);
                refusal.arrange();
                runClient();
            },
            ::testing::ExitedWithCode(refusal.exitCode), "^" + escapeRegex(refusal.stderrText) + "$");
    }
}

// An install the user cannot write to, as under /opt (CI runs as root, for whom permissions stop no
// write, so the platform layer refuses them): the client starts, saves its options into the user's
// folder and starts again with them; the install is never changed.
TEST_F(Entry, AReadOnlyInstallStartsSavesItsOptionsAndRestartsWithThem) {
    const std::filesystem::path hd = dir_ / "hd";
    // ClientLogin 0 makes the first start rewrite the file; a cache file is made beside the data.
    vhtest::writeFile(hd / "vh.cfg", "ClientLogin=0\r\nFootsteps=on\r\nHdUsage=some\r\nCacheSize=1\r\n");
    // Lists each file with its size, as in "vh.cfg 57", so that a file added, removed or changed
    // in length shows. A change that keeps the length would not, which is why the bytes of vh.cfg
    // are compared as well.
    const auto snapshot = [&] {
        std::vector<std::string> files = vhtest::listTree(hd);
        for (std::string& file : files) file += " " + std::to_string(vhtest::readFile(hd / file).size());
        return files;
    };
    const std::vector<std::string> before = snapshot();
    const std::string vhCfg = vhtest::readFile(hd / "vh.cfg");

    // The first run. Writes are refused inside the child, so the parent can still prepare and read
    // the install.
    EXPECT_EXIT(
        {
            plat::test::refuseWritesUnder(hd.string());
            static plat::test::FakeClock clock(1000, 0, 1'700'000'000);
            g_clock = &clock;
            g_closeAction = [] {
                // Changes the saved option and writes it out while the client is running, before
                // the close is requested, so this save does not depend on shut-down.
                SetSavedCheckboxConfigOption(u"Footsteps", 0);
                SaveConfigOptions();
                plat::test::closeRequest();
            };
            SetMainLoopHook(driveThenClose);
            runClient();
        },
        ::testing::ExitedWithCode(0), "");
    // The second run is a new process and shares nothing with the first but the files. The install
    // still says Footsteps=on, so "off" can only come from the options saved in the user's folder.
    EXPECT_EXIT(
        {
            plat::test::refuseWritesUnder(hd.string());
            static plat::test::FakeClock clock(1000, 0, 1'700'000'000);
            g_clock = &clock;
            g_closeAction = [] {
                std::fprintf(stderr, "footsteps %s, obscenity filter %s\n",
                             g_ConfigOptions.footsteps ? "on" : "off",
                             g_ConfigOptions.obscenityFilter ? "on" : "off");
                plat::test::closeRequest();
            };
            SetMainLoopHook(driveThenClose);
            runClient();
        },
        ::testing::ExitedWithCode(0), "footsteps off, obscenity filter off\n");

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(vhtest::readFile(hd / "vh.cfg"), vhCfg);
    std::vector<std::string> written;
    // Goes through the folders under the user's data one level down, so the test need not know
    // what they are called. The paths listed are relative to each folder.
    for (const std::filesystem::path& folder :
         std::filesystem::directory_iterator(dir_ / "data" / "varenholt")) {
        for (const std::string& file : vhtest::listTree(folder)) written.push_back(file);
    }
    // The cache file is gone with the client; the options and the character data stay.
    EXPECT_EQ(written, (std::vector<std::string>{"chardata.mul", "vh.cfg"}));
}

TEST_F(Entry, ADesktopOf16BitsPerPixelIsEnough) {
    // The client ends by itself after one frame here, so the test needs neither a fake clock nor a
    // close action. SetUp removes the variable again before the next test of this fixture.
    setenv("VH_EXIT_AFTER_FRAMES", "1", 1);
    // Sixteen bits is the lowest depth the refusal message allows; the refusal test covers 8. The
    // complete start and exit order is required, not just a start without the error.
    EXPECT_EXIT(
        {
            std::atexit(reportOrderAtExit);
            plat::test::setDesktopBpp(16);
            runClient();
        },
        ::testing::ExitedWithCode(0), "^order ok\n$");
}

// Each manager whose exit operation resets state made on first use: the exit operation is registered
// first, as start-up does, and only then is the state first used. State made at its first use would
// be destroyed before the exit operation ran, which would then free it a second time (seen under
// AddressSanitizer as a double free or a use after free, and the child's exit code is not 0).
TEST_F(Entry, EachExitOperationFindsItsStateWholeHoweverLateItWasFirstUsed) {
    struct Row {
        const char* manager;
        void (*start)();
        void (*stop)();
    };
    // The start functions are the ones the program itself calls, and each stop is the exit
    // operation paired with it.
    const Row rows[] = {
        {"FileManager", FileManager::startup, FileManager::shutdown},
        {"DefManager", [] { DefManager::Load(); }, DefManager::Free},
        {"MouseManager", MouseManager::startup, MouseManager::shutdown},
        {"TextManager", TextManager::startup, TextManager::shutdown},
        {"FontManager", FontManager::startup, FontManager::shutdown},
        {"CObjectManager", CObjectManager::startup, CObjectManager::shutdown},
        {"CGumpManager", CGumpManager::startup, CGumpManager::shutdown},
        {"CDHDCache", CDHDCache::startup, CDHDCache::shutdown},
        {"RegionManager", RegionManager::startup, RegionManager::shutdown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.manager);
        // One child for each manager keeps their states apart and lets a crash name its row. The
        // FileManager row skips the extra start, as it makes that call itself after registering
        // its exit operation. "started" is printed before the exit, so a child that printed it and
        // then failed did so while exiting.
        EXPECT_EXIT(
            {
                // The file manager is what the others read their files through.
                if (row.stop != FileManager::shutdown) FileManager::startup();
                plat::addExitOp(row.stop);
                row.start();
                std::fprintf(stderr, "started\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "started\n$");
    }
}

// The three unicode fonts are checked while the client starts, before its window opens, and not at
// the first unicode text minutes into play.
TEST_F(Entry, AMissingUnicodeFontEndsTheStartNamingTheFile) {
    // The other files of the install stay in place, so the start gets as far as the fonts before
    // it fails.
    std::filesystem::remove(dir_ / "hd" / "unifont1.mul");
    // The handler prints whether g_hMainWnd was set when the process ended. The pattern wants the
    // message with the file's name first, then any further lines, and "no window" as the last, so
    // a failure after the window was made does not pass.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fprintf(stderr, g_hMainWnd == nullptr ? "no window\n" : "window\n"); });
            runClient();
        },
        ::testing::ExitedWithCode(1), "cannot open file '[^']*unifont1\\.mul'[^\n]*\n(.*\n)*no window\n$");
}

} // namespace
