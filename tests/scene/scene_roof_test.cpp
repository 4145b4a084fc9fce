// The roof cut and the hiding rules in the scenes a player meets: inside a house, under a roof
// edge, on the roof, next to a tree, and a mobile under a complete roof.
#include "render/render_draw_sandbox.h"
#include "scene/scene_roof.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Builds a small world around a player at (kC, kC) and asks what the view hides. The fixture sets
// up tile data, scroll and a player, and each test places the player, adds tiles to the draw lists
// and then queries. The roof cut and the see-through trees are answers stored by
// DrawManager::ComputeRoofCut, so a test must call it after changing the scene and before reading
// them. The z clip and the cover over a mobile are asked directly, with no such step. The draw
// lists, the cut and the clip are shared state that outlives a test, which is why TearDown puts
// them back.
constexpr int16_t kC = 1000;
constexpr uint32_t kRoof = kTileRoof;

// An object that answers the hiding rules themselves, as the world's objects do.
class ViewObj : public vhtest::TestObj {
public:
    using TestObj::TestObj;
    // The test's own flag wins; otherwise the real rules of CObj decide, so a test can force an
    // object out of view without building a scene that hides it.
    bool IsHidden() const override { return hidden || CObj::IsHidden(); }
};

// A player with a fixed solid rectangle around its cell, so whether a tree overlaps it depends on
// the numbers in the test and not on animation art.
class TestPlayer : public CPlayerMobile {
public:
    TestPlayer() : CPlayerMobile(1, 400) {}
    void ComputeRect() override {
        SetRect(vhtest::Picture::solid(-20, -60, 40, 80, 1).rectAt(column, row, z));
    }
};

class RoofTest : public vhtest::BackBufferSandbox {
protected:
    void SetUp() override {
        vhtest::BackBufferSandbox::SetUp();
        CObjectManager::AllocateTileData();
        MapManager::SetPlayerPosition(kC, kC, 0);
        DrawManager::Recentre();
        // Puts the player's cell at screen position (320, 240) for z 0.
        DrawManager::SetScroll(vhtest::worldColumnX(kC, kC) - 320, vhtest::worldRowY(kC, kC, 0) - 240);
        SetPlayerForTest(std::make_unique<TestPlayer>());
    }
    void TearDown() override {
        // The clip and the cut are static in DrawManager and would leak into the next test. The
        // objects go before FreeTileData, so none of them outlives the tile data.
        DrawManager::SetZClip(false, 0);
        lands_.clear();
        items_.clear();
        g_pPlayerObject.reset();
        DrawManager::SetRoofCut(kNoRoof);
        CObjectManager::FreeTileData();
        vhtest::BackBufferSandbox::TearDown();
    }
    void placePlayer(int16_t z) {
        g_pPlayerObject->PlaceInWorld(kC, kC, static_cast<int8_t>(z));
        g_pPlayerObject->AddToDrawList();
    }
    // Creates an object, files it in the draw list of its cell and keeps ownership in items_. The
    // returned pointer is good until items_ is cleared. The position must be set before
    // AddToDrawList, because the list is chosen by cell. Foliage also joins the foliage list here.
    ViewObj* add(int16_t x, int16_t y, int16_t z, uint32_t flags, uint16_t graphic = 100,
                 vhtest::Picture p = {}) {
        auto item = std::make_unique<ViewObj>(graphic, flags, 0, std::move(p));
        item->SetPosition(x, y, z);
        item->AddToDrawList();
        if ((flags & kTileFoliage) != 0) CObjectManager::JoinFoliageList(item.get());
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    // Whether a rectangle waits to be drawn where the object is.
    static bool isDirtied(const CObj& obj) {
        const plat::Rect& r = obj.GetRect();
        // Object rectangles are in world pixels and dirty rectangles in screen pixels, so the
        // scroll is taken off before they are compared.
        const plat::Rect onScreen{r.left - DrawManager::GetScrollX(), r.top - DrawManager::GetScrollY(),
                                  r.right - DrawManager::GetScrollX(), r.bottom - DrawManager::GetScrollY()};
        for (const plat::Rect& d : DirtyRects())
            if (RectsIntersect(d, onScreen) != 0) return true;
        return false;
    }
    void addLand(int16_t x, int16_t y, int16_t z) {
        auto land = std::make_unique<vhtest::PictureLand>();
        land->SetPosition(x, y, z);
        land->AddToDrawList();
        lands_.push_back(std::move(land));
    }
    std::vector<std::unique_ptr<ViewObj>> items_;
    std::vector<std::unique_ptr<vhtest::PictureLand>> lands_;
};

TEST_F(RoofTest, InsideAHouseTheLowestJoinedRoofIsTheCut) {
    placePlayer(0);
    // The fill goes from tile to tile: 20 to 24 is a step of 4, 24 to 18 a step of 6, and both
    // join. The lowest joined height, 18, becomes the cut.
    vhtest::TestObj* front = add(kC + 1, kC + 1, 20, kRoof);
    add(kC + 2, kC + 1, 24, kRoof);
    add(kC + 3, kC + 1, 18, kRoof);
    // 7 below its neighbour: the fill stops there.
    add(kC + 4, kC + 1, 11, kRoof);
    DrawManager::ComputeRoofCut();
    EXPECT_EQ(GetRoofFill(), 18);
    EXPECT_EQ(DrawManager::GetRoofCut(), 18);
    EXPECT_TRUE(IsFullRedrawPending());
    EXPECT_TRUE(IsObjHiddenByView(*front)) << "every roof tile while there is a cut";
    // The tile at 11 is outside the fill and below the cut, and is hidden all the same because it
    // is a roof.
    EXPECT_TRUE(IsObjHiddenByView(*items_.back()));
    vhtest::TestObj* wall = add(kC, kC - 1, 5, 0);
    EXPECT_FALSE(IsObjHiddenByView(*wall));
}

// An item in the player's own cell cuts only when it is more than 14 above the player. A roof tile
// there does not cut by itself, but does when it is a surface as well.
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
        // The item of the previous case has to go first: the 20 of the first case would otherwise
        // still cut in the second, which expects no cut.
        items_.clear();
        add(kC, kC, c.z, c.flags);
        DrawManager::ComputeRoofCut();
        EXPECT_EQ(DrawManager::GetRoofCut(), c.cut) << c.z << " " << std::hex << c.flags;
    }
}

