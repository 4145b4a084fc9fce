// Scripted walks over a small world, with a recorder in place of the connection and a clock moved by
// hand: sequence numbers, the diagonal rule, acknowledgements early and out of order, rejections,
// forced steps, falls, and the step offsets.
#include "fixtures/graphic_tables_writer.h"
#include "platform/msgbox.h"
#include "render/render_graphic_manager.h"
#include "windows/windows_bark_gump.h"
#include "world/world_step_rules.h"
#include "world_walk_sandbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vhtest::walkworld;

int32_t code(int32_t direction) {
    return direction + 1;
}

std::string walk(int32_t direction, int32_t sequence, bool running = false) {
    return "0x02 " + std::to_string(direction | (running ? 0x80 : 0)) + " " + std::to_string(sequence) + " 0";
}

class Walk : public vhtest::WalkWorld {};

TEST_F(Walk, SequencesStartAtZeroThenRunFromOneToTwoFiftyFiveAndWrapToOne) {
    ground(0, 0, 20, 20);
    player(10, 10, 0, 0);
    std::vector<int32_t> sequences;
    for (int i = 0; i < 260; ++i) {
        // Turns between north and east: no tile is looked up and no position changes.
        RequestWalk(code(i % 2 == 0 ? 2 : 0), 0, 0);
        ASSERT_EQ(GetWalkState().count, 1) << i;
        const int32_t sequence = GetWalkState().queue[0].sequence;
        sequences.push_back(sequence);
        HandleWalkAck(sequence);
        ASSERT_TRUE(animateAll());
        ASSERT_EQ(GetWalkState().count, 0);
    }
    EXPECT_EQ(sequences[0], 0);
    EXPECT_EQ(sequences[1], 1);
    EXPECT_EQ(sequences[255], 255);
    EXPECT_EQ(sequences[256], 1);
    EXPECT_EQ(sequences[259], 4);
    EXPECT_EQ(takeSent().size(), 260u);
}

TEST_F(Walk, TheRequestCarriesRunningAndAWalkKey) {
    ground(0, 0, 20, 20);
    CPlayerMobile& p = player(10, 10, 0, 2);
    p.AddWalkKey(0xABCDEF01);
    RequestWalk(code(2), 1, 1);
    RequestWalk(code(2), 0, 1);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0x02 130 0 2882400001", walk(2, 1)}));
    g_ConfigOptions.alwaysRun = true;
    RequestWalk(code(2), 0, 1);
    g_ConfigOptions.alwaysRun = false;
    EXPECT_EQ(takeSent(), (std::vector<std::string>{walk(2, 2, true)}));
    // Four at most; then nothing more goes out.
    RequestWalk(code(2), 0, 1);
    RequestWalk(code(2), 0, 1);
    EXPECT_EQ(GetWalkState().count, 4);
    EXPECT_EQ(takeSent().size(), 1u);
    // Nor without a connection.
    ResetWalkQueue();
    SetOutgoing(nullptr);
    RequestWalk(code(2), 0, 1);
    EXPECT_EQ(GetWalkState().count, 0);
}

