/*
 * Checks that the version text is handed out as the same pointer each time, and that the frame
 * timer books a frame as 33 ms minus the time it took and works off a negative balance by skipping
 * whole frames.
 */
#include "core/frame_timer.h"
#include "core/version_text.h"

#include "platform/system_test_hooks.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(VersionText, IsTheTextTheServerIsTold) {
    EXPECT_STREQ(CVersionManager::GetVersionString(), "3.0.3a");
    EXPECT_EQ(CVersionManager::GetVersionString(), CVersionManager::GetVersionString()); // built once
}

TEST(FrameTimer, BooksEachFrameAgainstItsTime) {
    plat::test::FakeClock clock(0xFFFFFFF0u); // the tick count wraps inside the first frame
    FrameTimer timer;
    // The debt runs on from frame to frame: 33 - 20 = 13, then 13 + 33 - 50 = -4.
    const struct {
        uint32_t took;
        int debt;
        bool behind;
    } frames[] = {{20, 13, false}, {50, -4, true}, {33, -4, true}, {100, -71, true}};
    for (const auto& frame : frames) {
        timer.BeginFrame();
        clock.advanceTick(frame.took);
        timer.EndFrame();
        timer.Accumulate();
        EXPECT_EQ(timer.debt, frame.debt) << frame.took;
        EXPECT_EQ(timer.IsBehind(), frame.behind) << frame.took;
    }
    EXPECT_EQ(timer.FramesToSkip(), 2);
    EXPECT_EQ(timer.debt, -5);
    EXPECT_EQ(timer.TakeDebt(), -5);
    EXPECT_EQ(timer.debt, 0);
    EXPECT_FALSE(timer.IsBehind());
}

TEST(FrameTimer, SkipsWholeFramesOnly) {
    // Each skipped frame pays back 33, so -70 gives 2 and leaves -4. A surplus gives a negative
    // count: 40 becomes -1 and 7.
    const struct {
        int debt;
        int skipped;
        int left;
    } rows[] = {{-70, 2, -4}, {-66, 2, 0}, {-32, 0, -32}, {0, 0, 0}, {40, -1, 7}};
    for (const auto& row : rows) {
        FrameTimer timer;
        timer.debt = row.debt;
        EXPECT_EQ(timer.FramesToSkip(), row.skipped) << row.debt;
        EXPECT_EQ(timer.debt, row.left) << row.debt;
    }
}

} // namespace
