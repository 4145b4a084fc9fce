// Items and corpses drawn into a canvas: art choice for coins and piles, what is never drawn, hues,
// grey and out-of-range colouring, translucency, censored blood, the fallback diamond, previews, and
// corpses with their equipment.
#include "render/render_land.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "scene_figure_sandbox.h"
#include "world/world_items.h"
#include "world/world_player_mobile.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"
#include "world/world_update_range.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Draws single items and corpses and checks the result: items by the pixels they leave on the
// canvas, corpses by the frame blits the spy records. A test first describes art, animations and
// tile data, then calls start(), which writes them out and loads them, and only then makes
// objects. Item tests place the object, which scrolls the view to it, and redraw it alone on a
// cleared canvas. Corpse tests compute the rectangle and draw, and clear the spy's list between
// drawings.
constexpr uint16_t kCoin = 3821;
constexpr uint16_t kBoard = 0x100;
constexpr uint16_t kBlood = 3616;
// Red, green and blue are 20 each, a grey, which a partial hue would colour as well.
constexpr uint16_t kArtColour = 0x5294;

// Places an item so that its image begins at canvas pixel (100, 100) wherever its tile is, which
// lets the tests use fixed pixel positions.
class ItemDrawTest : public vhtest::FigureSandbox {
protected:
    // A static at a tile, filed in the draw map, with the view scrolled so that its rectangle's
    // top-left is canvas pixel (100, 100).
    CObj* place(CObj* obj, int16_t x = 10, int16_t y = 10, int16_t z = 0) {
        obj->SetPosition(x, y, z);
        obj->AddToDrawList();
        // Taken from the finished rectangle, so it has to follow the position. The scroll belongs
        // to the object placed last; an earlier one on another tile or of another size has to be
        // redrawn before the next is placed.
        DrawManager::SetScroll(obj->GetRect().left - 100, obj->GetRect().top - 100);
        return obj;
    }
    CObj* placeStatic(uint16_t graphic) { return place(NewStaticObj(graphic)); }
    CDynamicItem* placeItem(uint16_t graphic, uint16_t amount = 1, uint16_t hue = 0) {
        CDynamicItem* item = NewDynamicItem(nextSerial_++, graphic, 0);
        // Amount and hue are set before placing, because the amount can widen the rectangle from
        // which the scroll is taken.
        item->SetAmount(amount);
        item->SetHue(hue);
        item->SetDrawHue(hue);
        place(item);
        return item;
    }
    // Draws this object alone; others placed earlier do not appear, even on the same tile.
    void redraw(CObj& obj) {
        std::fill(pixels_.begin(), pixels_.end(), 0x1234);
        obj.Draw(whole());
    }
    int drawnPixels() const {
        int n = 0;
        // The background colour stands for "not drawn", so art used with this count must not
        // contain 0x1234.
        for (const uint16_t p : pixels_) n += p != 0x1234 ? 1 : 0;
        return n;
    }
};

TEST_F(ItemDrawTest, AnItemStandsOnItsTileAndShowsItsArt) {
    addArt(kBoard, 20, 30, kArtColour);
    start();
    CObj* board = placeStatic(kBoard);
    // The image's bottom is 43 rows below the tile's top corner, centred on it.
    const int32_t cx = 22 * board->GetColumn(), top = 22 * board->GetRow();
    EXPECT_EQ(board->GetRect(), (plat::Rect{cx - 10, top + 43 - 30, cx + 10, top + 43}));
    redraw(*board);
    // The full count together with two opposite corners fixes both the size and the place of the
    // image.
    EXPECT_EQ(drawnPixels(), 20 * 30);
    EXPECT_EQ(at(100, 100), kArtColour);
    EXPECT_EQ(at(119, 129), kArtColour);
}

