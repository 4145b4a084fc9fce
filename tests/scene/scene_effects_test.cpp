// Graphical effects: how long each kind lives and what it leaves behind, how its frames run, the
// creators' refusals, the effects that cling to a mobile and go with it, and the hued blit.
#include "render/render_effects.h"
#include "render/render_hues.h"
#include "scene/scene_effects_sandbox.h"
#include "scene/scene_mobile_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vhtest::loc;

// Creates graphical effects through the manager's creators or the fixture's MakeEffect, runs them
// by Update or to their end, and checks the state they leave. Each test describes its art, tile or
// animation data before it starts the sandbox. Effects and mobiles are tied together: an effect
// can end by itself, by delete, or with the mobile it clings to or homes in on. The live effect
// count therefore serves as the check that nothing was left over. The last test skips effect
// objects and reads the pixels of the blit itself.
constexpr uint16_t kGraphic = 500;
constexpr uint32_t kMobile = 0x00000200;

class Effects : public vhtest::EffectSandbox {};

// One row of the lifetime table. Where an end of the path is a mobile, its location stays 0 and
// the mobile supplies the place.
struct LifetimeCase {
    const char* name;
    uint8_t kind;
    bool fromMobile;
    bool toMobile;
    uint32_t source;
    uint32_t target;
    uint8_t speed;
    uint8_t duration;
    uint8_t explode;
    // Updates up to and including the one that ends the effect, so a moving effect has one more
    // than its steps: speed 0 steps by 10, 155 / 10 gives 15 steps, and the count is 16.
    int32_t ticks;
    // The effect left behind: its graphic (0 for none), ticks and z.
    uint16_t explosion;
    uint8_t explosionTicks;
    int16_t explosionZ;
};

TEST_F(Effects, EachKindLivesItsTicksAndExplodesWhereAsked) {
    start();
    const LifetimeCase cases[] = {
        // A screen distance of 155 in steps of 2 * 5 + 10: 7 steps, and the tick that arrives.
        {"moving 7 steps", 0, false, false, loc(100, 100), loc(105, 100), 5, 0, 0, 8, 0, 0, 0},
        {"moving 7 steps, exploding", 0, false, false, loc(100, 100), loc(105, 100), 5, 0, 1, 8, 14001, 13,
         0},
        {"a slower speed, more steps", 0, false, false, loc(100, 100), loc(105, 100), 0, 0, 0, 16, 0, 0, 0},
        // Closer than one step: n = 0 ends at the first tick.
        {"n = 0", 0, false, false, loc(100, 100), loc(100, 101), 20, 0, 1, 1, 14001, 13, 0},
        {"n = 0 at its own place", 0, false, false, loc(100, 100), loc(100, 100), 5, 0, 0, 1, 0, 0, 0},
        {"fixed for its duration", 2, false, false, loc(100, 100), 0, 10, 13, 0, 13, 0, 0, 0},
        {"lightning on a mobile", 1, true, false, 0, 0, 0, 0, 0, 6, 0, 0, 0},
        {"fixed on a mobile", 3, true, false, 0, 0, 10, 4, 0, 4, 0, 0, 0},
        // Homing at the target already: the arrival test holds before any move.
        {"homing at its target", 0, true, true, 0, 0, 5, 0, 1, 1, 14027, 9, 1},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh mobile at the same tile, even a row that does not use it, and
        // releases it at the end, so rows cannot influence each other.
        CMobile* mobile = mobileAt(kMobile, 100, 100);
        EffectArgs a;
        a.kind = c.kind;
        a.graphic = kGraphic;
        a.sourceLocation = c.source;
        a.targetLocation = c.target;
        a.speed = c.speed;
        a.duration = c.duration;
        a.explode = c.explode;
        CMissileGump* e = MakeEffect(a, c.fromMobile ? mobile : nullptr, c.toMobile ? mobile : nullptr);
        ASSERT_NE(e, nullptr);
        // With n = 0 a distance divided by the number of steps would be infinite or not a number,
        // and such a velocity would spoil every later position.
        EXPECT_TRUE(std::isfinite(e->velocityX) && std::isfinite(e->velocityY));
        // This uses the effect up. From here on e is no longer among the live effects, and the
        // list taken next holds just what it left behind.
        EXPECT_EQ(ticksToEnd(e), c.ticks);
        const std::vector<CMissileGump*> left = effects();
        if (c.explosion == 0) {
            EXPECT_TRUE(left.empty());
        } else {
            // The assertion stops the test before left[0] is read from an empty list.
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0]->firstGraphic, c.explosion);
            EXPECT_TRUE(left[0]->fixed);
            EXPECT_EQ(left[0]->remainingTicks, c.explosionTicks);
            EXPECT_EQ(left[0]->targetTileZ, c.explosionZ);
            // The explosion is an effect with a life of its own, and it has to run out here for
            // the closing count of 0 to hold.
            EXPECT_EQ(ticksToEnd(left[0]), c.explosionTicks);
        }
        mobile->Release();
        EXPECT_EQ(LiveEffectCount(), 0);
    }
}

