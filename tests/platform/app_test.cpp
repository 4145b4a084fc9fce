/*
 * Tests how the process ends, where debug output goes, the runtime's random sequence and writes
 * past a file size limit. Code that exits runs in a death-test child, which hands its result back
 * through the exit code and the complete stderr text, so the bodies print what they found. Changes
 * a child makes to its environment, limits or exit list do not reach the parent; files it writes
 * do.
 */
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/system_test_hooks.h"
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::ExitedWithCode;

void markFirst() {
    std::fputs("first;", stderr);
}
void markSecond() {
    std::fputs("second;", stderr);
}
void markThird() {
    std::fputs("third;", stderr);
}

void registerThreeAndExit() {
    plat::addExitOp(markFirst);
    plat::addExitOp(markSecond);
    plat::addExitOp(markThird);
    plat::exitRuntime(3);
}

TEST(ExitOps, ExitRuntimeRunsEachOnceInReverseOrder) {
    EXPECT_EXIT(registerThreeAndExit(), ExitedWithCode(3), Eq("third;second;first;"));
}

TEST(ExitOps, ExitNowRunsNoneButFlushesStreams) {
    vhtest::TempDir dir;
    const auto path = dir / "buffered.txt";
    auto body = [&] {
        plat::addExitOp(markFirst);
        std::FILE* f = std::fopen(path.c_str(), "w");
        // The stream is left open with the text still in its buffer, so finding it in the file
        // afterwards proves the flush. The empty stderr shows that the registered function did not
        // run.
        std::fputs("still written", f);
        plat::exitNow(4);
    };
    EXPECT_EXIT(body(), ExitedWithCode(4), Eq(""));
    EXPECT_EQ(vhtest::readFile(path), "still written");
}

TEST(DebugOutput, RecordsAlwaysAndEchoesOnlyWithVhDebug) {
    plat::test::clearDebugLines();
    // A value inherited from the caller's environment would also reach the children below, and the
    // row that leaves the variable unset would fail.
    unsetenv("VH_DEBUG");
    plat::debugOutput("file.cpp(12): one\n");
    plat::debugOutput("two");
    // Each call is kept as its own entry exactly as given, with or without a line end.
    EXPECT_THAT(plat::test::debugLines(), ElementsAre("file.cpp(12): one\n", "two"));

    struct Row {
        const char* vhDebug;
        const char* stderrText;
    };
    // The value 0 turns the echo off just as an unset variable does.
    for (const Row& row : {Row{"1", "shown\n"}, Row{"0", ""}, Row{nullptr, ""}}) {
        auto body = [&] {
            if (row.vhDebug != nullptr) setenv("VH_DEBUG", row.vhDebug, 1);
            plat::debugOutput("shown\n");
            plat::exitNow(0);
        };
        EXPECT_EXIT(body(), ExitedWithCode(0), Eq(row.stderrText)) << (row.vhDebug ? row.vhDebug : "unset");
    }
}

TEST(CrtRand, FollowsTheWin32RuntimeSequence) {
    struct Row {
        uint32_t seed;
        std::vector<int> values;
    };
    for (const Row& row :
         {Row{1, {41, 18467, 6334, 26500, 19169, 15724}}, Row{12345, {7584, 19164, 25795}}}) {
        // Seeding restarts the sequence, so the rows do not depend on each other or on their
        // order.
        plat::crtSrand(row.seed);
        std::vector<int> got;
        for (size_t i = 0; i < row.values.size(); ++i) got.push_back(plat::crtRand());
        EXPECT_EQ(got, row.values) << "seed " << row.seed;
    }
}

TEST(CrtRand, UnseededStartsAsSeedOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, whatever ran before
    auto body = [] {
        // Two declarators are evaluated left to right. Calls placed directly among the arguments
        // of fprintf would have no fixed order and could swap the numbers.
        const int a = plat::crtRand(), b = plat::crtRand();
        std::fprintf(stderr, "%d %d", a, b);
        plat::exitNow(0);
    };
    EXPECT_EXIT(body(), ExitedWithCode(0), Eq("41 18467"));
}

// A file size limit (ulimit -f) makes a long write fail like a full disk; without the layer, the
// kernel's SIGXFSZ would end the process in the middle of it.
TEST(FileSizeLimit, AWritePastItFailsInsteadOfKillingTheClient) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vhtest::TempDir dir;
    const std::string file = (dir / "vh.cfg").string();
    auto body = [&] {
        // Each setup failure has its own exit code, 3 or 4, so it cannot be mistaken for a result
        // of the write.
        if (!plat::init(plat::Backend::Headless)) plat::exitNow(3);
        // Soft and hard limits are both 1024 bytes, so the 4096-byte writes below go past them.
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) plat::exitNow(4);
        const int err = plat::replaceFileAtomically(file, std::string(4096, 'x'));
        std::FILE* stream = plat::openFile((dir / "cache0.vh").string(), "wb");
        const std::string block(4096, 'y');
        // fwrite may only fill the stream's buffer and report full success, in which case the
        // error appears at the flush; either one counts as the failure.
        const bool streamFailed =
            std::fwrite(block.data(), 1, block.size(), stream) != block.size() || std::fflush(stream) != 0;
        std::fclose(stream);
        // The directory must hold cache0.vh and nothing else, which shows that the failed
        // replacement left neither a temporary file nor a partial vh.cfg.
        std::fprintf(stderr, "%s %s %s", err == EFBIG ? "EFBIG" : std::to_string(err).c_str(),
                     streamFailed ? "stream failed" : "stream wrote",
                     plat::listDir(dir.path().string()) == std::vector<std::string>{"cache0.vh"}
                         ? "no temp"
                         : "temp left");
        plat::exitNow(0);
    };
    EXPECT_EXIT(body(), ExitedWithCode(0), Eq("EFBIG stream failed no temp"));
}

} // namespace
