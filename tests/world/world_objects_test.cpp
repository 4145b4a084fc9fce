// The object classes' own rules: hues, art images, overhead texts, map pins, notoriety, steps, and
// where an object counts as being for the range tests.
#include "gump/gump_game_view.h"
#include "gump/gump_test_hooks.h"
#include "render/render_lighting.h"
#include "windows/windows_bark_gump.h"
#include "world/world_object_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhtest::itemSerial;
using vhtest::kPlayerX;
using vhtest::kPlayerY;

// Checks the rules of single objects by changing one property and reading the answer back. Objects
// built on the stack serve where the world does not matter, while the lift and range tests make
// theirs through itemAt and mobileAt, so that the object manager knows them. The warning wording
// and the personal light level are globals outside the fixture, so the tests that touch them set a
// known state or compare with the starting value, and put it back at the end.
class Objects : public vhtest::ObjectSandbox {};

TEST(ObjectHues, NormalizeKeepsHuesBelow3000AndTheirModeBits) {
    struct Case {
        uint16_t hue;
        uint16_t normal;
    };
    // The low 14 bits are the hue and the two above them the mode. In 0x4000 | 3000 the hue is out
    // of range and becomes 1 while the mode stays, giving 0x4001. Hue 0 differs by mode: 0x4000
    // alone falls to 0, but 0x8000 alone is kept.
    const Case cases[] = {{0, 0},    {0x8000, 0x8000},        {0x4000, 0},          {2999, 2999},
                          {3000, 1}, {0x4000 | 3000, 0x4001}, {0x8000 | 5, 0x8005}, {0x3FFF, 1}};
    for (const Case& c : cases) EXPECT_EQ(NormalizeHue(c.hue), c.normal) << c.hue;
}

TEST_F(Objects, CoinsShowOneOfThreeArtsByAmountAndOtherItemsTheirIncrement) {
    struct Case {
        uint16_t graphic;
        int8_t increment;
        uint16_t amount;
        uint32_t art;
    };
    // An ordinary item shows 16384 + graphic + increment, so 1102 with -3 gives 16384 + 1099.
    // Coins add 0 for one, 1 for two to five and 2 from six on. The row for 654 has an increment
    // of 3 that does not show: the amount alone picks a coin's art.
    const Case cases[] = {{3821, 0, 1, 16384 + 3821}, {3821, 0, 2, 16385 + 3821}, {3821, 0, 5, 16385 + 3821},
                          {3821, 0, 6, 16386 + 3821}, {654, 3, 6, 16386 + 654},   {1102, 2, 9, 16384 + 1104},
                          {1102, -3, 1, 16384 + 1099}};
    for (const Case& c : cases) {
        CObj obj(c.graphic, c.increment);
        obj.SetAmount(c.amount);
        EXPECT_EQ(obj.GetArtImageId(), c.art) << c.graphic << " x" << c.amount;
    }
    CMobile dog(0x1234, 217);
    CMobile human(0x1235, 400);
    // 24860 is 16384 + 8476, in the same range as the item arts above; body 400 has no such image
    // and answers 0.
    EXPECT_EQ(dog.GetArtImageId(), 24860u);
    EXPECT_EQ(human.GetArtImageId(), 0u);
}

TEST_F(Objects, PilesAreStacksOfTwoOrMoreThatAreNotCoins) {
    CObj apples(vhtest::kApples);
    apples.SetAmount(2);
    CObj apple(vhtest::kApples);
    apple.SetAmount(1);
    CObj coins(3821);
    // Nine is well past the two that make apples a pile, so only the coin graphic can turn the
    // answer to false.
    coins.SetAmount(9);
    EXPECT_TRUE(apples.IsPile());
    EXPECT_FALSE(apple.IsPile());
    EXPECT_FALSE(coins.IsPile());
}

