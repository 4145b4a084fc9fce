#include "core/time_source.h"

#include "platform/system_test_hooks.h"

#include <gtest/gtest.h>

namespace {

class TimeSourceDrift : public ::testing::Test {
protected:
    void SetUp() override {
        g_TimeSource = SystemTickCount;
        InitTimeSourceCheck();
    }
    void TearDown() override { g_TimeSource = SystemTickCount; }

    // One drift-check period: both clocks advance 1 ms per pass, and the tick count jumps by
    // tickJump just before the pass that checks.
    void runCheckPeriod(uint32_t tickJump) {
        for (int pass = 0; pass < 100; ++pass) {
            clock_.advanceTick(1);
            clock_.advanceProcessClock(1);
            if (pass == 99) clock_.advanceTick(tickJump);
            CheckTimeSourceDrift();
        }
    }

    plat::test::FakeClock clock_{5000, 200, 0};
};

TEST_F(TimeSourceDrift, AJumpOfTheTickCountSwitchesToTheProcessClockUntilTheyAgree) {
    runCheckPeriod(0);
    EXPECT_EQ(g_TimeSource, &SystemTickCount);

    runCheckPeriod(500);
    ASSERT_EQ(g_TimeSource, &ClockTime);
    // Continues from the tick count's last good value, without the jump: 5000 + 200 passes.
    EXPECT_EQ(g_TimeSource(), 5200u);
    clock_.advanceProcessClock(30);
    EXPECT_EQ(g_TimeSource(), 5230u);

    // The readings were retaken after the jump, so the next period agrees again.
    runCheckPeriod(0);
    EXPECT_EQ(g_TimeSource, &SystemTickCount);
    EXPECT_EQ(g_TimeSource(), clock_.tickCount());
}

TEST_F(TimeSourceDrift, OnlyADriftOfMoreThan300MillisecondsSwitches) {
    runCheckPeriod(300);
    EXPECT_EQ(g_TimeSource, &SystemTickCount);
    runCheckPeriod(301);
    EXPECT_EQ(g_TimeSource, &ClockTime);
    // The tick count going back against the process clock counts as much as going forward.
    runCheckPeriod(0);
    ASSERT_EQ(g_TimeSource, &SystemTickCount);
    clock_.advanceProcessClock(400);
    runCheckPeriod(0);
    EXPECT_EQ(g_TimeSource, &ClockTime);
}

} // namespace
