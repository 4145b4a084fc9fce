// Mobile drawing: a spy on the frame blits checks the order of a mounted, dressed mobile in every
// direction, the hues and highlights, the player's own rules, the rectangles, and that picking
// tests the very frames that are drawn.
#include "chat/chat_help_queue.h"
#include "gump/gump_game_view.h"
#include "gump/gump_test_hooks.h"
#include "scene/scene_figure.h"
#include "scene/scene_mobile_frames.h"
#include "scene_figure_sandbox.h"
#include "world/world_player_mobile.h"
#include "world/world_pools.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using vhtest::SeenBlit;

// The layers after the body in drawing order, by direction, transcribed apart from the client.
const std::vector<std::vector<int>> kOrder = {
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 20, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 21, 20, 2},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
    {25, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 20},
};

// Each frame in these tests is recognised by its width alone: the body is 10, the mount 11 and the
// garments 21 to 30. A new frame needs a width of its own, or the expected blits can no longer
// tell two pictures apart.
constexpr uint16_t kBodyWidth = 10;
constexpr uint16_t kMountWidth = 11;
constexpr uint16_t kMountItem = 16032;
constexpr uint16_t kHorse = 226;

// A worn item: its graphic, layer, the animation it draws and the width that names that frame.
struct Garment {
    uint16_t graphic;
    uint8_t layer;
    uint16_t animation;
    uint16_t width;
    bool drawn;
};
// With a hood on 22: the hair and the beard go, and so does layer 13; layer 3 hides under 24.
const std::vector<Garment> kOutfit = {
    {0x1000, 1, 600, 21, true},   {0x1001, 2, 601, 22, true},   {0x1002, 5, 602, 23, true},
    {0x1003, 13, 603, 24, false}, {0x1004, 20, 604, 25, true},  {0x204E, 22, 605, 26, true},
    {0x203B, 11, 606, 27, false}, {0x2040, 16, 607, 28, false}, {0x1005, 24, 608, 29, true},
    {0x1006, 3, 609, 30, false},
};

class MobileDrawTest : public vhtest::FigureSandbox {
protected:
    // A human on a horse wearing the outfit, all standing still; frames for every direction.
    void dressedRider(int32_t standingAction = 25, int32_t mountAction = 2) {
        // The defaults are the actions of a standing rider, 25 for the body and its clothes, and
        // of a standing horse, 2. Every test that uses this helper calls it before start().
        addAction(AnimLayout::k175, 400, standingAction, kBodyWidth);
        addAction(AnimLayout::k65, kHorse, mountAction, kMountWidth);
        itemTile(kMountItem, kHorse);
        // The garments marked as not drawn get tiles and frames too, so their absence from the
        // blits comes from the hiding rules and not from missing art.
        for (const Garment& g : kOutfit) {
            itemTile(g.graphic, g.animation, g.layer);
            addAction(AnimLayout::k175, g.animation, standingAction, g.width);
        }
    }

    // The serial 0x1000 is also what the highlight test passes as attack target, status bar mobile
    // and help queue selection, so the numbers must stay equal.
    CMobile* makeRider() {
        auto* mobile = new CMobile(0x1000, 400);
        mobile->SetStanding(true);
        wear(*mobile, kMountItem, 25);
        for (const Garment& g : kOutfit) wear(*mobile, g.graphic, g.layer);
        return mobile;
    }

    // Builds the blits of one draw: both shadows, body before mount, then the mount, the body and
    // the garments. Shadows keep hue 0 whatever hues are passed. Directions 0 to 2 are mirrored, 3
    // to 7 are not. For direction 3 the garment widths come out as 25, 23, 29, 26, 21, 22, which
    // makes ten blits in all.
    std::vector<SeenBlit> expectedRider(int direction, uint16_t hue = 0, uint16_t mountHue = 0) const {
        const bool mirrored = direction <= 2;
        std::vector<SeenBlit> want = {{true, kBodyWidth, 0, mirrored},
                                      {true, kMountWidth, 0, mirrored},
                                      {false, kMountWidth, mountHue, mirrored},
                                      {false, kBodyWidth, hue, mirrored}};
        // Entry 0 is layer 25, the mount, which is already in the list ahead of the body, so the
        // walk starts at 1.
        for (size_t entry = 1; entry < kOrder[static_cast<size_t>(direction)].size(); ++entry) {
            for (const Garment& g : kOutfit) {
                if (g.layer == kOrder[static_cast<size_t>(direction)][entry] && g.drawn)
                    want.push_back({false, g.width, hue, mirrored});
            }
        }
        return want;
    }
};

