// Mobiles on chairs: when a mobile counts as seated, the seated rectangle, the picture against its
// hit test pixel for pixel, the bend it shows, and the seated highlights.
#include "chat/chat_help_queue.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "scene/scene_sit_pose.h"
#include "scene_figure_sandbox.h"
#include "world/world_player_mobile.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr uint16_t kEastChair = 2863;
constexpr uint16_t kBodyColour = 0x7FFF;
constexpr uint16_t kShirtColour = 0x001F;
constexpr uint16_t kBackground = 0x1234;

class SitDrawTest : public vhtest::FigureSandbox {
protected:
    void SetUp() override {
        FigureSandbox::SetUp();
        // Seated facing east: a tall body and a shorter shirt over it.
        addAnimation(SitAnimationRecord(400, 2), 20, 60, kBodyColour);
        addAnimation(SitAnimationRecord(602, 2), 16, 30, kShirtColour);
        // Standing, facing west, for when the mobile does not sit.
        addAnimation(AnimationId(AnimLayout::k175, 0, 3, 400), 20, 60, kBodyColour);
        itemTile(0x1002, 602, 5);
    }

    CMobile* seatedMobile(int16_t chairZ = 0) {
        CObj* chair = NewStaticObj(kEastChair);
        chair->SetPosition(10, 10, chairZ);
        chair->AddToDrawList();
        auto* mobile = new CMobile(0x5000, 400);
        mobile->SetPosition(10, 10, 0);
        mobile->SetDrawZ(0);
        mobile->SetDirection(6);
        wear(*mobile, 0x1002, 5);
        mobile->AddToDrawList();
        int32_t x = 0, y = 0;
        GetMobileAnchor(*mobile, &x, &y);
        DrawManager::SetScroll(x - 100, y - 120);
        return mobile;
    }

    void redraw(CMobile& mobile) {
        std::fill(pixels_.begin(), pixels_.end(), kBackground);
        mobile.Draw(whole());
    }
};

TEST_F(SitDrawTest, AMobileOnAChairIsDrawnAsItsHitTestSeesIt) {
    start();
    CMobile* mobile = seatedMobile();
    ASSERT_TRUE(IsSittingOnChair(*mobile));
    EXPECT_EQ(g_SitPose.chair, FindSitChair(kEastChair));

    redraw(*mobile);
    EXPECT_EQ(g_SitPose.direction, 2) << "facing west, the chair turns it east";
    const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
    int drawn = 0, shirt = 0, firstRow = kHeight;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint16_t p = at(x, y);
            const int hit = mobile->HitTestSitting(x + sx, y + sy);
            if (p == kBackground) {
                ASSERT_EQ(hit, 0) << x << "," << y;
                continue;
            }
            ASSERT_EQ(hit, p) << x << "," << y;
            ++drawn;
            shirt += p == kShirtColour ? 1 : 0;
            firstRow = std::min(firstRow, y);
        }
    }
    EXPECT_GT(drawn, 600);
    EXPECT_GT(shirt, 100);
    // The head (pose row 20) shows 12 rows lower, and the chair moves the figure 6 more: pose top at
    // canvas row 120 - 80.
    EXPECT_EQ(firstRow, 40 + 20 + 12 + 6);
}

TEST_F(SitDrawTest, TheSeatedRectangleHoldsBodyAndLayersWithRoomAround) {
    start();
    CMobile* mobile = seatedMobile();
    int32_t x = 0, y = 0;
    GetMobileAnchor(*mobile, &x, &y);
    // Facing east the frames are mirrored: 20 wide anchored 14 from the left, the shirt 16 wide 11
    // from the left; 16 more on three sides and 32 below.
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x - 14 - 16, y - 60 - 16, x + 6 + 16, y + 32}));
    EXPECT_EQ(mobile->GetCellShift(), 0);

    mobile->SetStatusFlags(0x80);
    mobile->ComputeRect();
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x, y, x, y})) << "hidden";
    redraw(*mobile);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), kBackground), kWidth * kHeight);

    // Only a player in body 987 sees the hidden, in grey.
    setHueRow(994);
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 987));
    redraw(*mobile);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), vhtest::FigureSandbox::hueColour(kBodyColour)) > 300,
              true);
}

TEST_F(SitDrawTest, ASelectedSeatedMobileIsDrawnWhollyInItsHighlight) {
    setHueRow(52);
    start();
    CMobile* mobile = seatedMobile();
    HelpQueueSelection = 0x5000;
    redraw(*mobile);
    HelpQueueSelection = kNoHelpQueueSelection;
    const std::set<uint16_t> allowed = {kBackground, hueColour(kBodyColour), hueColour(kShirtColour),
                                        hueColour(0x4210)};
    for (const uint16_t p : pixels_) ASSERT_TRUE(allowed.count(p) != 0) << p;
    EXPECT_GT(std::count(pixels_.begin(), pixels_.end(), hueColour(kShirtColour)), 100) << "clothes included";
}

TEST_F(SitDrawTest, ARiderOrAMobileBesideTheSeatStands) {
    addAction(AnimLayout::k65, 226, 0, 11);
    itemTile(16032, 226);
    start();
    CMobile* mobile = seatedMobile(2);
    EXPECT_FALSE(IsSittingOnChair(*mobile)) << "two above the chair";
    mobile->SetPosition(10, 10, 1);
    EXPECT_TRUE(IsSittingOnChair(*mobile));
    mobile->SetStepMovesLeft(3);
    EXPECT_FALSE(IsSittingOnChair(*mobile)) << "walking";
    mobile->SetStepMovesLeft(0);
    wear(*mobile, 16032, 25);
    EXPECT_FALSE(IsSittingOnChair(*mobile)) << "riding";
}

