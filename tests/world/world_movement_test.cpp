// The movement tick and the animated set: queued steps slide over the moves of a tile, jumps and
// falls, standing and idle actions, the player's turn to its opponent, releases in the middle of the
// walk, and the frames of an action with its repeats and bounce.
#include "platform/app.h"
#include "world/world_animated_set.h"
#include "world/world_body_types.h"
#include "world/world_movement.h"
#include "world/world_test_hooks.h"
#include "world_walk_sandbox.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class Movement : public vhtest::WalkWorld {
protected:
    void SetUp() override {
        WalkWorld::SetUp();
        ResetMovement();
        InitBodyTypes();
    }
    void TearDown() override {
        ResetMovement();
        WalkWorld::TearDown();
    }
    // A mobile placed in the world, released by the object manager's shutdown.
    static CMobile* mobile(uint32_t serial, uint16_t body, int16_t x, int16_t y, int16_t z = 0) {
        auto* m = static_cast<CMobile*>(CObjectManager::CreateObject(serial, body, 0));
        m->PlaceInWorld(x, y, z);
        return m;
    }
    static void queue(CMobile* m, uint16_t x, uint16_t y, int16_t z, uint8_t direction) {
        ASSERT_TRUE(m->QueueStep({x, y, z, m->GetBody(), direction, 0}));
    }
    static std::pair<int32_t, int32_t> offset(const CMobile* m) {
        return {m->GetScreenOffsetX(), m->GetScreenOffsetY()};
    }
};

TEST_F(Movement, AStepNorthSlidesOverFourMovesAndTheNextStartsAtOnce) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CMobile* m = mobile(1, 400, 10, 10);
    queue(m, 10, 9, 0, 0);
    queue(m, 10, 8, 0, 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{16, -16}, {11, -11}, {5, -5}, {16, -16}};
    for (const auto& want : expected) {
        CObjectManager::UpdateMovement();
        EXPECT_EQ(offset(m), want);
    }
    EXPECT_EQ(m->GetY(), 8);
    EXPECT_EQ(m->GetStepCount(), 0);
}

TEST_F(Movement, AJumpIsTakenAtOnceAndAFallLengthensTheStep) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CMobile* jumper = mobile(1, 400, 10, 10);
    queue(jumper, 12, 10, 0, 2);
    CMobile* faller = mobile(2, 400, 14, 10, 30);
    queue(faller, 15, 10, 0, 2);
    CObjectManager::UpdateMovement();
    EXPECT_EQ(jumper->GetX(), 12);
    EXPECT_EQ(jumper->GetStepMovesLeft(), 0);
    EXPECT_EQ(offset(jumper), std::make_pair(0, 0));
    EXPECT_TRUE(faller->IsFalling());
    // 4 moves a tile and 2 more for every 11 units of the fall.
    EXPECT_EQ(faller->GetStepMoves(), 8);
    EXPECT_EQ(faller->GetStepMovesLeft(), 7);
    EXPECT_EQ(faller->GetStepFromZ(), 30);
}

TEST_F(Movement, MobilesStandAfterTwoSecondsOrAtOnceForBody81) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CMobile* human = mobile(1, 400, 10, 10);
    CMobile* slow = mobile(2, 81, 12, 10);
    CObjectManager::UpdateMovement();
    EXPECT_TRUE(slow->IsStanding());
    EXPECT_EQ(slow->GetFrameCounter(), 3);
    EXPECT_FALSE(human->IsStanding());
    vhtest::fakeNow() += 2000;
    CObjectManager::UpdateMovement();
    EXPECT_FALSE(human->IsStanding());
    vhtest::fakeNow() += 1;
    CObjectManager::UpdateMovement();
    EXPECT_TRUE(human->IsStanding());
    // A new step ends standing.
    queue(human, 10, 11, 0, 4);
    human->SetStanding(false);
    CObjectManager::UpdateMovement();
    EXPECT_FALSE(human->IsStanding());
    EXPECT_EQ(human->GetLastActionTime(), vhtest::fakeNow());
}

TEST_F(Movement, IdleActionsNeedAQuietMobileAndFewMobiles) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CMobile* human = mobile(1, 400, 10, 10);
    plat::crtSrand(7);
    vhtest::fakeNow() += 15000;
    for (int i = 0; i < 500; ++i) IdleAnimation(human);
    EXPECT_FALSE(human->IsActionPlaying()) << "15000 ms are not enough";
    vhtest::fakeNow() += 1;
    for (int i = 0; i < 2000 && !human->IsActionPlaying(); ++i) IdleAnimation(human);
    ASSERT_TRUE(human->IsActionPlaying());
    const uint16_t action = human->GetActionState().action;
    EXPECT_TRUE(action == 5 || action == 6) << action;
    EXPECT_EQ(human->GetActionState().frameCount, 5);
    // 21 mobiles, the player among them: none fidgets.
    for (uint32_t s = 0; s < 19; ++s) mobile(100 + s, 400, int16_t(s % 20), 15);
    ASSERT_EQ(CObjectManager::MobileCount(), 21);
    CMobile* quiet = CObjectManager::MobileListHead();
    vhtest::fakeNow() += 20000;
    for (int i = 0; i < 3000; ++i) IdleAnimation(quiet);
    EXPECT_FALSE(quiet->IsActionPlaying());
}

