// CalcWalkZ over the world: what stands in the draw map becomes surface records by the walk mode,
// the mobiles on a tile block on facet 0, and a crowded tile keeps to its 256 records.
#include "world/world_map_manager.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"
#include "world_walk_sandbox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vhtest::walkworld;

// Puts items, ground and mobiles on the tile east of the player and checks whether the step is
// allowed and at what height it ends. A test lays the ground, places the player and then asks
// CalcWalkZ, which reads that world, the player's body, stamina and mount, and the current facet.
// A refused step gives a z of -128. Some tests tear the world down and set it up again midway, so
// the fixture's cleanup has to bear running more than once.
struct Result {
    bool ok;
    int32_t z;
};

class CalcWalkZTable : public vhtest::WalkWorld {
protected:
    // The step east from (10, 10) at z into (11, 10).
    static Result east(int32_t z = 0) {
        // The z starts at 0, so the -128 of a refused step can only have been written by
        // CalcWalkZ.
        Result r{};
        r.ok = CalcWalkZ(11, 10, z, 2, &r.z);
        return r;
    }

    // A mobile of the body on tile (11, 10) at z.
    CMobile* mobileAt(uint16_t body, int16_t z = 0) {
        // The serial grows with the number of mobiles made, so several in one world do not share
        // one.
        auto* mobile = new CMobile(0x200 + uint32_t(mobiles_.size()), body);
        mobile->SetPosition(11, 10, z);
        mobiles_.push_back(mobile);
        return mobile;
    }
    void TearDown() override {
        // The fixture gives back its mobiles before the world goes. The list must then be emptied:
        // tests call TearDown by hand and the framework calls it again at the end, which would
        // otherwise release each mobile twice.
        for (CMobile* m : mobiles_) m->Release();
        mobiles_.clear();
        // The facet outlasts a test, so one that ends on facet 1 would change the next.
        SetCurrentFacetForTest(0);
        WalkWorld::TearDown();
    }
    void mount(CPlayerMobile& p, uint16_t graphic) {
        CDynamicItem* item = NewDynamicItem(0x40000100, graphic, 0);
        // A failed assertion here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(item->Equip(&p, CMobile::kMountLayer));
    }

private:
    std::vector<CMobile*> mobiles_;
};