TEST_F(ItemDrawTest, CoinsShowTheirHeapAndPilesAreDrawnTwice) {
    // A colour of its own for each heap tells which of the three graphics was drawn.
    addArt(kCoin, 10, 10, 0x0001);
    addArt(kCoin + 1, 10, 10, 0x0002);
    addArt(kCoin + 2, 10, 10, 0x0003);
    addArt(kBoard, 10, 10, kArtColour);
    itemTile(kBoard, 0, 0, kTileStackable);
    // The coins are stackable too, so being drawn once comes from their graphic and not from a
    // missing flag.
    itemTile(kCoin, 0, 0, kTileStackable);
    start();
    // The amounts sit at the borders: 1 keeps the graphic, 2 and 5 take the next one, 6 the one
    // after that.
    for (const auto& [amount, colour] :
         {std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 2}, std::pair{6, 3}}) {
        CDynamicItem* coins = placeItem(kCoin, static_cast<uint16_t>(amount));
        redraw(*coins);
        EXPECT_EQ(at(100, 100), colour) << amount << " coins";
        EXPECT_EQ(drawnPixels(), 100) << "coins are no pile";
        coins->Release();
    }
    CDynamicItem* pile = placeItem(kBoard, 2);
    EXPECT_EQ(pile->GetRect().right - pile->GetRect().left, 15);
    EXPECT_EQ(pile->GetRect().bottom - pile->GetRect().top, 15);
    redraw(*pile);
    // Two images, the second 5 right and 5 down: 10 x 10 + 10 x 10 - 5 x 5 overlapping.
    EXPECT_EQ(drawnPixels(), 175);
    // The last pixel of the second image. The first ends at (109, 109).
    EXPECT_EQ(at(114, 114), kArtColour);
}

TEST_F(ItemDrawTest, SomeGraphicsAndTheNoDrawFlagAreNeverDrawn) {
    // All three graphics have art, so an empty canvas is not for want of an image; a graphic
    // without art would show the diamond instead.
    addArt(1, 10, 10, kArtColour);
    addArt(8605, 10, 10, kArtColour);
    addArt(kBoard, 10, 10, kArtColour);
    itemTile(kBoard, 0, 0, kTileNoDraw);
    start();
    // The first two are refused by their number, the board by its tile flag.
    for (const uint16_t graphic : {uint16_t{1}, uint16_t{8605}, kBoard}) {
        CObj* obj = placeStatic(graphic);
        redraw(*obj);
        EXPECT_EQ(drawnPixels(), 0) << graphic;
    }
}

TEST_F(ItemDrawTest, HuesGreyAndOutOfRangeColouring) {
    addArt(kBoard, 10, 10, kArtColour);
    setHueRow(9);
    // Hue 995 is row 994. Both rows get the same test colours, so each hued case below expects one
    // value: red 20 picks (20, 11, 1), which is 0x5161.
    setHueRow(994);
    start();
    CDynamicItem* item = placeItem(kBoard, 1, 10);
    redraw(*item);
    EXPECT_EQ(at(105, 105), hueColour(kArtColour)) << "hue 10 is row 9";
    // The partial-hue bit of the hue word does not move the row.
    item->SetDrawHue(0x8000 | 10);
    redraw(*item);
    EXPECT_EQ(at(105, 105), hueColour(kArtColour));

    // Far from the player with out-of-range colouring on: the grey of hue 995.
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 400));
    g_pPlayerObject->SetPosition(200, 200, 0);
    // Without a hue of its own the item can turn grey only through the rule under test.
    item->SetDrawHue(0);
    redraw(*item);
    EXPECT_EQ(at(105, 105), hueColour(kArtColour)) << "out of range";
    // This setting outlives the drawing, so it is switched back on below for the cases and tests
    // that follow.
    UpdateRange::SetRangeColor(false);
    redraw(*item);
    EXPECT_EQ(at(105, 105), kArtColour);
    UpdateRange::SetRangeColor(true);

    // Back on the item's tile, so that distance no longer explains the grey and the body has to.
    g_pPlayerObject->SetPosition(10, 10, 0);
    g_pPlayerObject->SetBody(402);
    redraw(*item);
    EXPECT_EQ(at(105, 105), hueColour(kArtColour)) << "a ghost sees grey";
    // A living body again, which leaves the status flag as the one remaining cause.
    g_pPlayerObject->SetBody(400);
    item->SetStatusFlags(0x80);
    redraw(*item);
    EXPECT_EQ(at(105, 105), hueColour(kArtColour)) << "status flag 0x80";
}

