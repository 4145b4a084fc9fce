// Animation frame selection: the idle and playing choices as a table of cases, the remap and
// cross-layout conversions against their own transcription here, corpses, and the mount tables.
#include "scene/scene_anim_select.h"
#include "world/world_body_types.h"
#include "world/world_sandbox.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Ids worked out by hand from the three layouts.
int32_t human(int32_t body, int32_t action, int32_t stored) {
    // Each human body owns 175 ids, which is 35 actions of 5 stored directions. Body 401, action
    // 25, stored direction 4 gives 35000 + 125 + 4 + 175 = 35304. A body below 400 makes the last
    // term negative, and the test of bodies without a type relies on that.
    return 35000 + action * 5 + stored + (body - 400) * 175;
}
int32_t monster(int32_t body, int32_t action, int32_t stored) {
    // Monsters start at id 0 and take 110 ids each, 22 actions of 5 directions. Body 1, action 19
    // gives 95 + 110 = 205. Two hundred such bodies fill 0 to 21999, right up to where the animal
    // ids begin.
    return action * 5 + stored + body * 110;
}
int32_t animal(int32_t body, int32_t action, int32_t stored) {
    // Animals take 65 ids each, 13 actions of 5 directions. Bodies 200 to 399 fill 22000 to 34999,
    // so the human ids follow without a gap.
    return 22000 + action * 5 + stored + (body - 200) * 65;
}

// One row of the table: a body and its state go in, and the id, frame and mirror flag must come
// out. The name is printed with a failed check, since the ids alone don't tell which rule broke.
struct Case {
    const char* name;
    int32_t body;
    AnimSelectState state;
    int32_t id;
    int32_t frame;
    bool mirrored;
};

// Base of the other state builders. It leaves the action at its default, which the idle cases
// count on to mean that nothing is being played, so the frame comes from the counter.
AnimSelectState walking(int32_t direction, int32_t counter = 0) {
    AnimSelectState s;
    s.direction = direction;
    s.frameCounter = counter;
    return s;
}
// The counter stays 0, so the standing cases check the action that is chosen and expect frame 0.
AnimSelectState standing(int32_t direction) {
    AnimSelectState s = walking(direction);
    s.standing = true;
    return s;
}
// A played action takes its frame from currentFrame and not from the counter: action 12 at frame 2
// on body 400 gives frame 2. An action that the body lacks is replaced but usually keeps its
// frame, as 22 on body 1 becomes 1 at frame 1. Action 40 on a human differs, as it becomes 0 and
// drops frame 4 back to 0.
AnimSelectState playing(int32_t direction, int32_t action, int32_t frame) {
    AnimSelectState s = walking(direction);
    s.action = action;
    s.currentFrame = frame;
    return s;
}
// Takes the state by value, so the change touches a copy and a table row can be written as one
// expression. Being a template, it accepts each lambda's own type.
template <class F> AnimSelectState with(AnimSelectState s, F change) {
    change(s);
    return s;
}

class AnimSelectTest : public vhtest::WorldSandbox {
protected:
    // The body types are filled in after the sandbox is up, because the type decides the layout
    // and the actions that every expected id here is built from.
    void SetUp() override {
        WorldSandbox::SetUp();
        InitBodyTypes();
    }
};

