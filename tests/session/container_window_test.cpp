// The container window as the player meets it: items kept inside the art's item area, the hit test
// that agrees with what is drawn, the press that becomes a lift only past 4 pixels or a long hold,
// and the drop that tells the server where the carried item goes (or keeps it on the pointer).
#include "core/config_file.h"
#include "handlers_items_sandbox.h"
#include "platform/input.h"
#include "render/render_pixels.h"
#include "windows/windows_drag_gump.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::Contained;
using vhtest::item;
using vhtest::kApple;
using vhtest::Wire;

class ContainerWindow : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        pack_ = openPack();
        ASSERT_NE(pack_, nullptr);
    }
    CDynamicItem* put(const Contained& c, uint32_t container = kBackpack) {
        dispatch(vhtest::putIn(c, container));
        return find(c.serial);
    }
    // The server's refusal puts a lifted item back and takes the picture away.
    void refuse() { dispatch(Wire(0x27).u8(0).done()); }

    // Not owned here: a test that closes the windows has to open the pack again before using this.
    CContainerGump* pack_ = nullptr;
};

TEST_F(ContainerWindow, PlaceItemKeepsEveryItemInsideItsArtsItemArea) {
    // Art 60's item area is (44, 65) - (186, 159); art 61's is (29, 34) - (137, 128).
    const struct {
        const char* name;
        uint16_t graphic;
        // Unsigned as on the wire, so 0xFFFF stands for -1 and must clamp to the left and top
        // edges; read as 65535 it would go to the right and bottom ones.
        uint16_t x, y;
        // An item stays off the area's border by one pixel. For the 10 x 10 apple in art 60 that
        // gives x from 44 + 1 = 45 to 186 - 10 - 1 = 175 and y from 66 to 148; in art 61 a y of
        // 200 becomes 128 - 10 - 1 = 117.
        int32_t wantX, wantY;
        uint16_t art = vhtest::kPackArt;
    } cases[] = {
        {"inside stays", kApple, 100, 100, 100, 100},
        {"on the left and top edges", kApple, 44, 65, 45, 66},
        {"the origin", kApple, 0, 0, 45, 66},
        {"last place that fits", kApple, 175, 148, 175, 148},
        {"one past it", kApple, 176, 149, 175, 148},
        {"far outside", kApple, 500, 500, 175, 148},
        {"a position the server sent as negative", kApple, 0xFFFF, 0xFFFF, 45, 66},
        {"a wide picture goes left by its width", vhtest::kWide, 170, 100, 65, 100},
        {"another art, another area", kApple, 0, 200, 30, 117, 61},
        {"another art, inside", kApple, 100, 100, 100, 100, 61},
    };
    dispatch(vhtest::worldItem(item(3), vhtest::kCrate, vhtest::kX, vhtest::kY + 1));
    dispatch(vhtest::openContainer(item(3), 61));
    ASSERT_NE(window(item(3)), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t bag = c.art == 61 ? item(3) : kBackpack;
        CDynamicItem* placed = put({item(5), c.graphic, c.x, c.y}, bag);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetX(), c.wantX);
        EXPECT_EQ(placed->GetY(), c.wantY);
        // The contents message clamps the same way while it fills the window.
        dispatch(vhtest::containerContents(bag, {{item(6), c.graphic, c.x, c.y}}));
        ASSERT_NE(find(item(6)), nullptr);
        EXPECT_EQ(find(item(6))->GetX(), c.wantX);
        EXPECT_EQ(find(item(6))->GetY(), c.wantY);
        dispatch(vhtest::deleteObject(item(6)));
        dispatch(vhtest::deleteObject(item(5)));
    }
}

