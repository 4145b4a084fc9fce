// The draw manager: the visible order, the window that follows the player with its purges (also
// across the wrap seam), the draw pass over one rectangle, picking front to back, and the walks
// that re-file or dirty items.
#include "core/report_log.h"
#include "fixtures/art_writer.h"
#include "render/render_draw_sandbox.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using vhtest::Picture;
using vhtest::PictureItem;
using vhtest::PictureLand;
using vhtest::TestMobile;
using vhtest::TestObj;

// Each entry packs a cell of the window as dy * 64 + dx. The count can be checked by hand: with
// across and depth both even there are 29 * 33 = 957 cells, with both odd 30 * 34 = 1020, and
// mixed parities meet no cell, which makes 1977.
TEST(VisibleOrder, TheBandBackToFront) {
    const auto order = DrawManager::GetVisibleOrder();
    ASSERT_EQ(order.size(), 1977u);
    EXPECT_EQ(order.front(), 30 * 64 + 1) << "(1, 30)";
    EXPECT_EQ(order.back(), 34 * 64 + 63) << "(63, 34)";
    // Independently: every cell of the band around the player (32, 32), each once, by increasing
    // depth and along one depth from left (small dx) to right.
    std::set<int32_t> band;
    for (int32_t dy = 0; dy < 64; ++dy) {
        for (int32_t dx = 0; dx < 64; ++dx) {
            // Turns the cell into screen axes relative to the player: across grows to the right
            // and depth towards the viewer. For (1, 30) across is -29 and depth -33, the first
            // corner of the band.
            const int32_t across = (dx - 32) - (dy - 32), depth = (dx - 32) + (dy - 32);
            if (across >= -29 && across <= 29 && depth >= -33 && depth <= 33) band.insert(dy * 64 + dx);
        }
    }
    // The set drops duplicates, so this alone would miss a repeated cell. The size check above and
    // the strict order below rule that out.
    EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()), band);
    for (size_t i = 1; i < order.size(); ++i) {
        const int32_t a = order[i - 1], b = order[i];
        // Unpacks dx from the low six bits and dy from the rest. The player's 32 is left in both
        // sums, as it cancels when two depths are compared.
        const int32_t depthA = (a & 63) + (a >> 6), depthB = (b & 63) + (b >> 6);
        EXPECT_TRUE(depthA < depthB || (depthA == depthB && (a & 63) < (b & 63))) << i;
    }
}

class DrawManagerTest : public vhtest::DrawMapSandbox {
protected:
    void TearDown() override {
        // Items are unlinked while the draw map still exists; the vector destroys them only later,
        // along with the fixture. Those that a purge has already taken off the list pass through
        // here too.
        for (auto& item : items_) item->RemoveFromDrawList();
        vhtest::DrawMapSandbox::TearDown();
    }
    // The position is set before the item is filed, because it decides the cell. The returned
    // reference stays valid as more items are added, since the vector moves only the pointers and
    // not the items.
    template <class Item, class... Args> Item& add(int16_t x, int16_t y, int16_t z, Args&&... args) {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        item->SetPosition(x, y, z);
        item->AddToDrawList();
        Item& ref = *item;
        items_.push_back(std::move(item));
        return ref;
    }
    // Puts tile (x, y) at the middle of the 640 x 480 screen.
    static void centreOn(int32_t x, int32_t y) {
        DrawManager::SetScroll(vhtest::worldColumnX(x, y) - 320, vhtest::worldRowY(x, y, 0) - 240);
    }
    static void screenOf(int32_t wx, int32_t wy, int32_t* sx, int32_t* sy) {
        *sx = wx - DrawManager::GetScrollX();
        *sy = wy - DrawManager::GetScrollY();
    }
    // Setting the position alone does not move the window; Recentre does that and purges what
    // falls out of it.
    static void movePlayer(int32_t x, int32_t y) {
        MapManager::SetPlayerPosition(x, y, 0);
        DrawManager::Recentre();
    }

    std::vector<std::unique_ptr<CDrawItem>> items_;
};