TEST_F(MobileDrawTest, AMountedDressedMobileDrawsShadowsMountRiderThenLayersInTheOrderOfItsDirection) {
    dressedRider();
    start();
    CMobile* mobile = makeRider();
    for (int direction = 0; direction < 8; ++direction) {
        mobile->SetDirection(static_cast<uint8_t>(direction));
        // The spy's list grows with each draw; without the clear, the second direction would be
        // compared with the blits of two.
        vhtest::seenBlits().clear();
        mobile->Draw(whole());
        EXPECT_EQ(blits(), expectedRider(direction)) << "direction " << direction;
    }
}

TEST_F(MobileDrawTest, HuesFollowTheOwnHueTheRemapAndThePartialHueFlag) {
    dressedRider();
    // Replaces the tile that dressedRider() set for the layer 5 garment, so it must follow that
    // call. Only the flag is new; the animation stays 602 and the width 23.
    itemTile(0x1002, 602, 5, kTilePartialHue);
    // Both lines map a body to itself, so the frames and widths stay as they are and only the last
    // number, the hue, shows in the result.
    defs_.lines["body.def"] = {"400 {400} 77", "226 {226} 66"};
    start();
    CMobile* mobile = makeRider();
    mobile->SetDirection(3);
    mobile->GetLayer(5)->SetDrawHue(44);
    mobile->Draw(whole());
    std::vector<SeenBlit> seen = blits();
    // Stops the test here if blits are missing, since fixed positions are read next: 0 and 1 are
    // the shadows, 2 the mount, 3 the body.
    ASSERT_EQ(seen.size(), expectedRider(3).size());
    EXPECT_EQ(seen[2].hue, 66) << "the mount takes its creature's remap value";
    EXPECT_EQ(seen[3].hue, 77) << "a body without a hue takes its remap value";
    for (const SeenBlit& b : seen) {
        if (b.width == 23) {
            // The garment's own hue 44 arrives with the top bit set: 0x8000 | 44 is 0x802C.
            EXPECT_EQ(b.hue, 0x8000 | 44) << "partial-hue tile data";
        }
    }

    vhtest::seenBlits().clear();
    // The remap to 77 is still loaded, so this shows that the mobile's own hue wins over it.
    mobile->SetHue(33);
    mobile->Draw(whole());
    EXPECT_EQ(blits()[3].hue, 33);
}

TEST_F(MobileDrawTest, HighlightsReplaceOneAnotherInTheirOrder) {
    dressedRider();
    // Each hue equals its place in the list, counted from 1, so the hue seen tells which entry was
    // chosen.
    g_ConfigOptions.highlightHues = {1, 2, 3, 4, 5, 6};
    start();
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 400));
    CMobile* mobile = makeRider();
    mobile->SetDirection(3);
    // The expected hue below is the fifth entry: 105 is highlighted as notoriety 5.
    mobile->SetNotoriety(105);
    // Redraws and returns the hues of the body and the garments, leaving out the shadows and the
    // mount.
    const auto bodyAndLayers = [&] {
        vhtest::seenBlits().clear();
        mobile->Draw(whole());
        std::vector<uint16_t> hues;
        for (const SeenBlit& b : blits())
            if (!b.shadow && b.width != kMountWidth) hues.push_back(b.hue);
        return hues;
    };
    // Ten blits less two shadows and the mount leave seven: the body and six garments.
    const size_t drawn = expectedRider(3).size() - 3;
    EXPECT_EQ(bodyAndLayers(), std::vector<uint16_t>(drawn, 0));

    g_pPlayerObject->SetAttackTarget(0x1000);
    EXPECT_EQ(bodyAndLayers(), std::vector<uint16_t>(drawn, 5)) << "the configured hue of notoriety 5";
    // The attack target stays set from here on, so each new state is tested on top of the earlier
    // ones: 995 replaces 5, and then 53 replaces 995.
    mobile->SetStatusFlags(0x80);
    EXPECT_EQ(bodyAndLayers(), std::vector<uint16_t>(drawn, 995));
    HelpQueueSelection = 0x1000;
    EXPECT_EQ(bodyAndLayers(), std::vector<uint16_t>(drawn, 53));
    // The selection is a global, so it is put back at once; otherwise 53 would cover the checks
    // that follow.
    HelpQueueSelection = kNoHelpQueueSelection;

    mobile->SetStatusFlags(0);
    g_pPlayerObject->SetAttackTarget(0);
    g_pPlayerObject->SetStatusBarMobile(0x1000);
    mobile->SetNotoriety(7);
    EXPECT_EQ(bodyAndLayers(), std::vector<uint16_t>(drawn, 0)) << "notoriety 7 has no highlight";
    SetGameViewWarningForTest(true);
}

