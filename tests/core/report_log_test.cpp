/*
 * Drives the report functions through start, stop and the reports made outside that span, then
 * looks at the files, the last text, the recorded boxes and standard error. The reporter is one
 * global state for the process, so tests that run several cases reset it before each. Errors and
 * warnings reach the report log, plain messages do not, and a report made after stop goes to a
 * separate errata file. Environment variables choose the folder and the echo, so tests that change
 * them also have to think of the tests that follow.
 */
#include "core/report_log.h"

#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/named_object.h"
#include "support/report_sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using ReportLog = vhtest::ReportSandbox;

TEST_F(ReportLog, ErrorIsCutTo2047CharactersAndShowsNoBox) {
    // Made before any start, so the nested start must leave this report's text alone.
    const std::string longText(3000, 'a');
    // The cut falls inside the b's, before %d is reached, so the 7 must not appear in the text.
    const std::string longFormat = std::string(2500, 'b') + "%d";
    struct Row {
        const char* name;
        char first;
    } rows[] = {{"long argument", 'a'}, {"long format", 'b'}};
    for (const auto& r : rows) {
        if (r.first == 'a')
            VHReport::error("%s", longText.c_str());
        else
            VHReport::error(longFormat.c_str(), 7);
        const std::string_view text = VHReport::lastText();
        EXPECT_EQ(text.size(), size_t(VHReport::kMaxText)) << r.name;
        EXPECT_EQ(text.find_first_not_of(r.first), std::string_view::npos) << r.name;
        // The terminator sits just past the view, so the cut text can still be used as a C string.
        EXPECT_EQ(text.data()[VHReport::kMaxText], '\0') << r.name;
    }
    EXPECT_TRUE(plat::recordedMessageBoxes().empty());
    ASSERT_TRUE(fs::exists(logDir() / "VHReport0.log"));
}

