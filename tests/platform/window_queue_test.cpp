/*
 * Drives the window layer with injected keys, text, mouse buttons, sizes, signals and posts, then
 * checks what comes out at two points: the queue, read through get, peek or the fixture's pump,
 * and the messages its window procedure recorded. Sent messages show up only in the second, queued
 * ones in the first and, once dispatched, in both. Several tests therefore clear the record or
 * drain the queue before the action they measure. The last test needs no window and checks how the
 * backend is chosen.
 */
#include "platform/window.h"

#include "recording_window_sandbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <thread>

namespace {

using namespace plat;
using vhtest::seen;
using WindowQueue = vhtest::WindowTest;

std::vector<UINT> messagesOf(const std::vector<Msg>& msgs) {
    std::vector<UINT> out;
    for (const Msg& m : msgs) out.push_back(m.message);
    return out;
}

TEST_F(WindowQueue, CreationSendsCreateAndShowQueuesSizeThenActivate) {
    ASSERT_FALSE(seen().empty());
    EXPECT_EQ(seen().front().message, WM_CREATE) << "sent before createWindow returned";
    show(hwnd, SW_SHOWNORMAL);
    const std::vector<Msg> msgs = pump();
    ASSERT_EQ(messagesOf(msgs), (std::vector<UINT>{WM_SIZE, WM_ACTIVATE}));
    EXPECT_EQ(loWord(static_cast<uintptr_t>(msgs[0].lParam)), 640);
    EXPECT_EQ(hiWord(static_cast<uintptr_t>(msgs[0].lParam)), 480);
    EXPECT_EQ(loWord(msgs[1].wParam), WA_ACTIVE);
    EXPECT_TRUE(hasFocus(hwnd));
    EXPECT_FALSE(isHidden(hwnd));
}

TEST_F(WindowQueue, CreationFailures) {
    // Fails a single creation. The second attempt fails because its procedure answers WM_CREATE
    // with -1, and the last one succeeds, which shows that neither failure blocks the class name.
    test::failNextCreateWindow();
    EXPECT_EQ(createWindow("Other", "", {0, 0, 100, 100}, vhtest::recordingProc, true), nullptr);
    const WndProc refuse = [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_CREATE ? -1 : 0; };
    EXPECT_EQ(createWindow("Other", "", {0, 0, 100, 100}, refuse, true), nullptr);
    EXPECT_FALSE(findWindow("Other"));
    EXPECT_NE(createWindow("Other", "", {0, 0, 100, 100}, vhtest::recordingProc, true), nullptr);
}

TEST_F(WindowQueue, QuitComesOnlyAfterPostedMessages) {
    post(hwnd, WM_USER + 1, 0, 0);
    // Posts made after this call, even one without a window, still come first: get returns false
    // for WM_QUIT only when the posted messages are used up, and leaves it in m with the exit
    // code.
    postQuit(7);
    post(hwnd, WM_USER + 2, 0, 0);
    post(nullptr, WM_USER + 3, 0, 0);
    Msg m;
    std::vector<UINT> order;
    while (get(m)) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(peek(m, true)) << "WM_QUIT is delivered once";
}

TEST_F(WindowQueue, PostsFromAnotherThreadKeepTheirOrder) {
    std::thread poster([this] {
        for (WPARAM i = 0; i < 200; ++i) post(hwnd, WM_USER, i, 0);
        postQuit(0);
    });
    Msg m;
    WPARAM next = 0;
    // The quit posted after the last message ends this loop, and it cannot overtake the 200 posts,
    // so next counts all of them.
    while (get(m)) {
        if (m.message == WM_USER) {
            EXPECT_EQ(m.wParam, next++);
        }
    }
    poster.join();
    EXPECT_EQ(next, 200u);
}

TEST_F(WindowQueue, AltCharacterIsTheNextMessageAfterItsKey) {
    test::key(hid::LAlt, true, mods::LAlt);
    test::key(hid::Z, true, mods::LAlt);
    // Queued between the press and the release of Z. Translating the press must use this text up:
    // one WM_SYSCHAR goes ahead of the waiting WM_SYSKEYUP, with the lParam of the key.
    test::text("z");
    test::key(hid::Z, false, mods::LAlt);
    Msg m;
    for (;;) {
        ASSERT_TRUE(peek(m, true));
        if (m.message == WM_SYSKEYDOWN && m.wParam == 'Z') break;
        translate(m);
    }
    EXPECT_TRUE(translate(m));
    Msg next;
    ASSERT_TRUE(peek(next, true));
    EXPECT_EQ(next.message, WM_SYSCHAR);
    EXPECT_EQ(next.wParam, static_cast<WPARAM>('z'));
    EXPECT_EQ(next.lParam, m.lParam);
    ASSERT_TRUE(peek(next, true));
    EXPECT_EQ(next.message, WM_SYSKEYUP) << "the text input made no second character";
}

TEST_F(WindowQueue, AcceleratorSendsCommandAndTheKeyIsStillDispatched) {
    // Modifiers must match exactly: Ctrl+Alt+Z satisfies neither Z entry, and Ctrl+F misses the
    // first entry for want of Shift.
    const Accelerator table[] = {{'F', FCONTROL | FSHIFT, 40143},
                                 {VK_RETURN, FALT, 40089},
                                 {'Z', FCONTROL, 40114},
                                 {'Z', FALT, 40117}};
    struct Row {
        std::vector<std::pair<uint16_t, uint16_t>> keys; // hid, mods
        WORD command;                                    // 0: none
    } rows[] = {
        {{{hid::LCtrl, mods::LCtrl},
          {hid::LShift, mods::LCtrl | mods::LShift},
          {hid::A + 5, mods::LCtrl | mods::LShift}},
         40143},
        {{{hid::LAlt, mods::LAlt}, {hid::Return, mods::LAlt}}, 40089},
        {{{hid::Z, mods::LCtrl}}, 40114},
        {{{hid::Z, mods::LAlt}}, 40117},
        {{{hid::Z, mods::LCtrl | mods::LAlt}}, 0},
        {{{hid::A + 5, mods::LCtrl}}, 0},
    };
    for (const Row& r : rows) {
        for (const auto& [h, m] : r.keys) test::key(h, true, m);
        seen().clear();
        Msg m;
        bool matched = false;
        while (peek(m, true)) {
            // A match does not end the handling of the message: it is still translated and
            // dispatched, so the procedure sees WM_COMMAND and then the key.
            if (translateAccelerator(hwnd, table, m)) matched = true;
            translate(m);
            dispatch(m);
        }
        EXPECT_EQ(matched, r.command != 0) << r.command;
        const auto lastKey = r.keys.back();
        size_t commandAt = seen().size(), keyAt = seen().size();
        for (size_t i = 0; i < seen().size(); ++i) {
            if (seen()[i].message == WM_COMMAND) commandAt = i;
            if ((seen()[i].message == WM_KEYDOWN || seen()[i].message == WM_SYSKEYDOWN) &&
                seen()[i].wParam == translateKey({lastKey.first, true, lastKey.second, false}).vk) {
                keyAt = i;
            }
        }
        ASSERT_LT(keyAt, seen().size()) << "the key was dispatched";
        if (r.command) {
            ASSERT_LT(commandAt, keyAt) << "WM_COMMAND is sent before the key is dispatched";
            // High word 1 marks a command that came from an accelerator; a menu gives 0.
            EXPECT_EQ(seen()[commandAt].wParam, makeWParam(r.command, 1));
        } else {
            EXPECT_EQ(commandAt, seen().size());
        }
        // Releases are pumped away so that no key is still down when the next row starts.
        for (const auto& [h, m] : r.keys) test::key(h, false, 0);
        pump();
    }
}

TEST_F(WindowQueue, CloseRequestsEndInDestroyThroughDefaultProcessing) {
    struct Row {
        const char* what;
        std::function<void()> trigger;
    } rows[] = {
        {"close button", [] { test::closeRequest(); }},
        {"Alt+F4",
         [] {
             test::key(hid::LAlt, true, mods::LAlt);
             test::key(hid::F4, true, mods::LAlt);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each trigger destroys the window and the round ends by setting hwnd to null, so later
        // rounds need a new one.
        if (!hwnd) hwnd = createWindow("VhTestClass", "Test", {0, 0, 648, 507}, vhtest::recordingProc, true);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(findWindow("VhTestClass"));
        seen().clear();
        // For the signals, std::raise returns only after the handler has run, so the request is in
        // place before the pump.
        r.trigger();
        pump();
        std::vector<UINT> chain;
        for (const auto& s : seen()) {
            if (s.message == WM_SYSCOMMAND || s.message == WM_CLOSE || s.message == WM_DESTROY)
                chain.push_back(s.message);
        }
        EXPECT_EQ(chain, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
        EXPECT_FALSE(isWindow(hwnd));
        EXPECT_FALSE(findWindow("VhTestClass"));
        hwnd = nullptr;
    }
}

TEST_F(WindowQueue, OuterRectIsClientPlusFrameBothWays) {
    EXPECT_EQ(clientSize(hwnd), (Size{640, 480}));
    EXPECT_EQ(outerRect(hwnd), (Rect{100, 50, 748, 557}));
    // Frame 4 and caption 19: the client starts at 100 + 4 and 50 + 4 + 19, and the outer size is
    // 640 + 8 by 480 + 27.
    EXPECT_EQ(clientToScreen(hwnd, {0, 0}), (Point{104, 73}));
    EXPECT_EQ(metric(SM_CXFRAME) * 2 + 640, 648);
    EXPECT_EQ(metric(SM_CYFRAME) * 2 + metric(SM_CYCAPTION) + 480, 507);

    setOuterRect(hwnd, {10, 20, 10 + 808, 20 + 627}, SWP_NOZORDER);
    EXPECT_EQ(outerRect(hwnd), (Rect{10, 20, 818, 647}));
    EXPECT_EQ(clientSize(hwnd), (Size{800, 600}));

    // A style change keeps the client size and lets the outer rectangle follow: 808 wide with a
    // frame, 800 without.
    setStyle(hwnd, WS_POPUP);
    EXPECT_EQ(clientSize(hwnd), (Size{800, 600}));
    EXPECT_EQ(outerRect(hwnd).width(), 800) << "a popup has no frame";
    setStyle(hwnd, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(outerRect(hwnd).width(), 808);
}

TEST_F(WindowQueue, PositionChangingMayCorrectTheSize) {
    // The program's size rule: client rounded up to a multiple of 4, at least 640 x 480.
    vhtest::posHook() = [](WindowPos& p) {
        const int fx = 2 * kFrameX, fy = 2 * kFrameY + kCaptionY;
        // The hook gets outer sizes, so the frame comes off before rounding and goes back on after
        // it. A client width of 1001 gives (1001 + 3) / 4 * 4 = 1004; 300 stays 300 and is then
        // raised to 640.
        p.cx = std::max((p.cx - fx + 3) / 4 * 4, 640) + fx;
        p.cy = std::max((p.cy - fy + 3) / 4 * 4, 480) + fy;
    };
    struct Row {
        const char* what;
        bool user;
        Size asked, result;
    } rows[] = {
        {"user 1001x701", true, {1001, 701}, {1004, 704}},
        {"user too small", true, {300, 200}, {640, 480}},
        {"layer move", false, {801, 601}, {804, 604}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Drains what earlier steps queued, since exactly one WM_SIZE is expected below.
        pump();
        seen().clear();
        if (r.user) {
            test::resize(r.asked.w, r.asked.h);
        } else {
            // This call takes an outer rectangle while test::resize takes a client size, so 8 and
            // 27 are added to ask for the same thing.
            setOuterRect(hwnd, {0, 0, r.asked.w + 8, r.asked.h + 27}, 0);
        }
        EXPECT_TRUE(vhtest::sawMessage(WM_WINDOWPOSCHANGING));
        EXPECT_EQ(clientSize(hwnd), r.result);
        const std::vector<Msg> msgs = pump();
        ASSERT_EQ(messagesOf(msgs), std::vector<UINT>{WM_SIZE});
        EXPECT_EQ(loWord(static_cast<uintptr_t>(msgs[0].lParam)), r.result.w);
        EXPECT_EQ(hiWord(static_cast<uintptr_t>(msgs[0].lParam)), r.result.h);
    }
    // While the intro plays the procedure forbids sizing: nothing changes and no WM_SIZE comes.
    vhtest::posHook() = [](WindowPos& p) { p.flags |= SWP_NOSIZE | SWP_NOMOVE; };
    const Size before = clientSize(hwnd);
    test::resize(900, 700);
    EXPECT_EQ(clientSize(hwnd), before);
    EXPECT_TRUE(pump().empty());
}

TEST_F(WindowQueue, MaximizeFillsTheWorkArea) {
    test::setDesktop(1280, 1024);
    show(hwnd, SW_SHOWNORMAL);
    maximize(hwnd);
    pump();
    EXPECT_TRUE(isMaximized(hwnd));
    EXPECT_EQ(outerRect(hwnd), workArea());
    EXPECT_EQ(workArea(), (Rect{0, 0, 1280, 1024}));
}

TEST_F(WindowQueue, MouseButtonsCarrySigned16BitClientPositions) {
    test::button(MouseButton::Left, true, -5, 300);
    test::button(MouseButton::Left, false, -5, 300);
    // Left is pressed again and not released, so the right press below must carry MK_LBUTTON. A
    // second press at the same place stays WM_LBUTTONDOWN.
    test::button(MouseButton::Left, true, -5, 300);
    test::button(MouseButton::Right, true, 70000, -70000);
    test::button(MouseButton::Middle, true, 1, 2);
    const std::vector<Msg> msgs = pump();
    ASSERT_EQ(messagesOf(msgs), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                                   WM_RBUTTONDOWN, WM_MBUTTONDOWN}));
    EXPECT_EQ(static_cast<int16_t>(loWord(static_cast<uintptr_t>(msgs[0].lParam))), -5);
    EXPECT_EQ(static_cast<int16_t>(hiWord(static_cast<uintptr_t>(msgs[0].lParam))), 300);
    // Out-of-range positions are clamped, not wrapped: 70000 cut to 16 bits would read 4464.
    EXPECT_EQ(static_cast<int16_t>(loWord(static_cast<uintptr_t>(msgs[3].lParam))), 32767);
    EXPECT_EQ(static_cast<int16_t>(hiWord(static_cast<uintptr_t>(msgs[3].lParam))), -32768);
    EXPECT_EQ(msgs[3].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_LT(keyState(VK_RBUTTON), 0);
    EXPECT_EQ(cursorPos(), clientToScreen(hwnd, {1, 2}));
}

TEST_F(WindowQueue, DesktopFactsAreSettable) {
    test::setDesktop(800, 600);
    test::setDesktopBpp(8);
    EXPECT_EQ(metric(SM_CXSCREEN), 800);
    EXPECT_EQ(metric(SM_CYSCREEN), 600);
    EXPECT_EQ(desktopBpp(), 8);
    EXPECT_EQ(doubleClickTime(), 500u);
    setDoubleClickTime(250);
    EXPECT_EQ(doubleClickTime(), 250u);
    test::setClipboard("one\ntwo\r\nthree \xE2\x82\xAC\xE4\xB8\xAD");
    // A lone line feed gains a carriage return and an existing pair is left as it is. The euro
    // sign becomes byte 0x80, and the Chinese character, which has no byte in Windows-1252, is
    // dropped.
    EXPECT_EQ(clipboardAnsiText(), "one\r\ntwo\r\nthree \x80");
    setTitle(hwnd, "Varenholt - caf\xE9");
    EXPECT_STREQ(title(hwnd), "Varenholt - caf\xE9");
}

TEST(WindowBackend, SelectedByEnvironmentOrFlag) {
    const char* saved = std::getenv("VH_PLATFORM");
    // Copied because changing the environment can invalidate the pointer from getenv; afterwards
    // saved only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    unsetenv("VH_PLATFORM");
    struct Row {
        const char* cmd;
        Backend want;
    } rows[] = {{"", Backend::Sdl},
                {"--headless", Backend::Headless},
                {"-x  --headless", Backend::Headless},
                {"--headlessly", Backend::Sdl},
                {"x--headless", Backend::Sdl}};
    // The flag counts only as a whole word between spaces or the ends of the line.
    for (const Row& r : rows) EXPECT_EQ(selectBackend(r.cmd), r.want) << r.cmd;
    setenv("VH_PLATFORM", "headless", 1);
    EXPECT_EQ(selectBackend(""), Backend::Headless);
    if (saved) {
        setenv("VH_PLATFORM", keep.c_str(), 1);
    } else {
        unsetenv("VH_PLATFORM");
    }
}

} // namespace
