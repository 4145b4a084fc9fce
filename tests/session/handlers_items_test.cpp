// The container and item-move messages: which window 0x24 opens, what 0x3C puts in (never more
// than the message holds), the lift answers 0x27, 0x28 and 0x29 (a refusal puts back only what a
// pending lift took, and never beside an object of the same serial), and the drag effect 0x23.
#include "handlers_items_sandbox.h"
#include "scene/scene_missile.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::Contained;
using vhtest::item;
using vhtest::kApple;
using vhtest::kGold;
using vhtest::Wire;

// Drives the container and lift messages through the sandbox's dispatch and checks the world, the
// open windows, the pending-lift flag and the last report. The tests start from the sandbox's
// backpack, and those about lift answers first call liftApple, which leaves an apple taken out of
// the pack and an answer outstanding. The answer is then dispatched, and the flag, the object
// count and the apple's place show what it did. Malformed messages are expected to change nothing
// and to leave a report naming their handler.
class ItemHandlers : public vhtest::ItemsSandbox {
protected:
    // The apple lifted out of the open backpack: 0x07 went out and the drag picture follows.
    void liftApple() {
        ASSERT_NE(openPack(), nullptr);
        dispatch(vhtest::putIn({item(5), kApple, 100, 100}, kBackpack));
        // Drains what opening the pack may have sent, so that the comparison below sees the lift
        // request alone.
        sent();
        // Asked for with amount 0, the single apple goes out with amount 1.
        CObjectManager::GetObject(find(item(5)), 0);
        ASSERT_EQ(sent(), vhtest::pickUp(item(5), 1));
        ASSERT_TRUE(CObjectManager::IsLiftPending());
        // The apple has left the world while the lift is pending, so a refusal has to build it
        // anew.
        ASSERT_EQ(find(item(5)), nullptr);
    }
};

