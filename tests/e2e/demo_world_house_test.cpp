// The demo world as the client lives in it: the house's roof goes when the player is inside and
// comes back outside, and the campfire and the lamp post shine with the world's own masks.
#include "demo_world_sandbox.h"

#include "core/data_cache.h"
#include "mkworld_ids.h"
#include "render/render_dirty_rect.h"
#include "render/render_draw_item.h"
#include "render/render_lighting.h"
#include "render/render_test_hooks.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_roof.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_test_hooks.h"

#include <algorithm>
#include <memory>

namespace {

namespace ids = mkworld::ids;

class DemoWorldHouse : public vhtest::DemoWorldSandbox {
protected:
    void SetUp() override {
        // The sandbox is set up before the managers start and, in TearDown, taken down after they
        // have shut down.
        DemoWorldSandbox::SetUp();
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        CDHDCache::startup();
        CDHDCache::Init();
        MapManager::startup();
        CObjectManager::startup();
        DrawManager::ClearMap();
        // The test hook takes over the player, which stays fresh, without a place in the world,
        // until the first stepTo.
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 400));
    }
    void TearDown() override {
        // Runs after both tests, although only the one for the lights calls startup.
        thelightthingie::shutdown();
        MapManager::ResetBlocks();
        ResetWorld();
        ResetDrawMapForTests();
        CDHDCache::shutdown();
        DemoWorldSandbox::TearDown();
    }

    // The player steps to (x, y) and the roof is computed as after every step.
    void stepTo(int16_t x, int16_t y) {
        CPlayerMobile& player = *g_pPlayerObject;
        if (player.IsFresh()) {
            player.PlaceInWorld(x, y, 0);
        } else {
            // The draw list is looked up by tile, so the player leaves it while the old position
            // still holds and joins again at the new one. A fresh player is in no list yet and is
            // placed instead.
            player.RemoveFromDrawList();
            player.SetPosition(x, y, 0);
            player.AddToDrawList();
        }
        // The map is told the position before the roof is computed, so that the cut is worked out
        // with the map around the new place.
        MapManager::SetPlayerPosition(x, y, 0);
        DrawManager::ComputeRoofCut();
    }

    // Every object of graphic at (x, y).
    static std::vector<const CObj*> placed(int32_t x, int32_t y, uint16_t graphic) {
        std::vector<const CObj*> found;
        for (const CDrawItem* item = DrawMapThingie::Head(x, y); item != nullptr; item = item->GetNext()) {
            // The position is compared as well, so an item counts only on its own tile. IsObj
            // comes first because the cast below is valid for objects alone. Without a match the
            // result is empty.
            if (item->IsObj() && item->GetX() == x && item->GetY() == y && item->GetGraphic() == graphic)
                found.push_back(static_cast<const CObj*>(item));
        }
        return found;
    }
    static int hiddenRoofs() {
        int hidden = 0;
        // The roof spans 52 to 57 on both axes, 6 by 6 tiles. With one roof piece on each, the
        // count is 36 when the whole roof is hidden.
        for (int32_t y = 52; y <= 57; ++y) {
            for (int32_t x = 52; x <= 57; ++x) {
                for (const CObj* roof : placed(x, y, ids::kRoof)) hidden += roof->IsHidden() ? 1 : 0;
            }
        }
        return hidden;
    }
};

TEST_F(DemoWorldHouse, WalkingIntoTheHouseCutsItsRoofAway) {
    struct Case {
        const char* where;
        int16_t x, y;
        // The height the roof is cut at, or kNoRoof when nothing is cut.
        int32_t cut;
        int hiddenRoofs;
    };
    // The doorway's own roof tile does not cut; one step in, the tile in front is the ring's.
    const Case cases[] = {
        {"at the start", 64, 64, kNoRoof, 0}, {"in the doorway", 55, 57, kNoRoof, 0},
        {"inside", 55, 56, 20, 36},           {"by the table", 53, 53, 20, 36},
        {"out again", 55, 58, kNoRoof, 0},
    };
    // One player walks through the cases in order, so each starts from what the last one left.
    // That is how the final case shows the 36 hidden pieces coming back.
    for (const Case& c : cases) {
        stepTo(c.x, c.y);
        EXPECT_EQ(DrawManager::GetRoofCut(), c.cut) << c.where;
        EXPECT_EQ(hiddenRoofs(), c.hiddenRoofs) << c.where;
        // The walls and the table stay.
        ASSERT_EQ(placed(54, 54, ids::kTable).size(), 1u);
        EXPECT_FALSE(placed(54, 54, ids::kTable)[0]->IsHidden()) << c.where;
        // Unlike the table, the wall is not counted first: at(0) throws when no such wall is
        // there, and that fails the test.
        EXPECT_FALSE(placed(54, 57, ids::kWallNorthEast).at(0)->IsHidden()) << c.where;
    }
}

TEST_F(DemoWorldHouse, TheCampfireAndTheLampShineWithTheirOwnMasksAndColours) {
    // The light system has to be running before GetLightMask is asked for a mask.
    thelightthingie::startup();
    // Each mask is square, and the number is its side in pixels.
    const std::pair<uint16_t, int> masks[] = {
        {ids::kLightSmall, 48}, {ids::kLightCampfire, 144}, {ids::kLightLamp, 112}};
    for (const auto& [id, size] : masks) {
        const LightMask mask = GetLightMask(id);
        ASSERT_EQ(mask.width, size) << id;
        ASSERT_EQ(mask.height, size);
        // The intensities lie row after row. In the mask of side 48 the middle (24, 24) is index
        // 24 * 48 + 24 = 1176.
        const auto at = [&](int x, int y) { return mask.intensities[static_cast<size_t>(y * size + x)]; };
        EXPECT_EQ(at(size / 2, size / 2), *std::max_element(mask.intensities.begin(), mask.intensities.end()))
            << "brightest in the middle";
        EXPECT_GE(at(size / 2, size / 2), 29);
        EXPECT_EQ(at(0, 0), 0) << "dark in the corners";
        // Compares two points straight above the middle. With side 48 these are rows 12 and 6 of
        // column 24, and the nearer one has to be brighter.
        EXPECT_GT(at(size / 2, size / 4), at(size / 2, size / 8)) << "falling off outwards";
    }

    // The player has to stand near both sources before placed can find them in the draw list.
    stepTo(64, 64);
    const struct {
        uint16_t graphic;
        int32_t x, y;
        uint8_t lightId;
        int32_t colour;
    } sources[] = {{ids::kCampfireFirst, 62, 66, ids::kLightCampfire, 31},
                   {ids::kLampPost, 58, 58, ids::kLightLamp, 666}};
    for (const auto& s : sources) {
        const std::vector<const CObj*> found = placed(s.x, s.y, s.graphic);
        ASSERT_EQ(found.size(), 1u) << s.graphic;
        // The object itself has to be marked as a light source; a mask and a colour alone would
        // not show that it shines.
        EXPECT_TRUE(found[0]->inLightList);
        EXPECT_EQ(found[0]->GetDirection(), s.lightId) << "statics take the light's shape from the tile data";
        EXPECT_EQ(LightColour(s.graphic), s.colour);
    }
}

} // namespace
