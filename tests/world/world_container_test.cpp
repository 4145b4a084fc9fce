// Items into containers in the order the container's graphic asks for, onto mobiles' layer slots, and
// the server's messages that would put a container inside itself or release the player.
#include "world/world_object_sandbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vhtest::itemSerial;

// Places items through AddItemToContainer and Equip, then checks the order of the children, who
// owns what, the list flags and how many objects are left. The helper makes the container as item
// 1, and its contents are numbered from 2 up. Objects are found again by serial after calls that
// may have replaced or released them. The object count leaves out the player but includes other
// mobiles, so a leaked or lost object shows as a wrong number.
class Containers : public vhtest::ObjectSandbox {
protected:
    // The cast is unchecked, so IsContainer has to hold first; a graphic that makes a plain item
    // gives null. The serial is always that of item 1, so a test that wants another box has to
    // release the first.
    CContainerObj* container(uint16_t graphic) {
        CDynamicItem* found = itemAt(itemSerial(1), graphic);
        return found != nullptr && found->IsContainer() ? static_cast<CContainerObj*>(found) : nullptr;
    }
};

TEST_F(Containers, EachGraphicKeepsItsChildOrder) {
    struct Child {
        uint16_t x, y, amount;
    };
    struct Case {
        const char* what;
        uint16_t graphic;
        std::vector<Child> children;
        // The children's numbers (2 for the first added) from the head.
        std::vector<uint32_t> order;
    };
    // In the vendor's list x = 30, 10, 20, 10 arrives as items 2, 3, 4, 5: 3 goes before 2, 4
    // between them, and 5, equal to 3, in front of it, which gives 5, 3, 4, 2. The stacked box
    // does the same with the largest y first, and the backpack ignores x.
    const Case cases[] = {
        {"a vendor's list by ascending x, an equal x before",
         vhtest::kShopList,
         {{30, 0, 1}, {10, 0, 1}, {20, 0, 1}, {10, 9, 1}},
         {5, 3, 4, 2}},
        {"a stacked box by descending y",
         vhtest::kStackedBox,
         {{0, 10, 1}, {0, 30, 1}, {0, 20, 1}, {0, 30, 1}},
         {5, 3, 4, 2}},
        // An amount of 2 goes after the 1s and before those of 2 or more.
        {"a spellbook by ascending amount",
         vhtest::kSpellbook,
         {{0, 0, 1}, {0, 0, 3}, {0, 0, 1}, {0, 0, 2}},
         {4, 2, 5, 3}},
        {"any other container newest first",
         vhtest::kBackpack,
         {{30, 0, 1}, {10, 0, 1}, {20, 0, 1}},
         {4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CContainerObj* box = container(c.graphic);
        ASSERT_NE(box, nullptr);
        uint32_t n = 2;
        for (const Child& child : c.children) {
            ASSERT_TRUE(CObjectManager::AddItemToContainer(itemSerial(n++), vhtest::kPlainGraphic, 0,
                                                           child.amount, child.x, child.y, itemSerial(1), 0));
        }
        std::vector<uint32_t> expected;
        for (const uint32_t k : c.order) expected.push_back(itemSerial(k));
        EXPECT_EQ(childSerials(*box), expected);
        for (const uint32_t k : c.order) {
            const CDynamicItem* child = CObjectManager::FindObject(itemSerial(k));
            EXPECT_EQ(child->GetOwner(), box);
            EXPECT_FALSE(child->IsFresh());
            EXPECT_FALSE(child->inGroundList);
        }
        // The next case makes its box and children under the same serials, so these have to be
        // gone first.
        box->Release();
        // The container takes its contents along.
        EXPECT_EQ(objectCount(), 0u);
    }
}

TEST_F(Containers, AnItemAlreadyElsewhereIsMadeAnewInTheContainer) {
    CContainerObj* box = container(vhtest::kBackpack);
    CDynamicItem* onGround = itemAt(itemSerial(2), vhtest::kPlainGraphic);
    ASSERT_TRUE(onGround->inGroundList);
    ASSERT_TRUE(
        CObjectManager::AddItemToContainer(itemSerial(2), vhtest::kApples, 0, 7, 5, 6, itemSerial(1), 3500));
    // onGround may no longer point at a live object after the call, so the item is looked up by
    // its serial.
    CDynamicItem* inside = CObjectManager::FindObject(itemSerial(2));
    EXPECT_EQ(childSerials(*box), (std::vector<uint32_t>{itemSerial(2)}));
    EXPECT_EQ(inside->GetGraphic(), vhtest::kApples);
    EXPECT_EQ(inside->GetAmount(), 7);
    EXPECT_EQ(inside->GetHue(), 1);
    // The box and one item; an old object left beside the new one would make three.
    EXPECT_EQ(objectCount(), 2u);
}

TEST_F(Containers, NothingGoesIntoItselfItsContentsOrTheUnknownAndThePlayerStays) {
    // The nesting is 1 holds 2, 2 holds 3, 3 holds 4, and 4 is a plain item.
    CContainerObj* outer = container(vhtest::kBackpack);
    ASSERT_TRUE(
        CObjectManager::AddItemToContainer(itemSerial(2), vhtest::kBackpack, 0, 1, 0, 0, itemSerial(1), 0));
    ASSERT_TRUE(
        CObjectManager::AddItemToContainer(itemSerial(3), vhtest::kBackpack, 0, 1, 0, 0, itemSerial(2), 0));
    ASSERT_TRUE(CObjectManager::AddItemToContainer(itemSerial(4), vhtest::kPlainGraphic, 0, 1, 0, 0,
                                                   itemSerial(3), 0));
    struct Case {
        const char* what;
        uint32_t serial;
        uint32_t into;
    };
    // Putting 1 into 3 would close a ring, because 3 is in 2 and 2 is in 1; finding that takes a
    // walk up the owners, not just a look at the direct one. The last two rows use the unused
    // serial 9, so the target alone is the reason for the refusal.
    const Case refused[] = {
        {"the container's own serial", itemSerial(2), itemSerial(2)},
        {"the serial of the container it is in", itemSerial(1), itemSerial(2)},
        {"the serial of a container further out", itemSerial(1), itemSerial(3)},
        {"the player's serial", vhtest::kPlayerSerial, itemSerial(3)},
        {"a container that does not exist", itemSerial(9), itemSerial(8)},
        {"an item that is no container", itemSerial(9), itemSerial(4)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(
            CObjectManager::AddItemToContainer(c.serial, vhtest::kPlainGraphic, 0, 1, 0, 0, c.into, 0));
        // A refusal must come before any change: a stray item 9 would make this five, and
        // releasing item 1 or 2 to make it anew would take its contents along.
        EXPECT_EQ(objectCount(), 4u);
        EXPECT_EQ(childSerials(*outer), (std::vector<uint32_t>{itemSerial(2)}));
        EXPECT_EQ(CObjectManager::FindObject(itemSerial(4))->GetOwner(),
                  CObjectManager::FindObject(itemSerial(3)));
        ASSERT_TRUE(g_pPlayerObject);
        EXPECT_TRUE(g_pPlayerObject->inGroundList);
    }
    // Into the player, a container of its own.
    EXPECT_TRUE(CObjectManager::AddItemToContainer(itemSerial(5), vhtest::kPlainGraphic, 0, 1, 0, 0,
                                                   vhtest::kPlayerSerial, 0));
    EXPECT_EQ(childSerials(*g_pPlayerObject), (std::vector<uint32_t>{itemSerial(5)}));
}

TEST_F(Containers, LayersOutsideTheThirtySlotsAreRefused) {
    CMobile* mobile = mobileAt(0x1234, 1, 0);
    // Slots run from 0 to 29, so 30 is the first number past the end and 200 is far past it.
    for (const uint8_t layer : {uint8_t{30}, uint8_t{200}}) {
        CDynamicItem* item = NewDynamicItem(itemSerial(layer), vhtest::kPlainGraphic, 0);
        EXPECT_FALSE(item->Equip(mobile, layer));
        EXPECT_EQ(item->GetOwner(), nullptr);
        for (int32_t slot = 0; slot < CMobile::kLayerSlots; ++slot)
            EXPECT_EQ(mobile->GetLayer(slot), nullptr);
    }
}

TEST_F(Containers, EquippingFillsTheSlotAndReplacesWhatWasWornThere) {
    CMobile* mobile = mobileAt(0x1234, 1, 0);
    CDynamicItem* tunic = NewDynamicItem(itemSerial(5), vhtest::kPlainGraphic, 0);
    CDynamicItem* mount = NewDynamicItem(itemSerial(6), vhtest::kPlainGraphic, 0);
    CDynamicItem* lamp = NewDynamicItem(itemSerial(7), vhtest::kLamp, 0);
    ASSERT_TRUE(tunic->Equip(mobile, 5));
    ASSERT_TRUE(mount->Equip(mobile, CMobile::kMountLayer));
    ASSERT_TRUE(lamp->Equip(mobile, 1));
    EXPECT_TRUE(tunic->IsEquipped());
    EXPECT_TRUE(mobile->HasMount());
    EXPECT_TRUE(lamp->inLightList);
    EXPECT_EQ(tunic->GetLayer(), 5);

    // A second tunic takes the slot; the first, which nothing wears any more, goes.
    CDynamicItem* other = NewDynamicItem(itemSerial(8), vhtest::kPlainGraphic, 0);
    // The tunic is released inside this call, so only its serial may be used afterwards.
    ASSERT_TRUE(other->Equip(mobile, 5));
    EXPECT_EQ(mobile->GetLayer(5), other);
    EXPECT_EQ(CObjectManager::FindObject(itemSerial(5)), nullptr);

    // Releasing a worn item has to empty its slot, or the mobile would keep a pointer to a dead
    // object.
    mount->Release();
    EXPECT_FALSE(mobile->HasMount());
    EXPECT_EQ(mobile->GetLayer(CMobile::kMountLayer), nullptr);
    // A mobile is never worn, nor is anything on itself.
    EXPECT_FALSE(mobile->Equip(mobile, 4));
    CMobile* rider = mobileAt(0x1235, 2, 0);
    EXPECT_FALSE(rider->Equip(mobile, CMobile::kMountLayer));

    // The second tunic and the lamp go with their wearer; the one object left is the rider.
    mobile->Release();
    EXPECT_EQ(CObjectManager::FindObject(itemSerial(8)), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(itemSerial(7)), nullptr);
    EXPECT_EQ(objectCount(), 1u);
}

} // namespace
