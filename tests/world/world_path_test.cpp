// The path search over a grid of heights and walls that stands in for the step rules: the corner
// rule, the goal's tolerances, the node limits, the ownership of its nodes, and the index against
// the linear lists it replaces.
#include "support/report_sandbox.h"
#include "world/world_path.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// '#' a wall, a digit a ground height of 4 units per step of the digit, '.' height 0. Steps climb at
// most 4 units.
struct Grid {
    std::vector<std::string> rows;
};
Grid g_Grid;

bool gridRule(int32_t x, int32_t y, int32_t z, int32_t, int32_t* newZ) {
    if (y < 0 || x < 0 || y >= int32_t(g_Grid.rows.size()) || x >= int32_t(g_Grid.rows[size_t(y)].size()))
        return false;
    const char c = g_Grid.rows[size_t(y)][size_t(x)];
    if (c == '#') return false;
    const int32_t height = c == '.' ? 0 : (c - '0') * 4;
    if (std::abs(height - z) > 4) return false;
    *newZ = height;
    return true;
}

struct Point {
    int32_t x, y, z;
    bool operator==(const Point&) const = default;
};

std::vector<Point> pathOf(PathNode* goal) {
    std::vector<Point> points;
    for (PathNode* n = LinkPathNodes(goal); n != nullptr; n = n->next) points.push_back({n->x, n->y, n->z});
    return points;
}

class PathSearch : public vhtest::ReportSandbox {
protected:
    void SetUp() override {
        ReportSandbox::SetUp();
        PathManager::startup();
        SetPathStepRule(gridRule);
    }
    void TearDown() override {
        SetPathStepRule(nullptr);
        SetPathLinearLookup(false);
        PathManager::shutdown();
        ReportSandbox::TearDown();
    }
    static void grid(std::vector<std::string> rows) { g_Grid.rows = std::move(rows); }
    static std::vector<std::string> open(int32_t size) {
        return std::vector<std::string>(size_t(size), std::string(size_t(size), '.'));
    }
};

TEST_F(PathSearch, StartAndGoalOnOneTileTakeOneNode) {
    grid(open(5));
    PathNode* goal = PathManager::FindPath(2, 2, 0, 2, 2, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->parent, nullptr);
    EXPECT_EQ(PathManager::NodesTaken(), 1);
}

TEST_F(PathSearch, DiagonalsNeverCutACorner) {
    // From (1, 2) to (2, 1), north-east: the wall at (2, 2) stands on one side.
    grid({
        "....",
        "....",
        "..#.",
        "....",
    });
    EXPECT_EQ(pathOf(PathManager::FindPath(1, 2, 0, 2, 1, 0, 500, 0)),
              (std::vector<Point>{{1, 2, 0}, {1, 1, 0}, {2, 1, 0}}));
    // With both sides open the diagonal is one step.
    grid(open(4));
    EXPECT_EQ(pathOf(PathManager::FindPath(1, 2, 0, 2, 1, 0, 500, 0)),
              (std::vector<Point>{{1, 2, 0}, {2, 1, 0}}));
    // A diagonal corridor cannot be walked at all.
    grid({
        "..#",
        ".#.",
        "#..",
    });
    EXPECT_EQ(PathManager::FindPath(0, 0, 0, 2, 2, 0, 500, 0), nullptr);
}

TEST_F(PathSearch, TheGoalIsReachedWithinTheTolerances) {
    grid(open(8));
    // 8 units of z above the tile still counts, 9 does not.
    EXPECT_NE(PathManager::FindPath(1, 1, 0, 5, 5, 8, 500, 0), nullptr);
    EXPECT_NE(PathManager::FindPath(1, 1, 0, 5, 5, -8, 500, 0), nullptr);
    EXPECT_EQ(PathManager::FindPath(1, 1, 0, 5, 5, 9, 500, 0), nullptr);
    // A tolerance of 1 stops one tile short, in x and in y.
    const std::vector<Point> near = pathOf(PathManager::FindPath(1, 1, 0, 5, 5, 0, 500, 1));
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.back(), (Point{4, 4, 0}));
    // Heights come from the step rules: up the steps of a ramp.
    grid({".1234"});
    EXPECT_EQ(pathOf(PathManager::FindPath(0, 0, 0, 4, 0, 16, 500, 0)),
              (std::vector<Point>{{0, 0, 0}, {1, 0, 4}, {2, 0, 8}, {3, 0, 12}, {4, 0, 16}}));
}

TEST_F(PathSearch, TheNodeLimitsEndASearch) {
    // The goal is walled off, so the search takes nodes until a limit ends it.
    std::vector<std::string> rows = open(120);
    rows[100][100] = '#';
    grid(rows);
    EXPECT_EQ(PathManager::FindPath(10, 10, 0, 100, 100, 0, 500, 0), nullptr);
    EXPECT_EQ(PathManager::NodesTaken(), 501);
    // 5000 whatever the caller asks.
    EXPECT_EQ(PathManager::FindPath(10, 10, 0, 100, 100, 0, 100000, 0), nullptr);
    EXPECT_EQ(PathManager::NodesTaken(), PathManager::kAbsoluteNodeLimit + 1);
    // Without a way at all, the open list runs empty first.
    grid({
        ".#.",
        "###",
        "...",
    });
    EXPECT_EQ(PathManager::FindPath(0, 0, 0, 2, 2, 0, 500, 0), nullptr);
    EXPECT_EQ(PathManager::NodesTaken(), 1);
}

TEST_F(PathSearch, TheSearchOwnsItsNodes) {
    grid(open(20));
    PathNode* goal = PathManager::FindPath(1, 1, 0, 15, 3, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_GT(PathNodesInUse(), 0);
    g_PathWalk.active = true;
    g_PathWalk.current = LinkPathNodes(goal);
    // A failed search frees what it made, and the nodes of the earlier one with the walk along them.
    EXPECT_EQ(PathManager::FindPath(1, 1, 0, 15, 3, 40, 500, 0), nullptr);
    EXPECT_EQ(PathNodesInUse(), 0);
    EXPECT_FALSE(g_PathWalk.active);
    EXPECT_EQ(g_PathWalk.current, nullptr);
    ASSERT_NE(PathManager::FindPath(1, 1, 0, 15, 3, 0, 500, 0), nullptr);
    PathManager::FreeNodes();
    EXPECT_EQ(PathNodesInUse(), 0);
}

TEST_F(PathSearch, TheIndexFindsWhatTheListsFind) {
    // Random walls: both ways of finding known nodes give the same path after the same number of
    // nodes.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 214013 + 2531011;
        return (state >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> rows = open(40);
        for (std::string& row : rows) {
            for (char& c : row) {
                const uint32_t r = next() % 10;
                c = r < 3 ? '#' : r == 3 ? '1' : '.';
            }
        }
        rows[2][2] = '.';
        rows[37][37] = '.';
        grid(rows);
        SCOPED_TRACE(round);
        SetPathLinearLookup(true);
        const std::vector<Point> linear = pathOf(PathManager::FindPath(2, 2, 0, 37, 37, 0, 2000, 0));
        const int32_t linearTaken = PathManager::NodesTaken();
        SetPathLinearLookup(false);
        const std::vector<Point> indexed = pathOf(PathManager::FindPath(2, 2, 0, 37, 37, 0, 2000, 0));
        EXPECT_EQ(indexed, linear);
        EXPECT_EQ(PathManager::NodesTaken(), linearTaken);
    }
}

} // namespace
