/*
 * Takes one window through its whole life on SDL's dummy video driver: creation, one drawn frame,
 * key and text events, and a close request. Events are pushed in on SDL's side and come out as
 * window messages; the pump's return value shows what was queued, while the window procedure's log
 * also shows what was sent without queueing. The steps build on each other, so a failed setup step
 * ends the test.
 */
#include "platform/app.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace plat;

std::vector<Msg> g_dispatched;

LRESULT smokeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the default processing, which can send further messages from inside this call;
    // the outer message thus stands ahead of those it causes.
    g_dispatched.push_back({hwnd, message, wParam, lParam, 0});
    return defWindowProc(hwnd, message, wParam, lParam);
}

std::vector<Msg> pumpAll() {
    std::vector<Msg> out;
    Msg m;
    while (peek(m, true)) {
        out.push_back(m);
        translate(m);
        dispatch(m);
    }
    return out;
}

const Msg* find(const std::vector<Msg>& msgs, UINT message) {
    for (const Msg& m : msgs) {
        if (m.message == message) return &m;
    }
    return nullptr;
}

TEST(SdlSmoke, WindowPresentsAndReadsRealEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VH_NS", ("sdlsmoke" + std::to_string(getpid())).c_str(), 1);
    ASSERT_TRUE(init(Backend::Sdl));
    test::keepPresentedFrames(true);
    EXPECT_FALSE(isHeadless());
    EXPECT_GT(metric(SM_CXSCREEN), 0);
    EXPECT_GE(desktopBpp(), 16);

    // The outer 328 x 267 leaves a 320 x 240 client area once 8 and 27 are taken off for the frame
    // and caption.
    HWND hwnd = createWindow("VhSmoke", "Varenholt - caf\xE9", {0, 0, 328, 267}, smokeProc, true);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(findWindow("VhSmoke"));
    show(hwnd, SW_SHOWNORMAL);
    pumpAll();

    const uint64_t before = test::lastPresented().count;
    {
        WindowDC dc(hwnd);
        ASSERT_TRUE(dc.valid());
        fill(dc.surface(), {0, 0, 320, 240}, 0x07E0);
    }
    pumpAll();
    const test::Presented p = test::lastPresented();
    EXPECT_EQ(p.count, before + 1);
    ASSERT_EQ(p.w, 320);
    ASSERT_EQ(p.h, 240);
    EXPECT_EQ(p.pixels[320 * 120 + 160], 0x07E0);

    ASSERT_TRUE(test::pushSdlKeyEvent(hid::F1, true, 0, false));
    ASSERT_TRUE(test::pushSdlKeyEvent(hid::Q, true, mods::LCtrl, false));
    ASSERT_TRUE(test::pushSdlKeyEvent(hid::A + 4, true, 0, true));
    ASSERT_TRUE(test::pushSdlTextEvent("\xC3\xA9"));
    std::vector<Msg> msgs = pumpAll();
    std::vector<std::pair<UINT, WPARAM>> input;
    for (const Msg& m : msgs) {
        if (m.message == WM_KEYDOWN || m.message == WM_CHAR) input.emplace_back(m.message, m.wParam);
    }
    // Ctrl+Q makes control character 17 ('Q' is 81, less 64). The E key makes no 'e': its
    // character comes from the text event, whose UTF-8 bytes C3 A9 become the single byte 0xE9.
    const std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, VK_F1}, {WM_KEYDOWN, 'Q'}, {WM_CHAR, 17}, {WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9}};
    EXPECT_EQ(input, want);
    const Msg* f1 = find(msgs, WM_KEYDOWN);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ((static_cast<uint32_t>(f1->lParam) >> 16) & 0xFF, 59u);
    EXPECT_NE(static_cast<uint32_t>(msgs.back().lParam) & (1u << 30), 0u) << "auto-repeat";

    ASSERT_TRUE(test::pushSdlCloseEvent());
    g_dispatched.clear();
    pumpAll();
    std::vector<UINT> chain;
    for (const Msg& m : g_dispatched) {
        if (m.message == WM_SYSCOMMAND || m.message == WM_CLOSE || m.message == WM_DESTROY)
            chain.push_back(m.message);
    }
    EXPECT_EQ(chain, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(isWindow(hwnd));
    EXPECT_FALSE(findWindow("VhSmoke"));
    shutdown();
}

} // namespace