// The window is 64 x 64 tiles with its corner 32 tiles before the player, kept as a ring indexed
// by the low six bits. With the player at 1000 the corner is 968, which is ring column 8.
TEST_F(DrawManagerTest, RecentringPurgesTheColumnsAndRowsThatLeave) {
    movePlayer(1000, 1000);
    EXPECT_EQ(DrawManager::GetRingBaseX(), 968 & 63);
    // One dynamic item and one static in every cell of the window.
    int released[64][64] = {};
    for (int16_t y = 968; y < 968 + 64; ++y) {
        for (int16_t x = 968; x < 968 + 64; ++x) {
            PictureItem& item = add<PictureItem>(x, y, 0);
            // Counts releases per ring cell, so the test sees which cells were purged and also
            // whether one was purged twice.
            item.released = &released[y & 63][x & 63];
            add<TestObj>(x, y, 0);
        }
    }
    const auto releasedCells = [&released] {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (released[y][x] != 0) out.insert({x, y});
        return out;
    };
    const auto column = [](int x) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < 64; ++y) out.insert({x, y});
        return out;
    };

    // The window now covers 969 to 1032, and 1032 needs ring column 8, which 968 held until now.
    // That is why this one column has to be emptied.
    movePlayer(1001, 1000);
    EXPECT_EQ(releasedCells(), column(968 & 63)) << "one step east: the old corner's column";
    EXPECT_EQ(DrawManager::GetRingBaseX(), 969 & 63);
    EXPECT_EQ(DrawManager::GetRingBaseY(), 968 & 63);
    for (int y = 0; y < 64; ++y) {
        ASSERT_EQ(cell(968 & 63, y).size(), 1u) << "statics stay";
        EXPECT_FALSE(cell(968 & 63, y)[0]->IsDynamic());
    }

    // A step back west purges the column the new corner takes.
    const auto refile = [this, &released] {
        std::fill(&released[0][0], &released[0][0] + 64 * 64, 0);
        for (auto& item : items_)
            if (!item->IsLinked()) item->AddToDrawList();
    };
    refile();
    // The corner goes back to 968, so ring column 8 changes its meaning once more, this time from
    // 1032 to 968, and has to be purged again.
    movePlayer(1000, 1000);
    EXPECT_EQ(releasedCells(), column(968 & 63));

    // 64 tiles or more: everything.
    refile();
    // The new window shares no row with the old one, so each dynamic item must go, and exactly
    // once.
    movePlayer(1000, 1064);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) EXPECT_EQ(released[y][x], 1) << x << "," << y;
}

// The step from the last column to column 0 is one tile east, though the plain difference is
// nearly the whole width of the map. Taken as it is, that difference would count as a jump and
// purge everything.
TEST_F(DrawManagerTest, ASmallStepAcrossTheWrapSeamPurgesOneColumn) {
    const int32_t wrap = MapManager::GetWrapWidth();
    movePlayer(wrap - 1, 1000);
    int released[64] = {};
    // Sixty-four neighbouring tiles put one item in each ring column, so the counts show directly
    // which columns were purged.
    for (int16_t x = 0; x < 64; ++x) {
        PictureItem& item = add<PictureItem>(x, 1000, 0);
        item.released = &released[x];
    }
    movePlayer(0, 1000);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(released[x], x == ((wrap - 1 - 32) & 63) ? 1 : 0) << x;
    EXPECT_EQ(DrawManager::GetRingBaseX(), (0 - 32) & 63);
    // And back the other way.
    std::fill(std::begin(released), std::end(released), 0);
    for (auto& item : items_)
        if (!item->IsLinked()) item->AddToDrawList();
    // Going west, the purged column is the one that the new corner takes. It is the same ring
    // column as on the way east.
    movePlayer(wrap - 1, 1000);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(released[x], x == ((wrap - 1 - 32) & 63) ? 1 : 0) << x;
}

TEST_F(DrawManagerTest, APurgedPlayerComesBackAndTheViewIsRedrawn) {
    movePlayer(1000, 1000);
    CPlayerMobile player(1, 400);
    // Column 968 is the one that leaves when the player object's window moves to 1001, so both
    // items are caught by the purge. The other is released once and stays out, while the player
    // must be back in its cell.
    player.SetPosition(968, 1000, 0);
    player.AddToDrawList();
    PictureItem& other = add<PictureItem>(968, 1000, 9);
    // Clears what filing the items has marked, so that the pending full redraw can only come from
    // the move.
    ResetDirtyRectsForTests();
    movePlayer(1001, 1000);
    EXPECT_EQ(other.ownReleases, 1);
    EXPECT_EQ(cell(968, 1000), std::vector<const CDrawItem*>{&player});
    EXPECT_TRUE(IsFullRedrawPending());
    // This player is a local and not in items_, so TearDown would not unlink it.
    player.RemoveFromDrawList();
}

