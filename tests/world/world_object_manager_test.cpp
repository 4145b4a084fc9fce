// The object manager's updates: the class a new object takes, the wrap seam, the mobiles' step queue,
// the update range, clearing the world, the death records and the stash of overhead texts.
#include "windows/windows_bark_gump.h"
#include "windows/windows_journal.h"
#include "world/world_bark_stash.h"
#include "world/world_object_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhtest::itemSerial;
using vhtest::kPlayerX;
using vhtest::kPlayerY;

// Server updates are fed straight to HandleMove at offsets from the player, with no movement tick
// run in between, so queued steps stay queued until a test looks at them.
class ObjectManager : public vhtest::ObjectSandbox {
protected:
    static void move(uint32_t serial, int16_t dx, int16_t dy, uint8_t direction = 2, uint16_t graphic = 400) {
        CObjectManager::HandleMove(serial, graphic, 0, 0, static_cast<uint16_t>(kPlayerX + dx),
                                   static_cast<uint16_t>(kPlayerY + dy), 0, direction, 0, 0);
    }
};

// The serial is decisive for a mobile: the first row has a backpack's graphic and still becomes
// one. Mobiles and corpses count as containers as well, while a map item does not.
TEST_F(ObjectManager, ANewObjectTakesItsClassFromTheSerialAndTheTileFlags) {
    struct Case {
        const char* what;
        uint32_t serial;
        uint16_t graphic;
        bool mobile, corpse, map, container;
    };
    const Case cases[] = {
        {"serial bit 30 clear", 0x00000ABC, vhtest::kBackpack, true, false, false, true},
        {"graphic 0x2006", itemSerial(0xABC), vhtest::kCorpseGraphic, false, true, false, true},
        {"the map flag", itemSerial(0xABD), vhtest::kMapGraphic, false, false, true, false},
        {"the container flag", itemSerial(0xABE), vhtest::kBackpack, false, false, false, true},
        {"neither", itemSerial(0xABF), vhtest::kPlainGraphic, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CObjectManager::HandleMove(c.serial, c.graphic, 0, 1, kPlayerX + 1, kPlayerY, 0, 0, 0, 0);
        const CDynamicItem* obj = CObjectManager::FindObject(c.serial);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->IsMobile(), c.mobile);
        EXPECT_EQ(obj->IsCorpse(), c.corpse);
        EXPECT_EQ(obj->IsMapItem(), c.map);
        EXPECT_EQ(obj->IsContainer(), c.container);
        EXPECT_TRUE(obj->inGroundList);
        // An object that has been placed in the world is no longer fresh.
        EXPECT_FALSE(obj->IsFresh());
    }
    // The player and the mobile of the first row.
    EXPECT_EQ(CObjectManager::MobileCount(), 2);
}

// No multi data is installed here, so id 5 of graphic 0x4005 finds no records. The item still
// enters the world, with a substitute graphic and no part list.
TEST_F(ObjectManager, AMultiGraphicWithoutDataStandsAloneAsGraphic1) {
    CObjectManager::HandleMove(itemSerial(1), 0x4005, 0, 1, kPlayerX + 2, kPlayerY, 0, 0, 0, 0);
    const CDynamicItem* multi = CObjectManager::FindObject(itemSerial(1));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetGraphic(), 1);
    EXPECT_EQ(multi->GetMultiParts(), nullptr);
    EXPECT_TRUE(multi->inGroundList);
}

TEST_F(ObjectManager, ObjectsAcrossTheWrapSeamStandBesideThePlayer) {
    struct Case {
        int16_t playerX, playerY;
        uint16_t x, y;
        int16_t placedX, placedY;
    };
    // The map wraps at 5120 by 4096 tiles. With the player at x 10, an object sent at 5115 is
    // placed at 5115 - 5120 = -5, and with the player at 5110 one sent at 5 goes to 5125. Likewise
    // y 4090 becomes -6. The last row is far from the seam, so its coordinates stay as sent.
    const Case cases[] = {
        {10, 1000, 5115, 1000, -5, 1000},
        {5110, 1000, 5, 1000, 5125, 1000},
        {1000, 10, 1000, 4090, 1000, -6},
        {1000, 1000, 5110, 1000, 5110, 1000},
    };
    uint32_t n = 1;
    for (const Case& c : cases) {
        g_pPlayerObject->MoveTo(c.playerX, c.playerY, 0);
        CObjectManager::HandleMove(itemSerial(n), vhtest::kPlainGraphic, 0, 1, c.x, c.y, 0, 0, 0, 0);
        // The number advances before the early continue below, so each row has a serial of its
        // own.
        const CDynamicItem* obj = CObjectManager::FindObject(itemSerial(n++));
        if (c.placedX == c.x && c.placedY == c.y) {
            // Far from the player: out of range, and gone at once.
            EXPECT_EQ(obj, nullptr);
            continue;
        }
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetX(), c.placedX);
        EXPECT_EQ(obj->GetY(), c.placedY);
    }
}

