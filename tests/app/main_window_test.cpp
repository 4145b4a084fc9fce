/*
 * Checks how keyboard, clipboard, size and close events travel through the main window. The
 * KeyRouting tests call the two routing functions directly with made-up state and compare their
 * decisions. The MainWindow tests queue events through the platform's test hooks, let pump deliver
 * them and then look at the window, the options and the characters that arrived. Recording
 * subclasses stand in for the speech line, a text entry and a book, and keep what they are sent in
 * chars. Since events wait in the queue, a test has to pump before it checks their effect.
 */
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "gump/gump.h"
#include "gump/gump_input_window.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "gump/gump_text_input.h"
#include "net/net_test_hooks.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "session/login_confirm.h"
#include "session/session_test_hooks.h"
#include "support/report_sandbox.h"
#include "support/test_support.h"
#include "support/window_sandbox.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_test_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

// HID codes run on without gaps within the letters and within F1 to F12, so a key can be reached
// by its distance from a neighbour.
constexpr uint16_t kHidF = hid::A + ('F' - 'A');
constexpr uint16_t kHidF5 = hid::F4 + 1;

// Turns a route into one line of text, so a table row can state it and a failure can be read. The
// enum values index the two arrays, so the names must stay in the order of the enumerators. The
// macro index and the gump code are added just for the destinations they belong to.
std::string describe(const KeyRoute& r) {
    static const char* const wars[] = {"-", "war", "peace", "toggle"};
    static const char* const destinations[] = {"options capture", "macro",     "focus gump",
                                               "speech line",     "unhandled", "key-up done"};
    std::string s =
        std::string(wars[static_cast<int>(r.war)]) + " / " + destinations[static_cast<int>(r.destination)];
    if (r.destination == KeyDestination::Macro) s += " " + std::to_string(r.macroIndex);
    if (r.destination == KeyDestination::FocusGump) s += " " + std::to_string(r.gumpCode);
    return s;
}

TEST(KeyRouting, KeysGoToMacrosTheFocusGumpOrTheSpeechLine) {
    // The list is built from its tail, each record pointing to the next: ctrlTab is macro 0, altQ
    // macro 1 and altF5 macro 2. The numbers after the key are ctrl, alt and shift, while the rows
    // below give ctrl, shift and alt.
    MacroRecord altF5{VK_F5, 0, 1, 0, nullptr};
    MacroRecord altQ{'Q', 0, 1, 0, &altF5};
    MacroRecord ctrlTab{VK_TAB, 1, 0, 0, &altQ};
    using F = FocusKind;
    struct Row {
        UINT vk;
        bool up, ctrl, shift, alt, repeat;
        FocusKind focus;
        bool inWorld, holdTab, atWar;
        const char* expected;
    };
    // The war part and the destination are decided separately, so Ctrl+Tab both starts war and
    // runs macro 0. With holdTab, pressing Tab means war and releasing it peace; without it the
    // press toggles and the release does nothing. A repeated Tab never changes war mode, since a
    // held key would otherwise keep toggling it, but a repeated macro key still runs its macro.
    const Row rows[] = {
        // Tab: war mode while in the world, then routing goes on.
        {VK_TAB, false, false, false, false, false, F::None, true, true, false, "war / speech line"},
        {VK_TAB, false, false, false, false, true, F::None, true, true, true, "- / speech line"},
        {VK_TAB, true, false, false, false, false, F::None, true, true, true, "peace / key-up done"},
        {VK_TAB, true, false, false, false, false, F::None, true, false, true, "- / key-up done"},
        {VK_TAB, false, false, false, false, false, F::None, true, false, true, "toggle / speech line"},
        {VK_TAB, false, false, false, false, true, F::None, true, false, true, "- / speech line"},
        {VK_TAB, false, false, false, false, false, F::None, false, true, false, "- / speech line"},
        {VK_TAB, false, true, false, false, false, F::Gump, true, true, false, "war / macro 0"},
        // Macros match key and all three modifiers exactly, first in the list.
        {'Q', false, false, false, true, false, F::None, true, true, false, "- / macro 1"},
        {'Q', false, true, false, true, false, F::None, true, true, false, "- / speech line"},
        {'Q', false, false, false, false, false, F::None, true, true, false, "- / speech line"},
        {VK_F5, false, false, false, true, true, F::Gump, false, true, false, "- / macro 2"},
        // The options window's key capture takes any key before the macros.
        {'Q', false, false, false, true, false, F::OptionsKeyCapture, true, true, false,
         "- / options capture"},
        // A focused gump gets only the navigation keys, as 0xE000 + the key.
        {VK_LEFT, false, false, false, false, false, F::Gump, true, true, false, "- / focus gump 57381"},
        {VK_DELETE, false, false, false, false, false, F::Gump, true, true, false, "- / focus gump 57390"},
        {VK_PRIOR, false, false, false, false, false, F::Gump, true, true, false, "- / focus gump 57377"},
        {'A', false, false, false, false, false, F::Gump, true, true, false, "- / unhandled"},
        {VK_MENU, false, false, false, true, false, F::Gump, true, true, false, "- / unhandled"},
        {VK_LEFT, false, false, false, false, false, F::None, true, true, false, "- / speech line"},
    };
    for (const Row& row : rows) {
        // A fresh event per row, so no field carries over from the row before.
        KeyEvent key;
        key.vk = row.vk;
        key.keyUp = row.up;
        key.ctrl = row.ctrl;
        key.shift = row.shift;
        key.alt = row.alt;
        key.repeat = row.repeat;
        key.focus = row.focus;
        key.inWorld = row.inWorld;
        key.holdTabForCombat = row.holdTab;
        key.atWar = row.atWar;
        SCOPED_TRACE(testing::Message() << "vk " << row.vk << " expecting " << row.expected);
        EXPECT_EQ(describe(RouteKey(key, &ctrlTab)), row.expected);
    }
}