TEST_F(ItemDrawTest, TranslucentItemsAndCensoredBlood) {
    addArt(kBoard, 10, 10, 0x7C00);
    addArt(kBlood, 10, 10, 0x7C00);
    itemTile(kBoard, 0, 0, kTileTranslucent);
    start();
    CObj* glass = placeStatic(kBoard);
    redraw(*glass);
    // Three quarters of the image over a quarter of the target, never 0.
    const uint16_t d = 0x1234, s = 0x7C00;
    // The masks clear the bits that the two shifts would push into the neighbouring channel: two
    // low bits for what is shifted twice, one for what is shifted once. The image enters at a
    // quarter and again at a half. Here that is (0x8214 >> 1) + 0x7800 = 0xB90A, halved to 0x5C85.
    const uint16_t mixed =
        static_cast<uint16_t>((((((d & 0x739C) + (s & 0x739C)) >> 1) + (s & 0x7BDE)) >> 1) | 1);
    EXPECT_EQ(at(103, 103), mixed);

    // Set without saving the old values, since the sandbox's teardown resets the whole
    // configuration.
    g_ConfigOptions.censorBlood = true;
    g_ConfigOptions.censoredBloodColor = 0x03E0;
    CObj* blood = placeStatic(kBlood);
    redraw(*blood);
    EXPECT_EQ(at(103, 103), 0x03E0) << "the censor colour scaled by a full red";
}

TEST_F(ItemDrawTest, WithoutArtTheTileDiamondStandsIn) {
    std::array<uint16_t, 44 * 44> land;
    land.fill(0x0C63);
    // Key 0 is a land tile; item art starts at 0x4000. The entry also makes start() write an art
    // file of the test's own, in which the board has no image.
    art_[0] = fixtures::encodeLandArt(land);
    start();
    CObj* missing = placeStatic(kBoard);
    const int32_t cx = 22 * missing->GetColumn(), top = 22 * missing->GetRow();
    EXPECT_EQ(missing->GetRect(), (plat::Rect{cx, top, cx + 44, top + 44}));
    redraw(*missing);
    // Kept as a copy, because the same canvas then takes the land tile drawn directly for
    // comparison.
    const std::vector<uint16_t> drawn = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), 0x1234);
    DrawFlatLand(0, 100, 100, whole());
    EXPECT_EQ(drawn, pixels_);
    // Two empty canvases would be equal as well. A diamond fills about half of 44 x 44 = 1936
    // pixels, so more than 900 shows that it was drawn.
    EXPECT_GT(drawnPixels(), 900);
}

TEST_F(ItemDrawTest, APreviewIsDrawnTranslucentAndLeavesTheTileDataAsItWas) {
    addArt(kBoard, 10, 10, 0x7C00);
    start();
    CObj* solid = placeStatic(kBoard);
    redraw(*solid);
    const uint16_t opaque = at(103, 103);
    auto* preview = new CPreviewObj(kBoard, 10, 10);
    place(preview, 10, 10, 0);
    redraw(*preview);
    EXPECT_NE(at(103, 103), opaque);
    // The preview uses the same graphic as the solid item. A translucent flag left in its tile
    // data row would make later ordinary items of that graphic translucent too.
    EXPECT_EQ(GetItemTileData(kBoard).flags, 0u);
}

class CorpseDrawTest : public vhtest::FigureSandbox {
protected:
    // A corpse carries the body it shows in its amount. The fixed serial 0x7000 is the one the
    // death animation below refers to.
    CCorpse* makeCorpse(uint16_t body, uint8_t direction) {
        auto* corpse = new CCorpse(0x7000, 0x2006);
        corpse->SetAmount(body);
        corpse->SetDirection(direction);
        return corpse;
    }
    CDynamicItem* dress(CCorpse& corpse, uint16_t graphic, int32_t layer, uint16_t hue = 0) {
        CDynamicItem* item = NewDynamicItem(nextSerial_++, graphic, 0);
        item->SetDrawHue(hue);
        // The item is put into the corpse first; the equipment entry then names it by serial and
        // layer.
        item->AddToContainer(&corpse, 0, 0, 0);
        EXPECT_TRUE(corpse.SetEquipment(layer, item->GetSerial()));
        return item;
    }
};

