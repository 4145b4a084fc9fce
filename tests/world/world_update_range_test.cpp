// The update range's requests: their clamps, the 750 ms throttle, what the server's own range does
// to the next request, the zoom lock and the reports.
#include "core/core_test_hooks.h"
#include "render/render_graphic_manager.h"
#include "session/login_confirm.h"
#include "world/world_update_range.h"
#include "world_walk_sandbox.h"

#include <gtest/gtest.h>

namespace {

class UpdateRangeTest : public vhtest::WalkWorld {
protected:
    // The range state, the screen size and the clock are shared by all tests, so each one starts
    // from the same values. A width of 640 matters because a fresh state has the zoom lock on and
    // takes its range from it.
    void SetUp() override {
        WalkWorld::SetUp();
        ResetUpdateRange();
        GraphicManager::SetScreenSize(640, 480);
        SetInGameForTest(true);
        // Long after any send.
        vhtest::fakeNow() = 100000;
    }
    // Undone in reverse order, with the walking world last, so that no later test finds itself in
    // the game or with a request waiting.
    void TearDown() override {
        SetInGameForTest(false);
        ResetUpdateRange();
        WalkWorld::TearDown();
    }
    // Moves only the clock. A request held back by the throttle goes out at the next Update, not
    // when its time comes.
    static void later(uint32_t ms) { vhtest::fakeNow() += ms; }
};

TEST_F(UpdateRangeTest, RequestsWithinTheThrottleSendOnlyTheLastOnceItPasses) {
    player(10, 10);
    UpdateRange::Set(12);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 12"}));
    later(100);
    // These requests come 100, 400 and 700 ms after the send. Each replaces the one before it, so
    // 11 and 10 are never sent.
    UpdateRange::Set(11);
    later(300);
    UpdateRange::Set(10);
    later(300);
    UpdateRange::Set(9);
    UpdateRange::Update();
    EXPECT_TRUE(takeSent().empty());
    // 750 ms after the send is not yet more than 750.
    later(50);
    UpdateRange::Update();
    EXPECT_TRUE(takeSent().empty());
    later(1);
    UpdateRange::Update();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 9"}));
    // Sending clears the waiting request, so a second Update has nothing left to do.
    UpdateRange::Update();
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(UpdateRangeTest, TheRangeLastSentIsNotSentAgainUntilTheServerAnswers) {
    player(10, 10);
    UpdateRange::Set(12);
    // The throttle has passed, so if the second request stays silent it is because 12 was the last
    // range sent.
    later(1000);
    UpdateRange::Set(12);
    UpdateRange::Update();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 12"}));
    // The server's answer ends that silence even when it confirms the same number, and the next
    // request for 12 goes out again.
    UpdateRange::SetFromServer(12, true);
    EXPECT_EQ(g_pPlayerObject->GetUpdateRange(), 12);
    later(1000);
    UpdateRange::Set(12);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 12"}));
}

TEST_F(UpdateRangeTest, RequestsAreClampedAndEndTheZoomLock) {
    player(10, 10);
    struct Row {
        const char* what;
        void (*request)();
        int32_t sent;
    };
    // The rows build on each other and can't be reordered: 40 is cut to 18, one less is 17, and
    // one more than the minimum of 5 is 6.
    const Row rows[] = {
        {"Modify by -20", [] { UpdateRange::Modify(-20); }, 5},
        {"Set 40", [] { UpdateRange::Set(40); }, 18},
        {"Decrease", [] { UpdateRange::Decrease(); }, 17},
        {"SetMinimum", [] { UpdateRange::SetMinimum(); }, 5},
        {"Increase", [] { UpdateRange::Increase(); }, 6},
        {"SetMaximum", [] { UpdateRange::SetMaximum(); }, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this wait the second row and those after it would be held by the throttle and
        // nothing would be sent.
        later(1000);
        row.request();
        EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 " + std::to_string(row.sent)}));
        EXPECT_EQ(UpdateRange::GetState().desired, row.sent);
        EXPECT_FALSE(UpdateRange::GetState().zoomLock);
    }
}

TEST_F(UpdateRangeTest, TheZoomLockFollowsTheScreenWidth) {
    player(10, 10);
    // No range was asked for; the lock alone turns a width of 640 into 15.
    UpdateRange::Update();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 15"}));
    EXPECT_TRUE(UpdateRange::GetState().zoomLock);
    later(1000);
    // Counts from the 15 the lock had chosen. A request made by hand switches the lock off, or the
    // width would bring 15 back.
    UpdateRange::Increase();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 16"}));
    EXPECT_FALSE(UpdateRange::GetState().zoomLock);
    // With the lock on again, 800 pixels ask for 18 against the range the server confirmed.
    UpdateRange::ToggleZoomLock();
    UpdateRange::SetFromServer(16, true);
    GraphicManager::SetScreenSize(800, 600);
    later(1000);
    UpdateRange::Update();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 18"}));
}

TEST_F(UpdateRangeTest, OutOfTheGameOnlyTheDesiredRangeChanges) {
    SetInGameForTest(false);
    player(10, 10);
    UpdateRange::Set(7);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(UpdateRange::GetState().desired, 7);
    SetInGameForTest(true);
    // The 7 asked for outside the game was kept and goes out now. Set had also ended the zoom
    // lock, which would otherwise have asked for 15.
    UpdateRange::Update();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0xC8 7"}));
}

TEST_F(UpdateRangeTest, ASmallerServerRangeDropsWhatLiesBeyondIt) {
    player(10, 10);
    CDynamicItem* near = CObjectManager::CreateObject(0x40000001, 1062, 0);
    near->PlaceInWorld(14, 10, 0);
    CDynamicItem* far = CObjectManager::CreateObject(0x40000002, 1062, 0);
    far->PlaceInWorld(20, 10, 0);
    // The items are 4 and 10 tiles from the player, so a range of 8 separates them. With false the
    // desired range follows the server's.
    UpdateRange::SetFromServer(8, false);
    EXPECT_EQ(CObjectManager::FindObject(0x40000001), near);
    // Looked up by its number and not through the pointer, as the object may no longer exist.
    EXPECT_EQ(CObjectManager::FindObject(0x40000002), nullptr);
    EXPECT_EQ(UpdateRange::GetState().desired, 8);
    // With true the player's range becomes 12, but the desired one stays at 8.
    UpdateRange::SetFromServer(12, true);
    EXPECT_EQ(UpdateRange::GetState().desired, 8);
    EXPECT_EQ(g_pPlayerObject->GetUpdateRange(), 12);
}

} // namespace
