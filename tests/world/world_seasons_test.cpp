// The season substitution, against its own transcription of the tables: every id in every season.
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Swaps = std::map<int, int>;

// Entries go in through operator[], so an id listed twice keeps the later target without
// complaint. Keep each id in one call per table.
void add(Swaps& s, std::initializer_list<int> from, int to) {
    for (int id : from) s[id] = to;
}

// Both ends are included: 3211 to 3214 fills four entries.
void addRange(Swaps& s, int first, int last, int to) {
    for (int id = first; id <= last; ++id) s[id] = to;
}

Swaps landSeason3() {
    Swaps s;
    add(s, {196, 248, 1521, 1529}, 282);
    add(s, {197, 249, 1522, 1530, 1533, 1536}, 283);
    add(s, {198, 250, 1523, 1531, 1534, 1537, 1539}, 284);
    add(s, {199, 251, 1524, 1532, 1535, 1538, 1540}, 285);
    add(s, {206}, 1472);
    // Six ids in a row keep their spacing, so 804 becomes 913 and 809 becomes 918.
    for (int i = 0; i < 6; ++i) s[804 + i] = 913 + i;
    return s;
}

// None of the targets here is itself an id this table swaps, so a single lookup gives the final
// graphic.
Swaps staticsSeason0() {
    Swaps s;
    add(s, {3239}, 3204);
    add(s, {3244}, 3142);
    add(s, {3245}, 3144);
    add(s, {3246, 3253}, 3146);
    add(s, {3247}, 3150);
    add(s, {3248}, 3149);
    add(s, {3254, 3341, 3348}, 3371);
    add(s, {3340}, 3369);
    add(s, {3342}, 3262);
    add(s, {3343}, 3263);
    add(s, {3344}, 3264);
    add(s, {3345}, 3207);
    add(s, {3346}, 3128);
    add(s, {3347}, 3375);
    return s;
}

Swaps staticsSeason2() {
    Swaps s;
    add(s, {3204, 3248}, 6946);
    addRange(s, 3211, 3214, 3270);
    add(s, {3230, 3305}, 3391);
    add(s, {3239}, 3144);
    add(s, {3244}, 6943);
    add(s, {3245}, 6944);
    add(s, {3246}, 6945);
    add(s, {3247}, 3341);
    add(s, {3253}, 3344);
    add(s, {3254}, 3371);
    add(s, {3271}, 3150);
    // Each id goes to its own successor, 3278 to 3279 for instance, which a call to add with its
    // one target can't express.
    for (int id : {3278, 3281, 3284, 3291, 3294, 3297, 3300, 3303}) s[id] = id + 1;
    add(s, {3306}, 3392);
    add(s, {3477}, 3479);
    add(s, {3481}, 3483);
    return s;
}

Swaps staticsSeason4() {
    Swaps s;
    add(s, {3127, 3128, 3143, 3146, 3147, 3149, 3212, 3213, 3219, 3220, 3224, 3255,
            3269, 3340, 3341, 3342, 3344, 3346, 3347, 3352, 3353, 3373, 3375},
        7086);
    addRange(s, 3231, 3236, 7086);
    addRange(s, 3248, 3252, 7086);
    add(s, {3141, 3144, 3150, 3205, 3239, 3246, 3247, 3253, 3349, 3369}, 7068);
    add(s, {3142, 3145, 3254}, 7069);
    add(s, {3148}, 6934);
    add(s, {3204, 3211}, 7044);
    add(s, {3214, 3225, 3244, 3350}, 7053);
    addRange(s, 3257, 3262, 7053);
    add(s, {3230}, 4482);
    add(s, {3245}, 6881);
    add(s, {3256}, 7402);
    add(s, {3271}, 6925);
    add(s, {3305}, 3799);
    add(s, {3306}, 3391);
    add(s, {3343}, 6940);
    add(s, {3345, 3348, 3351}, 4651);
    add(s, {3371}, 6933);
    add(s, {7038}, 7732);
    return s;
}

class Season : public ::testing::Test {
protected:
    // The season is a global that outlives the test. Season 1 swaps nothing in either table, so
    // tests run later in the same process get their ids back unchanged.
    void TearDown() override { g_Season = 1; }
};

TEST_F(Season, EveryIdInEverySeasonAgainstTheTables) {
    const Swaps none;
    const Swaps land3 = landSeason3();
    const Swaps statics[5] = {staticsSeason0(), none, staticsSeason2(), none, staticsSeason4()};
    // Season 5 is one past the end of statics. The bound check below keeps that element from being
    // read, and the test expects such a season to leave ids alone.
    for (int season = 0; season <= 5; ++season) {
        SCOPED_TRACE(season);
        SetSeasonForTest(season);
        const Swaps& land = season == 3 ? land3 : none;
        const Swaps& items = season < 5 ? statics[season] : none;
        // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would
        // never end.
        for (int id = 0; id <= 0xFFFF; ++id) {
            const auto landWant = land.count(id) ? land.at(id) : id;
            const auto itemWant = items.count(id) ? items.at(id) : id;
            // A failed ASSERT leaves the test at the first wrong id, instead of reporting up to
            // 65536 of them per season.
            ASSERT_EQ(GetSeasonLandTile(static_cast<uint16_t>(id)), landWant) << "land " << id;
            ASSERT_EQ(GetSeasonStaticGraphic(static_cast<uint16_t>(id)), itemWant) << "static " << id;
        }
    }
}

} // namespace