TEST(KeyRouting, CharactersGoToTheFocusGumpOrTheSpeechLineAndEscapeCancelsFirst) {
    using D = CharDestination;
    struct Row {
        int character;
        bool focus, prompt, targeting;
        CharDestination expected;
    };
    // Escape cancels a prompt before a target when both are open, and cancels a target even if a
    // gump has the focus. With nothing to cancel it goes to the focus gump, or is dropped without
    // one. Tab follows the same last rule, while Enter is an ordinary character for the speech
    // line.
    const Row rows[] = {
        {27, false, true, true, D::PromptCancel}, {27, true, false, true, D::TargetCancel},
        {27, true, false, false, D::FocusGump},   {27, false, false, false, D::Dropped},
        {9, false, false, false, D::Dropped},     {9, true, false, false, D::FocusGump},
        {9, false, true, true, D::Dropped},       {'a', false, false, false, D::SpeechLine},
        {'a', true, true, true, D::FocusGump},    {13, false, false, false, D::SpeechLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "character " << row.character << " focus " << row.focus
                                        << " prompt " << row.prompt << " targeting " << row.targeting);
        EXPECT_EQ(RouteCharacter(row.character, row.focus, row.prompt, row.targeting), row.expected);
    }
}

class RecordingInputWindow : public CInputWindow {
public:
    void OnChar(int character) override { chars += static_cast<char>(character); }
    // Does nothing, so key presses leave no trace and chars holds typed characters alone.
    int OnKeyDown(int, int) override { return 0; }
    std::string chars;
};

class RecordingGump : public CGump {
public:
    void OnChar(int32_t code) override { chars += static_cast<char>(code); }
    std::string chars;
};

// A real input control rather than a plain gump, because pasting treats the two differently: this
// one gets 80 characters and a single line, a plain gump 1000 with its line ends.
class RecordingEntry : public CInputControlGump {
public:
    RecordingEntry()
        : CInputControlGump(0, 0, nullptr, InputControlSize{40, 20}, 0, 30, 0, 0, true, false, 0) {}
    void OnChar(int32_t code) override { chars += static_cast<char>(code); }
    std::string chars;
};

class MainWindow : public vhtest::WindowSandbox {
protected:
    void SetUp() override {
        auto speech = std::make_unique<RecordingInputWindow>();
        // The pointer is taken before the window is moved away. From then on speech_ does not own
        // it and is good only while that input window stays installed.
        speech_ = speech.get();
        SetInputWindowForTest(std::move(speech));
        WindowSandbox::SetUp();
    }
    void TearDown() override {
        ResetGump();
        ResetNet();
        ResetSession();
        ResetWorld();
        WindowSandbox::TearDown();
    }
    static void press(uint16_t scancode, uint16_t mods, bool repeat = false) {
        test::key(scancode, true, mods, repeat);
    }
    static void release(uint16_t scancode, uint16_t mods) { test::key(scancode, false, mods); }

    RecordingInputWindow* speech_ = nullptr;
};

