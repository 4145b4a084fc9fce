// The world-object messages as the server sends them: an item appears, goes into a container, is
// worn and is deleted; a mobile comes with its equipment, walks and jumps; what leaves the range or
// the world goes.
#include "app/app_state.h"
#include "session/handlers_world_sandbox.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::kPlayer;
using vhtest::kX;
using vhtest::kY;
using vhtest::Wire;

class WorldHandlers : public vhtest::WorldHandlerSandbox {};

TEST_F(WorldHandlers, AnItemLiesInTheWorldGoesIntoAContainerIsWornAndIsDeleted) {
    dispatch(vhtest::worldItem(item(1), vhtest::kPack, kX + 1, kY + 1));
    dispatch(vhtest::worldItem(item(2), vhtest::kPlain, kX + 2, kY, 3, 33));
    CDynamicItem* pack = find(item(1));
    CDynamicItem* sword = find(item(2));
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(pack->IsContainer());
    EXPECT_EQ(sword->GetX(), kX + 2);
    EXPECT_EQ(sword->GetAmount(), 3);
    EXPECT_EQ(sword->GetHue(), 33);
    EXPECT_TRUE(sword->inGroundList);

    dispatch(vhtest::addToContainer(item(2), vhtest::kPlain, item(1), 44, 55));
    sword = find(item(2));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetOwner(), pack);
    EXPECT_FALSE(sword->inGroundList);
    EXPECT_EQ(static_cast<CContainerObj*>(pack)->GetFirstChild(), sword);
    EXPECT_EQ(sword->GetY(), 55);

    dispatch(vhtest::equipItem(item(2), vhtest::kPlain, 1, kPlayer, 38));
    EXPECT_EQ(find(item(2)), sword);
    EXPECT_EQ(g_pPlayerObject->GetLayer(1), sword);
    EXPECT_EQ(sword->GetOwner(), g_pPlayerObject.get());
    EXPECT_EQ(static_cast<CContainerObj*>(pack)->GetFirstChild(), nullptr);
    EXPECT_EQ(sword->GetHue(), 38);

    dispatch(vhtest::deleteObject(item(2)));
    EXPECT_EQ(find(item(2)), nullptr);
    EXPECT_EQ(g_pPlayerObject->GetLayer(1), nullptr);
    // Deleting the unknown, or the player, does nothing.
    dispatch(vhtest::deleteObject(item(77)));
    dispatch(vhtest::deleteObject(kPlayer));
    EXPECT_EQ(find(kPlayer), g_pPlayerObject.get());
    EXPECT_EQ(objectCount(), 1u);
}

TEST_F(WorldHandlers, TheWorldItemsOptionalFieldsFollowTheirBits) {
    // Serial bit 31 clear, graphic bit 15 set: the increment at offset 9, x at offset 10.
    dispatch(
        Wire(0x1A, true).u32(item(5)).u16(0x8000 | vhtest::kPlain).u8(4).u16(kX + 1).u16(kY).u8(7).done());
    const CDynamicItem* a = find(item(5));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetGraphicIncrement(), 4);
    EXPECT_EQ(a->GetAmount(), 1);
    EXPECT_EQ(a->GetX(), kX + 1);
    EXPECT_EQ(a->GetZ(), 7);
    // Every optional field: the increment before the amount, the direction, the hue and the flags.
    dispatch(Wire(0x1A, true)
                 .u32(0x80000000 | item(6))
                 .u16(0x8000 | vhtest::kPlain)
                 .u8(2)
                 .u16(9)
                 .u16(0x8000 | (kX + 2))
                 .u16(0xC000 | kY)
                 .u8(5)
                 .u8(0xFE)
                 .u16(0x8003)
                 .u8(0x20)
                 .done());
    const CDynamicItem* b = find(item(6));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetGraphicIncrement(), 2);
    EXPECT_EQ(b->GetAmount(), 9);
    EXPECT_EQ(b->GetX(), kX + 2);
    EXPECT_EQ(b->GetY(), kY);
    EXPECT_EQ(b->GetDirection(), 5);
    EXPECT_EQ(b->GetZ(), -2);
    EXPECT_EQ(b->GetHue(), 0x8003);
    EXPECT_EQ(b->GetStatusFlags(), 0x20);
    // About the player's own serial: nothing.
    dispatch(vhtest::worldItem(kPlayer, vhtest::kPlain, kX + 3, kY + 3));
    EXPECT_EQ(g_pPlayerObject->GetX(), kX);
    EXPECT_EQ(objectCount(), 2u);
}

