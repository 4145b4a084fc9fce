// The roof cut and the hiding rules in the scenes a player meets: inside a house, under a roof
// edge, on the roof, next to a tree, and a mobile under a complete roof.
#include "render/render_roof.h"
#include "render_draw_sandbox.h"
#include "world/object_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts a player and a handful of objects with chosen heights and flags on the draw map, then asks
// which are hidden. ComputeRoofCut() derives one height for the whole view from what stands over
// and in front of the player, while IsObjHiddenByView() and IsMobileHiddenByView() judge a single
// object by that cut, by the player's rectangle or by the covers around it. A test places the
// player before it asks anything, and computes the cut only after the roof tiles are in place.
constexpr int16_t kC = 1000;
constexpr uint32_t kRoof = kTileRoof;

class TestPlayer : public CPlayerMobile {
public:
    TestPlayer() : CPlayerMobile(1, 400) {}
    // A fixed 40 by 80 box around the cell, so whether a tree covers the player depends on these
    // numbers and not on art.
    void ComputeRect() override { rect = vhtest::Picture::solid(-20, -60, 40, 80, 1).rectAt(column, row, z); }
};

class RoofTest : public vhtest::DrawMapSandbox {
protected:
    void SetUp() override {
        vhtest::DrawMapSandbox::SetUp();
        CObjectManager::AllocateTileData();
        MapManager::SetPlayerPosition(kC, kC, 0);
        DrawManager::Recentre();
        g_pPlayerObject = std::make_unique<TestPlayer>();
    }
    // The cut outlives the fixture and would hide objects in the next test, so it goes back to
    // kNoRoof.
    void TearDown() override {
        items_.clear();
        g_pPlayerObject.reset();
        DrawManager::SetRoofCut(kNoRoof);
        CObjectManager::FreeTileData();
        vhtest::DrawMapSandbox::TearDown();
    }
    void placePlayer(int16_t z) {
        g_pPlayerObject->PlaceInWorld(kC, kC, static_cast<int8_t>(z));
        g_pPlayerObject->AddToDrawList();
    }
    vhtest::TestObj* add(int16_t x, int16_t y, int16_t z, uint32_t flags, uint16_t graphic = 100,
                         vhtest::Picture p = {}) {
        auto item = std::make_unique<vhtest::TestObj>(graphic, flags, 0, std::move(p));
        item->SetPosition(x, y, z);
        item->AddToDrawList();
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    std::vector<std::unique_ptr<vhtest::TestObj>> items_;
};

TEST_F(RoofTest, InsideAHouseTheLowestJoinedRoofIsTheCut) {
    placePlayer(0);
    vhtest::TestObj* front = add(kC + 1, kC + 1, 20, kRoof);
    add(kC + 2, kC + 1, 24, kRoof);
    add(kC + 3, kC + 1, 18, kRoof);
    // 7 below its neighbour: the fill stops there.
    add(kC + 4, kC + 1, 11, kRoof);
    DrawManager::ComputeRoofCut();
    // Neighbours 4 and 6 apart join, so 20, 24 and 18 form one roof; had the tile at 11 joined,
    // the cut would be 11.
    EXPECT_EQ(GetRoofFill(), 18);
    EXPECT_EQ(DrawManager::GetRoofCut(), 18);
    EXPECT_TRUE(IsFullRedrawPending());
    EXPECT_TRUE(IsObjHiddenByView(*front)) << "every roof tile while there is a cut";
    EXPECT_TRUE(IsObjHiddenByView(*items_.back()));
    vhtest::TestObj* wall = add(kC, kC - 1, 5, 0);
    EXPECT_FALSE(IsObjHiddenByView(*wall));
}

TEST_F(RoofTest, ItemsOverThePlayersOwnCellCutAboveFourteen) {
    struct Case {
        int16_t z;
        uint32_t flags;
        int32_t cut;
    };
    const Case cases[] = {
        {20, 0, 20},
        {14, 0, kNoRoof},
        {15, 0, 16}, // lowered to its z, then kept at least 16 above the player
        {20, kTileFoliage, kNoRoof},
        {20, 0x4, kNoRoof},
        {20, kRoof, kNoRoof},
        {20, kRoof | kTileSurface, 20},
    };
    placePlayer(0);
    for (const Case& c : cases) {
        items_.clear();
        add(kC, kC, c.z, c.flags);
        // The cut must be worked out afresh in each round: the first case leaves 20, and the
        // second expects none with its item at 14.
        DrawManager::ComputeRoofCut();
        EXPECT_EQ(DrawManager::GetRoofCut(), c.cut) << c.z << " " << std::hex << c.flags;
    }
}

TEST_F(RoofTest, OnTheRoofNothingIsCut) {
    placePlayer(20);
    vhtest::TestObj* roof = add(kC + 1, kC + 1, 20, kRoof);
    add(kC, kC, 20, kRoof);
    DrawManager::ComputeRoofCut();
    EXPECT_EQ(DrawManager::GetRoofCut(), kNoRoof);
    EXPECT_FALSE(IsObjHiddenByView(*roof));
}

TEST_F(RoofTest, ATreeInFrontThatCoversThePlayerHides) {
    placePlayer(0);
    const vhtest::Picture tall = vhtest::Picture::solid(-30, -100, 60, 140, 2);
    vhtest::TestObj* behind = add(kC - 1, kC, 0, kTileFoliage, 0xCCA, tall);
    vhtest::TestObj* front = add(kC + 1, kC, 0, kTileFoliage, 0xCCA, tall);
    vhtest::TestObj* aside =
        add(kC + 6, kC - 6, 0, kTileFoliage, 0xCCA, vhtest::Picture::solid(-5, 0, 10, 10, 2));
    // Both trees have the same picture and flags, so only the side of the player they stand on
    // decides.
    EXPECT_FALSE(IsObjHiddenByView(*behind));
    EXPECT_TRUE(IsObjHiddenByView(*front));
    EXPECT_FALSE(IsObjHiddenByView(*aside));
    // A group part hides with the part that covers: same anti-diagonal, distance = graphic difference.
    add(kC + 1, kC + 1, 0, kTileFoliage, 0xD45, tall);
    vhtest::TestObj* partner =
        add(kC + 2, kC, 0, kTileFoliage, 0xD46, vhtest::Picture::solid(-5, 0, 10, 10, 2));
    vhtest::TestObj* stranger =
        add(kC + 3, kC - 1, 0, kTileFoliage, 0xD46, vhtest::Picture::solid(-5, 0, 10, 10, 2));
    // Partner and cover stand one column apart with graphics 0xD46 and 0xD45, a difference of 1.
    // The stranger has the partner's graphic but stands two columns from the cover, so the
    // distances disagree and it stays visible.
    EXPECT_TRUE(IsObjHiddenByView(*partner));
    EXPECT_FALSE(IsObjHiddenByView(*stranger));
}

TEST_F(RoofTest, AMobileUnderACompleteRoofIsHidden) {
    placePlayer(0);
    auto mobile = std::make_unique<vhtest::TestMobile>(2, 400);
    mobile->SetPosition(kC + 5, kC + 5, 0);
    mobile->AddToDrawList();
    const int16_t x = kC + 5, y = kC + 5;
    add(x, y, 20, kRoof);
    add(x + 1, y + 1, 25, kRoof);
    add(x + 1, y, 20, kTileSurface);
    add(x, y + 1, 20, kRoof);
    EXPECT_FALSE(IsMobileHiddenByView(*mobile)) << "(x + 2, y + 2) still open";
    vhtest::TestObj* last = add(x + 2, y + 2, 20, kRoof);
    EXPECT_TRUE(IsMobileHiddenByView(*mobile));
    last->hidden = true;
    EXPECT_FALSE(IsMobileHiddenByView(*mobile)) << "a hidden cover covers nothing";
    last->hidden = false;
    // This is the surface tile at (x + 1, y). It drops from 20 to 19 while the other four still
    // cover, so one low tile is enough to open the roof.
    items_[2]->SetPosition(x + 1, y, 19);
    EXPECT_FALSE(IsMobileHiddenByView(*mobile)) << "a cover below z + 20";
    mobile->RemoveFromDrawList();
}

} // namespace