TEST_F(AnimSelectTest, IdleAndPlayingChoicesFollowBodyAndState) {
    // Only five of the eight directions are stored. Directions 3 to 7 are stored as 0 to 4, while
    // 2, 1 and 0 reuse 1, 2 and 3 mirrored, so north (0) and west (6) share stored 3 and differ
    // only in the flag. The walking cases take the counter modulo 9: 23 gives frame 5, 13 gives 4
    // and 10 gives 1. Body 150 is typed as a sea creature but its ids follow the monster formula,
    // and 574 follows the human one.
    const std::vector<Case> cases = {
        {"body 0 selects nothing", 0, walking(3, 7), 0, 0, false},
        {"north is stored 3 mirrored", 400, walking(0), human(400, 0, 3), 0, true},
        {"west is stored 3 unmirrored", 400, walking(6), human(400, 0, 3), 0, false},
        {"walking human, counter 23 mod 9", 400, walking(3, 23), human(400, 0, 0), 5, false},
        {"war stance with a two-handed weapon", 400,
         with(standing(3),
              [](AnimSelectState& s) { s.warMode = true, s.hasLayer1 = true, s.layer1Animation = 624; }),
         human(400, 8, 0), 0, false},
        {"war stance, one-handed", 400,
         with(standing(3),
              [](AnimSelectState& s) { s.warMode = true, s.hasLayer1 = true, s.layer1Animation = 600; }),
         human(400, 7, 0), 0, false},
        {"a staff walks unarmed", 400,
         with(walking(4, 2), [](AnimSelectState& s) { s.hasLayer2 = true, s.layer2Animation = 992; }),
         human(400, 0, 1), 2, false},
        {"a shield walks armed", 400,
         with(walking(4, 2), [](AnimSelectState& s) { s.hasLayer2 = true, s.layer2Animation = 700; }),
         human(400, 1, 1), 2, false},
        {"running armed", 400,
         with(walking(5),
              [](AnimSelectState& s) { s.running = true, s.hasLayer2 = true, s.layer2Animation = 700; }),
         human(400, 3, 2), 0, false},
        {"walking in war", 400, with(walking(3), [](AnimSelectState& s) { s.warMode = true; }),
         human(400, 15, 0), 0, false},
        {"mounted and running, whatever the weapons", 400,
         with(walking(2, 7),
              [](AnimSelectState& s) {
                  // Riding outranks the weapon: 624 on layer 1 gives action 8 in the war stance
                  // above, yet here the riding action 24 comes out. Direction 2 is stored as 1
                  // mirrored, so the id is 35000 + 120 + 1 = 35121.
                  s.mounted = true, s.running = true, s.hasLayer1 = true, s.layer1Animation = 624;
              }),
         human(400, 24, 1), 3, true},
        {"mounted, standing", 401, with(standing(7), [](AnimSelectState& s) { s.mounted = true; }),
         human(401, 25, 4), 0, false},
        {"standing torch bearer (its own animation)", 700,
         with(standing(3),
              [](AnimSelectState& s) { s.hasLayer2 = true, s.layer2Light = true, s.layer2Animation = 700; }),
         human(700, 0, 0), 0, false},
        {"a light that draws another body is no torch", 700,
         with(standing(3),
              [](AnimSelectState& s) { s.hasLayer2 = true, s.layer2Light = true, s.layer2Animation = 701; }),
         human(700, 4, 0), 0, false},
        {"monster walking, counter mod 9", 1, walking(3, 13), monster(1, 0, 0), 4, false},
        {"flying monster running", 4, with(walking(3), [](AnimSelectState& s) { s.running = true; }),
         monster(4, 19, 0), 0, false},
        {"eight-stance monster standing", 13, standing(3), monster(13, 8, 0), 0, false},
        {"monster standing", 1, standing(3), monster(1, 1, 0), 0, false},
        {"animal standing", 200, standing(3), animal(200, 2, 0), 0, false},
        {"animal running, cycle 5", 200, with(walking(3, 6), [](AnimSelectState& s) { s.running = true; }),
         animal(200, 1, 0), 2, false},
        {"sea creature walking", 150, walking(3, 10), monster(150, 0, 0), 1, false},
        {"human-layout monster", 574, walking(3), human(574, 0, 0), 0, false},
        {"action 40 on a human becomes 0, frame 0", 400, playing(3, 40, 4), human(400, 0, 0), 0, false},
        {"action 12 kept by humans", 400, playing(3, 12, 2), human(400, 12, 0), 2, false},
        {"action 12 of a monster without it", 1, playing(3, 12, 2), monster(1, 4, 0), 2, false},
        {"monster action above 21", 1, playing(3, 22, 1), monster(1, 1, 0), 1, false},
        {"sea creature action 9", 150, playing(3, 9, 1), monster(150, 2, 0), 1, false},
        {"animal action 13", 200, playing(3, 13, 1), animal(200, 2, 0), 1, false},
        {"group 22 action 8", 22, playing(3, 8, 1), monster(22, 4, 0), 1, false},
        {"group 22 action 19", 22, playing(3, 19, 1), monster(22, 0, 0), 1, false},
        {"group 8 action 11", 8, playing(3, 11, 1), monster(8, 17, 0), 1, false},
        {"group 12 action 21", 12, playing(3, 21, 1), monster(12, 10, 0), 1, false},
        {"574 takes the monster-to-human table", 574, playing(3, 2, 1), human(574, 21, 0), 1, false},
        {"animal-like monster action 1", 6, playing(3, 1, 1), monster(6, 19, 0), 1, false},
        {"animal-like monster action 5, one variant", 6, playing(3, 5, 1), monster(6, 5, 0), 1, false},
        {"animal-like monster action 5, the other", 6,
         with(playing(3, 5, 1), [](AnimSelectState& s) { s.variant = true; }), monster(6, 6, 0), 1, false},
        {"body 5 action 6", 5, playing(3, 6, 1), monster(5, 4, 0), 1, false},
        {"body 5 action 10", 5, playing(3, 10, 1), monster(5, 17, 0), 1, false},
        {"body 6 action 10", 6, playing(3, 10, 1), monster(6, 18, 0), 1, false},
        {"animal-like monster, unlisted action", 6, playing(3, 7, 1), monster(6, 1, 0), 1, false},
        {"animal-layout monster action 3", 206, playing(3, 3, 1), animal(206, 12, 0), 1, false},
        {"the repeat bit goes", 400, playing(3, 128 + 20, 3), human(400, 20, 0), 3, false},
    };
    for (const Case& c : cases) {
        // The three results are checked separately, so a wrong mirror flag shows up even where the
        // id is right.
        const AnimSelection s = SelectAnimFrame(c.body, c.state);
        EXPECT_EQ(s.animationId, c.id) << c.name;
        EXPECT_EQ(s.frame, c.frame) << c.name;
        EXPECT_EQ(s.mirrored, c.mirrored) << c.name;
    }
}

