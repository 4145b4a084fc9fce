// The macro actions that reach the world: Arm/Disarm describes the weapon it moves in the drag
// record, and LastSkill and LastSpell repeat the skill used and the spell cast last.
#include "core/game_flags.h"
#include "gump/gump_macros.h"
#include "handlers_items_sandbox.h"
#include "net/outgoing.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;

class MacroActions : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        ResetMacroPlayer();
        g_bInGame = true;
    }
    void TearDown() override {
        g_bInGame = false;
        ResetMacroPlayer();
        ItemsSandbox::TearDown();
    }
    static void run(int32_t type, int32_t argument = 0) {
        MacroRecord macro;
        macro.actions[0].type = type;
        macro.actions[0].argument = argument;
        macro.actionCount = 1;
        RunMacroAction(&macro, 0);
    }
};

TEST_F(MacroActions, ArmAndDisarmDescribeTheWeaponInTheDragRecord) {
    constexpr uint32_t kPackWorn = 0x40000050, kSword = 0x40000051;
    constexpr uint16_t kSwordGraphic = 0x0F5E, kSwordHue = 0x0021;
    dispatch(vhtest::equipItem(kPackWorn, vhtest::kPack, 21, vhtest::kPlayer));
    dispatch(vhtest::equipItem(kSword, kSwordGraphic, 1, vhtest::kPlayer, kSwordHue));
    (void)sent();

    // Disarm the right hand: the sword lifted from the player into the backpack.
    run(MA_ArmDisarm, 2);
    const DragState& drag = CObjectManager::Drag();
    EXPECT_EQ(drag.serial, kSword);
    EXPECT_EQ(drag.graphic, kSwordGraphic);
    EXPECT_EQ(drag.hue, kSwordHue);
    EXPECT_EQ(drag.sourceMobile, vhtest::kPlayer);
    Bytes expected = vhtest::pickUp(kSword, 0);
    const Bytes drop = vhtest::dropItem(kSword, 0xFFFF, 0xFFFF, 0, kPackWorn);
    expected.insert(expected.end(), drop.begin(), drop.end());
    EXPECT_EQ(sent(), expected);

    // The server put it in the pack; arming it again lifts it from no container or mobile.
    dispatch(vhtest::addToContainer(kSword, kSwordGraphic, kPackWorn));
    CObjectManager::Drag() = DragState{};
    MacroActionDelay = 0;
    run(MA_ArmDisarm, 2);
    EXPECT_EQ(drag.serial, kSword);
    EXPECT_EQ(drag.graphic, kSwordGraphic);
    EXPECT_EQ(drag.sourceContainer, 0u);
    EXPECT_EQ(drag.sourceMobile, 0u);
    const Bytes armed = sent();
    const Bytes lift = vhtest::pickUp(kSword, 0);
    ASSERT_GE(armed.size(), lift.size());
    EXPECT_EQ(Bytes(armed.begin(), armed.begin() + static_cast<std::ptrdiff_t>(lift.size())), lift);
}

TEST_F(MacroActions, LastSkillAndLastSpellRepeatWhatWasSentLast) {
    // Nothing used yet: nothing is sent.
    run(MA_LastSkill);
    run(MA_LastSpell);
    EXPECT_TRUE(sent().empty());

    Outgoing().TextCommand(0x24, "12 0");
    Outgoing().TextCommand(0x56, "7");
    EXPECT_EQ(LastSkillUsed, 12);
    EXPECT_EQ(LastSpellCast, 6);
    const Bytes first = sent();
    run(MA_LastSkill);
    run(MA_LastSpell);
    EXPECT_EQ(sent(), first);
    // A text command of another kind, or one without a number, changes neither.
    Outgoing().TextCommand(0x24, "x");
    Outgoing().TextCommand(0x58, "3");
    EXPECT_EQ(LastSkillUsed, 12);
    EXPECT_EQ(LastSpellCast, 6);
}

} // namespace
