// The step rules over plain surface records: the land height queries, the start of a step on the
// tile left, and the choice of a height on the tile entered.
#include "platform/msgbox.h"
#include "support/report_sandbox.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Corners = std::array<int8_t, 4>;

// Builds a land record from its corners. The top is the mean of the flatter diagonal: for {0, 4,
// 8, 4} the first differs by 8 and the second by 0, so the top is (4 + 4) >> 1 = 4, the base is
// the lowest corner 0 and the height is 4. The shift rounds down, also below zero, where a
// division would round towards it.
WalkSurface land(Corners c) {
    const int32_t top = FlatterDiagonalIsFirst(c) ? (c[0] + c[2]) >> 1 : (c[1] + c[3]) >> 1;
    const int32_t low = std::min({c[0], c[1], c[2], c[3]});
    WalkSurface s{7, int16_t(low), int16_t(top), int16_t(top - low), nullptr, true, c};
    return s;
}

// With equal corners the base and the top are both z and the height is 0.
WalkSurface flat(int8_t z) {
    return land({z, z, z, z});
}

// The top is derived from base and height, so a row in the tables below can't contradict itself.
// The corners stay zero because the record is not land.
WalkSurface thing(uint8_t kind, int16_t base, int16_t height) {
    return {kind, base, int16_t(base + height), height, nullptr, false, {}};
}

// A solid surface that can be stood on: a floor, a table, a box.
WalkSurface surface(int16_t base, int16_t height) {
    return thing(kSurfaceSolid | kSurfaceStandable, base, height);
}

// Stairs: solid, standable and climbable.
WalkSurface stairs(int16_t base, int16_t height) {
    return thing(kSurfaceSolid | kSurfaceStandable | kSurfaceClimbable, base, height);
}

// Solid but not standable: it limits the headroom of what lies under it and is no place to stop.
WalkSurface wall(int16_t base, int16_t height) {
    return thing(kSurfaceSolid, base, height);
}

struct Step {
    bool ok;
    int32_t z;
};

// Runs both halves of a step: the tile left decides how high the mover can reach, and the tile
// entered is then searched with that start. The result begins zeroed, so the -128 expected of a
// failed step is written by ChooseWalkZ itself.
Step step(const std::vector<WalkSurface>& left, const std::vector<WalkSurface>& entered, int32_t z,
          int32_t direction = 2) {
    WalkSurfaceSet set;
    for (const WalkSurface& s : entered) set.Add(s);
    const StepStart start = GetStepStartZ(left, z, direction);
    Step result{};
    result.ok = ChooseWalkZ(set, start, z, &result.z);
    return result;
}

TEST(StepRules, LandHeightsFollowTheFlatterDiagonal) {
    struct Row {
        Corners corners;
        bool firstDiagonal;
        std::array<int32_t, 8> edges;
    };
    // Corners top, right, bottom, left.
    const Row rows[] = {
        {{0, 0, 0, 0}, true, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 4, 8, 4}, false, {2, 4, 6, 8, 6, 4, 2, 0}},
        {{10, 0, 10, 20}, true, {5, 0, 5, 10, 15, 20, 15, 10}},
        {{-3, -1, -3, -5}, true, {-2, -1, -2, -3, -4, -5, -4, -3}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FlatterDiagonalIsFirst(row.corners), row.firstDiagonal);
        for (int32_t d = 0; d < 8; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(LandEdgeZ(row.corners, d), row.edges[size_t(d)]);
            const int32_t base = row.firstDiagonal ? (row.corners[0] + row.corners[2]) >> 1
                                                   : (row.corners[1] + row.corners[3]) >> 1;
            // Offset 0 is the centre whatever the direction, 2 is the edge and 1 lies halfway,
            // rounded down: with the centre at 10 and the edge at 5 it is 15 >> 1 = 7, and with -3
            // and -2 it is -5 >> 1 = -3.
            EXPECT_EQ(GetZVal(row.corners, row.firstDiagonal, 0, d), base);
            EXPECT_EQ(GetZVal(row.corners, row.firstDiagonal, 2, d), row.edges[size_t(d)]);
            EXPECT_EQ(GetZVal(row.corners, row.firstDiagonal, 1, d), (row.edges[size_t(d)] + base) >> 1);
        }
    }
    // The other diagonal when asked: the mean of right and left.
    EXPECT_EQ(GetZVal({10, 0, 10, 20}, false, 0, 0), 10);
}