TEST_F(Effects, FramesRunByTheirDelayForwardBackwardAndPingPong) {
    // The 5 gives the graphic five frames, kGraphic to kGraphic + 4, which the check of
    // lastGraphic below confirms.
    itemTile(kGraphic, 0, 5);
    start();
    struct Case {
        const char* name;
        uint8_t speed;
        uint8_t reverse;
        uint8_t pingPong;
        std::vector<int> shown;
    };
    // The frame delay is 11 - speed in a byte. Speed 10 gives 1, a new frame each tick; speed 9
    // gives 2, so the first update still shows frame 0 and the second shows 1. Backward wraps from
    // frame 0 to 4, but backward ping-pong has nowhere to go from frame 0, turns round at once and
    // shows the same frames as plain ping-pong.
    const Case cases[] = {
        {"ping-pong", 10, 0, 1, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2}},
        {"forward", 10, 0, 0, {1, 2, 3, 4, 0, 1, 2, 3, 4, 0}},
        {"backward", 10, 1, 0, {4, 3, 2, 1, 0, 4, 3, 2, 1, 0}},
        {"backward ping-pong", 10, 1, 1, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2}},
        {"every second tick", 9, 0, 0, {0, 1, 1, 2, 2, 3, 3, 4, 4, 0}},
        // 11 - 11 = 0: every tick; 11 - 12 wraps to 255: not within the duration.
        {"delay 0", 11, 0, 0, {1, 2, 3, 4, 0, 1, 2, 3, 4, 0}},
        {"delay 255", 12, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectArgs a;
        a.kind = 2;
        a.graphic = kGraphic;
        a.sourceLocation = loc(100, 100);
        a.speed = c.speed;
        // Longer than the ten updates of a row, so that the effect does not end while its frames
        // are still being read.
        a.duration = 30;
        a.reverse = c.reverse;
        a.pingPong = c.pingPong;
        CMissileGump* e = MakeEffect(a, nullptr, nullptr);
        ASSERT_NE(e, nullptr);
        // For a graphic without an animation record lastGraphic is the last graphic of the run.
        // The animated test below finds a frame index in the same field.
        EXPECT_EQ(e->lastGraphic, kGraphic + 4);
        std::vector<int> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            e->Update();
            shown.push_back(e->currentGraphic - kGraphic);
        }
        EXPECT_EQ(shown, c.shown);
        // Twenty of the thirty ticks remain, so the effect has to be removed by hand before the
        // next row.
        delete e;
    }
}

// The graphics come from the record's offsets 0, 3 and 7 instead of a run of neighbours. The start
// delay of 2 keeps offset 0 through the first update; the second shows 3, and from then on the
// interval of 1 moves on at each tick: 7, 0, 3.
TEST_F(Effects, AnAnimatedGraphicTakesItsFramesAndItsIndexStaysInsideTheOffsets) {
    fixtures::AnimDataRecord record;
    record.frames[0] = 0;
    record.frames[1] = 3;
    record.frames[2] = 7;
    record.frameCount = 3;
    record.interval = 1;
    record.startDelay = 2;
    animData_.records[kGraphic] = record;
    startWithAnimData();
    EffectArgs a;
    a.kind = 2;
    a.graphic = kGraphic;
    a.sourceLocation = loc(100, 100);
    a.duration = 50;
    CMissileGump* e = MakeEffect(a, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->animated);
    EXPECT_EQ(e->frameDelay, 2) << "the start delay first";
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        e->Update();
        shown.push_back(e->currentGraphic - kGraphic);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 7, 0, 3, 7, 0, 3}));
    // An index past the record (a patch shrank it meanwhile) starts over rather than reading past
    // the 64 offsets.
    e->lastGraphic = 200;
    // No ticks counted and a delay of 1 make the very next update take a frame, so the bad index
    // is met at once.
    e->frameTicks = 0;
    e->frameDelay = 1;
    e->Update();
    EXPECT_EQ(e->lastGraphic, 0);
    EXPECT_EQ(e->currentGraphic, kGraphic);
}

