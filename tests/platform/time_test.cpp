#include "platform/system_test_hooks.h"
#include "platform/time.h"

#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

namespace {

uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

TEST(Clocks, FakeClockMovesTickAndProcessClockIndependently) {
    {
        plat::test::FakeClock clock(0xFFFFFFF0u, 1000, 50);
        clock.advanceTick(500);
        EXPECT_EQ(plat::tickCount(), 0x1E4u) << "the tick count wraps as an unsigned 32-bit count";
        EXPECT_EQ(plat::processClockMs(), 1000u);
        clock.advanceProcessClock(20);
        EXPECT_EQ(plat::processClockMs(), 1020u);
        EXPECT_EQ(plat::tickCount(), 0x1E4u);
        clock.advanceWallTime(61);
        EXPECT_EQ(plat::wallTime(), 111);
    }
    // Uninstalled with the fake: the system clock again.
    const uint64_t before = monotonicMs();
    const uint32_t tick = plat::tickCount();
    const uint64_t after = monotonicMs();
    EXPECT_TRUE(static_cast<uint32_t>(tick - static_cast<uint32_t>(before)) <=
                static_cast<uint32_t>(after - before));
}

TEST(Clocks, ProcessClockCountsElapsedTimeNotProcessorTime) {
    // Sleeping uses no processor time, so a CPU-time clock would barely move here.
    const uint32_t start = plat::processClockMs();
    plat::sleepMs(40);
    EXPECT_GE(plat::processClockMs() - start, 40u);
}

TEST(PeriodicTimer, KillJoinsSoNoCallbackRunsAfterIt) {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    plat::PeriodicTimer timer;
    ASSERT_TRUE(timer.start(1, [&] {
        inside = true;
        plat::sleepMs(3);
        ++calls;
        inside = false;
    }));
    EXPECT_FALSE(timer.start(1, [] {})) << "a running timer cannot be started twice";
    while (calls.load() < 3) plat::sleepMs(1);
    timer.kill();
    EXPECT_FALSE(inside.load());
    const int afterKill = calls.load();
    plat::sleepMs(20);
    EXPECT_EQ(calls.load(), afterKill);
    EXPECT_FALSE(timer.running());
}

TEST(PeriodicTimer, ACallbackMayKillItsOwnTimer) {
    // No margin of time: the test waits for events, not for the timer to be quick. The callback
    // holds a token; it is let go only when the timer's thread has finished with its state, so
    // once it expires no further callback can come. Under load the first callback can come before
    // start has returned; its kill must still find the timer, so each round must end after one call.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> calls{0};
        std::atomic<bool> killed{false};
        auto token = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = token;
        plat::PeriodicTimer timer;
        ASSERT_TRUE(timer.start(1, [&, token] {
            ++calls;
            timer.kill();
            killed = true;
        }));
        token.reset();
        while (!killed.load()) plat::sleepMs(1);
        EXPECT_FALSE(timer.running());
        // A kill that missed would leave the timer running and the wait below without end.
        if (timer.running()) timer.kill();
        while (!watch.expired()) plat::sleepMs(1);
        EXPECT_EQ(calls.load(), 1);
    }
}

TEST(PeriodicTimer, ManualTimersRunOnlyWhenTicked) {
    plat::test::setManualTimers(true);
    int calls = 0, otherCalls = 0;
    plat::PeriodicTimer timer, other;
    ASSERT_TRUE(timer.start(25, [&] { ++calls; }));
    ASSERT_TRUE(other.start(25, [&] { ++otherCalls; }));
    plat::test::setManualTimers(false);
    plat::sleepMs(60);
    EXPECT_EQ(calls, 0);
    plat::test::tickTimers(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(otherCalls, 3);
    other.kill();
    plat::test::tickTimers(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(otherCalls, 3);
}

} // namespace