class StepRulesBoxes : public vhtest::ReportSandbox {
protected:
    void SetUp() override {
        ReportSandbox::SetUp();
        // Whether the offset box was already shown is remembered between calls, so it has to be
        // cleared or an earlier test could use up the one showing.
        ResetStepRules();
    }
};

TEST_F(StepRulesBoxes, ABadOffsetIsShownOnceAndABadDirectionEveryTime) {
    const Corners c{0, 4, 8, 4};
    // A bad offset answers the centre, (0 + 8) >> 1 = 4. Direction 2 has its edge at 6, so 4 can't
    // come from treating the offset as 1 or 2.
    EXPECT_EQ(GetZVal(c, true, 3, 2), 4);
    EXPECT_EQ(GetZVal(c, true, -1, 2), 4);
    ASSERT_EQ(plat::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::recordedMessageBoxes()[0].caption, "Bugger");
    EXPECT_EQ(plat::recordedMessageBoxes()[0].text,
              "Someone tried to call GetZVal with theOffset not between 0 and 2");
    // The offsets are valid here, so each call adds only a direction box: one box before, three
    // after. The answer is again the centre.
    EXPECT_EQ(GetZVal(c, true, 2, 8), 4);
    EXPECT_EQ(GetZVal(c, true, 1, -1), 4);
    ASSERT_EQ(plat::recordedMessageBoxes().size(), 3u);
    EXPECT_EQ(plat::recordedMessageBoxes()[2].text,
              "Someone tried to call GetZVal with theDir not between 0 and 7");
}

TEST(StepRules, SurfacesSortByBaseThenHeight) {
    EXPECT_LT(CompareWalkSurfaces(surface(0, 5), surface(1, 0)), 0);
    EXPECT_LT(CompareWalkSurfaces(surface(3, 2), surface(3, 9)), 0);
    EXPECT_GT(CompareWalkSurfaces(surface(3, 9), surface(3, 2)), 0);
    // The kind takes no part in the order, so a table and a wall with equal base and height
    // compare as equal.
    EXPECT_EQ(CompareWalkSurfaces(surface(3, 2), wall(3, 2)), 0);
}