// The message has 7 bytes: the id, four of serial and two of art. With 6 it is dropped with a
// report; with 10 the last three are ignored.
TEST_F(ItemHandlers, OpenContainerOpensAWindowOnlyForAKnownContainerAndAWholeMessage) {
    dispatch(vhtest::worldItem(item(2), vhtest::kPlain, vhtest::kX, vhtest::kY + 1));
    const struct {
        const char* name;
        Bytes message;
        bool opens;
        const char* report;
    } cases[] = {
        {"the backpack", vhtest::openContainer(kBackpack, vhtest::kPackArt), true, ""},
        {"bytes past the fields are ignored", vhtest::resized(vhtest::openContainer(kBackpack, 60), 3), true,
         ""},
        {"one byte short", vhtest::resized(vhtest::openContainer(kBackpack, 60), -1), false,
         "HandleOpenContainer"},
        {"an unknown serial", vhtest::openContainer(item(99), 60), false, ""},
        {"an item that is no container", vhtest::openContainer(item(2), 60), false, ""},
        {"the spellbook type opens a spellbook window, not a container window",
         vhtest::openContainer(kBackpack, 0xFFFF), false, ""},
        {"the spellbook type on an item that is no container", vhtest::openContainer(item(2), 0xFFFF), false,
         "is no spellbook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the report of the case before, so that the text checked below belongs to this
        // message.
        VHReport::resetForTests();
        dispatch(c.message);
        // Only container windows are counted, so the spellbook window counts as 0 although it
        // opens.
        EXPECT_EQ(containerWindowCount(), c.opens ? 1u : 0u);
        if (c.opens) {
            ASSERT_NE(window(kBackpack), nullptr);
            EXPECT_EQ(window(kBackpack)->artId, vhtest::kPackArt);
            EXPECT_EQ(window(kBackpack)->GetWidth(), vhtest::kPackWidth);
        }
        EXPECT_NE(lastReport().find(c.report), std::string::npos) << lastReport();
        closeWindows();
    }
}

// A record takes 19 bytes after a header of 5 (id, length, count), so two records make 43. Cutting
// 10 leaves 33, of which 28 follow the header: one whole record, and 9 bytes that are not read.
// The smaller of the named and the held count decides how many go in.
TEST_F(ItemHandlers, ContainerContentsTakesNoMoreRecordsThanTheMessageHolds) {
    const Contained apple{item(5), kApple, 50, 70}, gold{item(6), kGold, 60, 80, 100};
    const struct {
        const char* name;
        Bytes message;
        std::vector<uint32_t> inside;
        const char* report;
    } cases[] = {
        {"two of two", vhtest::containerContents(kBackpack, {apple, gold}), {item(5), item(6)}, ""},
        {"a count of three over two records",
         vhtest::containerContents(kBackpack, {apple, gold}, 3),
         {item(5), item(6)},
         "3 records named, 2 held"},
        {"a count of one takes the first only",
         vhtest::containerContents(kBackpack, {apple, gold}, 1),
         {item(5)},
         ""},
        {"a record cut in half is not read",
         vhtest::withLength(vhtest::resized(vhtest::containerContents(kBackpack, {apple, gold}), -10)),
         {item(5)},
         "2 records named, 1 held"},
        {"a count of 65535 over nothing",
         vhtest::containerContents(kBackpack, {}, 0xFFFF),
         {},
         "65535 records named, 0 held"},
        {"no count at all", vhtest::withLength({0x3C, 0, 0}), {}, "HandleContainerContents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VHReport::resetForTests();
        dispatch(c.message);
        std::vector<uint32_t> inside;
        // The cast relies on the sandbox's tile data, which flags the backpack's graphic as a
        // container.
        auto* pack = static_cast<CContainerObj*>(find(kBackpack));
        for (const CDynamicItem* i = pack->GetFirstChild(); i != nullptr; i = i->sibling.next)
            inside.push_back(i->GetSerial());
        // Sorted because the order of the children is not part of what is tested.
        std::sort(inside.begin(), inside.end());
        EXPECT_EQ(inside, c.inside);
        EXPECT_NE(lastReport().find(c.report), std::string::npos) << lastReport();
        // Empties the pack again, so that each case shows only what its own message put in.
        for (uint32_t s : inside) dispatch(vhtest::deleteObject(s));
    }
}

// The contents message is a full list, not an addition: item 7 is not named in it and so
// disappears.
TEST_F(ItemHandlers, ContainerContentsReplacesWhatTheContainerHeld) {
    dispatch(vhtest::putIn({item(7), kApple, 50, 70}, kBackpack));
    dispatch(vhtest::containerContents(kBackpack, {{item(5), kApple, 60, 80}}));
    EXPECT_EQ(find(item(7)), nullptr);
    ASSERT_NE(find(item(5)), nullptr);
    EXPECT_EQ(find(item(5))->GetOwner(), find(kBackpack));
}

TEST_F(ItemHandlers, ARefusalWithoutAPendingLiftBuildsNothing) {
    // Counting all objects also catches one built under an unexpected serial, which a find by
    // serial would miss.
    const size_t before = objectCount();
    dispatch(Wire(0x27).u8(1).done());
    EXPECT_EQ(objectCount(), before);
    EXPECT_FALSE(CObjectManager::IsLiftPending());
    // A refusal cut short is dropped with a report.
    dispatch(Bytes{0x27});
    EXPECT_NE(lastReport().find("HandleRejectMoveItem"), std::string::npos) << lastReport();
}

TEST_F(ItemHandlers, ARefusalOfAPendingLiftPutsTheItemBackWhereItWas) {
    liftApple();
    dispatch(Wire(0x27).u8(1).done());
    EXPECT_FALSE(CObjectManager::IsLiftPending());
    EXPECT_EQ(CObjectManager::Drag().dragGump, nullptr);
    CDynamicItem* const apple = find(item(5));
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->GetOwner(), find(kBackpack));
    // 100, 100 is where liftApple put the apple before taking it out.
    EXPECT_EQ(apple->GetX(), 100);
    EXPECT_EQ(apple->GetY(), 100);
    // A second refusal finds no lift pending and builds nothing more.
    const size_t count = objectCount();
    dispatch(Wire(0x27).u8(0).done());
    EXPECT_EQ(objectCount(), count);
}

TEST_F(ItemHandlers, ARefusalNeverBuildsASecondObjectOfAnExistingSerial) {
    liftApple();
    // The server sent the apple back on its own before refusing.
    dispatch(vhtest::putIn({item(5), kApple, 60, 60}, kBackpack));
    // Counted after the server's apple arrived, so that only an object added by the refusal would
    // change it.
    const size_t count = objectCount();
    dispatch(Wire(0x27).u8(1).done());
    EXPECT_EQ(objectCount(), count);
    EXPECT_NE(lastReport().find("exists already"), std::string::npos) << lastReport();
    // 60 is the position the server sent; 100 would mean that the remembered lift had overwritten
    // it.
    EXPECT_EQ(find(item(5))->GetX(), 60);
    // The lift ends even when nothing is put back.
    EXPECT_FALSE(CObjectManager::IsLiftPending());
}

TEST_F(ItemHandlers, TheLiftAnswersClearThePendingLiftButAShortOneDoesNot) {
    liftApple();
    // The message needs 5 bytes and has 4, so the lift stays pending for the whole one that
    // follows.
    dispatch(Bytes{0x28, 0, 0, 0});
    EXPECT_NE(lastReport().find("HandlePickUpClear"), std::string::npos) << lastReport();
    EXPECT_TRUE(CObjectManager::IsLiftPending());
    dispatch(Wire(0x28).u16(0).u16(0).done());
    EXPECT_FALSE(CObjectManager::IsLiftPending());
    // The first answer has cleared the flag. Setting it by hand lets 0x29 be tested without a
    // second lift.
    CObjectManager::SetLiftPending(true);
    dispatch(Wire(0x29).done());
    EXPECT_FALSE(CObjectManager::IsLiftPending());
    // Neither answer rebuilds the item: it is the server's to send again.
    EXPECT_EQ(find(item(5)), nullptr);
}

// The whole effect is 26 bytes, ending with the target's height. Cut to 25 it starts no effect and
// leaves a report.
TEST_F(ItemHandlers, TheDragEffectFliesOnlyFromAWholeMessage) {
    const Bytes effect = Wire(0x23)
                             .u16(kApple)
                             .u8(0)
                             .u16(0)
                             .u16(1)
                             .u32(vhtest::kPlayer)
                             .u16(vhtest::kX)
                             .u16(vhtest::kY)
                             .u8(0)
                             .u32(0)
                             .u16(vhtest::kX + 2)
                             .u16(vhtest::kY)
                             .u8(0)
                             .done();
    // Compared as a difference, so that effects already alive do not matter.
    const int32_t before = LiveEffectCount();
    dispatch(vhtest::resized(effect, -1));
    EXPECT_NE(lastReport().find("HandleDragEffect"), std::string::npos) << lastReport();
    EXPECT_EQ(LiveEffectCount(), before);
    dispatch(effect);
    EXPECT_EQ(LiveEffectCount(), before + 1);
}

} // namespace