TEST_F(AnimSelectTest, BodiesWithoutATypeBelowTheirLayoutGiveNoAnimation) {
    // Body 32 has no entry, so it counts as "other", whose layout starts at body 400.
    ASSERT_EQ(GetBodyType(32), kBodyOther);
    // By the human formula, body 32 walking lands on 35000 - 368 * 175 = -29400. A negative id is
    // how a caller can tell that there is nothing to draw, and the played action and the corpse
    // must report it in the same way.
    EXPECT_LT(SelectAnimFrame(32, walking(3)).animationId, 0);
    EXPECT_LT(SelectAnimFrame(32, playing(3, 5, 0)).animationId, 0);
    EXPECT_LT(SelectCorpseFrame(32, 0).animationId, 0);
    // Body 400 has no offset to subtract, so it shows that the negative ids come from the low body
    // number and not from the layout itself.
    EXPECT_GE(SelectAnimFrame(400, walking(3)).animationId, 0);
}

// The conversions from one body type's actions to another's, transcribed apart from the client.
const std::map<int, int> kAnimalToMonster = {{0, 0}, {1, 19}, {3, 11},  {5, 4},   {6, 5}, {7, 10},
                                             {8, 2}, {9, 17}, {10, 18}, {11, 10}, {12, 3}};
// Actions 1 and 20 and those above 21 have no entry. The caller's fallback for them is 4, the
// action of a standing human.
const std::map<int, int> kMonsterToHuman = {
    {0, 0},  {2, 21},  {3, 22},  {4, 9},   {5, 11},  {6, 13},  {7, 18}, {8, 19}, {9, 9},  {10, 20},
    {11, 3}, {12, 16}, {13, 17}, {14, 16}, {15, 30}, {16, 30}, {17, 5}, {18, 6}, {19, 1}, {21, 20}};
// Actions 1, 15, 16 and 20 are left out and fall back to 2, the action of a standing animal.
const std::map<int, int> kMonsterToAnimal = {{0, 0},  {2, 8},  {3, 12}, {4, 5},   {5, 6},  {6, 5},
                                             {7, 5},  {8, 5},  {9, 5},  {10, 7},  {11, 3}, {12, 5},
                                             {13, 5}, {14, 5}, {17, 9}, {18, 10}, {19, 1}, {21, 7}};