TEST_F(CorpseDrawTest, AHumanCorpseLiesInItsDeathPoseWithItsEquipment) {
    // The second death pose (bit 0x80) facing south-east: frame 5 of action 22, stored direction 0.
    addAnimation(AnimationId(AnimLayout::k175, 22, 0, 400), 30, 10, 0x7FFF, 6);
    // The spy tells frames apart by width, so each record has one of its own. Six frames are
    // needed for frame 5 to exist.
    addAnimation(AnimationId(AnimLayout::k175, 22, 0, 602), 40, 20, 0x7FFF, 6);
    addAnimation(AnimationId(AnimLayout::k175, 22, 0, 604), 12, 4, 0x7FFF, 6);
    itemTile(0x1002, 602, 5, kTilePartialHue);
    itemTile(0x1004, 604, 20);
    itemTile(0x1005, 605, 21);
    // Larger than everything else, so layer 21 would show in the rectangle as well as among the
    // blits if it were taken in.
    addAnimation(AnimationId(AnimLayout::k175, 22, 0, 605), 90, 50, 0x7FFF, 6);
    start();
    CCorpse* corpse = makeCorpse(400, 0x83);
    dress(*corpse, 0x1002, 5, 7);
    dress(*corpse, 0x1004, 20, 8);
    dress(*corpse, 0x1005, 21, 9);
    corpse->SetPosition(10, 10, 0);
    corpse->ComputeRect();
    // The anchor is 4 * (5 - z) below the row, 20 at z 0. The shirt sets the rectangle: 40 / 3 =
    // 13 columns to the left and 27 to the right, around the body's 10 and 20.
    const int32_t x0 = 22 * corpse->GetColumn() + 1, anchor = 22 * corpse->GetRow() + 20;
    // The body 30 x 10 and the shirt 40 x 20, both a third from the left, standing on the anchor;
    // layer 21 is never part of it.
    EXPECT_EQ(corpse->GetRect(), (plat::Rect{x0 - 13, anchor - 20, x0 + 27, anchor}));

    corpse->Draw(whole());
    // In drawing order. The shirt's tile data marks it as partially hued, which adds 0x8000 to its
    // hue 7.
    const std::vector<vhtest::SeenBlit> want = {
        {false, 30, 0, false}, {false, 12, 8, false}, {false, 40, 0x8000 | 7, false}};
    EXPECT_EQ(blits(), want) << "south-east: layer 20 right after the mount entry, layer 21 never";

    // The list grows with each drawing, so without this the hues of the first one would be checked
    // again.
    vhtest::seenBlits().clear();
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 403));
    corpse->Draw(whole());
    for (const vhtest::SeenBlit& b : blits()) EXPECT_EQ(b.hue, 995) << "seen by a ghost";

    vhtest::seenBlits().clear();
    // The entry names the corpse by its serial; as long as it stands, neither the body nor the
    // equipment is drawn.
    DeathAnimList::Add(0x7000, 0x80001234, 3, 0);
    corpse->Draw(whole());
    EXPECT_TRUE(blits().empty()) << "while its mobile still dies";
}

// With no frame to measure, the rectangle shrinks to the anchor and is empty, but keeps its place.
// At z 3 the anchor is 4 * 2 = 8 below the row.
TEST_F(CorpseDrawTest, ACorpseWithoutAFrameIsAPoint) {
    start();
    CCorpse* corpse = makeCorpse(1200, 0);
    corpse->SetPosition(10, 10, 3);
    corpse->ComputeRect();
    const int32_t x0 = 22 * corpse->GetColumn() + 1, anchor = 22 * corpse->GetRow() + 4 * (5 - 3);
    EXPECT_EQ(corpse->GetRect(), (plat::Rect{x0, anchor, x0, anchor}));
    // Body 400 has frames in the test above, but none were written here, so a known body without a
    // record gives the same point.
    corpse->SetAmount(400);
    corpse->ComputeRect();
    EXPECT_EQ(corpse->GetRect(), (plat::Rect{x0, anchor, x0, anchor})) << "no record";
}

} // namespace