TEST(StepRules, TheStartOfAStepComesFromTheTileLeft) {
    struct Row {
        const char* what;
        std::vector<WalkSurface> left;
        int32_t z;
        int32_t direction;
        StepStart start;
    };
    // In these rows the reach is 2 above the mover's height or, if higher, above the land's edge
    // in the step's direction. On the slope, z is 4 but the bottom corner towards direction 3 is
    // 8, which gives 8 + 2 = 10. A floor of -128 means that nothing on the tile holds the mover.
    const Row rows[] = {
        {"flat ground", {flat(0)}, 0, 2, {0, 2}},
        {"the edge of a slope towards the step", {land({0, 4, 8, 4})}, 4, 3, {8, 10}},
        {"land above the mover is not stood on", {flat(10)}, 0, 2, {-128, 2}},
        {"the top of a table below", {flat(0), surface(0, 6)}, 6, 2, {6, 8}},
        {"stairs whose top is the mover's height reach their top", {flat(0), stairs(0, 5)}, 5, 2, {0, 7}},
        {"stairs above the mover do nothing", {flat(0), stairs(0, 10)}, 5, 2, {0, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const StepStart start = GetStepStartZ(row.left, row.z, row.direction);
        EXPECT_EQ(start.floor, row.start.floor);
        EXPECT_EQ(start.reach, row.start.reach);
    }
}

TEST(StepRules, TheReachableSurfaceNearestTheHeightWins) {
    struct Row {
        const char* what;
        std::vector<WalkSurface> left;
        std::vector<WalkSurface> entered;
        int32_t z;
        Step result;
    };
    // Two limits explain most rows. A top has to lie within the reach, so from 0 a top of 2 passes
    // and one of 3 fails, while climbable stairs are measured by their base and 5 is still
    // entered. A place to stand also needs 16 free above it: a wall at 16 leaves enough, one at 15
    // does not, and 112 + 16 just meets the sentinel at 128.
    const Row rows[] = {
        {"flat to flat", {flat(0)}, {flat(0)}, 0, {true, 0}},
        {"a surface 2 higher is stepped onto", {flat(0)}, {flat(0), surface(0, 2)}, 0, {true, 2}},
        {"one 3 higher is not, nor the ground under it",
         {flat(0)},
         {flat(0), surface(0, 3)},
         0,
         {false, -128}},
        {"a wall 15 above the ground blocks it", {flat(0)}, {flat(0), wall(15, 10)}, 0, {false, -128}},
        {"a wall 16 above the ground leaves headroom", {flat(0)}, {flat(0), wall(16, 10)}, 0, {true, 0}},
        {"impassable ground", {flat(0)}, {thing(kSurfaceSolid, 0, 0)}, 0, {false, -128}},
        {"under a floor 20 up, the ground", {flat(0)}, {flat(0), surface(20, 0)}, 0, {true, 0}},
        {"from the upper floor, the upper floor",
         {flat(0), surface(20, 0)},
         {flat(0), surface(20, 0)},
         20,
         {true, 20}},
        {"climbable stairs are entered from their bottom", {flat(0)}, {flat(0), stairs(0, 5)}, 0, {true, 5}},
        {"a slope's edge raises the reach", {land({0, 4, 8, 4})}, {flat(8)}, 4, {true, 8}},
        {"a ground 10 below is stepped down to", {flat(10)}, {flat(0)}, 10, {true, 0}},
        {"the sentinel closes the last gap: a top 16 below 128 is open sky",
         {flat(112)},
         {flat(112)},
         112,
         {true, 112}},
        {"a top 15 below 128 is not", {flat(113)}, {flat(113)}, 113, {false, -128}},
        {"of two equally near surfaces in a gap, the later in sort order",
         {flat(0), surface(0, 30)},
         {flat(0), thing(kSurfaceStandable, 28, 0), thing(kSurfaceStandable, 32, 0)},
         30,
         {true, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Step got = step(row.left, row.entered, row.z);
        EXPECT_EQ(got.ok, row.result.ok);
        // The height is compared after a failed step too, so -128 is part of what ChooseWalkZ
        // promises.
        EXPECT_EQ(got.z, row.result.z);
    }
}

TEST(StepRules, AFullTileStillGetsItsSentinel) {
    WalkSurfaceSet set;
    // Bases go in as 0, 1, 2, 0, 1, 2 and so on, out of order on purpose, so that the checks at
    // the end can tell that the set was sorted.
    for (int i = 0; i < WalkSurfaceSet::kMaxCollected; ++i) EXPECT_TRUE(set.Add(surface(int16_t(i % 3), 0)));
    // A full set refuses the record and keeps its count, which leaves the slot behind the last
    // record free for the sentinel.
    EXPECT_FALSE(set.Add(surface(0, 0)));
    EXPECT_EQ(set.count, WalkSurfaceSet::kMaxCollected);
    int32_t z = 0;
    EXPECT_TRUE(ChooseWalkZ(set, GetStepStartZ(std::vector<WalkSurface>{flat(0)}, 0, 2), 0, &z));
    // Height 0 is nearest to the mover, but the solid surfaces at 1 and 2 take its headroom. Only
    // 2, with nothing above it before 128, can be stood on, and it is just within the reach of 2.
    EXPECT_EQ(z, 2);
    // The sentinel stands behind the 256 sorted records.
    EXPECT_EQ(set.records[WalkSurfaceSet::kMaxCollected].base, 128);
    EXPECT_EQ(set.records[0].base, 0);
    EXPECT_EQ(set.records[WalkSurfaceSet::kMaxCollected - 1].base, 2);
}

} // namespace