TEST_F(MobileDrawTest, AGhostPlayerSeesEveryoneGreyButItself) {
    dressedRider();
    // With this flag a hue would carry 0x8000, as in the hue test. The plain 995 expected below
    // shows that the grey covers the whole garment.
    itemTile(0x1002, 602, 5, kTilePartialHue);
    // Action 4 is the standing pose without a mount. It is loaded for body 400 only, so the ghost
    // in body 402 can show width 10 only by borrowing that shape.
    addAction(AnimLayout::k175, 400, 4, kBodyWidth);
    start();
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 402));
    CMobile* mobile = makeRider();
    mobile->SetDirection(3);
    mobile->Draw(whole());
    EXPECT_EQ(blits(), expectedRider(3, 995, 995));

    // The ghost itself: not grey, no shadow of its own.
    vhtest::seenBlits().clear();
    g_pPlayerObject->SetDirection(3);
    g_pPlayerObject->SetStanding(true);
    g_pPlayerObject->Draw(whole());
    const std::vector<SeenBlit> want = {{false, kBodyWidth, 0, false}};
    EXPECT_EQ(blits(), want) << "a ghost is drawn in the shape of the living";
}

TEST_F(MobileDrawTest, AHiddenPlayerIsGreyAndCastsNoShadowButItsMountDoes) {
    dressedRider();
    start();
    SetPlayerForTest(std::make_unique<CPlayerMobile>(0x99, 400));
    CPlayerMobile& player = *g_pPlayerObject;
    player.SetStanding(true);
    player.SetDirection(3);
    wear(player, kMountItem, 25, 9);
    wear(player, 0x1002, 5, 8);
    // Flag 0x80 marks the player as hidden. The list below then starts with the mount's shadow,
    // with none for the body before it.
    player.SetStatusFlags(0x80);
    player.Draw(whole());
    const std::vector<SeenBlit> want = {{true, kMountWidth, 0, false},
                                        {false, kMountWidth, 995, false},
                                        {false, kBodyWidth, 995, false},
                                        {false, 23, 995, false}};
    EXPECT_EQ(blits(), want);
}