// The queue holds four steps. An update that finds it full empties it and puts the mobile straight
// at the new position.
TEST_F(ObjectManager, AMobileQueuesFourStepsAndJumpsToTheFifth) {
    CMobile* mobile = mobileAt(0x1234, 0, 1);
    ASSERT_NE(mobile, nullptr);
    // The same state again queues nothing.
    move(0x1234, 0, 1, 0);
    EXPECT_EQ(mobile->GetStepCount(), 0);
    for (int16_t step = 1; step <= 2; ++step) move(0x1234, step, 1, 2);
    // The newest queued step again: nothing more.
    move(0x1234, 2, 1, 2);
    // A repeat is compared with the newest queued step, not with where the mobile stands, which is
    // still its starting tile.
    EXPECT_EQ(mobile->GetStepCount(), 2);
    for (int16_t step = 3; step <= 4; ++step) move(0x1234, step, 1, 2);
    ASSERT_EQ(mobile->GetStepCount(), 4);
    // Queuing does not move the mobile; step 3, the last of the four, already holds the tile 4 to
    // the east.
    EXPECT_EQ(mobile->GetX(), kPlayerX);
    EXPECT_EQ(mobile->GetStep(3).x, kPlayerX + 4);

    // Bit 0x80 is sent along with direction 2 and must not end up in the mobile's direction.
    move(0x1234, 5, 1, 2 | 0x80);
    EXPECT_EQ(mobile->GetStepCount(), 0);
    EXPECT_EQ(mobile->GetX(), kPlayerX + 5);
    EXPECT_EQ(mobile->GetDirection(), 2);
    EXPECT_EQ(mobile->GetStepMovesLeft(), 1);
}

TEST_F(ObjectManager, ThoseOutsideTheUpdateRangeGoWithWhatTheyHoldOrWear) {
    CMobile* near = mobileAt(0x1234, 2, 0);
    CMobile* far = mobileAt(0x1235, 10, 0);
    // The bag is out of range itself; its content has no place in the world and must go because
    // its holder goes.
    itemAt(itemSerial(1), vhtest::kBackpack, 12, 0);
    ASSERT_TRUE(CObjectManager::AddItemToContainer(itemSerial(2), vhtest::kPlainGraphic, 0, 1, 0, 0,
                                                   itemSerial(1), 0));
    // The worn items stand right after their mobile in the object list, where a release under way
    // would meet them.
    for (uint32_t n = 3; n <= 6; ++n)
        NewDynamicItem(itemSerial(n), vhtest::kPlainGraphic, 0)->Equip(far, static_cast<uint8_t>(n));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Two mobiles, the bag, its content and four worn items. The player is not in this list,
    // though MobileCount includes it.
    ASSERT_EQ(objectCount(), 8u);

    g_pPlayerObject->SetUpdateRange(5);
    CObjectManager::RemoveOutOfRange();
    // The near mobile at distance 2 is the one object left within the range of 5.
    EXPECT_EQ(objectCount(), 1u);
    EXPECT_EQ(CObjectManager::FindObject(0x1234), near);
    EXPECT_EQ(CObjectManager::MobileCount(), 2);
}

// Covers objects in each kind of place: on the ground, worn by a mobile, worn by the player,
// inside a container and nowhere at all.
TEST_F(ObjectManager, ClearingTheWorldLeavesOnlyThePlayer) {
    CObj* tree = NewStaticObj(100);
    tree->PlaceInWorld(kPlayerX + 1, kPlayerY, 0);
    CMobile* mobile = mobileAt(0x1234, 2, 0);
    NewDynamicItem(itemSerial(1), vhtest::kPlainGraphic, 0)->Equip(mobile, 5);
    NewDynamicItem(itemSerial(2), vhtest::kPlainGraphic, 0)->Equip(g_pPlayerObject.get(), 5);
    NewDynamicItem(itemSerial(3), vhtest::kPlainGraphic, 0)->Equip(g_pPlayerObject.get(), 29);
    itemAt(itemSerial(4), vhtest::kBackpack);
    ASSERT_TRUE(CObjectManager::AddItemToContainer(itemSerial(5), vhtest::kPlainGraphic, 0, 1, 0, 0,
                                                   itemSerial(4), 0));
    // An item made but never placed anywhere goes too.
    NewDynamicItem(itemSerial(6), vhtest::kPlainGraphic, 0);

    CObjectManager::ClearWorld();
    EXPECT_EQ(CObjectManager::ObjectListHead(), nullptr);
    // The player leaves the ground list as well, yet stays in the mobile list and can still be
    // found by serial.
    EXPECT_EQ(CObjectManager::GroundListOldest(), nullptr);
    EXPECT_EQ(CObjectManager::MobileListHead(), g_pPlayerObject.get());
    EXPECT_EQ(CObjectManager::MobileCount(), 1);
    for (int32_t layer = 0; layer < CMobile::kLayerSlots; ++layer)
        EXPECT_EQ(g_pPlayerObject->GetLayer(layer), nullptr);
    // A released static goes back to its pool, so its memory can still be read through the old
    // pointer.
    EXPECT_TRUE(tree->inPool);
    EXPECT_EQ(CObjectManager::FindObject(vhtest::kPlayerSerial), g_pPlayerObject.get());
}

