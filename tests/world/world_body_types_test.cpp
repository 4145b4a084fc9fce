// Body types, the body groups and the movement action, against their own transcription.
#include "world/world_body_types.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Bodies = std::set<int>;

// Builds the expected sets from ranges that include both ends, so {24, 24} is the single body 24.
// The tests compare these sets with the lookups body by body, then check which action and frame a
// moving body gets. The sets are written out here rather than taken from the code under test, so a
// change to a body table must be made in both places.
Bodies bodies(std::initializer_list<std::pair<int, int>> ranges) {
    Bodies out;
    for (const auto& [first, last] : ranges) {
        for (int b = first; b <= last; ++b) out.insert(b);
    }
    return out;
}

Bodies list(std::initializer_list<int> ids) {
    return Bodies(ids);
}

const Bodies& monsters() {
    static const Bodies b = bodies({{1, 4},     {7, 22},    {24, 24},   {26, 26},   {28, 28},   {30, 31},
                                    {33, 33},   {35, 36},   {38, 51},   {53, 62},   {66, 80},   {82, 87},
                                    {89, 94},   {96, 96},   {101, 104}, {106, 113}, {123, 126}, {128, 132},
                                    {135, 143}, {146, 149}, {152, 155}, {157, 166}, {168, 168}, {172, 182},
                                    {189, 189}, {206, 206}, {215, 215}, {574, 574}, {752, 755}, {758, 758}});
    return b;
}

const Bodies& animals() {
    static const Bodies b =
        bodies({{5, 6},     {23, 23},   {25, 25},   {27, 27},   {29, 29},   {34, 34},   {37, 37},
                {52, 52},   {63, 65},   {81, 81},   {88, 88},   {97, 100},  {114, 122}, {127, 127},
                {133, 134}, {167, 167}, {170, 171}, {187, 188}, {200, 205}, {207, 214}, {216, 221},
                {223, 223}, {225, 226}, {228, 228}, {231, 234}, {237, 238}, {290, 292}});
    return b;
}

const Bodies kSea = bodies({{144, 145}, {150, 151}});
const Bodies kHumans = bodies({{183, 186}, {400, 403}, {750, 751}, {987, 988}, {990, 991}, {994, 994}});

// No body is in two of the sets, so the order of the tests does not matter. A body in none of
// them, such as 0, 105 or 1000, has type 4.
int expectedType(int body) {
    if (monsters().count(body)) return 0;
    if (kSea.count(body)) return 1;
    if (animals().count(body)) return 2;
    if (kHumans.count(body)) return 3;
    return 4;
}

class BodyTypes : public ::testing::Test {
protected:
    // The lookups read tables that InitBodyTypes fills, so it runs before each test.
    void SetUp() override { InitBodyTypes(); }
};

