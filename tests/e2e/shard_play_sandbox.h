// The real client, headless, with the real main loop polling its connections, against a scripted
// shard on the loopback that the log-in servers name.
#pragma once

#include "core/language_manager.h"
#include "fixtures/le_writer.h"
#include "fixtures/unifont_writer.h"

#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "core/config_file.h"
#include "platform/app.h"
#include "render/render_display.h"
#include "shard/shard.h"
#include "support/login_sandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string_view>
#include <utility>

namespace vhtest {

class ShardPlaySandbox : public LoginSandbox {
protected:
    explicit ShardPlaySandbox(shard::ShardOptions options = {}) : shard_(std::move(options)) {}

    void SetUp() override {
        LoginSandbox::SetUp();
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
        ASSERT_TRUE(shard_.Listen(0));
        g_LoginServers.main = {LoginServerEntry{std::nullopt, shard::kLoopback, shard_.Port()}};
        g_ConfigOptions.showTips = false;
        g_ConfigOptions.enableMessenger = false;
        g_ConfigOptions.gamePlayWindowSize = "800x600";
        g_ConfigOptions.mouseThread = false;
        // Texts over heads are drawn in a unicode font.
        for (const char* font : {"unifont.mul", "unifont1.mul", "unifont2.mul"})
            ASSERT_TRUE(fixtures::writeBytes(hd() / font, fixtures::buildUnicodeFont({})));
        CApp::startup();
        ASSERT_TRUE(CApp::IsStarted());
        // The shard's localised messages look their texts up.
        LanguageManager::startup();
        ASSERT_NE(CreateMainWindow(nullptr, nullptr, "", plat::SW_SHOW), nullptr);
    }

    void TearDown() override {
        SetMainLoopHook(nullptr);
        DeleteBackBuffer();
        plat::shutdown();
        LanguageManager::shutdown();
        CApp::shutdown();
        ResetApp();
        LoginSandbox::TearDown();
    }

    // Runs the real main loop, whose passes poll the connections, until the condition holds;
    // bounded, so a stuck flow fails.
    static bool pollUntil(const std::function<bool()>& condition) {
        static const std::function<bool()>* until = nullptr;
        until = &condition;
        SetMainLoopHook([](uint64_t pass) {
            if ((*until)() || pass > 20000) plat::postQuit(0);
        });
        RunMainLoop(g_hMainWnd, MainAccelerators());
        SetMainLoopHook(nullptr);
        return condition();
    }

    shard::TestShard shard_;
};

// The names the shard has sent (0x1C): the client asks each creature's name before it may log out
// cleanly, so a test waits for all of them.
inline std::atomic<int>& namesSent() {
    static std::atomic<int> count{0};
    return count;
}
inline shard::ShardOptions countingNames() {
    namesSent() = 0;
    shard::ShardOptions options;
    options.log = [](std::string_view line) {
        if (line.rfind("send 0x1C", 0) == 0) ++namesSent();
    };
    return options;
}

} // namespace vhtest