// Differs from the animal table in four places: 3 gives 8 and not 12, 17 gives 3 and not 9, 18
// gives 4 and not 10, and 11 has no entry, so it takes the fallback.
const std::map<int, int> kMonsterToSea = {{0, 0},  {2, 8},  {3, 8},  {4, 5},  {5, 6},  {6, 5},
                                          {7, 5},  {8, 5},  {9, 5},  {10, 7}, {12, 5}, {13, 5},
                                          {14, 5}, {17, 3}, {18, 4}, {19, 1}, {21, 7}};

// Uses find and not operator[], which would need a table that isn't const and would insert a 0 for
// a missing action. Zero is a real action, so a missing entry must yield the fallback instead.
int converted(const std::map<int, int>& table, int otherwise, int action) {
    const auto it = table.find(action);
    return it != table.end() ? it->second : otherwise;
}

// Both the type of the body asked for and the type of the body drawn matter: the pair picks the
// conversion table, and the drawn body gives the layout of the resulting id.
TEST_F(AnimSelectTest, ARemappedBodyConvertsActionsBetweenLayouts) {
    // Each line sends one body to a body of another type: animal 200 to monster 1, monster 1 to
    // human 400, monster 2 to animal 200 and monster 3 to sea creature 150. Body 1 in the first
    // line is not sent on to 400, as the animal checks below expect ids of monster 1.
    loadDefs({{{"body.def", {"200 {1} 0", "1 {400} 0", "2 {200} 0", "3 {150} 0"}}}, {}});
    // Runs well past the 22 monster actions, so numbers without any entry are covered too. For the
    // animal, action 3 passes the bounds unchanged and converts to 11, while 12 first becomes 4,
    // which has no entry and so ends as 1.
    for (int a = 0; a < 40; ++a) {
        // An animal drawn by a monster: a monster's bounds first (12 is not a monster action there).
        const int fromAnimal = converted(kAnimalToMonster, 1, a > 21 ? 1 : a == 12 ? 4 : a);
        EXPECT_EQ(SelectAnimFrame(200, playing(3, a, 2)).animationId, monster(1, fromAnimal, 0)) << a;

        // No bounds step comes before this lookup. Action 2 gives 21, and 22 to 39 all take the
        // fallback 4.
        int toHuman = converted(kMonsterToHuman, 4, a);
        EXPECT_EQ(SelectAnimFrame(1, playing(3, a, 2)).animationId, human(400, toHuman, 0)) << a;

        // The drawn animal's bounds are applied before the conversion. Action 12 becomes 5 and
        // then 6, and action 20 becomes 2 and then 8. Swapping the two steps would give other
        // results.
        const int toAnimal = converted(kMonsterToAnimal, 2, a == 12 ? 5 : a >= 13 ? 2 : a);
        EXPECT_EQ(SelectAnimFrame(2, playing(3, a, 2)).animationId, animal(200, toAnimal, 0)) << a;

        // Same order as for the animal, but the bounds already cut in at 9: action 9 becomes 2 and
        // then 8, where converting it first would have given 5.
        const int toSea = converted(kMonsterToSea, 2, a == 12 ? 5 : a >= 9 ? 2 : a);
        EXPECT_EQ(SelectAnimFrame(3, playing(3, a, 2)).animationId, monster(150, toSea, 0)) << a;
    }
    // Idle choices follow the new body's type.
    EXPECT_EQ(SelectAnimFrame(1, standing(3)).animationId, human(400, 4, 0));
}

// All three files replace action 9, each with a different number, so the result shows which file
// was used: anim2.def for the human, anim3.def for the monster and anim1.def for the animal.
TEST_F(AnimSelectTest, TheActionTableOfTheBodyTypeRemapsPlayedActions) {
    loadDefs({{{"anim2.def", {"9 {18} 0"}}, {"anim3.def", {"9 {6} 0"}}, {"anim1.def", {"9 {3} 0"}}}, {}});
    EXPECT_EQ(SelectAnimFrame(400, playing(3, 9, 0)).animationId, human(400, 18, 0));
    EXPECT_EQ(SelectAnimFrame(1, playing(3, 9, 0)).animationId, monster(1, 6, 0));
    EXPECT_EQ(SelectAnimFrame(200, playing(3, 9, 0)).animationId, animal(200, 3, 0));
    // A sea creature uses none of the three files. Its 2 is what the case table also gives for
    // action 9 without any files loaded.
    EXPECT_EQ(SelectAnimFrame(150, playing(3, 9, 0)).animationId, monster(150, 2, 0));
}