TEST_F(Effects, TheCreatorsRefuseUnknownKindsAndMobileKindsWithoutAMobile) {
    start();
    // Kinds 1 and 3 need a mobile and get none; 4 and 200 are not kinds at all. Both creators must
    // refuse them without leaving a half-made effect in the count.
    for (const uint8_t kind : {1, 3, 4, 200}) {
        CGumpManager::CreateEffect(kind, nullptr, nullptr, kGraphic, loc(100, 100), 0, loc(101, 100), 0, 5,
                                   10, 0, 0, 0, 0, 0, 0);
        CGumpManager::CreateEffectNoHue(kind, nullptr, nullptr, kGraphic, loc(100, 100), 0, loc(101, 100), 0,
                                        5, 10, 0, 0, 0, 0);
        // Without the cast the byte would be printed as a character.
        EXPECT_EQ(LiveEffectCount(), 0) << int(kind);
    }
    // The target lies ten tiles away along x, a slanted line on the screen, so an angle that stays
    // 0 shows that the fixed direction was honoured.
    CGumpManager::CreateEffectNoHue(0, nullptr, nullptr, 1, loc(100, 100), 0, loc(110, 100), 0, 5, 0, 0, 0, 1,
                                    0);
    ASSERT_EQ(LiveEffectCount(), 1) << "graphic 1 is an effect like any other";
    const CMissileGump* e = effects()[0];
    EXPECT_TRUE(e->IsMoving());
    EXPECT_FALSE(e->rotate) << "a fixed direction";
    EXPECT_EQ(e->angle, 0);
}

TEST_F(Effects, AHomingEffectFollowsItsTargetsStepsAndArrives) {
    start();
    CMobile* target = mobileAt(kMobile, 100, 100);
    CMissileGump* e = CGumpManager::CreateDragEffectLocToObj(kGraphic, loc(90, 100), 0, target, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->IsHoming());
    // Kept from before the target moves. The way from (90, 100) to (100, 100) runs down and right
    // on the screen, while the way to (100, 110) runs almost straight down, so the angle has to
    // change.
    const uint8_t angle = e->angle;
    e->Update();
    // The mobile leaves the draw list before its position changes and is filed again afterwards,
    // so that it is not left under its old tile.
    target->RemoveFromDrawList();
    target->SetPosition(100, 110, 0);
    target->AddToDrawList();
    e->Update();
    EXPECT_EQ(e->targetTileY, 110) << "the step is taken up on the next tick";
    EXPECT_NE(e->angle, angle) << "and the effect turns towards it";
    EXPECT_GT(ticksToEnd(e), 0);
    // Released after the effect has ended, since an effect still homing in would go with its
    // target and not arrive.
    target->Release();
}

