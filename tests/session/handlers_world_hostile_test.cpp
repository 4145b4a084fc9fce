// World-object messages a hostile or broken server could send: containers made to hold themselves or
// the player, layers outside the slots, lists that run off the message's end, graphics past the
// tables, and messages cut short. Each leaves the world consistent (the sanitizer build checks
// every step).
#include "session/handlers_world_sandbox.h"
#include "support/report_sandbox.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::kPlayer;
using vhtest::kX;
using vhtest::kY;
using vhtest::Wire;

class HostileWorld : public vhtest::WorldHandlerSandbox {
protected:
    // A pack on the ground holding a pouch holding a coin.
    void nest() {
        dispatch(vhtest::worldItem(item(1), vhtest::kPack, kX + 1, kY));
        dispatch(vhtest::addToContainer(item(2), vhtest::kPack, item(1)));
        dispatch(vhtest::addToContainer(item(3), vhtest::kPlain, item(2)));
        ASSERT_EQ(objectCount(), 3u);
    }
};

TEST_F(HostileWorld, AContainerNeverGoesInsideItselfAndThePlayerIsNeverReleased) {
    nest();
    struct Case {
        const char* what;
        uint32_t serial;
        uint32_t container;
    };
    const Case cases[] = {
        {"the container's own serial", item(2), item(2)},
        {"the serial of its outer container", item(1), item(2)},
        {"the outermost from the innermost", item(1), item(3)},
        {"the player's serial into a pack", kPlayer, item(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dispatch(vhtest::addToContainer(c.serial, vhtest::kPack, c.container));
        EXPECT_EQ(objectCount(), 3u);
        EXPECT_EQ(find(item(2))->GetOwner(), find(item(1)));
        EXPECT_EQ(find(item(3))->GetOwner(), find(item(2)));
        EXPECT_TRUE(find(item(1))->inGroundList);
        ASSERT_TRUE(g_pPlayerObject);
        EXPECT_EQ(find(kPlayer), g_pPlayerObject.get());
    }
    // The player worn by someone, or by itself, is refused as well.
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 2, kY, {{kPlayer, vhtest::kPlain, 5, 0}}));
    dispatch(vhtest::equipItem(kPlayer, vhtest::kPlain, 5, kPlayer));
    dispatch(vhtest::equipItem(0x200, vhtest::kPlain, 6, kPlayer));
    EXPECT_EQ(g_pPlayerObject->GetOwner(), nullptr);
    EXPECT_EQ(g_pPlayerObject->GetLayer(6), nullptr);
    EXPECT_EQ(mobile(0x200)->GetLayer(5), nullptr);
    EXPECT_TRUE(g_pPlayerObject->inGroundList);
}

TEST_F(HostileWorld, LayersOutsideTheSlotsAreReportedAndChangeNothing) {
    dispatch(vhtest::worldItem(item(1), vhtest::kPlain, kX + 1, kY));
    for (const uint8_t layer : {uint8_t{30}, uint8_t{200}}) {
        SCOPED_TRACE(layer);
        VHReport::resetForTests();
        dispatch(vhtest::equipItem(item(1), vhtest::kPlain, layer, kPlayer));
        EXPECT_NE(std::string(VHReport::lastText()).find("layer"), std::string::npos);
        EXPECT_TRUE(find(item(1))->inGroundList);
        dispatch(vhtest::equipItem(item(2), vhtest::kPlain, layer, kPlayer));
        EXPECT_EQ(find(item(2)), nullptr);
    }
    // In a mobile's list the entry is passed over and the others are worn.
    dispatch(vhtest::mobileIncoming(0x200, 400, kX + 2, kY,
                                    {{item(3), vhtest::kPlain, 30, 0},
                                     {item(4), vhtest::kPlain, 200, 0},
                                     {item(5), vhtest::kPlain, 29, 0}}));
    EXPECT_EQ(find(item(3)), nullptr);
    EXPECT_EQ(find(item(4)), nullptr);
    EXPECT_EQ(mobile(0x200)->GetLayer(29), find(item(5)));
    // A corpse has 26 layers.
    dispatch(vhtest::worldItem(item(9), 0x2006, kX + 1, kY));
    dispatch(Wire(0x89, true)
                 .u32(item(9))
                 .u8(25)
                 .u32(item(20))
                 .u8(26)
                 .u32(item(21))
                 .u8(200)
                 .u32(item(22))
                 .u8(0)
                 .done());
    const auto* corpse = static_cast<const CCorpse*>(find(item(9)));
    EXPECT_EQ(corpse->GetEquipment(25), item(20));
    EXPECT_EQ(corpse->GetEquipment(26), 0u);
}