// The chair test as a walk of the whole cell, the reference for the walk of a few keys: the chair
// row found, or -1.
int32_t chairByWholeWalk(const CMobile& mobile) {
    for (const CDrawItem* item = DrawMapThingie::Head(mobile.GetX(), mobile.GetY()); item != nullptr;
         item = item->GetNext()) {
        if (item->GetX() != mobile.GetX() || item->GetY() != mobile.GetY()) continue;
        if (std::abs(item->GetZ() - mobile.GetZ()) >= 2 || !item->IsObj() || item->IsMobile()) continue;
        const int32_t chair = FindSitChair(item->GetGraphic());
        if (chair >= 0) return chair;
    }
    return -1;
}

TEST_F(SitDrawTest, InACrowdedCellTheChairFoundIsTheWholeWalksChair) {
    // Chairs filed a key below and a key above their height: the reach of the walk's keys.
    itemTile(2894, 0, 0, kTileBackground);
    itemTile(2895, 0);
    tiles_.items[2895].height = 3;
    start();
    const std::array<uint16_t, 4> chairs{2862, kEastChair, 2894, 2895};
    auto* mobile = new CMobile(0x5000, 400);
    mobile->SetPosition(10, 10, 0);
    mobile->AddToDrawList();
    std::mt19937 random(57);
    std::vector<CObj*> seats;
    auto addObj = [&](uint16_t graphic, int16_t x, int16_t z) {
        CObj* obj = NewStaticObj(graphic);
        obj->SetPosition(x, 10, z);
        obj->AddToDrawList();
        return obj;
    };
    // A cell crowded at every height with plain objects and mobiles at the tile and 64 away.
    for (int i = 0; i < 2000; ++i) {
        const int16_t x = random() % 3 == 0 ? 74 : 10;
        const auto z = static_cast<int16_t>(random() % 60 - 20);
        if (random() % 6 == 0) {
            auto* other = new CMobile(0x6000 + static_cast<uint32_t>(i), 400);
            other->SetPosition(x, 10, z);
            other->AddToDrawList();
        } else {
            addObj(static_cast<uint16_t>(100 + random() % 50), x, z);
        }
    }
    auto expectSameAnswers = [&](const char* what) {
        for (int16_t z = -25; z <= 45; ++z) {
            mobile->SetPosition(10, 10, z);
            const int32_t expected = chairByWholeWalk(*mobile);
            g_SitPose.chair = -7;
            ASSERT_EQ(IsSittingOnChair(*mobile), expected >= 0) << what << ", mobile at " << z;
            if (expected >= 0) {
                ASSERT_EQ(g_SitPose.chair, expected) << what << ", mobile at " << z;
            }
        }
    };
    expectSameAnswers("no chair");
    // A plain object that becomes a chair where it stands, in a cell that held no seat.
    CObj* plain = addObj(120, 10, 30);
    plain->SetGraphic(2862);
    mobile->SetPosition(10, 10, 31);
    EXPECT_TRUE(IsSittingOnChair(*mobile)) << "a graphic changed while filed";
    plain->SetGraphic(120);
    expectSameAnswers("the chair a plain object again");
    // Chairs just out of reach: 64 tiles away in the same cell, two above and two below.
    seats.push_back(addObj(kEastChair, 74, 5));
    seats.push_back(addObj(kEastChair, 10, 12));
    seats.push_back(addObj(2862, 10, 8));
    mobile->SetPosition(10, 10, 10);
    EXPECT_FALSE(IsSittingOnChair(*mobile));
    mobile->SetPosition(10, 10, 5);
    EXPECT_FALSE(IsSittingOnChair(*mobile)) << "the chair at this height stands 64 tiles away";
    expectSameAnswers("chairs out of reach");
    // The background chair one below and the tall one one above, each alone in reach.
    CObj* low = addObj(2894, 10, 19);
    mobile->SetPosition(10, 10, 20);
    EXPECT_TRUE(IsSittingOnChair(*mobile)) << "a background chair one below";
    low->SetGraphic(120);
    CObj* tall = addObj(2895, 10, 27);
    mobile->SetPosition(10, 10, 26);
    EXPECT_TRUE(IsSittingOnChair(*mobile)) << "a tall chair one above";
    tall->SetGraphic(120);
    // Chairs of every kind at many heights, two at some, so the first in the cell must win.
    for (int i = 0; i < 40; ++i)
        seats.push_back(
            addObj(chairs[random() % chairs.size()], 10, static_cast<int16_t>(random() % 40 - 10)));
    expectSameAnswers("many chairs");
    // The plain object a chair again among the others, and chairs that stop being one or go.
    plain->SetGraphic(2895);
    mobile->SetPosition(10, 10, 31);
    EXPECT_EQ(IsSittingOnChair(*mobile), chairByWholeWalk(*mobile) >= 0);
    for (size_t i = 0; i < seats.size(); i += 2) seats[i]->SetGraphic(120);
    for (size_t i = 1; i < seats.size(); i += 4) seats[i]->RemoveFromDrawList();
    expectSameAnswers("chairs changed and gone");
    for (CObj* seat : seats) seat->SetGraphic(120);
    plain->SetGraphic(120);
    expectSameAnswers("no chair left");
}

} // namespace