// A file that cannot be opened reads as empty text, so a missing log fails the comparison instead
// of stopping the test. Binary mode keeps the bytes exact.
std::string fileText(const fs::path& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST_F(ReportLog, ErrorsAndWarningsGoToTheLogAndWithDebugToStandardError) {
    // The variable is in force from before start until after the last report, then removed so that
    // later tests in this process do not echo.
    setenv("VH_DEBUG", "1", 1);
    VHReport::start();
    testing::internal::CaptureStderr();
    VHReport::error("statics block %d of '%s' is cut short\n", 12, "staidx0.mul");
    VHReport::warning("no tile data for item %d", 7);
    VHReport::message("drawn %d frames\n", 3);
    const std::string echoed = testing::internal::GetCapturedStderr();
    unsetenv("VH_DEBUG");
    VHReport::stop();
    // The warning was given without a newline and gets one in the log, while the error that
    // already had one does not get a second.
    const std::string expected = "VHReport::error: statics block 12 of 'staidx0.mul' is cut short\n"
                                 "VHReport::warning: no tile data for item 7\n";
    EXPECT_EQ(fileText(logDir() / "VHReport0.log"), expected) << "messages stay out of the log";
    EXPECT_EQ(echoed, expected);
    EXPECT_TRUE(plat::recordedMessageBoxes().empty()) << "boxes stay for fatal reports";
}

TEST_F(ReportLog, TheLogsGoToTheUsersStateFolderNeverTheWorkingFolder) {
    struct Row {
        const char* what;
        bool stateHomeSet;
        fs::path folder;
    } rows[] = {
        {"XDG_STATE_HOME", true, logDir()},
        {"HOME when XDG_STATE_HOME is unset", false, dir() / "home" / ".local" / "state" / "varenholt"}};
    const char* homeVariable = std::getenv("HOME");
    // The value is copied because a later setenv may invalidate the pointer from getenv. The
    // optional keeps an unset HOME apart from an empty one, so the end of the test can restore
    // either.
    const std::optional<std::string> home =
        homeVariable != nullptr ? std::optional<std::string>(homeVariable) : std::nullopt;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        VHReport::resetForTests();
        // This row has to come last: once XDG_STATE_HOME is unset, nothing in the loop sets it
        // again.
        if (!r.stateHomeSet) {
            unsetenv("XDG_STATE_HOME");
            setenv("HOME", (dir() / "home").c_str(), 1);
        }
        VHReport::start();
        VHReport::stop();
        EXPECT_TRUE(fs::exists(r.folder / "VHReport0.log"));
        EXPECT_FALSE(fs::exists(dir() / "VHReport0.log"));
    }
    if (home)
        setenv("HOME", home->c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(ReportLog, ReportAfterStopCreatesErrataFileOnce) {
    VHReport::start();
    VHReport::message("before stop\n");
    VHReport::stop();
    EXPECT_FALSE(fs::exists(logDir() / "VHErrata0.log"));

    VHReport::warning("after stop %d\n", 1);
    // The report restarts the reporter, whose own warning is written to the file first, yet the
    // last text must be the caller's.
    EXPECT_EQ(VHReport::lastText(), "after stop 1\n");
    ASSERT_TRUE(fs::exists(logDir() / "VHErrata0.log"));
    EXPECT_EQ(fileText(logDir() / "VHErrata0.log"),
              "VHReport::warning: VHReport::outputText: had to call 'start'\n"
              "VHReport::warning: after stop 1\n");

    // With the file deleted, a second creation would be visible. The second late report must not
    // bring it back, nor land in the report log, which stays at 0 bytes.
    fs::remove(logDir() / "VHErrata0.log");
    VHReport::error("after stop %d\n", 2);
    EXPECT_FALSE(fs::exists(logDir() / "VHErrata0.log"));
    EXPECT_EQ(fs::file_size(logDir() / "VHReport0.log"), 0u);
}

TEST_F(ReportLog, InstanceNumberFollowsTheStartupObject) {
    struct Row {
        bool otherClientRunning;
        int instance;
        const char* errataName;
    } rows[] = {{false, 0, "VHErrata0.log"}, {true, 1, "VHErrata1.log"}};
    for (const auto& r : rows) {
        VHReport::resetForTests();
        // Declared outside the if so that the handle lives to the end of the iteration and the
        // object still exists when start looks for it.
        plat::NamedObject otherClient;
        if (r.otherClientRunning) {
            bool existed = true;
            otherClient = plat::NamedObject::create("VHReport::startup", &existed);
            ASSERT_TRUE(otherClient.valid());
        }
        VHReport::start();
        EXPECT_EQ(VHReport::getInstanceNumber(), r.instance);
        // The report file is named before the number is known; the errata file after.
        EXPECT_TRUE(fs::exists(logDir() / "VHReport0.log"));
        VHReport::stop();
        // A print after stop is what brings the errata file into being, and with it the name that
        // carries the instance number.
        VHReport::print("late\n");
        EXPECT_TRUE(fs::exists(logDir() / r.errataName)) << r.errataName;
        EXPECT_TRUE(plat::recordedMessageBoxes().empty());
        if (!r.otherClientRunning) {
            EXPECT_TRUE(plat::NamedObject::exists("VHReport::startup")) << "held for the life of the client";
        }
    }
}

TEST_F(ReportLog, NestedStartWarningDoesNotDisturbALaterStart) {
    // This report starts the reporter by itself, and its own text must survive that. The explicit
    // start that follows must still set its own text.
    VHReport::message("early %s\n", "report");
    EXPECT_EQ(VHReport::lastText(), "early report\n");
    VHReport::start();
    EXPECT_EQ(VHReport::lastText(), "VHReport: started.\n");
    VHReport::stop();
    VHReport::stop();
    EXPECT_EQ(VHReport::lastText(), "VHReport::stop: already stopped!\n");
}

void markExitOp() {
    // Standard error is used because that is the stream the exit test matches.
    std::fputs("exit operation ran\n", stderr);
}

TEST_F(ReportLog, FatalShowsBoxRunsExitOperationsAndExitsWithOne) {
    EXPECT_EXIT(
        {
            plat::init(plat::Backend::Headless);
            plat::addExitOp(markExitOp);
            VHReport::fatal("cannot go on: %d\n", 42);
        },
        ::testing::ExitedWithCode(1), "VHReport::fatal: : cannot go on: 42\n(.|\n)*exit operation ran");
}

} // namespace