TEST_F(WorldHandlers, AMobileComesDressedWalksFourStepsAndJumpsOnTheFifth) {
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 1, kY,
                                    {{item(1), vhtest::kPlain, 5, 1109}, {item(2), 1104, 11, 0}}));
    CMobile* m = mobile(0x200);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNotoriety(), 1);
    ASSERT_NE(m->GetLayer(5), nullptr);
    EXPECT_EQ(m->GetLayer(5)->GetSerial(), item(1));
    EXPECT_EQ(m->GetLayer(5)->GetHue(), 1109);
    EXPECT_EQ(m->GetLayer(11), find(item(2)));
    // A new mobile's name is asked for once.
    EXPECT_EQ(sent(), (Bytes{0x09, 0x00, 0x00, 0x02, 0x00}));
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 1, kY, {}));
    EXPECT_EQ(sent(), Bytes{});
    // The worn items stay: the list only adds.
    EXPECT_EQ(m->GetLayer(5)->GetSerial(), item(1));

    for (uint16_t step = 1; step <= 4; ++step) dispatch(vhtest::mobileMoving(0x200, kX + 1 + step, kY, 2));
    EXPECT_EQ(m->GetStepCount(), 4);
    EXPECT_EQ(m->GetX(), kX + 1);
    EXPECT_EQ(m->GetNotoriety(), 3);
    dispatch(vhtest::mobileMoving(0x200, kX + 6, kY, 2 | 0x80));
    EXPECT_EQ(m->GetStepCount(), 0);
    EXPECT_EQ(m->GetX(), kX + 6);

    // A moving message never makes a mobile, and the player takes only its flags from one.
    dispatch(vhtest::mobileMoving(0x201, kX, kY, 0));
    EXPECT_EQ(find(0x201), nullptr);
    dispatch(vhtest::mobileMoving(kPlayer, kX + 5, kY + 5, 4, 0x40));
    EXPECT_EQ(g_pPlayerObject->GetX(), kX);
    EXPECT_EQ(g_pPlayerObject->GetStatusFlags(), 0x40);
    EXPECT_TRUE(g_pPlayerObject->IsWar());
}

TEST_F(WorldHandlers, AHiddenMobilesNameIsNotAskedForAndNeitherIsAnEquippedUnknown) {
    dispatch(vhtest::mobileIncoming(0x202, 400, kX, kY + 1, {}, 0x80));
    ASSERT_NE(mobile(0x202), nullptr);
    // Equipping onto a mobile that does not exist changes nothing, even for a known item.
    dispatch(vhtest::worldItem(item(3), vhtest::kPlain, kX + 1, kY));
    dispatch(vhtest::equipItem(item(3), vhtest::kPlain, 5, 0x999));
    EXPECT_TRUE(find(item(3))->inGroundList);
    EXPECT_EQ(find(item(3))->GetOwner(), nullptr);
    EXPECT_EQ(sent(), Bytes{});
}

TEST_F(WorldHandlers, OutOfRangeObjectsGoAndALogOutClearsTheWorld) {
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 2, kY, {{item(1), vhtest::kPlain, 5, 0}}));
    dispatch(vhtest::mobileIncoming(0x201, 400, kX + 12, kY, {{item(2), vhtest::kPlain, 5, 0}}));
    dispatch(vhtest::worldItem(item(3), vhtest::kPack, kX, kY + 12));
    dispatch(vhtest::addToContainer(item(4), vhtest::kPlain, item(3)));
    // Sent from beyond the range, an object is dropped at once.
    dispatch(vhtest::worldItem(item(5), vhtest::kPlain, kX + 30, kY));
    EXPECT_EQ(find(item(5)), nullptr);
    ASSERT_EQ(objectCount(), 6u);

    g_pPlayerObject->SetUpdateRange(8);
    CObjectManager::RemoveOutOfRange();
    EXPECT_EQ(objectCount(), 2u);
    EXPECT_NE(mobile(0x200), nullptr);
    EXPECT_EQ(find(item(4)), nullptr);

    CApp::ResetWorldState();
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_EQ(CObjectManager::MobileCount(), 1);
}

TEST_F(WorldHandlers, MarksBelongToTheShardThatSentThem) {
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 2, kY, {}));
    dispatch(vhtest::mobileIncoming(0x201, 400, kX + 3, kY, {}));
    const std::set<uint32_t>& marked = g_pCurrentRecord->markedMobiles;
    dispatch(Wire(0xC4).u32(0x200).u8(1).done());
    dispatch(Wire(0xC4).u32(0x201).u8(1).done());
    // Not for an object that does not exist.
    dispatch(Wire(0xC4).u32(0x999).u8(1).done());
    EXPECT_EQ(marked, (std::set<uint32_t>{0x200, 0x201}));
    dispatch(Wire(0xC4).u32(0x201).u8(0).done());
    EXPECT_EQ(marked, (std::set<uint32_t>{0x200}));
    dispatch(Wire(0xC4).u32(0xFFFFFFFF).u8(0).done());
    EXPECT_TRUE(marked.empty());
}

TEST_F(WorldHandlers, ACorpsesEquipmentIsItsLayerTableOfSerials) {
    dispatch(vhtest::worldItem(item(9), 0x2006, kX + 1, kY));
    const CDynamicItem* corpse = find(item(9));
    ASSERT_TRUE(corpse->IsCorpse());
    dispatch(Wire(0x89, true).u32(item(9)).u8(5).u32(item(20)).u8(11).u32(item(21)).u8(0).done());
    EXPECT_EQ(static_cast<const CCorpse*>(corpse)->GetEquipment(5), item(20));
    EXPECT_EQ(static_cast<const CCorpse*>(corpse)->GetEquipment(11), item(21));
    EXPECT_EQ(static_cast<const CCorpse*>(corpse)->GetEquipment(1), 0u);
    // An object that is no corpse keeps nothing.
    dispatch(vhtest::worldItem(item(10), vhtest::kPlain, kX + 1, kY));
    dispatch(Wire(0x89, true).u32(item(10)).u8(5).u32(item(20)).u8(0).done());
    EXPECT_FALSE(find(item(10))->IsCorpse());
}

} // namespace