TEST_F(BodyTypes, EveryBodyHasItsTypeAndGroups) {
    // A lambda without captures converts to a plain function pointer, which lets one loop run all
    // the group checks.
    const struct {
        const char* name;
        bool (*test)(int32_t);
        Bodies members;
    } groups[] = {
        {"A", [](int32_t b) { return IsBodyGroupA(b); }, list({12, 46, 49, 59, 60, 61, 62, 103, 104, 106})},
        {"B", [](int32_t b) { return IsBodyGroupB(b); }, list({5})},
        {"C", [](int32_t b) { return IsBodyGroupC(b); }, list({13, 15, 16, 158, 159, 160, 162, 164})},
        {"run 19", [](int32_t b) { return HasRunAction19(b); },
         list({4,  5,  6,  9,  10, 12,  30,  38,  39,  40,  43,  46,  49,  59,
               60, 61, 62, 67, 73, 102, 103, 104, 106, 130, 753, 754, 755, 758})},
        {"D", [](int32_t b) { return IsBodyGroupD(b); },
         list({5, 6, 23, 25, 27, 29, 34, 37, 52, 63, 64, 65, 81, 88, 97, 98, 99, 100, 127, 133, 134})},
        {"E", [](int32_t b) { return IsBodyGroupE(b); }, list({206, 215})},
        {"F", [](int32_t b) { return IsBodyGroupF(b); }, list({8, 66, 129})},
        {"G", [](int32_t b) { return IsBodyGroupG(b); }, list({22, 68, 69})},
        {"H", [](int32_t b) { return IsBodyGroupH(b); }, list({574})},
    };
    // Only bodies of types 0 to 2 need listing: types 3 and 4 have the action whatever their
    // number.
    const Bodies action12 = list({4, 8, 9, 10, 12, 13, 14, 15, 16, 24, 29, 59, 60, 61, 72, 85, 574});
    // The range runs below 0 and well past 994, the highest body listed, so numbers outside the
    // tables are looked up too and must come out as type 4. The checks in the loop assert, so the
    // first wrong body ends the test instead of flooding the log.
    for (int body = -5; body < 2100; ++body) {
        const int type = expectedType(body);
        ASSERT_EQ(GetBodyType(body), type) << body;
        ASSERT_EQ(IsHumanBody(body), type == 3) << body;
        ASSERT_EQ(HasAction12(body), type >= 3 || action12.count(body) != 0) << body;
        for (const auto& g : groups)
            ASSERT_EQ(g.test(body), g.members.count(body) != 0) << g.name << " " << body;
    }
    EXPECT_EQ(GetBodyType(400), 3);
    EXPECT_EQ(GetBodyType(150), 1);
    EXPECT_EQ(GetBodyType(0), 4);
    EXPECT_EQ(GetBodyType(1000), 4);
}

TEST_F(BodyTypes, TheMovementActionByBodyAndState) {
    // The rows fill these in order and leave the rest false: {true} is running, {false, true} is
    // mounted and {false, false, true} is standing.
    struct State {
        bool running = false, mounted = false, standing = false, light = false;
    };
    const struct {
        const char* what;
        int body;
        State state;
        int counter;
        int action;
        int frame;
    } rows[] = {
        {"a walking human", 400, {}, 23, 0, 23 % 9},
        {"a running human", 400, {true}, 23, 4, 23 % 9},
        {"a walking human with a light", 400, {false, false, false, true}, 4, 2, 4},
        {"a running human with a light", 400, {true, false, false, true}, 4, 6, 4},
        {"a standing human", 400, {false, false, true}, 23, 7, 0},
        {"a mounted human", 400, {false, true}, 23, 23, 23 % 4},
        {"a mounted human standing", 400, {false, true, true}, 6, 23, 6 % 4},
        {"a running rider", 400, {true, true}, 6, 24, 6 % 4},
        {"another body walks as a human", 1000, {}, 10, 0, 1},
        {"a walking monster", 1, {}, 14, 0, 14 % 9},
        {"a monster that runs with 19", 4, {true}, 14, 19, 14 % 9},
        {"a monster without it", 1, {true}, 14, 0, 14 % 9},
        {"a monster of group E", 206, {true}, 7, 1, 7 % 4},
        {"a sea creature", 150, {true}, 3, 0, 3},
        {"an animal of group D", 5, {true}, 12, 19, 12 % 9},
        {"an animal of group D without run 19", 23, {true}, 12, 0, 12 % 9},
        {"an animal outside group D", 114, {true}, 12, 1, 12 % 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const MovementAction got =
            ChooseMovementAction(row.body, 2, row.counter, -1, 99, row.state.running, row.state.mounted,
                                 row.state.standing, row.state.light);
        EXPECT_EQ(got.action, row.action);
        EXPECT_EQ(got.frame, row.frame);
    }
    // A playing action, here 17 at frame 3, wins over the movement: without it this running human
    // would get action 4 and frame 5.
    const MovementAction playing = ChooseMovementAction(400, 2, 23, 3, 17, true, false, false, false);
    EXPECT_EQ(playing.action, 17);
    EXPECT_EQ(playing.frame, 3);
}

} // namespace