TEST_F(CalcWalkZTable, SurfacesByKindAndMode) {
    struct Row {
        const char* what;
        std::function<void(CalcWalkZTable&)> build;
        uint16_t body;
        int32_t z;
        Result result;
        // Grass at 0 under both tiles, unless the row lays its own ground.
        bool grass = true;
    };
    const Row rows[] = {
        {"flat grass", [](CalcWalkZTable&) {}, 400, 0, {true, 0}},
        {"a step 2 high is climbed", [](CalcWalkZTable& t) { t.place(kStep, 11, 10); }, 400, 0, {true, 2}},
        {"a crate 3 high is not", [](CalcWalkZTable& t) { t.place(kCrate, 11, 10); }, 400, 0, {false, -128}},
        {"stairs are climbed from their foot to half their height",
         [](CalcWalkZTable& t) { t.place(kStairs, 11, 10); },
         400,
         0,
         {true, 5}},
        {"down from a table", [](CalcWalkZTable& t) { t.place(kTable, 10, 10); }, 400, 6, {true, 0}},
        {"a beam 15 over the ground blocks",
         [](CalcWalkZTable& t) { t.place(kLowBeam, 11, 10, 15); },
         400,
         0,
         {false, -128}},
        {"one 16 over it does not",
         [](CalcWalkZTable& t) { t.place(kLowBeam, 11, 10, 16); },
         400,
         0,
         {true, 0}},
        {"a floor over the head is walked under",
         [](CalcWalkZTable& t) { t.place(kFloor, 11, 10, 20); },
         400,
         0,
         {true, 0}},
        {"rock is impassable",
         [](CalcWalkZTable& t) {
             t.ground(10, 10, 10, 10);
             t.ground(11, 10, 11, 10, kRock);
         },
         400,
         0,
         {false, -128},
         false},
        {"up the edge of a slope",
         [](CalcWalkZTable& t) {
             // The corners run from 0 to 8 and the player stands at 4, half way up. The step to
             // the flat ground at 8 rises by 4 and is allowed, though a crate 3 high on flat grass
             // is not.
             t.slope(10, 10, {0, 8, 8, 0});
             t.ground(11, 10, 11, 10, kGrass, 8);
         },
         400,
         4,
         {true, 8},
         false},
        {"a wall stops the living", [](CalcWalkZTable& t) { t.place(kWall, 11, 10); }, 400, 0, {false, -128}},
        {"and the dead", [](CalcWalkZTable& t) { t.place(kWall, 11, 10); }, 402, 0, {false, -128}},
        {"a ghost passes a hedge marked for ghosts",
         [](CalcWalkZTable& t) { t.place(kHedge, 11, 10); },
         402,
         0,
         {true, 0}},
        {"and the ghosts' door", [](CalcWalkZTable& t) { t.place(kGhostDoor, 11, 10); }, 402, 0, {true, 0}},
        {"the living do not", [](CalcWalkZTable& t) { t.place(kGhostDoor, 11, 10); }, 400, 0, {false, -128}},
        {"body 987 walks as a ghost", [](CalcWalkZTable& t) { t.place(kHedge, 11, 10); }, 987, 0, {true, 0}},
        {"water stops a walker",
         [](CalcWalkZTable& t) {
             t.ground(10, 10, 10, 10);
             t.ground(11, 10, 11, 10, kWater);
         },
         400,
         0,
         {false, -128},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows with their own ground must not get the grass as well, or the rock or water would
        // share its tile with a surface that can be walked on.
        if (row.grass) ground(10, 10, 11, 10);
        row.build(*this);
        player(10, 10, row.z, 2, row.body);
        const Result got = east(row.z);
        EXPECT_EQ(got.ok, row.result.ok);
        EXPECT_EQ(got.z, row.result.z);
        // Each row needs an empty world, or the items of earlier rows would still stand on the
        // tile. The SetUp after the last row leaves a world for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(CalcWalkZTable, TheSeaMountSailsOnWaterOnly) {
    ground(10, 10, 10, 10, kWater);
    ground(11, 10, 11, 10, kWater);
    ground(12, 10, 12, 10);
    CPlayerMobile& p = player(10, 10, 0, 2);
    mount(p, 16051);
    EXPECT_EQ(GetWalkMode(), WalkMode::Sea);
    EXPECT_TRUE(east().ok);
    int32_t z = 0;
    // The target and the direction name the step, so this one goes from (11, 10) to (12, 10)
    // without moving the player.
    EXPECT_FALSE(CalcWalkZ(12, 10, 0, 2, &z));
    // A wet item on dry land floats the mount too.
    place(kWetRaft, 12, 10);
    EXPECT_TRUE(CalcWalkZ(12, 10, 0, 2, &z));
}

TEST_F(CalcWalkZTable, AMobileBlocksOnTheFirstFacetOnly) {
    ground(10, 10, 11, 10);
    CPlayerMobile& p = player(10, 10, 0, 2);
    // Stamina below its maximum is what makes the mobile an obstacle; at 50 of 50 the same step is
    // allowed.
    p.SetStamina(10, 50);
    mobileAt(51);
    EXPECT_FALSE(east().ok);
    SetCurrentFacetForTest(1);
    EXPECT_TRUE(east().ok);
    SetCurrentFacetForTest(0);
    // Full stamina pushes through.
    p.SetStamina(50, 50);
    EXPECT_TRUE(east().ok);
    p.SetStamina(10, 50);
    // A mobile 16 above is no obstacle; a ghost never is.
    TearDown();
    // From here on p belongs to the world just torn down, so the test reaches the new player
    // through the return value and g_pPlayerObject.
    SetUp();
    ground(10, 10, 11, 10);
    player(10, 10, 0, 2).SetStamina(10, 50);
    mobileAt(402);
    mobileAt(51, 16);
    EXPECT_TRUE(east().ok);
    // Nor for a ghost player.
    mobileAt(51);
    EXPECT_FALSE(east().ok);
    // Nothing else changes: the mobile still stands at the player's height and stamina is still 10
    // of 50, so the ghost body alone opens the way.
    g_pPlayerObject->SetBody(402);
    EXPECT_TRUE(east().ok);
}

TEST_F(CalcWalkZTable, ACrowdedTileKeepsTo256Records) {
    ground(10, 10, 11, 10);
    player(10, 10, 0, 2);
    // The ground itself is beyond the 256 records collected from the top of the cell down, so the
    // floors carry the step.
    for (int i = 0; i < 300; ++i) place(kFloor, 11, 10);
    WalkSurfaceSet set;
    // 300 floors and the ground make 301 candidates, and collecting must stop at the limit rather
    // than write past it.
    EXPECT_EQ(CollectWalkSurfaces(set, 11, 10, WalkMode::Normal), WalkSurfaceSet::kMaxCollected);
    // The last record kept is a floor, which shows that the ground was among those dropped.
    EXPECT_FALSE(set.Collected().back().land);
    const Result got = east();
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.z, 0);
}

} // namespace
