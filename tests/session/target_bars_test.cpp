// The target bars and the quest arrow: a bar per kind that replaces its forerunner and tells the
// server when the mobile's status is shown no more, a fill cut to the mobile's values, the bars
// that go with their mobile, and the arrow that the server points, hides and hears clicks from.
#include "fixtures/hues_writer.h"
#include "gump/gump_targeting.h"
#include "handlers_items_sandbox.h"
#include "render/render_hues.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_pointer_gump.h"
#include "windows/windows_target_gump.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint32_t kOrc = 0x00000200, kWolf = 0x00000201;

Bytes statusQuery(uint32_t serial) {
    return Wire(0x34).u32(0xEDEDEDED).u8(4).u32(serial).done();
}
Bytes closeStatus(uint32_t serial) {
    return Wire(0xBF, true).u16(12).u32(serial).done();
}

class TargetBars : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        dispatch(vhtest::mobileIncoming(kOrc, 400, vhtest::kX + 2, vhtest::kY, {}));
        dispatch(vhtest::mobileIncoming(kWolf, 400, vhtest::kX, vhtest::kY + 2, {}));
        sent();
    }
    static std::vector<std::pair<int32_t, uint32_t>> bars() {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (const CTargetGump* b = TargetGumps::Oldest(); b != nullptr; b = b->newer)
            out.emplace_back(b->kind, b->serial);
        return out;
    }
    using Bars = std::vector<std::pair<int32_t, uint32_t>>;
};

TEST_F(TargetBars, EachKindHasOneBarAndAReplacedBarClosesTheStatus) {
    ASSERT_NE(TargetGumps::OpenLastTarget(mobile(kOrc)), nullptr);
    EXPECT_EQ(sent(), statusQuery(kOrc));
    // The same mobile as combatant: both bars stay, and the first found is the older.
    CTargetGump* combatant = TargetGumps::OpenCombatant(mobile(kOrc));
    EXPECT_EQ(sent(), statusQuery(kOrc));
    EXPECT_EQ(bars(), (Bars{{1, kOrc}, {2, kOrc}}));
    EXPECT_NE(TargetGumps::FindBySerial(kOrc), combatant);
    EXPECT_EQ(TargetGumps::FindBySerial(kWolf), nullptr);

    TargetGumps::OpenLastTarget(mobile(kWolf));
    Bytes both = closeStatus(kOrc);
    const Bytes query = statusQuery(kWolf);
    both.insert(both.end(), query.begin(), query.end());
    EXPECT_EQ(sent(), both);
    EXPECT_EQ(bars(), (Bars{{2, kOrc}, {1, kWolf}}));

    TargetGumps::CloseKind(2);
    EXPECT_EQ(sent(), closeStatus(kOrc));
    TargetGumps::CloseKind(2);
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_EQ(bars(), (Bars{{1, kWolf}}));
    EXPECT_EQ(TargetGumps::OpenCombatant(nullptr), nullptr);
}

TEST_F(TargetBars, TheFillIsCutToTheMobilesValues) {
    // Every hue a ramp that keeps each pixel lit.
    const std::vector<fixtures::HueRecord> hues(100, fixtures::rampHue(0x0100));
    ASSERT_TRUE(fixtures::writeBytes(hd() / "hues.mul", fixtures::buildHuesFile(hues)));
    const HueManager::CHueManager hueTable;
    CTargetGump* bar = TargetGumps::OpenLastTarget(mobile(kOrc));
    ASSERT_NE(bar, nullptr);
    const auto filled = [bar](int32_t column) {
        return FramePixels(bar->frames[0])[2 * static_cast<size_t>(bar->pitch) + column] != 0;
    };
    const struct {
        int32_t current, maximum;
        int32_t columns;
    } cases[] = {{1, 1, 34}, {17, 34, 17}, {0, 50, 0}, {60, 50, 34}, {5, 0, 34}, {1, 3, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.maximum);
        TargetGumps::SetValues(kOrc, c.current, c.maximum);
        EXPECT_EQ(bar->current, c.current);
        if (c.columns > 0) {
            EXPECT_TRUE(filled(c.columns - 1));
        }
        EXPECT_FALSE(filled(c.columns));
    }
}

