// The light and time handlers: what each message changes, what it leaves alone, and what a short
// or impossible message does.
#include "core/time_source.h"
#include "render/render_dirty_rect.h"
#include "render/render_lighting.h"
#include "render/render_test_hooks.h"
#include "session/handlers_catalogue.h"
#include "support/report_sandbox.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class LightHandlers : public vhtest::ReportSandbox {
protected:
    void SetUp() override {
        ReportSandbox::SetUp();
        ResetDirtyRectsForTests();
    }
    void TearDown() override {
        PacketManager::HandleGlobalLight(std::vector<uint8_t>{0x4F, 0});
        if (g_pPlayerObject) PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 7, 0});
        g_pPlayerObject.reset();
        g_GameHour = g_GameMinute = g_GameSecondCounter = 0;
        ResetDirtyRectsForTests();
        ReportSandbox::TearDown();
    }
};

TEST_F(LightHandlers, GlobalLightRedrawsOnlyWhenTheLevelChanges) {
    PacketManager::HandleGlobalLight(std::vector<uint8_t>{0x4F, 18});
    EXPECT_EQ(g_GlobalLightLevel, 18);
    EXPECT_TRUE(IsFullRedrawPending());
    ResetDirtyRectsForTests();
    PacketManager::HandleGlobalLight(std::vector<uint8_t>{0x4F, 18});
    EXPECT_FALSE(IsFullRedrawPending()) << "the same level again";
    PacketManager::HandleGlobalLight(std::vector<uint8_t>{0x4F});
    EXPECT_EQ(g_GlobalLightLevel, 18) << "a short message changes nothing";
    EXPECT_FALSE(IsFullRedrawPending());
}

TEST_F(LightHandlers, PersonalLightIsThePlayersAndCountsOnceWhereverItArrives) {
    SetPlayerForTest(std::make_unique<CPlayerMobile>(7));
    PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 8, 12});
    EXPECT_EQ(g_pPlayerObject->GetPersonalLight(), 0) << "another serial";
    // Before the player is placed the level is only kept; placing adds it, once.
    PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 7, 12});
    EXPECT_EQ(g_pPlayerObject->GetPersonalLight(), 12);
    EXPECT_EQ(g_PersonalLightLevel, 0);
    EXPECT_FALSE(IsFullRedrawPending());
    g_pPlayerObject->PlaceInWorld(100, 100, 0);
    EXPECT_EQ(g_PersonalLightLevel, 12);
    ResetDirtyRectsForTests();
    // Placed, a new level moves the view's by the change. The level is signed.
    PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 7, 0xFE});
    EXPECT_EQ(g_PersonalLightLevel, -2);
    EXPECT_TRUE(IsFullRedrawPending());
    PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 7});
    EXPECT_EQ(g_PersonalLightLevel, -2) << "a short message changes nothing";
    // A light an item of the world gives the view stays when the player's changes.
    g_PersonalLightLevel += 5;
    PacketManager::HandlePersonalLight(std::vector<uint8_t>{0x4E, 0, 0, 0, 7, 4});
    EXPECT_EQ(g_PersonalLightLevel, 9);
    g_PersonalLightLevel -= 5;
}

TEST_F(LightHandlers, TimeSetsTheGameClock) {
    struct Case {
        std::vector<uint8_t> message;
        int hour, minute, counter;
    };
    const Case cases[] = {
        {{0x5B, 19, 45, 59}, 19, 45, 19}, {{0x5B, 0, 0, 2}, 0, 0, 0},
        {{0x5B, 24, 0, 0}, 0, 0, 0},  // no such hour: kept
        {{0x5B, 12, 60, 0}, 0, 0, 0}, // no such minute
        {{0x5B, 12, 30}, 0, 0, 0},    // short
    };
    for (const Case& c : cases) {
        g_GameHour = g_GameMinute = g_GameSecondCounter = 0;
        PacketManager::HandleTime(c.message);
        EXPECT_EQ(g_GameHour, c.hour);
        EXPECT_EQ(g_GameMinute, c.minute);
        EXPECT_EQ(g_GameSecondCounter, c.counter);
    }
}

} // namespace