TEST_F(ContainerWindow, TheHitTestFindsTheItemWhosePixelIsDrawnThere) {
    CDynamicItem* apple = put({item(5), kApple, 100, 100});
    CDynamicItem* logs = put({item(6), vhtest::kLogs, 120, 120, 5});
    // A pile's second copy would start at (65, 125) and, at 8 x 8, cover (70, 130), so the coins'
    // row tests a place where a wrongly drawn copy would show.
    CDynamicItem* coins = put({item(7), vhtest::kGold, 60, 120, 5});
    // Logs over the apple's lower right corner.
    CDynamicItem* over = put({item(8), vhtest::kLogs, 105, 105});
    ASSERT_TRUE(apple && logs && coins && over);
    const struct {
        const char* name;
        int32_t x, y;
        CDynamicItem* hit;
        // 0 marks the row where apple and logs overlap. The test does not fix which of them is on
        // top; what must hold is that the item hit is the one whose colour is drawn.
        uint16_t colour;
    } cases[] = {
        {"the apple's clear corner shows the window", 100, 100, nullptr, vhtest::kPackColour},
        {"beside it, the apple", 101, 100, apple, vhtest::kAppleColour},
        {"its last pixel", 109, 104, apple, vhtest::kAppleColour},
        {"past it", 110, 100, nullptr, vhtest::kPackColour},
        {"a pile's first copy", 121, 121, logs, vhtest::kLogsColour},
        {"a pile's second copy, 5 down and right", 132, 132, logs, vhtest::kLogsColour},
        {"coins are no pile: no second copy", 70, 130, nullptr, vhtest::kPackColour},
        {"where two overlap, the one drawn on top", 107, 107, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicItem* const hit = pack_->GetItemAt(c.x, c.y);
        if (c.colour == 0) {
            ASSERT_TRUE(hit == apple || hit == over);
            EXPECT_EQ(pixel(*pack_, c.x, c.y), hit == apple ? vhtest::kAppleColour : vhtest::kLogsColour);
            continue;
        }
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(pixel(*pack_, c.x, c.y), c.colour);
    }
    EXPECT_EQ(pack_->GetItemAt(-1, 100), nullptr);
    EXPECT_EQ(pack_->GetItemAt(vhtest::kPackWidth, 100), nullptr);
    // An item that leaves is drawn no more.
    dispatch(vhtest::deleteObject(item(5)));
    EXPECT_EQ(pixel(*pack_, 101, 100), vhtest::kPackColour);
}

TEST_F(ContainerWindow, APressLiftsOnlyPastFourPixelsOrAfterTheDoubleClickTime) {
    const struct {
        const char* name;
        // The limit is per axis and not a distance: 4 right and 4 down is over 5 pixels away in a
        // straight line and still no lift.
        int32_t dx, dy;
        // Added to the test clock while the button is down. The limit is exclusive: exactly the
        // double-click time is still no lift.
        uint32_t held;
        bool lifts;
    } cases[] = {
        {"4 to the right", 4, 0, 0, false},
        {"4 down and 4 right", 4, 4, 0, false},
        {"4 to the left", -4, 0, 0, false},
        {"5 to the right", 5, 0, 0, true},
        {"5 up", 0, -5, 0, true},
        {"held just the double-click time", 0, 0, plat::doubleClickTime(), false},
        {"held past it", 0, 0, plat::doubleClickTime() + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(put({item(5), kApple, 100, 100}), nullptr);
        sent();
        pack_->HandleLButtonDown(103, 103);
        // The held rows send no drag at all, so for them it is Tick that has to lift the item.
        if (c.dx != 0 || c.dy != 0) pack_->HandleMouseDrag(103 + c.dx, 103 + c.dy);
        vhtest::g_ItemsTestNow += c.held;
        pack_->Tick();
        if (c.lifts) {
            EXPECT_EQ(sent(), vhtest::pickUp(item(5), 1));
            // A lift takes the item out of the client's world before the server answers, which is
            // why refuse() has to bring it back for the deletion below.
            EXPECT_EQ(find(item(5)), nullptr);
            EXPECT_NE(CObjectManager::Drag().dragGump, nullptr);
            refuse();
        } else {
            EXPECT_EQ(sent(), Bytes{});
            EXPECT_NE(find(item(5)), nullptr);
        }
        pack_->HandleLButtonUp(103, 103);
        // Releasing without a lift leaves a click waiting for a possible second one. Moving the
        // clock past the double-click time and ticking lets it run out, and sent() drops what it
        // sent; otherwise the next row's press could count as a double click.
        vhtest::g_ItemsTestNow += plat::doubleClickTime() + 1;
        pack_->Tick();
        sent();
        dispatch(vhtest::deleteObject(item(5)));
    }
}

TEST_F(ContainerWindow, AClickNamesTheItemAfterTheDoubleClickTimeAndADoubleClickUsesIt) {
    put({item(5), kApple, 100, 100});
    sent();
    pack_->HandleLButtonDown(103, 103);
    pack_->HandleLButtonUp(103, 103);
    // Nothing may go out yet, because a second click could still turn this one into a double
    // click.
    pack_->Tick();
    EXPECT_EQ(sent(), Bytes{});
    vhtest::g_ItemsTestNow += plat::doubleClickTime() + 1;
    pack_->Tick();
    EXPECT_EQ(sent(), Wire(0x09).u32(item(5)).done());

    pack_->HandleLButtonDown(103, 103);
    pack_->HandleLButtonUp(103, 103);
    pack_->HandleLButtonDown(103, 103);
    pack_->HandleLButtonUp(103, 103);
    // The whole output up to here is the one use message, so the first of the two clicks sent no
    // name request.
    EXPECT_EQ(sent(), Wire(0x06).u32(item(5)).done());
}

TEST_F(ContainerWindow, ADropTellsTheServerWhereInTheContainerTheItemGoes) {
    put({item(9), vhtest::kPouch, 60, 120});
    put({item(10), vhtest::kBasket, 150, 70});
    put({item(11), vhtest::kGold, 150, 120, 40});
    put({item(12), vhtest::kGold, 120, 140, 0});
    const Contained apple{item(5), kApple, 100, 100}, coins{item(6), vhtest::kGold, 100, 100, 10};
    const struct {
        const char* name;
        Contained carried;
        // The point is in window coordinates, while the position sent is the picture's corner: 100
        // - 10 / 2 = 95 for the apple. It is then held between 44 and 186 - 10 = 176 across and
        // between 65 and 159 - 10 = 149 down, one pixel wider on each side than PlaceItem allows.
        int32_t x, y;
        // A bag as target gets 0xFFFF for both coordinates, a stack gets its own position, and in
        // both cases the target's serial takes the backpack's place in the message.
        Bytes drop; // empty: refused
    } cases[] = {
        // The apple is 10 x 10 and the coins' picture 8 x 8: a picture is centred on the point,
        // inside the area.
        {"an open spot", apple, 100, 100, vhtest::dropItem(item(5), 95, 95, 0, kBackpack)},
        {"near the bottom right", apple, 185, 158, vhtest::dropItem(item(5), 176, 149, 0, kBackpack)},
        {"near the top left", apple, 46, 67, vhtest::dropItem(item(5), 44, 65, 0, kBackpack)},
        {"onto a bag inside", apple, 65, 125, vhtest::dropItem(item(5), 0xFFFF, 0xFFFF, 0, item(9))},
        {"onto a bag too small for the picture", {item(5), vhtest::kWide, 100, 100}, 155, 75, {}},
        {"onto the same stack", coins, 153, 123, vhtest::dropItem(item(6), 150, 120, 0, item(11))},
        {"onto a stack of amount 0 is a drop beside it", coins, 123, 143,
         vhtest::dropItem(item(6), 119, 139, 0, kBackpack)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectManager::GetObject(put(c.carried), c.carried.amount);
        ASSERT_EQ(sent(), vhtest::pickUp(c.carried.serial, c.carried.amount));
        ASSERT_NE(CObjectManager::Drag().dragGump, nullptr);
        EXPECT_EQ(pack_->DropObject(c.x, c.y), !c.drop.empty());
        EXPECT_EQ(sent(), c.drop);
        refuse();
        dispatch(vhtest::deleteObject(c.carried.serial));
    }
}

TEST_F(ContainerWindow, ADropOnAWindowWhoseContainerWentOutOfReachOrAwayKeepsTheItemOnThePointer) {
    const struct {
        const char* name;
        Bytes meanwhile;
        bool drops;
    } cases[] = {
        {"the backpack still beside the player", {}, true},
        {"the backpack moved out of reach",
         vhtest::worldItem(kBackpack, vhtest::kPack, vhtest::kX + 9, vhtest::kY), false},
        {"the backpack deleted", vhtest::deleteObject(kBackpack), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have moved or deleted the backpack, so the windows are closed, the
        // object is placed anew and pack_ is set to the new window.
        closeWindows();
        dispatch(vhtest::worldItem(kBackpack, vhtest::kPack, vhtest::kX + 1, vhtest::kY));
        pack_ = openPack();
        ASSERT_NE(pack_, nullptr);
        // Taken before the interruption, since deleting the backpack may take its window along,
        // and pack_ must not be read after that.
        const int32_t sx = pack_->GetX() + 100, sy = pack_->GetY() + 100;
        CObjectManager::GetObject(put({item(5), kApple, 100, 100}), 0);
        sent();
        CGump* const picture = CObjectManager::Drag().dragGump;
        ASSERT_NE(picture, nullptr);
        if (!c.meanwhile.empty()) dispatch(c.meanwhile);
        // The release is given relative to the carried picture, so its own position is subtracted
        // from the screen point. That point is (100, 100) in the pack, where the centred apple
        // gives 95, 95.
        picture->HandleLButtonUp(sx - picture->GetX(), sy - picture->GetY());
        if (c.drops) {
            EXPECT_EQ(sent(), vhtest::dropItem(item(5), 95, 95, 0, kBackpack));
            EXPECT_EQ(CObjectManager::Drag().dragGump, nullptr);
        } else {
            EXPECT_EQ(sent(), Bytes{});
            EXPECT_EQ(CObjectManager::Drag().dragGump, picture);
        }
        refuse();
    }
}

TEST_F(ContainerWindow, TheBackpacksBuckleShrinksItToABagAndADoubleClickBringsItBack) {
    put({item(5), kApple, 100, 100});
    CGump* buckle = pack_->firstChild;
    ASSERT_NE(buckle, nullptr);
    ASSERT_TRUE(buckle->IsButtonGump());
    EXPECT_EQ(buckle->GetX(), 103);
    EXPECT_EQ(buckle->GetY(), 161);
    buckle->HandleLButtonDown(2, 2);
    buckle->HandleLButtonUp(2, 2);
    ASSERT_NE(pack_->minimized, 0);
    EXPECT_EQ(pack_->ShownWidth(), 44);
    EXPECT_EQ(pack_->ShownHeight(), 30);
    EXPECT_EQ(FramePixels(pack_->CurrentFrame())[0], vhtest::kGoldColour);
    // Shrunk, the apple's place is no item and the bag's edge is its edge.
    EXPECT_TRUE(pack_->IsPointInGump(43, 29));
    // x runs from 0 to 43 in the 44-pixel bag, so 44 is the first column outside, though it is
    // well within the full-size window.
    EXPECT_FALSE(pack_->IsPointInGump(44, 10));
    sent();
    pack_->HandleLButtonDown(5, 5);
    EXPECT_EQ(pack_->hotItem, nullptr);
    pack_->HandleLButtonUp(5, 5);
    pack_->HandleLButtonDown(5, 5);
    pack_->HandleLButtonUp(5, 5);
    EXPECT_EQ(pack_->minimized, 0);
    EXPECT_EQ(pack_->ShownWidth(), vhtest::kPackWidth);
    EXPECT_EQ(pixel(*pack_, 101, 100), vhtest::kAppleColour);
    // A frame's pixels lie row by row, pitch apart, so (101, 100) is at 101 + 100 * pitch. The
    // check shows that the frame in use is the full window's again, with the apple in it.
    EXPECT_EQ(FramePixels(pack_->CurrentFrame())[101 + 100 * pack_->pitch], vhtest::kAppleColour);
    // Restoring the window stays within the client: the double click sends no use message.
    EXPECT_EQ(sent(), Bytes{});
    // Another container has no buckle.
    dispatch(vhtest::worldItem(item(3), vhtest::kCrate, vhtest::kX, vhtest::kY + 1));
    dispatch(vhtest::openContainer(item(3), 61));
    ASSERT_NE(window(item(3)), nullptr);
    EXPECT_EQ(window(item(3))->firstChild, nullptr);
}

TEST_F(ContainerWindow, WithTheFiveSixFiveBufferItemsAreConvertedOnceAndTheArtIsNotConvertedTwice) {
    // Set before the windows are reopened, so that the pack's pixels are made under this option;
    // the window SetUp opened was not.
    g_ConfigOptions.use565 = true;
    closeWindows();
    pack_ = openPack();
    ASSERT_NE(pack_, nullptr);
    put({item(5), kApple, 100, 100});
    EXPECT_EQ(pixel(*pack_, 101, 100), pixel::to565(vhtest::kAppleColour));
    EXPECT_EQ(pixel(*pack_, 100, 100), pixel::to565(vhtest::kPackColour));
    // A spot away from the apple: had adding the item converted the whole window again, this pixel
    // would have been converted a second time.
    EXPECT_EQ(pixel(*pack_, 150, 150), pixel::to565(vhtest::kPackColour));
    CObjectManager::GetObject(find(item(5)), 0);
    CGump* const picture = CObjectManager::Drag().dragGump;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(FramePixels(picture->frames[0])[1], pixel::to565(vhtest::kAppleColour));
    // Entry 0 is the apple's clear corner, which stays 0 in the carried picture.
    EXPECT_EQ(FramePixels(picture->frames[0])[0], 0);
    refuse();
}

} // namespace