TEST_F(Objects, TrimmingKeepsTwoTextsAndSparesPinnedOnes) {
    CObj obj(100);
    for (const int pin : {1, 0, 0, 0}) CreateBarkGump(&obj, pin != 0 ? "pinned" : "text", 0, 3, 0, pin);
    // Newest first: three unpinned, then the pinned oldest.
    obj.TrimBarks();
    std::vector<bool> pinned;
    for (const CBarkGump* b = obj.GetTextChain(); b != nullptr; b = b->GetOlder())
        pinned.push_back(b->IsPinned());
    // Four texts come down to two: the newest unpinned one, and the pinned one although it is the
    // oldest.
    EXPECT_EQ(pinned, (std::vector<bool>{false, true}));

    obj.AddBark("new", 0, 3, nullptr, 0);
    obj.ClearBarks();
    // Clearing differs from trimming: no unpinned text survives, however new, and the pinned one
    // is left alone in the chain.
    ASSERT_NE(obj.GetTextChain(), nullptr);
    EXPECT_TRUE(obj.GetTextChain()->IsPinned());
    EXPECT_EQ(obj.GetTextChain()->GetOlder(), nullptr);
}

TEST_F(Objects, MapPinsAreAppendedInsertedMovedAndRemovedByIndex) {
    CMapItem map(itemSerial(1), vhtest::kMapGraphic);
    // The map is captured by reference, so each call reads the pins as they are at that moment.
    auto pins = [&map] {
        std::vector<std::pair<int, int>> out;
        for (const CMapItem::Pin& p : map.Pins()) out.emplace_back(p.x, p.y);
        return out;
    };
    map.EditPin(CMapItem::kPinAppend, 0, 1, 1);
    map.EditPin(CMapItem::kPinAppend, 0, 3, 3);
    // Inserting at index 1 pushes (3, 3) from index 1 to index 2.
    map.EditPin(CMapItem::kPinInsert, 1, 2, 2);
    EXPECT_EQ(pins(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    map.EditPin(CMapItem::kPinRemove, 0, 0, 0);
    // The index counts after the removal: the list is now (2, 2), (3, 3), so index 1 means (3, 3).
    map.EditPin(CMapItem::kPinMove, 1, 9, 9);
    EXPECT_EQ(pins(), (std::vector<std::pair<int, int>>{{2, 2}, {9, 9}}));
    // Indexes outside the list and unknown operations change nothing.
    for (const int32_t op : {2, 3, 4}) map.EditPin(op, 7, 5, 5);
    // Index 0 does exist here, so it is the operation number that must be refused.
    map.EditPin(-1, 0, 5, 5);
    map.EditPin(6, 0, 5, 5);
    EXPECT_EQ(map.GetPinCount(), 2u);
    map.EditPin(CMapItem::kPinClear, 0, 0, 0);
    EXPECT_EQ(map.GetPinCount(), 0u);
}

TEST_F(Objects, NotorietyIsTheCodeOfTheValueAndOddValuesSwitchTheWarningWording) {
    CMobile mobile(0x1234, 400);
    // The wording flag is a global that the calls below can change, so the test starts from a
    // known state.
    SetGameViewWarningForTest(true);
    mobile.SetNotoriety(5);
    EXPECT_EQ(mobile.GetNotoriety(), 5);
    EXPECT_TRUE(mobile.IsNotInnocent());
    EXPECT_FALSE(mobile.IsNotGrey());
    EXPECT_TRUE(g_GameViewWarningText);
    // 101 is stored as code 1. Unlike 5, which left the wording as it was, it also clears
    // g_GameViewWarningText.
    mobile.SetNotoriety(101);
    EXPECT_EQ(mobile.GetNotoriety(), 1);
    EXPECT_FALSE(mobile.IsNotInnocent());
    EXPECT_FALSE(g_GameViewWarningText);
    // The player is judged neither innocent nor grey.
    EXPECT_TRUE(g_pPlayerObject->IsNotInnocent());
    EXPECT_TRUE(g_pPlayerObject->IsNotGrey());
    SetGameViewWarningForTest(true);
}

TEST_F(Objects, BodiesWithoutAnimationsWalkAsBody50) {
    CMobile mobile(0x1234, 1200);
    // Called for its side effect: working out the moves is what replaces body 1200 by 50. The
    // result itself is not needed.
    mobile.GetStepMoves();
    EXPECT_EQ(mobile.GetBody(), 50);
}

TEST_F(Objects, ServerItemsLiftByTheirFlagOrWeight) {
    CDynamicItem* light = itemAt(itemSerial(1), vhtest::kPlainGraphic);
    CDynamicItem* heavy = itemAt(itemSerial(2), vhtest::kHeavy);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(light->CanLift());
    EXPECT_FALSE(heavy->CanLift());
    // The status flag outweighs the tile data: the item still weighs 91, yet it can now be lifted.
    heavy->SetStatusFlags(0x20);
    EXPECT_TRUE(heavy->CanLift());
    EXPECT_FALSE(g_pPlayerObject->CanLift());
}

TEST_F(Objects, RangeIsJudgedAtTheOutermostOwnerAndTheNewestStep) {
    CDynamicItem* pack = itemAt(itemSerial(1), vhtest::kBackpack, 2, 2);
    ASSERT_TRUE(CObjectManager::AddItemToContainer(itemSerial(2), vhtest::kPlainGraphic, 0, 1, 40, 50,
                                                   itemSerial(1), 0));
    CDynamicItem* inside = CObjectManager::FindObject(itemSerial(2));
    ASSERT_NE(inside, nullptr);
    // Its own position is the one inside the container's window.
    EXPECT_EQ(inside->GetX(), 40);
    // Judged at the pack's (1002, 1002), not at the item's own (40, 50), which would be far out of
    // range. Two tiles off on both axes count as 2, so the larger axis decides and not the sum.
    EXPECT_TRUE(inside->InRangeOfPlayer(2));
    EXPECT_FALSE(inside->InRangeOfPlayer(1));
    EXPECT_TRUE(inside->IsInside(pack));

    CMobile* walker = mobileAt(0x1234, 3, 0);
    ASSERT_NE(walker, nullptr);
    // A second move for a known mobile becomes a pending step: GetX still answers 1003, while the
    // range tests already use 1009, which is 9 tiles away.
    CObjectManager::HandleMove(0x1234, 400, 0, 0, kPlayerX + 9, kPlayerY, 0, 0, 0, 0);
    EXPECT_EQ(walker->GetX(), kPlayerX + 3);
    EXPECT_FALSE(walker->InRangeOfPlayer(8));
    EXPECT_TRUE(walker->InRangeOfPlayer(9));
    // The player answers true even with every argument zero, though it stands at (1000, 1000).
    EXPECT_TRUE(g_pPlayerObject->InRange(0, 0, 0));
}

TEST_F(Objects, ThePlayersLightCountsWhileItIsPlacedAndOnlyThen) {
    // Compared against the starting level, since the global may already hold something other than
    // zero.
    const int32_t before = g_PersonalLightLevel;
    // SetUp has placed the player already, so the light counts at once.
    g_pPlayerObject->SetPersonalLight(5);
    EXPECT_EQ(g_PersonalLightLevel, before + 5);
    g_pPlayerObject->RemoveFromWorld();
    EXPECT_EQ(g_PersonalLightLevel, before);
    // Taken out again, or changed while out, it changes nothing; placing adds it once more.
    g_pPlayerObject->RemoveFromWorld();
    g_pPlayerObject->SetPersonalLight(7);
    EXPECT_EQ(g_PersonalLightLevel, before);
    // Placing adds the light as it is now, the 7 set while the player was out, and not the 5 that
    // was removed.
    g_pPlayerObject->PlaceInWorld(kPlayerX, kPlayerY, 0);
    EXPECT_EQ(g_PersonalLightLevel, before + 7);
    g_pPlayerObject->RemoveFromWorld();
    EXPECT_EQ(g_PersonalLightLevel, before);
}

} // namespace