TEST_F(Movement, ThePlayerAtWarTurnsToItsOpponent) {
    ground(0, 0, 20, 20);
    CPlayerMobile& p = player(10, 10, 0, 4);
    p.SetStatusFlags(CMobile::kWarFlag);
    p.SetStanding(true);
    mobile(0x77, 400, 12, 8);
    SetOpponentForTest(0x77);
    FaceOpponent();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0x02 1 0 0"}));
    // Not while a request waits for its answer, nor within 4 seconds of the last one.
    FaceOpponent();
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(Movement, ADyingMobileReleasedInTheWalkTakesItsItemsWithoutTheWalkTouchingThem) {
    ground(0, 0, 20, 20);
    player(5, 5);
    // The item is older than the mobile, so it comes after it in the walk.
    CDynamicItem* sword = CObjectManager::CreateObject(0x40000009, 1102, 0);
    CMobile* m = mobile(9, 400, 10, 10);
    ASSERT_TRUE(sword->Equip(m, 1));
    m->StartDeath(0, 1);
    ASSERT_TRUE(m->IsActionPlaying());
    queue(m, 10, 11, 0, 4);
    const uint32_t serial = m->GetSerial();
    CObjectManager::UpdateMovement();
    EXPECT_EQ(CObjectManager::FindObject(serial), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(0x40000009), nullptr);
}

class AnimatedSet : public Movement {
protected:
    // The frames an action shows, each once, tick after tick until it ends.
    static std::vector<int32_t> play(CMobile* m, int limit = 100) {
        std::vector<int32_t> frames{m->GetCurrentFrame()};
        for (int i = 0; i < limit && m->IsActionPlaying(); ++i) {
            UpdateAnimatedObjects();
            if (m->IsActionPlaying() && m->GetCurrentFrame() != frames.back())
                frames.push_back(m->GetCurrentFrame());
        }
        return frames;
    }
};

TEST_F(AnimatedSet, ActionsPlayTheirRepeatsAndBounceThenEnd) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CMobile* m = mobile(1, 400, 10, 10);
    struct Row {
        const char* what;
        uint16_t frames, repeats, backward, bounce;
        std::vector<int32_t> shown;
    };
    const Row rows[] = {
        {"once", 4, 1, 0, 0, {0, 1, 2, 3}},
        {"a bounce", 4, 1, 0, 1, {0, 1, 2, 3, 2, 1, 0}},
        {"twice", 3, 2, 0, 0, {0, 1, 2, 0, 1, 2}},
        {"backwards", 3, 1, 1, 0, {2, 1, 0}},
        {"no repeats at all plays once", 3, 0, 0, 0, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m->PlayAction(9, row.frames, 0, row.repeats, row.backward, row.bounce);
        EXPECT_EQ(AnimatedSetSize(), 1);
        EXPECT_EQ(play(m), row.shown);
        EXPECT_FALSE(m->IsActionPlaying());
        EXPECT_EQ(AnimatedSetSize(), 0);
        EXPECT_EQ(m->GetAnimatedSetState(), -1);
    }
    // A frame changes on the tick after more ticks than the delay have passed since the last change.
    m->PlayAction(9, 2, 2, 1, 0, 0);
    std::vector<int32_t> slow;
    for (int i = 0; i < 8; ++i) {
        UpdateAnimatedObjects();
        slow.push_back(m->GetCurrentFrame());
    }
    EXPECT_EQ(slow, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, -1}));
}

TEST_F(AnimatedSet, ADyingMobileIsReleasedWhenItsActionEndsAndItsCorpseShown) {
    ground(0, 0, 20, 20);
    player(5, 5);
    CDynamicItem* corpse = CObjectManager::CreateObject(0x40000010, 0x2006, 0);
    corpse->PlaceInWorld(10, 11, 0);
    CMobile* m = mobile(3, 400, 10, 10);
    m->SetDirection(3);
    m->StartDeath(0x40000010, 1);
    const uint32_t serial = m->GetSerial();
    for (int i = 0; i < 20 && CObjectManager::FindObject(serial) != nullptr; ++i) UpdateAnimatedObjects();
    EXPECT_EQ(CObjectManager::FindObject(serial), nullptr);
    EXPECT_EQ(AnimatedSetSize(), 0);
    EXPECT_EQ(DeathAnimList::Count(), 0);
    // Turned to the dead mobile's direction.
    EXPECT_EQ(corpse->GetDirection() & 7, 3);
}

} // namespace