TEST_F(HostileWorld, ListsEndWithTheMessageAndCorpsesReadFortyPairs) {
    // No terminating serial, and the last entry cut inside its hue.
    Bytes m = vhtest::mobileIncoming(0x200, 400, kX + 2, kY,
                                     {{item(1), vhtest::kPlain, 5, 0}, {item(2), 1104, 11, 7}}, 0, false);
    m.pop_back();
    m[1] = static_cast<uint8_t>(m.size() >> 8);
    m[2] = static_cast<uint8_t>(m.size());
    dispatch(m);
    ASSERT_NE(mobile(0x200), nullptr);
    EXPECT_EQ(mobile(0x200)->GetLayer(5), find(item(1)));
    EXPECT_EQ(find(item(2)), nullptr);

    dispatch(vhtest::worldItem(item(9), 0x2006, kX + 1, kY));
    Wire pairs(0x89, true);
    pairs.u32(item(9));
    for (uint32_t n = 1; n <= 40; ++n) pairs.u8(1).u32(item(100 + n));
    pairs.u8(2).u32(item(500));
    // ... and a layer byte whose serial the message lacks.
    dispatch(pairs.u8(3).u16(0).done());
    const auto* corpse = static_cast<const CCorpse*>(find(item(9)));
    EXPECT_EQ(corpse->GetEquipment(1), item(140));
    EXPECT_EQ(corpse->GetEquipment(2), 0u);
    EXPECT_EQ(corpse->GetEquipment(3), 0u);
}

TEST_F(HostileWorld, GraphicsAndIncrementsPastTheTablesReadEmptyRecords) {
    // 0x3FFF + 127 and 0 - 128 are outside the tile data; the objects still stand in the world.
    dispatch(Wire(0x1A, true).u32(item(1)).u16(0x8000 | 0x3FFF).u8(0x7F).u16(kX + 1).u16(kY).u8(0).done());
    dispatch(Wire(0x1A, true).u32(item(2)).u16(0x8000).u8(0x80).u16(kX + 1).u16(kY).u8(0).done());
    const CDynamicItem* high = find(item(1));
    const CDynamicItem* low = find(item(2));
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(high->GetTileFlags(), 0u);
    EXPECT_EQ(high->GetHeight(), 0);
    EXPECT_EQ(low->GetGraphicIncrement(), -128);
    EXPECT_EQ(low->GetArtImageId(), 0u);
    EXPECT_TRUE(high->inGroundList);
    EXPECT_FALSE(high->CanLift() && low->IsPile());
}

TEST_F(HostileWorld, MessagesCutShortAreReportedAndDropped) {
    const Bytes cut[] = {
        Wire(0x1A, true).u32(0x80000000 | item(1)).u16(vhtest::kPlain).done(),
        Wire(0x78, true).u32(0x200).u16(400).u16(kX).done(),
        Wire(0x89, true).u16(0).done(),
    };
    for (const Bytes& m : cut) {
        VHReport::resetForTests();
        dispatch(m);
        EXPECT_NE(std::string(VHReport::lastText()).find("too short"), std::string::npos)
            << std::hex << int(m[0]);
    }
    EXPECT_EQ(objectCount(), 0u);
}

} // namespace