TEST_F(RoofTest, OnTheRoofNothingIsCut) {
    // The player stands level with both roof tiles, so neither is above it and the roof in front
    // stays visible.
    placePlayer(20);
    vhtest::TestObj* roof = add(kC + 1, kC + 1, 20, kRoof);
    add(kC, kC, 20, kRoof);
    DrawManager::ComputeRoofCut();
    EXPECT_EQ(DrawManager::GetRoofCut(), kNoRoof);
    EXPECT_FALSE(IsObjHiddenByView(*roof));
}

TEST_F(RoofTest, ATreeInFrontThatCoversThePlayerIsSeeThroughFromTheNextRoofComputation) {
    placePlayer(0);
    const vhtest::Picture tall = vhtest::Picture::solid(-30, -100, 60, 140, 2);
    const vhtest::Picture small = vhtest::Picture::solid(-5, 0, 10, 10, 2);
    ViewObj* behind = add(kC - 1, kC, 0, kTileFoliage, 0xCCA, tall);
    ViewObj* front = add(kC + 1, kC, 0, kTileFoliage, 0xCCA, tall);
    ViewObj* aside = add(kC + 6, kC - 6, 0, kTileFoliage, 0xCCA, small);
    // A group part hides with the part that covers: same anti-diagonal, distance = graphic difference.
    add(kC + 1, kC + 1, 0, kTileFoliage, 0xD45, tall);
    // The cover at (+1, +1) has graphic 0xD45. The partner is 1 cell along the anti-diagonal with
    // a graphic 1 higher, so it matches. The stranger is 2 cells along but only 1 higher, so it
    // does not; the far part in the same cell, with the same picture, is 2 higher and does.
    ViewObj* partner = add(kC + 2, kC, 0, kTileFoliage, 0xD46, small);
    ViewObj* stranger = add(kC + 3, kC - 1, 0, kTileFoliage, 0xD46, small);
    ViewObj* farPart = add(kC + 3, kC - 1, 0, kTileFoliage, 0xD47, small);
    EXPECT_FALSE(front->IsHidden()) << "drawing reads the answer of the last computation";
    // Emptied just before the computation, so that the rectangles checked below come from it
    // alone.
    ResetDirtyRectsForTests();
    DrawManager::ComputeRoofCut();
    ASSERT_FALSE(IsFullRedrawPending()) << "no roof: the cut stays";
    struct Case {
        const char* name;
        const ViewObj* tree;
        bool hidden;
    };
    const Case cases[] = {{"behind", behind, false},     {"in front", front, true},
                          {"aside", aside, false},       {"partner", partner, true},
                          {"stranger", stranger, false}, {"far part", farPart, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.tree->IsHidden(), c.hidden) << c.name;
        EXPECT_EQ(c.tree->GetFoliageHidden(), c.hidden ? 1u : 0u) << c.name;
    }
    EXPECT_TRUE(isDirtied(*front)) << "a tree that turned see-through is drawn again";
    EXPECT_FALSE(isDirtied(*aside)) << "one whose answer stays is not";

    // The player steps behind the front tree's row: it is solid again after the next computation.
    g_pPlayerObject->RemoveFromDrawList();
    g_pPlayerObject->SetPosition(kC + 2, kC + 2, 0);
    g_pPlayerObject->AddToDrawList();
    EXPECT_TRUE(front->IsHidden());
    ResetDirtyRectsForTests();
    DrawManager::ComputeRoofCut();
    EXPECT_FALSE(front->IsHidden());
    EXPECT_TRUE(isDirtied(*front));
}

