// A headless layer with one window whose procedure records every message it is given.
#pragma once

#include "platform/app.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace vhtest {

struct Seen {
    plat::UINT message;
    plat::WPARAM wParam;
    plat::LPARAM lParam;
};

inline std::vector<Seen>& seen() {
    static std::vector<Seen> s;
    return s;
}

// Set by a test to act on WM_WINDOWPOSCHANGING.
inline void (*&posHook())(plat::WindowPos&) {
    static void (*hook)(plat::WindowPos&) = nullptr;
    return hook;
}

inline plat::LRESULT recordingProc(plat::HWND hwnd, plat::UINT message, plat::WPARAM wParam,
                                   plat::LPARAM lParam) {
    seen().push_back({message, wParam, lParam});
    if (message == plat::WM_WINDOWPOSCHANGING && posHook())
        posHook()(*reinterpret_cast<plat::WindowPos*>(lParam));
    return plat::defWindowProc(hwnd, message, wParam, lParam);
}

inline bool sawMessage(plat::UINT message) {
    for (const Seen& s : seen()) {
        if (s.message == message) return true;
    }
    return false;
}

class WindowTest : public ::testing::Test {
public:
    void SetUp() override {
        // Window classes are named objects: keep parallel test processes apart.
        setenv("VH_NS", ("wintest" + std::to_string(getpid())).c_str(), 1);
        seen().clear();
        posHook() = nullptr;
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
        plat::test::keepPresentedFrames(true);
        hwnd = plat::createWindow("VhTestClass", "Test", {100, 50, 100 + 648, 50 + 507}, recordingProc,
                                  unicode());
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override { plat::shutdown(); }
    virtual bool unicode() const { return true; }

    // Retrieves everything queued, the way the program's pump does, and returns the messages in order.
    std::vector<plat::Msg> pump(bool translate = true) {
        std::vector<plat::Msg> out;
        plat::Msg m;
        while (plat::peek(m, true)) {
            out.push_back(m);
            if (m.message == plat::WM_QUIT) break;
            if (translate) plat::translate(m);
            plat::dispatch(m);
        }
        return out;
    }

    plat::HWND hwnd = nullptr;
};

} // namespace vhtest