TEST_F(MainWindow, AnAltKeyMacroDropsOnlyTheCharacterItsKeyTyped) {
    MacroRecord altF5{VK_F5, 0, 1, 0, nullptr};
    MacroRecord altQ{'Q', 0, 1, 0, &altF5};
    // The head of the list is altQ, which leads on to altF5, so both macros are active in this
    // test.
    MacroList = &altQ;

    // Alt+Q types a system character: it goes, and the character queued after it stays.
    press(hid::Q, mods::LAlt);
    post(g_hMainWnd, WM_CHAR, 'z', 1);
    Msg msg;
    // The loop is run by hand for this one message, to look at the queue between the macro and the
    // next delivery. Translating the key queues its system character, and dispatching it runs the
    // macro, which has to take that character out again. The second peek leaves 'z' in the queue,
    // so the pump can still deliver it.
    ASSERT_TRUE(peek(msg, true));
    ASSERT_EQ(msg.message, WM_SYSKEYDOWN);
    translate(msg);
    dispatch(msg);
    ASSERT_TRUE(peek(msg, false));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, WPARAM('z'));
    ASSERT_TRUE(pump());
    release(hid::Q, 0);

    // Alt+F5 types nothing: the character queued after it is not taken instead.
    press(kHidF5, mods::LAlt);
    // A macro that simply swallowed the next character would take this 'y', and the speech line
    // would end up with "z" instead of "zy".
    post(g_hMainWnd, WM_CHAR, 'y', 1);
    ASSERT_TRUE(pump());
    release(kHidF5, 0);
    ASSERT_TRUE(pump());
    EXPECT_EQ(speech_->chars, "zy");
}