TEST_F(MobileDrawTest, RectanglesMakeRoomForTheShadowAndTheMount) {
    // Direction 3 uses the stored direction 0 unmirrored, so one frame per body is enough while
    // the mobile keeps facing that way.
    addAnimation(AnimationId(AnimLayout::k175, 4, 0, 400), 30, 40);
    addAnimation(AnimationId(AnimLayout::k110, 2, 0, 151), 30, 40);
    addAction(AnimLayout::k175, 400, 25, 30, 40);
    addAction(AnimLayout::k65, kHorse, 2, 60, 20);
    addAnimation(AnimationId(AnimLayout::k175, 4, 0, 401), 100, 10);
    itemTile(kMountItem, kHorse);
    start();
    auto* mobile = new CMobile(0x2000, 400);
    mobile->SetStanding(true);
    mobile->SetDirection(3);
    mobile->ComputeRect();
    int32_t x = 0, y = 0;
    GetMobileAnchor(*mobile, &x, &y);
    // 30 wide, anchored 10 from the left, 40 high standing on the anchor; half its height more to
    // the right for its shadow.
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x - 10, y - 40, x + 20 + 20, y}));
    plat::Rect full;
    // The full rectangle is the body's frame alone: its right edge is x + 20, without the 20 that
    // the shadow adds above.
    mobile->ComputeFullRect(&full);
    EXPECT_EQ(full, (plat::Rect{x - 10, y - 40, x + 20, y}));

    mobile->SetBody(151);
    mobile->ComputeRect();
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x - 10, y - 40, x + 20, y})) << "body 151 casts no shadow";

    mobile->SetBody(400);
    // The result joins rider and horse: the top, y - 40, comes from the rider, as the horse is
    // only 20 high, while left and right come from the wider horse.
    wear(*mobile, kMountItem, 25);
    mobile->ComputeRect();
    // The horse: 60 wide from 20 left of the anchor, and half its width more.
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x - 20, y - 40, x + 40 + 30, y}));
    // The body reaches 20 right of the anchor, and (20 + 22) / 44 is 0. Measured on the horse,
    // which reaches 40, it would be 62 / 44, which is 1.
    EXPECT_EQ(mobile->GetCellShift(), 0) << "the shift follows the body's own frame";
    // Body 401 has a frame for action 4 only, so the mount must go before the body can be measured
    // standing. The shift is then 89 / 44, which is 2.
    mobile->GetLayer(25)->Release();
    mobile->SetBody(401);
    mobile->ComputeRect();
    EXPECT_EQ(mobile->GetCellShift(), (67 + 22) / 44) << "100 wide, anchored 33 from its left";

    mobile->SetBody(1200);
    mobile->ComputeRect();
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x, y, x, y})) << "no animation: the anchor point";
    mobile->SetBody(402);
    // The ghost shares the shape of body 400, which has frames here for actions 4 and 25 but none
    // for walking.
    mobile->SetStanding(false);
    mobile->ComputeRect();
    EXPECT_EQ(mobile->GetRect(), (plat::Rect{x, y, x, y})) << "a walking ghost has no frame here";
}

TEST_F(MobileDrawTest, PickingTestsTheFramesThatAreDrawn) {
    // A walking mobile: its body and its shirt cycle through nine frames, each named by its width.
    const auto nineFrames = [](uint16_t firstWidth) {
        fixtures::AnimRecordDescription d;
        for (int frame = 0; frame < 9; ++frame) {
            fixtures::AnimFrameImage f;
            f.width = static_cast<uint16_t>(firstWidth + frame);
            f.height = 3;
            f.indices.assign(static_cast<size_t>(f.width) * 3, 1);
            d.frames.push_back(f);
        }
        return fixtures::encodeAnimation(d);
    };
    // Five stored directions serve all eight, the other three being mirrored. Widths run from 40
    // to 48 for the body and 60 to 68 for the shirt, so the two never overlap.
    for (int32_t d = 0; d < 5; ++d) {
        anims_[static_cast<uint32_t>(AnimationId(AnimLayout::k175, 0, d, 400))] = nineFrames(40);
        anims_[static_cast<uint32_t>(AnimationId(AnimLayout::k175, 0, d, 602))] = nineFrames(60);
    }
    itemTile(0x1002, 602, 5);
    start();
    auto* mobile = new CMobile(0x3000, 400);
    wear(*mobile, 0x1002, 5);
    // Twelve steps pass the end of the nine frames, so the wrap is tested too: counter 9 shows
    // width 40 again and counter 11 shows 42. They also take in all eight directions.
    for (int32_t counter = 0; counter < 12; ++counter) {
        mobile->SetFrameCounter(counter);
        mobile->SetDirection(static_cast<uint8_t>(counter % 8));
        vhtest::seenBlits().clear();
        mobile->Draw(whole());
        const std::vector<FrameBlit> seen = vhtest::seenBlits();
        // One shadow, the body and the shirt, in that order; the indexes below rely on it.
        ASSERT_EQ(seen.size(), 3u);
        bool mirror = false;
        // Comparing the data pointers proves that both sides use the very same stored frame, not
        // merely an equal one. The call also fills in mirror, so it must come before the check of
        // mirrored.
        EXPECT_EQ(seen[1].runs.data(), CurrentMobileFrame(*mobile, 400, &mirror).runs.data()) << counter;
        EXPECT_EQ(seen[1].mirrored, mirror);
        EXPECT_EQ(seen[1].width, 40 + counter % 9);
        EXPECT_EQ(seen[2].runs.data(), CurrentMobileFrame(*mobile, 602, &mirror).runs.data()) << counter;
    }
}

} // namespace