// Items are added one by one under the same screen point, each in front of the last, so every
// check shows that the new one wins over all that were there before.
TEST_F(DrawManagerTest, PickingGoesFrontToBackWithLandByItsDiamond) {
    centreOn(32, 32);
    PictureLand& land = add<PictureLand>(32, 32, 0);
    const plat::Rect r = land.GetRect();
    int32_t sx = 0, sy = 0;
    // The box's corner lies outside the diamond; its middle inside.
    screenOf(r.left + 1, r.top + 1, &sx, &sy);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), nullptr);
    screenOf(r.left + 22, r.top + 22, &sx, &sy);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &land);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 1), nullptr) << "skip land";
    // The land lies at z 0, above the limit of -1. The clip is switched off again right after the
    // check, as the later picks need the land and the objects to be hit.
    DrawManager::SetZClip(true, -1);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), nullptr) << "land above the z-clip";
    DrawManager::SetZClip(false, 0);
    EXPECT_EQ(DrawManager::PickLandTile(sx, sy), &land);

    // Objects without art are hit by the diamond too; the front-most cell first, and in a cell the
    // tail first. The graphics of 1 and 8600 ... 8610 are never picked.
    TestObj& behind = add<TestObj>(32, 32, 0, 200);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &behind);
    TestObj& onTop = add<TestObj>(32, 32, 3, 201);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &onTop);
    // One cell further along both axes is 44 pixels down the screen, and 11 more in z lifts the
    // box by the same 44, or 4 for each z. The boxes are therefore equal and only the cell order
    // can decide.
    TestObj& front = add<TestObj>(33, 33, 14, 202);
    ASSERT_EQ(front.GetRect(), onTop.GetRect()) << "the same box, one cell further front";
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &front);
    // Tries both ends of the range and a number inside it, and 8611 below is the first one past
    // it. Each object would win by its cell if its graphic did not rule it out.
    for (uint16_t never : {1, 8600, 8605, 8610}) {
        TestObj& unpicked = add<TestObj>(34, 34, 25, never);
        ASSERT_EQ(unpicked.GetRect(), front.GetRect());
        EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &front) << never;
        unpicked.RemoveFromDrawList();
    }
    TestObj& picked = add<TestObj>(34, 34, 25, 8611);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &picked);
    picked.hidden = true;
    // Hiding by the view redraws what it hides, as this does.
    picked.Invalidate();
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), &front) << "hidden items are passed over";

    // Right and bottom edges are outside.
    screenOf(r.right, r.top + 22, &sx, &sy);
    // The box is half open: right and bottom are the first column and row that no longer belong to
    // it.
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), nullptr);
    screenOf(r.left + 22, r.bottom, &sx, &sy);
    EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), nullptr);
}

TEST_F(DrawManagerTest, ItemsWithArtAreHitByTheirOpaquePixels) {
    centreOn(32, 32);
    // 4 x 2, with a transparent second pixel in the first row.
    const std::vector<uint16_t> pixels{0x7C00, 0, 0x7C00, 0x7C00, 0x03E0, 0x03E0, 0x03E0, 0x03E0};
    const std::vector<uint8_t> art = fixtures::encodeStaticArt(4, 2, pixels);
    TestObj& item = add<TestObj>(32, 32, 0, 300, 0, 0, Picture::solid(0, 0, 4, 2, 1));
    item.image = art;
    // Filed a second time because the picture data was set only after add had filed the item.
    item.AddToDrawList();
    const plat::Rect r = item.GetRect();
    const struct {
        int32_t dx, dy;
        bool hit;
    } cases[] = {{0, 0, true}, {1, 0, false}, {3, 0, true}, {1, 1, true}, {3, 1, true}};
    for (const auto& c : cases) {
        int32_t sx = 0, sy = 0;
        screenOf(r.left + c.dx, r.top + c.dy, &sx, &sy);
        EXPECT_EQ(DrawManager::PickObject(sx, sy, 0), c.hit ? &item : nullptr) << c.dx << "," << c.dy;
    }
}