TEST_F(MainWindow, PasteTakesTheReceiversCapAndStopsAtALineEndWhereItMust) {
    RecordingEntry entry;
    RecordingGump book;
    struct Row {
        const char* name;
        CGump* focus;
        std::string clipboard;
        std::string expected;
    };
    // 40 characters with the line ends, well below each of the three caps, so a shorter result can
    // come only from the stop at the first line end.
    const std::string fiveLines = "first line\r\nsecond\r\nthird\r\nfourth\r\nfifth";
    const Row rows[] = {
        {"speech line: 240", nullptr, std::string(300, 'a'), std::string(240, 'a')},
        {"speech line: first line", nullptr, fiveLines, "first line"},
        {"single-line entry: 80", &entry, std::string(100, 'b'), std::string(80, 'b')},
        {"single-line entry: first line", &entry, fiveLines, "first line"},
        {"book: line ends kept", &book, fiveLines, fiveLines},
        {"book: 1000", &book, std::string(1200, 'c'), std::string(1000, 'c')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        speech_->chars.clear();
        entry.chars.clear();
        book.chars.clear();
        CGumpManager::SetFocusGump(row.focus);
        test::setClipboard(row.clipboard);
        PasteClipboard();
        // Picks the recorder that should have received the text; a null focus means the speech
        // line.
        const std::string& got = row.focus == &entry  ? entry.chars
                                 : row.focus == &book ? book.chars
                                                      : speech_->chars;
        EXPECT_EQ(got, row.expected);
    }
    // The entry and the book are locals, so the focus must let go of them before they are
    // destroyed. The loop checks with EXPECT, which does not leave the test early, so this line is
    // reached after a mismatch too.
    CGumpManager::SetFocusGump(nullptr);
}

TEST_F(MainWindow, AcceleratorsToggleFootstepsAndFullScreen) {
    ASSERT_TRUE(g_ConfigOptions.footsteps);
    press(kHidF, mods::LCtrl | mods::LShift);
    release(kHidF, 0);
    ASSERT_TRUE(pump());
    EXPECT_FALSE(g_ConfigOptions.footsteps);
    // The key is still translated and dispatched after its command, as Ctrl+F.
    EXPECT_EQ(speech_->chars, "\x06");
    speech_->chars.clear();

    press(hid::Return, mods::LAlt);
    release(hid::Return, 0);
    ASSERT_TRUE(pump());
    ASSERT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(g_ConfigOptions.fullScreen);
    EXPECT_TRUE(style(g_hMainWnd) & WS_POPUP);
    EXPECT_EQ(clientSize(g_hMainWnd), (Size{640, 480}));
    // The switch must be over once the messages are handled, not left marked as under way.
    EXPECT_EQ(g_ModeSwitching, 0);

    press(hid::Return, mods::LAlt);
    release(hid::Return, 0);
    ASSERT_TRUE(pump());
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(g_ConfigOptions.fullScreen);
    EXPECT_EQ(style(g_hMainWnd) & WS_POPUP, 0u);
    // WS_CAPTION is made of two style bits, so the result is compared with the whole value; a test
    // for non-zero would pass with just a border.
    EXPECT_EQ(style(g_hMainWnd) & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(clientSize(g_hMainWnd), (Size{640, 480}));
    // The Enter typed with Alt is a system character: it never reaches the speech line.
    EXPECT_EQ(speech_->chars, "");
}

TEST_F(MainWindow, LeavingFullScreenPutsTheWindowBackAmongTheOthersAndRepaintsIt) {
    SwitchToFullScreen();
    ASSERT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(isTopmost(g_hMainWnd));
    // Empties the queue, so that a WM_PAINT found below was caused by leaving full screen and not
    // by entering it.
    ASSERT_TRUE(pump());

    SwitchToWindowed();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(isTopmost(g_hMainWnd));
    // The messages are noted without being dispatched, which would otherwise handle the paint
    // before it could be seen.
    std::vector<UINT> queued;
    Msg msg;
    while (peek(msg, true)) queued.push_back(msg.message);
    EXPECT_TRUE(std::find(queued.begin(), queued.end(), WM_PAINT) != queued.end()) << "no WM_PAINT queued";
}

TEST_F(MainWindow, TheWindowAndTheGameAreaFollowTheSizeRules) {
    struct Row {
        bool allowResize;
        Size requested;
        Size client;
        Size gameArea;
    };
    // Sizes are rounded up to a multiple of 4, so 1001 x 701 becomes 1004 x 704 and 720 x 520
    // stays as it is. 640 x 480 is the least size, and also what the window keeps when resizing is
    // off. The game area follows the client size in each case.
    const Row rows[] = {
        {true, {1001, 701}, {1004, 704}, {1004, 704}},
        {true, {300, 200}, {640, 480}, {640, 480}},
        {false, {800, 600}, {640, 480}, {640, 480}},
        {true, {720, 520}, {720, 520}, {720, 520}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.requested.w << "x" << row.requested.h << " resize " << row.allowResize);
        g_ConfigOptions.allowWindowResize = row.allowResize;
        test::resize(row.requested.w, row.requested.h);
        ASSERT_TRUE(pump());
        EXPECT_EQ(clientSize(g_hMainWnd), row.client);
        EXPECT_EQ((Size{g_GameAreaWidth, g_GameAreaHeight}), row.gameArea);
    }
}

TEST_F(MainWindow, HoldingTabIsWarAndReleasingItPeaceWhileTabAndEscapeNeverReachTheSpeechLine) {
    // Tab changes war mode only in the world, so the test has to enter it first. HoldTabForCombat
    // is left at its start value, on.
    SetInWorldForTest(true);
    SetPlayerForTest(std::make_unique<CPlayerMobile>(1));
    press(hid::Tab, 0);
    ASSERT_TRUE(pump());
    EXPECT_EQ(CApp::g_PendingWarMode, 1);
    // Repeats from a held key must leave the pending mode at 1.
    press(hid::Tab, 0, true);
    press(hid::Tab, 0, true);
    ASSERT_TRUE(pump());
    EXPECT_EQ(CApp::g_PendingWarMode, 1);
    release(hid::Tab, 0);
    ASSERT_TRUE(pump());
    EXPECT_EQ(CApp::g_PendingWarMode, 0);

    press(hid::Escape, 0);
    release(hid::Escape, 0);
    ASSERT_TRUE(pump());
    EXPECT_EQ(speech_->chars, "");
    // Shows that the speech line does receive typing, so the empty string before it means that Tab
    // and Escape were held back. The text event brings the character: the key press adds no second
    // 'k'.
    press(hid::A + ('K' - 'A'), 0);
    test::text("k");
    release(hid::A + ('K' - 'A'), 0);
    ASSERT_TRUE(pump());
    EXPECT_EQ(speech_->chars, "k");
}

TEST_F(MainWindow, TheTitleIsTheProductNameThenTheText) {
    EXPECT_STREQ(title(g_hMainWnd), "Varenholt");
    SetWindowTitle("Shard - Someone");
    EXPECT_STREQ(title(g_hMainWnd), "Varenholt - Shard - Someone");
    SetWindowTitle(std::string(600, 'x').c_str());
    // The title is cut at 499 characters in all. The name and the dash take 12 of them, which
    // leaves 487 of the 600 given.
    EXPECT_EQ(std::string(title(g_hMainWnd)), "Varenholt - " + std::string(499 - 12, 'x'));
}

TEST_F(MainWindow, ClosingEndsThroughDestroyAndQuitWithItsCode) {
    test::closeRequest();
    // Starts at a value the quit does not use, so a 0 afterwards was really written by pump, which
    // returns false once the quit message arrives.
    int exitCode = -1;
    EXPECT_FALSE(pump(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(g_Quitting, 1);
    EXPECT_FALSE(isWindow(g_hMainWnd));
}

} // namespace