TEST_F(AnimSelectTest, CorpsesShowTheirDeathPose) {
    InitBodyTypes();
    struct CorpseCase {
        int32_t body;
        uint8_t direction;
        int32_t id;
        int32_t frame;
        bool mirrored;
    };
    // The low bits of the direction byte hold the facing, stored and mirrored as for living
    // bodies, and bit 0x80 picks the second death pose: 0x03 on body 400 gives action 21 and 0x83
    // gives 22. The pose is a still frame, 3 for monsters 1 and 6 and 5 for the other bodies. Body
    // 1 with 0x82 gives 110 + 15 + 1 = 126, mirrored.
    const std::vector<CorpseCase> cases = {
        {400, 0x03, human(400, 21, 0), 5, false},  {400, 0x83, human(400, 22, 0), 5, false},
        {401, 0x01, human(401, 21, 2), 5, true},   {1, 0x02, monster(1, 2, 1), 3, true},
        {1, 0x82, monster(1, 3, 1), 3, true},      {6, 0x84, monster(6, 3, 1), 3, false},
        {200, 0x84, animal(200, 12, 1), 5, false}, {206, 0x04, animal(206, 8, 1), 5, false},
        {150, 0x87, monster(150, 8, 4), 5, false}, {574, 0x80, human(574, 22, 3), 5, true},
    };
    for (const CorpseCase& c : cases) {
        const AnimSelection s = SelectCorpseFrame(c.body, c.direction);
        // The cast makes the byte print as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(s.animationId, c.id) << c.body << " " << int{c.direction};
        EXPECT_EQ(s.frame, c.frame) << c.body;
        EXPECT_EQ(s.mirrored, c.mirrored) << c.body;
    }
    // Once corpse.def draws body 1 as 400, the pose must come from the human layout as well:
    // action 22, where the monster's own would be 3.
    loadDefs({{{"corpse.def", {"1 {400} 0"}}}, {}});
    EXPECT_EQ(SelectCorpseFrame(1, 0x83).animationId, human(400, 22, 0));
}

TEST_F(AnimSelectTest, MountItemsNameTheirCreatures) {
    const std::map<int, int> mounts = {{16032, 226}, {16033, 228}, {16034, 204}, {16035, 210}, {16036, 218},
                                       {16037, 219}, {16038, 220}, {16039, 116}, {16040, 117}, {16041, 114},
                                       {16042, 115}, {16043, 170}, {16044, 171}, {16045, 132}, {16047, 120},
                                       {16048, 121}, {16049, 119}, {16050, 118}, {16051, 144}, {16052, 122},
                                       {16053, 177}, {16054, 178}, {16055, 179}, {16056, 188}, {16058, 187}};
    // Covers numbers on both sides of the table and its gaps, 16046 and 16057. All of these must
    // give body 200, so an entry too many fails as surely as a missing one.
    for (int graphic = 15990; graphic < 16080; ++graphic) {
        const auto it = mounts.find(graphic);
        EXPECT_EQ(MountItemToBody(static_cast<uint16_t>(graphic)), it != mounts.end() ? it->second : 200)
            << graphic;
    }
    EXPECT_EQ(MountItemToBody(0), 200);
}

TEST_F(AnimSelectTest, ARemappedCreatureIsDrawnByTheMountOfItsStandIn) {
    EXPECT_EQ(MountAnimationItem(16039), 16039) << "no tables";
    loadDefs({{{"body.def", {"116 {226} 0", "117 {999} 0", "228 {228} 0"}}}, {}});
    EXPECT_EQ(MountAnimationItem(16039), 16032);
    // Creature 117 is drawn as 999, which no item names, so the result is 16031. That number is
    // not in the mount table, and MountItemToBody turns it into the default body 200.
    EXPECT_EQ(MountAnimationItem(16040), 16031);
    // A creature that stands in for itself leads back to its own item.
    EXPECT_EQ(MountAnimationItem(16033), 16033);
    EXPECT_EQ(MountAnimationItem(16041), 16041) << "its creature has no record";
}

} // namespace
