/*
 * Checks how the main loop paces its work: when a frame is due, how the game clock and the
 * keep-alives advance, and when the cursor timer may ask for a refresh. The frame gate is tested
 * as arithmetic on tick values handed in, with recordUpdate noting its calls in g_updates, which
 * is cleared for each row. FrameUpdate puts a fake clock in place and runs one update per tick
 * value, so a whole game day passes at once. CursorTimer opens a headless window and fires the
 * timers by hand, so a test can hold a lock while a tick arrives.
 */
#include "app/app_main_loop.h"
#include "app/app_state.h"
#include "core/core_test_hooks.h"
#include "core/time_source.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/system_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "session/login_confirm.h"
#include "session/session_test_hooks.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<bool> g_updates;

void recordUpdate(bool noDraw) {
    g_updates.push_back(noDraw);
}

TEST(FrameGate, RunsWhatIsDueAndKeepsOrRestartsThePhase) {
    struct Row {
        const char* name;
        uint32_t last;
        uint32_t now;
        bool frameSkipping;
        std::vector<bool> calls; // the noDraw argument of each update, in order
        uint32_t newLast;
    };
    // Under 50 ms nothing runs and the old start stays. From 50 to 99 ms one update runs and the
    // start moves on by 50, so 1099 gives 1050 and the 49 ms left over count towards the next
    // frame. From 100 ms the start becomes now, and frame skipping puts one noDraw update before
    // the drawn one. Elapsed time has to be taken modulo 2^32: from 0xFFFFFFE0 to 0x40 is 96 ms,
    // and the new start, 0xFFFFFFE0 + 50, is 0x12.
    const Row rows[] = {
        {"early", 1000, 1049, false, {}, 1000},
        {"on time", 1000, 1050, false, {false}, 1050},
        {"one interval late keeps the phase", 1000, 1099, false, {false}, 1050},
        {"two intervals late restarts from now", 1000, 1100, false, {false}, 1100},
        {"far behind with frame skipping", 1000, 1730, true, {true, false}, 1730},
        {"far behind without frame skipping", 1000, 1730, false, {false}, 1730},
        {"one interval late ignores frame skipping", 1000, 1070, true, {false}, 1050},
        {"tick wraps: early", 0xFFFFFFF0u, 0x00000010u, false, {}, 0xFFFFFFF0u},
        {"tick wraps: on time", 0xFFFFFFF0u, 0x00000022u, false, {false}, 0x00000022u},
        {"tick wraps: late", 0xFFFFFFE0u, 0x00000050u, true, {true, false}, 0x00000050u},
        {"tick wraps: one interval late", 0xFFFFFFE0u, 0x00000040u, true, {false}, 0x00000012u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_updates.clear();
        EXPECT_EQ(RunFrameGate(row.now, row.last, 50, row.frameSkipping, recordUpdate), row.newLast);
        EXPECT_EQ(g_updates, row.calls);
    }
}

class FrameUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        g_TimeSource = SystemTickCount;
        CApp::startup();
        ResetNet();
        ResetSession();
        connection_ = std::make_unique<CClientSock>();
        // The net code gets a plain pointer and connection_ stays the owner, so TearDown resets
        // net and session before it frees the object.
        SetMainConnection(connection_.get());
    }
    void TearDown() override {
        ResetNet();
        ResetSession();
        connection_.reset();
    }
    void updateAt(uint32_t tick) {
        clock_.setTick(tick);
        CApp::UpdateFrame(true);
    }

    plat::test::FakeClock clock_{1000, 0, 1'700'000'000};
    std::unique_ptr<CClientSock> connection_;
};

TEST_F(FrameUpdate, TheGameClockMakesAMinuteOf20SecondsAndWrapsAfterADay) {
    struct Expect {
        int secondTicks;
        int counter, minute, hour;
    };
    // The first update already counts as a second. 20 make a minute, 1200 an hour and 28800 a day;
    // 28799 is 23 * 1200 + 59 * 20 + 19, the last second before the wrap.
    const Expect marks[] = {{1, 1, 0, 0},        {20, 0, 1, 0},    {1200, 0, 0, 1},
                            {28799, 19, 59, 23}, {28800, 0, 0, 0}, {28801, 1, 0, 0}};
    uint32_t tick = 1000;
    int done = 0;
    for (const Expect& mark : marks) {
        // done and tick carry over from mark to mark, so the marks must be in rising order.
        for (; done < mark.secondTicks; ++done, tick += 1000) updateAt(tick);
        SCOPED_TRACE(mark.secondTicks);
        EXPECT_EQ(g_GameSecondCounter, mark.counter);
        EXPECT_EQ(g_GameMinute, mark.minute);
        EXPECT_EQ(g_GameHour, mark.hour);
    }
}