TEST_F(ObjectManager, ADyingMobileKeepsItsCorpseHiddenUntilItIsReleased) {
    CMobile* mobile = mobileAt(0x1234, 2, 0, 3);
    CDynamicItem* corpse = itemAt(itemSerial(9), vhtest::kCorpseGraphic, 3, 0);
    // Death sets the top bit of the serial, turning 0x1234 into 0x80001234. The old serial finds
    // nothing from then on, and the dying mobile is looked up by the new one.
    mobile->StartDeath(itemSerial(9), 0);
    EXPECT_EQ(mobile->GetSerial(), 0x80001234u);
    EXPECT_TRUE(mobile->IsDying());
    EXPECT_TRUE(mobile->IsActionPlaying());
    EXPECT_EQ(CObjectManager::FindObject(0x1234), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(0x80001234), mobile);
    // Either serial finds the record; a 0 stands for the one not given.
    EXPECT_TRUE(DeathAnimList::Contains(itemSerial(9), 0));
    EXPECT_TRUE(DeathAnimList::Contains(0, 0x80001234));
    EXPECT_EQ(DeathAnimList::FindCorpse(0x80001234), corpse);
    // A second record for the same corpse is not added.
    DeathAnimList::Add(itemSerial(9), 0x80004321, 1, 1);
    EXPECT_EQ(DeathAnimList::Count(), 1);

    // Removing the record by the mobile's serial also releases the mobile, so its pointer must not
    // be used afterwards. The corpse stays and takes over direction 3.
    DeathAnimList::Remove(0, 0x80001234, 0);
    EXPECT_EQ(DeathAnimList::Count(), 0);
    EXPECT_EQ(CObjectManager::FindObject(0x80001234), nullptr);
    // Lying in the recorded direction; a record flag of 0 gives the second death pose.
    EXPECT_EQ(corpse->GetDirection(), 0x80 | 3);
}

TEST_F(ObjectManager, AnObjectSentAgainSoonGetsItsTextsBackUnjournalledAndLaterNot) {
    TextManager::startup();
    CDynamicItem* item = itemAt(itemSerial(1), vhtest::kPlainGraphic);
    item->AddBark("older", 5, 3, nullptr, 0);
    item->AddBark("newer", 6, 3, nullptr, 0);
    // Counted after both texts have been journalled, so a restore that wrote them again would
    // raise it.
    const int32_t lines = TextManager::LineCount();
    // Save has to come before the release, while the item still has its texts. The stash holds one
    // entry for each text.
    BarkStash::Save(*item);
    CObjectManager::ReleaseObject(item);
    EXPECT_EQ(BarkStash::Count(), 2);
    // Four rounds of ageing leave the entries in place; the fifth, tried further down, drops them.
    for (int second = 0; second < 4; ++second) BarkStash::Age();

    // Making an object with the same serial takes its texts out of the stash, which is empty
    // afterwards. The chain runs from the newest text to the oldest, so their order has survived.
    item = itemAt(itemSerial(1), vhtest::kPlainGraphic);
    std::vector<std::string> texts;
    for (const CBarkGump* b = item->GetTextChain(); b != nullptr; b = b->GetOlder())
        texts.push_back(b->Content().text);
    EXPECT_EQ(texts, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(TextManager::LineCount(), lines);
    EXPECT_EQ(BarkStash::Count(), 0);

    BarkStash::Save(*item);
    CObjectManager::ReleaseObject(item);
    // With the entries aged out, the same serial starts without texts.
    for (int second = 0; second < 5; ++second) BarkStash::Age();
    EXPECT_EQ(BarkStash::Count(), 0);
    item = itemAt(itemSerial(1), vhtest::kPlainGraphic);
    EXPECT_EQ(item->GetTextChain(), nullptr);
    TextManager::shutdown();
}

} // namespace
