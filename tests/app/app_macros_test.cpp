// TargetNext as the application wires it: each press shows the next mobile as the current target
// and makes it the last target.
#include "app/app_state.h"
#include "gump/gump.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "session/handlers_catalogue.h"
#include "session/handlers_world_sandbox.h"
#include "support/login_sandbox.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Presses TargetNext through the macro player with two mobiles in the world and follows the choice
// into the last-target record and the gump list. The mobiles arrive as packets, InstallMacros
// connects the action to the application, and TearDown undoes that before the login sandbox goes.
class AppMacros : public vhtest::LoginSandbox {
protected:
    void SetUp() override {
        LoginSandbox::SetUp();
        CApp::InstallMacros();
    }
    void TearDown() override {
        CApp::UninstallMacros();
        ResetMacroPlayer();
        LoginSandbox::TearDown();
    }
    static void targetNext() {
        MacroRecord macro;
        macro.actions[0].type = MA_TargetNext;
        macro.actionCount = 1;
        RunMacroAction(&macro, 0);
    }
    // Walks the whole gump list from the top, so a bar left behind by an earlier press would be
    // counted.
    static size_t targetBars() {
        size_t n = 0;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) n += g->IsTargetGump() ? 1 : 0;
        return n;
    }
};

TEST_F(AppMacros, TargetNextShowsEachMobileInTurnAsTheLastTarget) {
    dispatch(vhtest::mobileIncoming(0x2001, 400, 100, 100, {}));
    dispatch(vhtest::mobileIncoming(0x2002, 400, 101, 100, {}));
    // Choosing the same serial twice would leave one entry in the set, so a size of 2 proves the
    // second press moved on.
    std::set<uint32_t> chosen;
    for (int press = 0; press < 2; ++press) {
        targetNext();
        const PacketManager::LastTargetRecord& last = PacketManager::LastTarget();
        EXPECT_EQ(last.kind, 1u);
        ASSERT_NE(CObjectManager::FindObject(last.serial), nullptr);
        EXPECT_TRUE(CObjectManager::FindObject(last.serial)->IsMobile());
        chosen.insert(last.serial);
        EXPECT_EQ(targetBars(), 1u) << "the bar replaces the one before it";
    }
    EXPECT_EQ(chosen.size(), 2u) << "the second press chose another mobile";
}

} // namespace
