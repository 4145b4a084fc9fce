// A test with the client's main window on one backend, in an install of its own (commands save
// options): the window made as start-up makes it, its first size and so its back buffer taken, and
// everything of the window and the display undone afterwards.
#pragma once

#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "core/config_file.h"
#include "core/file_manager.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "platform/test_hooks.h"
#include "render/render_test_hooks.h"
#include "support/report_sandbox.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace vhtest {

class WindowSandbox : public ReportSandbox {
protected:
    virtual plat::Backend backend() const { return plat::Backend::Headless; }

    void SetUp() override {
        ReportSandbox::SetUp();
        InstallWorldServices();
        registerInstall(dir().path());
        FileManager::startup();
        g_ConfigOptions = ConfigOptions{};
        g_ConfigOptions.mouseThread = false;
        ASSERT_TRUE(plat::init(backend()));
        plat::test::keepPresentedFrames(true);
        CApp::InstallDisplayServices();
        ASSERT_NE(CreateMainWindow(nullptr, nullptr, "", plat::SW_SHOW), nullptr);
        pump();
    }
    void TearDown() override {
        ResetDisplayForTests();
        CGumpManager::shutdown();
        plat::shutdown();
        ResetApp();
        g_ConfigOptions = ConfigOptions{};
        FileManager::shutdown();
        unsetenv("VH_REGISTRY");
        unsetenv("XDG_DATA_HOME");
        unsetenv("VH_SECRET_STORE");
        UninstallWorldServices();
        ReportSandbox::TearDown();
    }
    // As the main loop does; false once WM_QUIT came.
    bool pump(int* exitCode = nullptr) {
        return PumpMessages(g_hMainWnd, MainAccelerators(), exitCode, nullptr);
    }
};

} // namespace vhtest