// The front tile's centre lies 22 right and 22 down from the back one's. Distance is the sum of
// both offsets: at (33, 33) it is 11 + 11 = 22 to the back centre and the same to the front. At
// (30, 25) it is 8 + 3 = 11 against 14 + 19 = 33.
TEST_F(DrawManagerTest, OfTwoLandTilesAtEqualDistanceTheFrontOneIsPicked) {
    centreOn(32, 32);
    PictureLand& back = add<PictureLand>(32, 32, 0);
    PictureLand& front = add<PictureLand>(33, 32, 0);
    const plat::Rect b = back.GetRect();
    int32_t sx = 0, sy = 0;
    // Both centres 22 away.
    screenOf(b.left + 33, b.top + 33, &sx, &sy);
    EXPECT_EQ(DrawManager::PickLandTile(sx, sy), &front);
    screenOf(b.left + 30, b.top + 25, &sx, &sy);
    EXPECT_EQ(DrawManager::PickLandTile(sx, sy), &back) << "nearer the back tile's centre";
}

TEST_F(DrawManagerTest, ReAddingByGraphicRefilesObjectsButNotMobiles) {
    TestObj& plain = add<TestObj>(32, 32, 5, 100);
    TestObj& animated = add<TestObj>(33, 32, 5, 99);
    animated.SetGraphicIncrement(1);
    animated.AddToDrawList();
    TestObj& other = add<TestObj>(34, 32, 5, 101);
    TestMobile& mobile = add<TestMobile>(35, 32, 5, 1u, 100);
    ASSERT_EQ(plain.GetSortKey(), 5);
    // The new heights show in the sort key only once an item is filed again: 5 becomes 6 for z 5
    // with a height. An item still at 5 was therefore left alone.
    plain.tileHeight = animated.tileHeight = other.tileHeight = 3;
    // Moves the mobile without filing it again. Had the walk touched it, it would now be in the
    // cell of (36, 32).
    mobile.SetPosition(36, 32, 5);
    DrawManager::ReAddByGraphic(100);
    EXPECT_EQ(plain.GetSortKey(), 6);
    EXPECT_EQ(animated.GetSortKey(), 6) << "graphic plus increment";
    EXPECT_EQ(other.GetSortKey(), 5);
    EXPECT_EQ(cell(35, 32), std::vector<const CDrawItem*>{&mobile}) << "a mobile is not touched";
    // Makes the position agree again with the cell that still holds the mobile before TearDown
    // unlinks it.
    mobile.SetPosition(35, 32, 5);
}

TEST_F(DrawManagerTest, TheCellTailIsItsLastItem) {
    EXPECT_EQ(DrawManager::GetCellTail(40, 40), nullptr);
    TestObj& low = add<TestObj>(40, 40, 0, 100);
    EXPECT_EQ(DrawManager::GetCellTail(40, 40), &low);
    TestObj& high = add<TestObj>(40, 40, 20, 100);
    add<TestObj>(40, 41, 30, 100);
    // The low six bits of 104 and of -24 are both 40, so negative coordinates find their cell too.
    // The item at (40, 41) is higher but belongs to another cell.
    EXPECT_EQ(DrawManager::GetCellTail(40 + 64, 40 - 64), &high) << "cells repeat every 64 tiles";
}

TEST_F(DrawManagerTest, ARangeChangeDirtiesWhatEntersOrLeavesIt) {
    centreOn(32, 32);
    TestObj& near = add<TestObj>(32, 32, 0, 100);
    TestObj& far = add<TestObj>(40, 32, 0, 100);
    ResetDirtyRectsForTests();
    // The item at x 40 is 8 from the first centre, within 10, but 10 from the second, beyond 9, so
    // it changes sides. The one at x 32 is 0 and 2 away and stays inside both ranges.
    DrawManager::DirtyRangeChanges(32, 32, 10, 30, 32, 9, 0);
    ASSERT_EQ(listed().size(), 1u);
    const plat::Rect f = far.GetRect();
    EXPECT_EQ(listed()[0],
              (plat::Rect{f.left - DrawManager::GetScrollX(), f.top - DrawManager::GetScrollY(),
                          f.right - DrawManager::GetScrollX(), f.bottom - DrawManager::GetScrollY()}));
    // Forced: everything outside the new range, changed or not.
    ResetDirtyRectsForTests();
    // Both ranges are the same here, so without the last argument nothing would be marked. The far
    // item is marked because it is 8 away with a range of 1.
    DrawManager::DirtyRangeChanges(32, 32, 1, 32, 32, 1, 1);
    EXPECT_EQ(listed().size(), 1u);
    ResetDirtyRectsForTests();
    DrawManager::DirtyRangeChanges(32, 32, 10, 32, 32, 10, 0);
    EXPECT_EQ(listed().size(), 0u);
    (void)near;
}

} // namespace
