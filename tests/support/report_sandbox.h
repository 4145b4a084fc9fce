// Runs a test inside a fresh working folder and named-object namespace, with the report log (its
// files in the folder's "state/varenholt/"), the monitor and the message-box record back at their
// start state.
#pragma once

#include "app/app_gump_services.h"
#include "app/app_scene_services.h"
#include "core/core_test_hooks.h"
#include "core/mono_monitor.h"
#include "core/report_log.h"
#include "platform/msgbox.h"
#include "support/test_support.h"
#include "windows/windows_gump_services.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace vhtest {

class ReportSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string ns = std::string("core.") + info->test_suite_name() + "." + info->name() + "." +
                               std::to_string(getpid());
        setenv("VH_NS", ns.c_str(), 1);
        const char* state = std::getenv("XDG_STATE_HOME");
        previousState_ = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
        setenv("XDG_STATE_HOME", (dir_.path() / "state").c_str(), 1);
        VHReport::resetForTests();
        MonochromeMonitor::resetForTests();
        plat::clearRecordedMessageBoxes();
        // The calls upward as the program's start-up installs them.
        InstallGumpWindowServices();
        CApp::InstallGumpAppServices();
        CApp::InstallSceneServices();
    }
    void TearDown() override {
        VHReport::resetForTests();
        MonochromeMonitor::resetForTests();
        std::filesystem::current_path(previousDir_);
        unsetenv("VH_NS");
        if (previousState_)
            setenv("XDG_STATE_HOME", previousState_->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    const TempDir& dir() const { return dir_; }
    // Where the report log's files go.
    std::filesystem::path logDir() const { return dir_.path() / "state" / "varenholt"; }

private:
    TempDir dir_;
    std::filesystem::path previousDir_;
    std::optional<std::string> previousState_;
};

} // namespace vhtest
