// Runs a test inside a fresh working folder and named-object namespace, with the report log,
// the monitor and the message-box record back at their start state.
#pragma once

#include "core/mono_monitor.h"
#include "core/report_log.h"
#include "platform/msgbox.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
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
        VHReport::resetForTests();
        MonochromeMonitor::resetForTests();
        plat::clearRecordedMessageBoxes();
    }
    void TearDown() override {
        VHReport::resetForTests();
        MonochromeMonitor::resetForTests();
        std::filesystem::current_path(previousDir_);
        unsetenv("VH_NS");
    }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::filesystem::path previousDir_;
};

} // namespace vhtest