// Five cells must each hold a cover at the mobile's z + 20 or higher: (x, y), (x + 1, y), (x, y +
// 1), (x + 1, y + 1) and (x + 2, y + 2). A surface serves as well as a roof, and one open cell is
// enough to show the mobile.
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
    // Index 2 is the surface at (x + 1, y), the third item added. For a mobile at 0 the limit is
    // 20, so 19 no longer covers.
    items_[2]->SetPosition(x + 1, y, 19);
    EXPECT_FALSE(IsMobileHiddenByView(*mobile)) << "a cover below z + 20";
    mobile->RemoveFromDrawList();
}

// The cover test as a walk of the whole cell, the reference for the walk that starts at a key.
bool coveredByWholeWalk(int32_t x, int32_t y, int32_t aboveZ) {
    for (const CDrawItem* item = DrawMapThingie::Head(x, y); item != nullptr; item = item->GetNext()) {
        if (item->GetZ() < aboveZ || item->IsMobile() || item->IsLandTile() || item->IsBigMobComponent() ||
            item->IsHidden())
            continue;
        if ((item->GetTileFlags() & (kTileRoof | kTileSurface)) != 0) return true;
    }
    return false;
}

TEST_F(RoofTest, InACrowdedCellTheCoverAnswerIsTheWholeWalksAnswer) {
    placePlayer(0);
    const int16_t x = kC + 5, y = kC + 5;
    // The other four cells are covered high up, so the crowded cell decides.
    add(x + 1, y + 1, 110, kRoof);
    add(x + 1, y, 110, kRoof);
    add(x, y + 1, 110, kRoof);
    add(x + 2, y + 2, 110, kRoof);
    std::vector<std::unique_ptr<vhtest::TestMobile>> mobiles;
    // A fixed seed gives the same cell on every run, so a failure can be repeated.
    std::mt19937 random(57);
    const std::array<uint32_t, 5> flagChoices{0, kRoof, kTileSurface, kTileBackground,
                                              kRoof | kTileBackground};
    // Many items at other heights and at the cell's other tiles (64 away), land, mobiles, hidden
    // covers; most of them low, so the answer turns on the few near each height tried.
    for (int i = 0; i < 3000; ++i) {
        const int16_t at = static_cast<int16_t>(random() % 4 == 0 ? x + 64 : x);
        // One height in eight is spread over -20 to 69, the rest lie in 0 to 9. The subtraction is
        // unsigned and wraps below zero; the cast to int16_t brings it back, so 5 - 20 ends as
        // -15.
        const auto z = static_cast<int16_t>(random() % 8 == 0 ? random() % 90 - 20 : random() % 10);
        switch (random() % 10) {
        case 0:
            addLand(at, y, z);
            break;
        case 1: {
            auto m = std::make_unique<vhtest::TestMobile>(0x9000 + i, 400);
            m->SetPosition(at, y, z);
            m->AddToDrawList();
            mobiles.push_back(std::move(m));
            break;
        }
        default: {
            const uint32_t flags = random() % 4 == 0 ? flagChoices[random() % flagChoices.size()] : 0;
            ViewObj* item = add(at, y, z, flags);
            item->tileHeight = static_cast<int32_t>(random() % 2);
            item->hidden = random() % 5 == 0;
            // add() filed the item before its tileHeight was set, so it is filed again with the
            // final value.
            item->AddToDrawList();
        }
        }
    }
    // The highest cover a background roof, filed a key below its height; hidden ones above it.
    add(x, y, 80, kRoof | kTileBackground);
    add(x + 64, y, 95, kRoof)->hidden = true;
    auto mobile = std::make_unique<vhtest::TestMobile>(2, 400);
    mobile->SetPosition(x, y, 0);
    mobile->AddToDrawList();
    int covered = 0, open = 0;
    // The answer flips once: a mobile at 60 needs a cover at 80 and finds the background roof,
    // while one at 61 needs 81 and finds only the hidden roof at 95.
    for (int16_t z = -30; z <= 100; ++z) {
        mobile->SetPosition(x, y, z);
        const bool expected = coveredByWholeWalk(x, y, z + 20);
        EXPECT_EQ(IsMobileHiddenByView(*mobile), expected) << "mobile at " << z;
        (expected ? covered : open) += 1;
    }
    EXPECT_GT(covered, 10) << "the seeded cell covers some heights";
    EXPECT_GT(open, 3) << "and leaves some open";
    mobile->RemoveFromDrawList();
    // These mobiles belong to this function, so they leave the draw lists before the vector
    // destroys them.
    for (auto& m : mobiles) m->RemoveFromDrawList();
}

