// The circle of transparency: its radius limits, which form of the blend it takes, that the shift
// form gives what the division form gives, the span wrapper inside and outside the circle, and
// which objects fade.
#include "render/render_draw_sandbox.h"
#include "render/render_pixels.h"
#include "render/render_sprites.h"
#include "scene/scene_circle_trans.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The reference that both forms of the blend are held to: a mean of each channel, weighted by the
// squared distance d2. It needs 0 <= d2 <= r2 and r2 above 0, since r2 - d2 is cast to unsigned
// and would wrap below zero. The division truncates: old 0 and new 31 at d2 = 4, r2 = 16 give 124
// / 16 = 7.
uint16_t blendByDivision(uint16_t n, uint16_t o, int32_t d2, int32_t r2) {
    const auto mix = [&](uint32_t ov, uint32_t nv) {
        return (ov * uint32_t(r2 - d2) + nv * uint32_t(d2)) / uint32_t(r2);
    };
    return pixel::rgb(mix(pixel::red(o), pixel::red(n)), mix(pixel::green(o), pixel::green(n)),
                      mix(pixel::blue(o), pixel::blue(n)));
}

TEST(CircleTrans, RadiusLimitsAndTheBlendForms) {
    // Pairs of the radius asked for and the radius kept. A radius below 2 is raised to 2 and one
    // above 256 is lowered to 256.
    const std::pair<int, int> radii[] = {{1, 2}, {300, 256}, {64, 64}, {100, 100}};
    for (const auto& [asked, kept] : radii) {
        CircleTrans::SetRadius(asked);
        EXPECT_EQ(CircleTrans::Get().radius, kept);
    }
    CircleTrans::SetRadius(64);
    EXPECT_EQ(CircleTrans::Get().shift, 12) << "4096 = 2^12";
    CircleTrans::SetRadius(100);
    EXPECT_EQ(CircleTrans::Get().shift, 0) << "10000 is divided";
    // Squares of 4096, 4 and 65536 are powers of two, while 10000 is not, so both forms of the
    // blend are compared with the division.
    for (int radius : {64, 100, 2, 256}) {
        CircleTrans::SetRadius(radius);
        const int32_t r2 = radius * radius;
        // Covers the centre, the rim and the steps just inside each. The thirds and halves give
        // weights whose products seldom divide evenly, which is where rounding would differ.
        for (int32_t d2 : {0, 1, r2 / 3, r2 / 2, r2 - 1, r2}) {
            // The new pixel is brighter in one pair and darker in another. A shift applied to a
            // negative difference rounds down while a division truncates, so both signs have to be
            // tried.
            for (const auto& [n, o] :
                 {std::pair<uint16_t, uint16_t>{0x7FFF, 0}, {0x1234, 0x6B5A}, {0, 0x7FFF}}) {
                EXPECT_EQ(CircleTrans::Blend(n, o, d2), blendByDivision(n, o, d2, r2)) << radius << " " << d2;
            }
        }
        EXPECT_EQ(CircleTrans::Blend(0x7FFF, 0x1234, 0), 0x1234) << "the old pixel at the centre";
        EXPECT_EQ(CircleTrans::Blend(0x7FFF, 0x1234, r2), 0x7FFF) << "the new one at the rim";
    }
    // The radius is static and outlives this test; the loop has left it at 256.
    CircleTrans::SetRadius(64);
}