TEST_F(Walk, ADiagonalPastACornerTakesTheOpenSide) {
    ground(0, 0, 20, 20);
    struct Row {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> walls;
        uint8_t facing;
        std::vector<std::string> sent;
    };
    // From (10, 10) north-east: side A is north (10, 9), side B east (11, 10), the target (11, 9).
    const Row rows[] = {
        {"all open", {}, 1, {walk(1, 0)}},
        {"the target blocked: side B's straight step", {{11, 9}}, 1, {walk(2, 0)}},
        {"side A blocked: side B", {{10, 9}}, 1, {walk(2, 0)}},
        {"side B blocked: side A", {{11, 10}}, 1, {walk(0, 0)}},
        {"both blocked, already facing: nothing", {{10, 9}, {11, 10}}, 1, {}},
        {"both blocked, facing away: only the turn", {{10, 9}, {11, 10}}, 4, {walk(1, 0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<CObj*> walls;
        for (const auto& [x, y] : row.walls) walls.push_back(place(kWall, x, y));
        player(10, 10, 0, row.facing);
        ResetWalk();
        RequestWalk(code(1), 0, 1);
        EXPECT_EQ(takeSent(), row.sent);
        for (CObj* w : walls) w->RemoveFromWorld();
    }
}

TEST_F(Walk, AnEarlyAcknowledgementOnlyMarksTheStepUntilItsAnimationEnds) {
    ground(0, 0, 20, 20);
    CPlayerMobile& p = player(10, 10, 0, 2);
    RequestWalk(code(2), 0, 1);
    HandleWalkAck(0);
    // The server's position moves at once; the drawn player when its step has been played.
    EXPECT_EQ(MapManager::GetPlayerPosition().x, 11);
    EXPECT_EQ(GetWalkState().count, 1);
    EXPECT_EQ(GetWalkState().queue[0].acknowledged, 1u);
    EXPECT_EQ(GetWalkState().unacknowledged, 0);
    UpdatePlayerWalk();
    EXPECT_TRUE(IsWalkInProgress());
    EXPECT_EQ(p.GetX(), 10);
    EXPECT_EQ(GetWalkState().offsetX, 22 / 4);
    EXPECT_EQ(GetWalkState().offsetY, 22 / 4);
    for (int frame = 2; frame <= 4; ++frame) UpdatePlayerWalk();
    EXPECT_FALSE(IsWalkInProgress());
    EXPECT_EQ(p.GetX(), 11);
    EXPECT_EQ(GetWalkState().count, 0);
    EXPECT_EQ(GetWalkState().offsetX, 0);
}

TEST_F(Walk, AStepPlayedBeforeItsAcknowledgementWaitsForIt) {
    ground(0, 0, 20, 20);
    CPlayerMobile& p = player(10, 10, 0, 4);
    RequestWalk(code(4), 0, 1);
    RequestWalk(code(4), 0, 1);
    ASSERT_TRUE(animateAll());
    EXPECT_EQ(p.GetY(), 12);
    EXPECT_EQ(GetWalkState().animatedIndex, 2);
    EXPECT_EQ(MapManager::GetPlayerPosition().y, 10);
    vhtest::fakeNow() += 300;
    HandleWalkAck(0);
    HandleWalkAck(1);
    EXPECT_EQ(GetWalkState().count, 0);
    EXPECT_EQ(MapManager::GetPlayerPosition().y, 12);
    EXPECT_EQ(GetWalkState().roundTripAverage, (150 + 300) >> 1);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{walk(4, 0), walk(4, 1)}));
}

TEST_F(Walk, AnAcknowledgementOutOfOrderResynchronisesOnceAndLocks) {
    ground(0, 0, 20, 20);
    player(10, 10, 0, 4);
    RequestWalk(code(4), 0, 1);
    RequestWalk(code(4), 0, 1);
    ASSERT_TRUE(animateAll());
    takeSent();
    HandleWalkAck(1);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0x22"}));
    EXPECT_TRUE(GetWalkState().locked);
    EXPECT_EQ(GetWalkState().count, 0);
    // Locked: nothing is asked, and a second bad answer asks for no second resync.
    RequestWalk(code(4), 0, 1);
    HandleWalkAck(7);
    EXPECT_TRUE(takeSent().empty());
    // The server's redraw of the player lifts the lock and forgets the resync.
    HandleWalkReject(-1, -1, -1, -1);
    ClearResyncSent();
    EXPECT_FALSE(GetWalkState().locked);
    RequestWalk(code(4), 0, 1);
    HandleWalkAck(9);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{walk(4, 0), "0x22"}));
}

TEST_F(Walk, ARejectionPutsThePlayerWhereTheServerSays) {
    ground(0, 0, 20, 20);
    CPlayerMobile& p = player(10, 10, 0, 2);
    RequestWalk(code(2), 0, 1);
    RequestWalk(code(2), 0, 1);
    UpdatePlayerWalk();
    HandleWalkReject(1, 4, 5, 6);
    const WalkState& w = GetWalkState();
    EXPECT_EQ(w.count, 0);
    EXPECT_EQ(w.nextSequence, 0);
    EXPECT_EQ(w.progress, 0);
    EXPECT_EQ(w.unacknowledged, 0);
    EXPECT_EQ(p.GetX(), 4);
    EXPECT_EQ(p.GetY(), 5);
    EXPECT_EQ(p.GetZ(), 6);
    EXPECT_EQ(MapManager::GetPlayerPosition().x, 4);
    EXPECT_TRUE(p.IsLinked());
    takeSent();
    RequestWalk(code(2), 0, 1);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{walk(2, 0)}));
}

TEST_F(Walk, AForcedStepIntoAFullQueueResynchronisesAndStillMoves) {
    ground(0, 0, 20, 20);
    player(10, 10, 0, 2);
    for (int i = 0; i < 4; ++i) RequestWalk(code(2), 0, 1);
    takeSent();
    HandleForcedStep(2);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"0x22"}));
    const WalkState& w = GetWalkState();
    EXPECT_TRUE(w.locked);
    ASSERT_EQ(w.count, 1);
    EXPECT_EQ(w.queue[0].acknowledged, 1u);
    EXPECT_EQ(MapManager::GetPlayerPosition().x, 11);
    // Taken, but its sequence number was never sent.
    EXPECT_EQ(w.nextSequence, 5);
    // While locked a forced step is dropped; a direction above 7 always is, with a report.
    HandleForcedStep(4);
    EXPECT_EQ(w.count, 1);
    HandleWalkReject(-1, -1, -1, -1);
    HandleForcedStep(9);
    EXPECT_EQ(w.count, 0);
    EXPECT_NE(lastReport().find("direction 9"), std::string::npos);
}