// A clinging effect larger than the mobile widens its rectangle by half the excess on each side, and
// the mobile keeps that half as its margins, anew at each computation.
TEST_F(Effects, AClingingEffectWidensTheMobileAndItKeepsTheMargins) {
    // Against a rectangle of 20 x 10 the excess is 40 and 21. Half of each is 20 and, rounded
    // down, 10, so the height grows to 30 and not to 31.
    addArt(kGraphic, 60, 31, 0x7FFF);
    start();
    CMobile* mobile = mobileAt(kMobile, 100, 100);
    EffectArgs a;
    a.kind = 3;
    a.speed = 10;
    a.duration = 40;
    a.graphic = kGraphic;
    CMissileGump* effect = MakeEffect(a, mobile, nullptr);
    ASSERT_NE(effect, nullptr);
    // The second pass begins with a fresh rectangle and must give the same margins; margins that
    // added up would read 40 and 20.
    for (int pass = 0; pass < 2; ++pass) {
        plat::Rect r{0, 0, 20, 10};
        GrowRectForEffects(*mobile, &r);
        EXPECT_EQ(r, (plat::Rect{-20, -10, 40, 20}));
        EXPECT_EQ(std::vector<int32_t>({mobile->GetEffectMarginX(), mobile->GetEffectMarginY()}),
                  std::vector<int32_t>({20, 10}))
            << pass;
    }
    // Deleting the effect takes it off the mobile, but the margins are checked after the next
    // computation, which sets them back to 0.
    delete effect;
    plat::Rect r{0, 0, 20, 10};
    GrowRectForEffects(*mobile, &r);
    EXPECT_EQ(r, (plat::Rect{0, 0, 20, 10}));
    EXPECT_EQ(std::vector<int32_t>({mobile->GetEffectMarginX(), mobile->GetEffectMarginY()}),
              std::vector<int32_t>({0, 0}));
    mobile->Release();
}

TEST_F(Effects, EffectsOnAMobileChainOldestFirstAndGoWithTheMobile) {
    start();
    CMobile* mobile = mobileAt(kMobile, 100, 100);
    CMobile* other = mobileAt(kMobile + 1, 104, 100);
    EffectArgs a;
    a.kind = 3;
    a.speed = 10;
    a.duration = 40;
    a.graphic = kGraphic;
    CMissileGump* first = MakeEffect(a, mobile, nullptr);
    a.graphic = kGraphic + 10;
    MakeEffect(a, mobile, nullptr);
    // This one flies from the other mobile towards this one. It counts as live but does not cling,
    // so the attached list below has two entries and not three.
    CGumpManager::CreateDragEffectObjToObj(kGraphic, other, mobile, 0, 1, 1);
    ASSERT_EQ(LiveEffectCount(), 3);

    std::array<AttachedEffect, 4> attached;
    ASSERT_EQ(GetAttachedEffects(*mobile, attached), 2);
    EXPECT_EQ(attached[0].graphic, kGraphic);
    EXPECT_EQ(attached[1].graphic, kGraphic + 10);
    // Removing the oldest tests the head of the chain: the second effect has to move up to the
    // first place.
    delete first;
    ASSERT_EQ(GetAttachedEffects(*mobile, attached), 1);
    EXPECT_EQ(attached[0].graphic, kGraphic + 10);

    // The clinging one and the one homing in on it go with it, without an explosion.
    mobile->Release();
    // The homing effect is gone although the mobile it came from still lives, and an explosion
    // would have shown up in this count.
    EXPECT_EQ(LiveEffectCount(), 0);
    other->Release();
}

TEST_F(Effects, AHueIsATableRowAndOneOutsideTheTableDrawsThroughRowZero) {
    constexpr uint16_t source = 0x2A55;
    addArt(kGraphic, 4, 4, source);
    start();
    setHueRow(33);
    // The row is indexed by the green bits. The source has red 10, green 18 and blue 21, so an
    // index from another channel would give another colour. The sandbox's hueColour goes by red
    // and does not fit here.
    const int32_t green = (source >> 5) & 31;
    struct Case {
        uint32_t hue;
        uint16_t expected;
    };
    // Hue 33 is row 33 itself, without the shift by one that item hues have. 0x80000021 has 33 in
    // its low bits, but the whole word is taken as the row and so lies outside the table. Hue 0
    // leaves the art as it is.
    const Case cases[] = {
        {33, static_cast<uint16_t>(green << 10 | (31 - green) << 5 | 1)},
        {3000, HueManager::HueRow(0)[green]},
        {0x80000021, HueManager::HueRow(0)[green]},
        {0, source},
    };
    for (const Case& c : cases) {
        std::fill(pixels_.begin(), pixels_.end(), 0x1234);
        DrawEffectArtAt(kGraphic, 0, 10, 20, whole(), c.hue, 0);
        EXPECT_EQ(at(10, 20), c.expected) << c.hue;
        EXPECT_EQ(at(13, 23), c.expected) << c.hue;
        // The first pixel right of the 4 x 4 image keeps the background, so the blit did not run
        // over its width.
        EXPECT_EQ(at(14, 20), 0x1234) << c.hue;
    }
}

} // namespace