// The wrapper is given only a destination pointer, the source and a length, so it has to work out
// the screen position from the pointer and the draw target. The two rows in front of screen row 0
// make an ignored offset show up as a circle in the wrong place.
TEST(CircleTrans, TheSpanBlendsInsideTheCircleAndRunsTheRealSpanOutside) {
    constexpr int32_t kPitch = 64;
    constexpr uint16_t kOld = 0x1234, kNew = 0x7FFF;
    std::array<uint16_t, kPitch * 40> buffer{};
    // The ring's offset: screen row 0 starts two rows into the buffer.
    SetDrawTarget(buffer.data(), kPitch, 2 * kPitch);
    CircleTrans::SetPos(20, 10);
    CircleTrans::SetRadius(4);
    std::array<uint16_t, kPitch> source;
    source.fill(kNew);
    // Column 21 is one step from the centre, well inside the circle, so its zero pixel shows how
    // each span treats transparency while blending.
    source[21] = 0;
    const auto row = [&](int32_t y) { return buffer.data() + 2 * kPitch + y * kPitch; };
    for (const SpanFunction real : {SpanCopy, SpanCopyTrans}) {
        // Starts each pass from the old picture, as the pass before has already written to rows 10
        // and 15.
        buffer.fill(kOld);
        CircleTrans::CircleSpan(real, row(10), source.data(), kPitch);
        CircleTrans::CircleSpan(real, row(15), source.data(), kPitch);
        EXPECT_EQ(row(10)[20], kOld) << "the old picture at the centre";
        // Column 18 is 2 away from the centre at 20, so d2 is 4 out of 16. Column 24 is 4 away and
        // d2 reaches 16, where the blend gives the new pixel alone.
        EXPECT_EQ(row(10)[18], CircleTrans::Blend(kNew, kOld, 4));
        EXPECT_EQ(row(10)[24], kNew) << "the rim";
        EXPECT_EQ(row(10)[25], kNew) << "outside, the real span";
        EXPECT_EQ(row(10)[0], kNew);
        // Row 15 is 5 below the centre with a radius of 4, so no column of it is inside and the
        // whole row goes to the real span.
        EXPECT_EQ(row(15)[20], kNew) << "a row beyond the radius";
        // A transparent source pixel: the plain copy blends it in, a transparent span leaves the old.
        EXPECT_EQ(row(10)[21], real == SpanCopy ? CircleTrans::Blend(0, kOld, 1) : kOld);
        EXPECT_EQ(row(9)[20], kOld) << "other rows untouched";
    }
    // The target points into a local array, so it is cleared before the array goes out of scope.
    SetDrawTarget(nullptr, 0);
    CircleTrans::Init();
}

class CircleObjects : public vhtest::DrawMapSandbox {
protected:
    void SetUp() override {
        vhtest::DrawMapSandbox::SetUp();
        CObjectManager::AllocateTileData();
        MapManager::SetPlayerPosition(kC, kC, 0);
        DrawManager::Recentre();
        // Puts the player's tile at (320, 240) on the screen, where the cases below expect the
        // circle to be.
        DrawManager::SetScroll(vhtest::worldColumnX(kC, kC) - 320, vhtest::worldRowY(kC, kC, 0) - 240);
        CircleTrans::Init();
        SetPlayerForTest(std::make_unique<CPlayerMobile>(1, 400));
        g_pPlayerObject->SetPosition(kC, kC, 0);
    }
    void TearDown() override {
        // Undoes the set-up in reverse: the player goes first, while the tile data and the draw
        // map still exist.
        g_pPlayerObject.reset();
        CObjectManager::FreeTileData();
        vhtest::DrawMapSandbox::TearDown();
    }
    static constexpr int16_t kC = 1000;
};

TEST_F(CircleObjects, TallStaticsOverThePlayerUnderTheCircleFade) {
    struct Case {
        const char* what;
        uint16_t graphic;
        int16_t x, y, z;
        int32_t height;
        bool seeThrough;
    };
    // The wall and the low object differ only in height, 20 against 5, and the kept graphic
    // differs from the wall only in its number. The far one is moved by (+12, -12), which keeps
    // its depth but shifts it 24 columns of 22 pixels, 528 to the right.
    const Case cases[] = {
        {"a wall over the player", 100, kC + 1, kC + 1, 0, 20, true},
        {"a low one", 100, kC + 1, kC + 1, 0, 5, false},
        {"one of the kept graphics", 6040, kC + 1, kC + 1, 0, 20, false},
        {"far from the circle", 100, kC + 12, kC - 12, 0, 20, false},
    };
    for (const Case& c : cases) {
        vhtest::TestObj obj(c.graphic, 0, c.height, vhtest::Picture::solid(-22, -40, 44, 84, 1));
        obj.SetPosition(c.x, c.y, c.z);
        obj.AddToDrawList();
        EXPECT_EQ(CircleTrans::IsSeeThrough(obj), c.seeThrough) << c.what;
        // The object is local to the loop and must leave the draw list before it is destroyed, or
        // the list would keep a dangling pointer.
        obj.RemoveFromDrawList();
    }
    // Stands on the same tile as the wall that fades, so the place is not what rules it out.
    CDynamicItem item(0x40000001u, 100);
    item.SetPosition(kC + 1, kC + 1, 30);
    EXPECT_FALSE(CircleTrans::IsSeeThrough(item)) << "items the server sends never fade";
}

} // namespace