TEST_F(Walk, ADropOfTwentyTwoSaysOuchAndElevenOnlyLengthensTheStep) {
    struct Row {
        int16_t from;
        int32_t frames;
        bool ouch;
    };
    const Row rows[] = {{30, 8, true}, {22, 8, true}, {15, 6, false}, {5, 4, false}};
    int32_t y = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        y += 2;
        ground(10, y, 10, y, kGrass, row.from);
        ground(11, y, 11, y);
        CPlayerMobile& p = player(10, y, row.from, 2);
        ResetWalk();
        RequestWalk(code(2), 0, 1);
        HandleWalkAck(0);
        int32_t frames = 0;
        while (GetWalkState().count > 0 && frames < 20) {
            UpdatePlayerWalk();
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
        EXPECT_EQ(p.GetZ(), 0);
        const CBarkGump* bark = p.GetTextChain();
        EXPECT_EQ(bark != nullptr && bark->Content().text == "ouch!", row.ouch);
    }
}

TEST_F(Walk, TheStepOffsetsFollowTheDirectionTable) {
    ground(0, 0, 20, 20);
    player(10, 10, 0, 2);
    // Frames per step are 4 without a table; k = 1 and 3 of them.
    struct Row {
        int32_t direction;
        std::array<int32_t, 4> offsets; // x, y at k = 1, then x, y at k = 3
    };
    const Row rows[] = {
        {0, {5, -5, 16, -16}}, {1, {11, 0, 33, 0}},   {2, {5, 5, 16, 16}},     {3, {0, 11, 0, 33}},
        {4, {-5, 5, -16, 16}}, {5, {-11, 0, -33, 0}}, {6, {-5, -5, -16, -16}}, {7, {0, -11, 0, -33}},
    };
    RequestWalk(code(2), 0, 1);
    UpdatePlayerWalk();
    ASSERT_EQ(GetWalkState().framesPerStep, 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        SetPlayerWalkOffset(row.direction, 1);
        EXPECT_EQ(GetWalkState().offsetX, row.offsets[0]);
        EXPECT_EQ(GetWalkState().offsetY, row.offsets[1]);
        SetPlayerWalkOffset(row.direction, 3);
        EXPECT_EQ(GetWalkState().offsetX, row.offsets[2]);
        EXPECT_EQ(GetWalkState().offsetY, row.offsets[3]);
    }
}

// Frame counts the animation table allows that the step must survive: a mounted count of 1 halves
// to 0, and a walk of 9 frames reaches offsets past the land's 0 ... 2 when its drawn height is
// looked up mid-step.
TEST_F(Walk, OddFrameCountsStillEndTheStepAndAskTheLandNothingItRefuses) {
    struct Row {
        const char* what;
        int8_t walkFrames;
        bool mounted;
        int32_t framesPerStep;
    };
    const Row rows[] = {
        {"a mount halving one frame", 1, true, 1},
        {"nine frames on foot", 9, false, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<fixtures::AnimInfoEntry> table(fixtures::kAnimInfoBodies, {row.walkFrames, 2});
        writeHd("animinfo.mul", fixtures::buildAnimInfo(table));
        LoadAnimInfo();
        ground(0, 0, 20, 20);
        CPlayerMobile& p = player(10, 10, 0, 2);
        if (row.mounted) {
            ASSERT_TRUE(NewDynamicItem(0x40000100, 16031, 0)->Equip(&p, CMobile::kMountLayer));
        }
        plat::clearRecordedMessageBoxes();
        RequestWalk(code(2), 0, 1);
        HandleWalkAck(0);
        UpdatePlayerWalk();
        EXPECT_EQ(GetWalkState().framesPerStep, row.framesPerStep);
        ASSERT_TRUE(animateAll(row.framesPerStep + 1));
        EXPECT_EQ(p.GetX(), 11);
        EXPECT_TRUE(plat::recordedMessageBoxes().empty());
        // Back to the table's defaults for the other tests.
        writeHd("animinfo.mul", fixtures::buildAnimInfo(std::vector<fixtures::AnimInfoEntry>(
                                    fixtures::kAnimInfoBodies, {AnimInfo{}.walkSteps, AnimInfo{}.runSteps})));
        LoadAnimInfo();
        TearDown();
        SetUp();
    }
}

} // namespace