TEST_F(FrameUpdate, KeepAlivesGoOnlyInTheWorldAndOnlyAfterMoreThanAMinute) {
    // Out of the world nothing is sent, however long the client idles.
    uint32_t t = 1000;
    for (int i = 0; i < 20; ++i, t += 60000) updateAt(t);
    EXPECT_EQ(KeepAlivesSent(), 0u);

    // t has already moved past the last update, so this steps back to the tick of that update.
    // Nothing is due 30 seconds later, although the client has idled for 19 minutes: time spent
    // out of the world does not count towards the first keep-alive.
    const uint32_t entered = t - 60000;
    SetInWorldForTest(true);
    updateAt(entered + 30000);
    updateAt(entered + 60000);
    EXPECT_EQ(KeepAlivesSent(), 0u) << "exactly a minute is not more than a minute";
    updateAt(entered + 60076);
    EXPECT_EQ(KeepAlivesSent(), 1u);
    updateAt(entered + 60076 + 60000);
    EXPECT_EQ(KeepAlivesSent(), 1u);
    updateAt(entered + 60076 + 60076);
    EXPECT_EQ(KeepAlivesSent(), 2u);

    // A calendar clock set back an hour does not hold them off.
    clock_.advanceWallTime(-3600);
    updateAt(entered + 3 * 60076);
    EXPECT_EQ(KeepAlivesSent(), 3u);

    // The main connection in game mode is enough on its own.
    SetInWorldForTest(false);
    g_pClientSock->SetGameMode(true);
    updateAt(entered + 4 * 60076);
    EXPECT_EQ(KeepAlivesSent(), 4u);
}

plat::LRESULT plainProc(plat::HWND hwnd, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    return plat::defWindowProc(hwnd, message, wParam, lParam);
}

class CursorTimer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
        plat::test::setManualTimers(true);
        hwnd_ = plat::createWindow("CursorTimerTest", "t", plat::Rect{0, 0, 300, 300}, plainProc, false);
        ASSERT_NE(hwnd_, nullptr);
        plat::show(hwnd_, plat::SW_SHOW);
        MouseManager::startup();
        MouseManager::EnableSoftwareCursor(true);
        MouseManager::SetMousePos(0, 0);
        // Takes any refresh the setup itself asked for, so that a pending one found later comes
        // from a tick.
        PresentCursorRefresh();
        StartCursorTimer();
        ASSERT_NE(g_CursorTimerId.load(), 0u);
    }
    // Runs after the test that has already killed the timer too, so a second kill must do no harm.
    void TearDown() override {
        {
            std::lock_guard lock(plat::displayLock());
            KillCursorTimer();
        }
        plat::test::setManualTimers(false);
        MouseManager::shutdown();
        plat::shutdown();
    }
    // One tick on another thread, which must not block whatever this thread holds.
    static bool tickReturns() {
        // The caller holds the display lock, so the tick needs a thread of its own to meet that
        // lock as a real timer would. The 30 seconds are an upper bound; a tick that returns ends
        // the wait at once.
        auto done = std::async(std::launch::async, [] { plat::test::tickTimers(1); });
        return done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    static std::pair<int32_t, int32_t> storedPos() {
        int32_t x = 0, y = 0;
        MouseManager::GetMousePos(&x, &y);
        return {x, y};
    }
    plat::HWND hwnd_ = nullptr;
};

// The tick only asks for a refresh: the main thread takes the pointer and chooses the shape.
TEST_F(CursorTimer, ATickThatFindsTheDisplayOrTheStreamsBusySkipsAndTheNextDraws) {
    plat::test::mouseMove(40, 50);
    {
        std::lock_guard lock(plat::displayLock());
        ASSERT_TRUE(tickReturns()) << "the tick waited for the display lock";
        EXPECT_FALSE(CursorRefreshPending());
    }
    LockCursorTimer();
    plat::test::tickTimers(1);
    EXPECT_FALSE(CursorRefreshPending());
    UnlockCursorTimer();

    // With both locks free the same tick now goes through. The pointer is at 40, 50, yet the
    // stored position is still the 0, 0 from SetUp.
    plat::test::tickTimers(1);
    EXPECT_TRUE(CursorRefreshPending());
    EXPECT_EQ(storedPos(), std::make_pair(0, 0)) << "the timer's thread stores nothing";
}

TEST_F(CursorTimer, KillingUnderTheDisplayLockReturnsAndStopsTheTicks) {
    {
        std::lock_guard lock(plat::displayLock());
        KillCursorTimer();
    }
    EXPECT_EQ(g_CursorTimerId.load(), 0u);
    plat::test::mouseMove(7, 9);
    plat::test::tickTimers(1);
    EXPECT_FALSE(CursorRefreshPending());
}

} // namespace