TEST_F(TargetBars, BarsGoWithTheirMobile) {
    TargetGumps::OpenLastTarget(mobile(kOrc));
    TargetGumps::OpenCombatant(mobile(kWolf));
    sent();
    // The combatant leaves: its bar goes on its next update.
    dispatch(vhtest::deleteObject(kWolf));
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        CGump* const next = g->next;
        if (g->IsTargetGump()) g->Update();
        g = next;
    }
    EXPECT_EQ(bars(), (Bars{{1, kOrc}}));
    // The last target deleted by the server: every kind goes at once.
    TargetGumps::OpenCombatant(mobile(kOrc));
    dispatch(vhtest::deleteObject(kOrc));
    EXPECT_EQ(bars(), Bars{});
}

TEST_F(TargetBars, PickingAMobileForTheServerOpensTheLastTargetsBar) {
    dispatch(Wire(0x6C).u8(0).u32(7).u8(0).u32(0).u32(0).u32(0).done());
    WorldTarget picked;
    picked.kind = WorldTarget::Kind::Object;
    picked.serial = kOrc;
    PacketManager::SendTargetPick(&picked);
    EXPECT_EQ(bars(), (Bars{{1, kOrc}}));
    // The same target again keeps its bar; the player never gets one.
    dispatch(Wire(0x6C).u8(0).u32(8).u8(0).u32(0).u32(0).u32(0).done());
    CTargetGump* const first = TargetGumps::FindBySerial(kOrc);
    PacketManager::SendTargetPick(&picked);
    EXPECT_EQ(TargetGumps::FindBySerial(kOrc), first);
    dispatch(Wire(0x6C).u8(0).u32(9).u8(0).u32(0).u32(0).u32(0).done());
    picked.serial = vhtest::kPlayer;
    PacketManager::SendTargetPick(&picked);
    EXPECT_EQ(bars(), (Bars{{1, kOrc}}));
}

TEST_F(TargetBars, TheQuestArrowIsShownHiddenAndHeard) {
    dispatch(Wire(0xBA).u8(1).u16(1010).u16(990).done());
    CPointerGump* arrow = QuestArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(arrow->targetX, 1010u);
    EXPECT_EQ(arrow->targetY, 990u);
    // Hidden, it keeps its tile; shown again, it takes the new one; the same arrow throughout.
    dispatch(Wire(0xBA).u8(0).u16(5).u16(6).done());
    EXPECT_EQ(QuestArrow(), arrow);
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_EQ(arrow->targetX, 1010u);
    dispatch(Wire(0xBA).u8(1).u16(1001).u16(1002).done());
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(arrow->targetY, 1002u);
    dispatch(Bytes{0xBA, 1, 0, 1, 0});
    EXPECT_NE(lastReport().find("HandleQuestArrow"), std::string::npos) << lastReport();
    EXPECT_EQ(arrow->targetX, 1001u);

    sent();
    arrow->HandleLButtonUp(1, 1);
    EXPECT_EQ(sent(), Wire(0xBF, true).u16(7).u8(0).done());
    arrow->HandleRButtonUp(1, 1);
    EXPECT_EQ(sent(), Wire(0xBF, true).u16(7).u8(1).done());
}

TEST_F(TargetBars, TheArrowsPictureFollowsItsDirectionInEighths) {
    const struct {
        int32_t direction;
        uint32_t art;
    } cases[] = {{-63, 4500}, {-32, 4500}, {-31, 4501}, {0, 4501},   {31, 4501},
                 {32, 4502},  {95, 4503},  {96, 4504},  {191, 4506}, {192, 4507}};
    for (const auto& c : cases) EXPECT_EQ(CPointerGump::ArtForDirection(c.direction), c.art) << c.direction;
}

} // namespace