TEST_F(RoofTest, UnderTheZClipWhatStandsAtTheLevelOrOnLandAboveItIsHidden) {
    placePlayer(0);
    DrawManager::SetZClip(true, 16);
    // Objects: their own z at the level or more.
    EXPECT_FALSE(add(kC + 3, kC, 15, 0)->IsHidden());
    EXPECT_TRUE(add(kC + 3, kC + 1, 16, 0)->IsHidden());
    // Mobiles: land before them in their cell above the level, not at it.
    struct Case {
        int16_t landZ;
        bool hidden;
    };
    // The mobile stands at 18, above the level of 16, in both cases, so its own z does not decide.
    // Only the land under it does.
    const Case cases[] = {{16, false}, {17, true}};
    int16_t x = kC + 5;
    for (const Case& c : cases) {
        addLand(x, kC, c.landZ);
        vhtest::TestMobile mobile(2, 400);
        mobile.SetPosition(x, kC, 18);
        mobile.AddToDrawList();
        ASSERT_TRUE(cell(x, kC).front()->IsLandTile()) << "the land lies before the mobile";
        EXPECT_EQ(IsMobileHiddenByView(mobile), c.hidden) << c.landZ;
        mobile.RemoveFromDrawList();
        // The land of the last case stays in lands_, so the next case takes a fresh cell.
        ++x;
    }
    DrawManager::SetZClip(false, 0);
    EXPECT_FALSE(add(kC + 3, kC + 2, 16, 0)->IsHidden());
}

TEST_F(RoofTest, NoDrawTilesAndEverythingWithoutAPlayerAreHidden) {
    placePlayer(0);
    ViewObj* marker = add(kC + 2, kC, 0, kTileNoDraw);
    ViewObj* plain = add(kC + 2, kC + 1, 0, 0);
    EXPECT_TRUE(marker->IsHidden()) << "not privileged";
    EXPECT_FALSE(plain->IsHidden());
    // Nothing about the plain object changes here; losing the player alone turns its answer.
    g_pPlayerObject.reset();
    EXPECT_TRUE(plain->IsHidden());
}

} // namespace
