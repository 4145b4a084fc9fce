// The rotation tables, the rotated box, and the rotated blitters: a marker turned by quarter and
// half turns, and every variant against the per-pixel form that looks each source pixel up anew.
#include "fixtures/art_writer.h"
#include "render/render_rotate.h"
#include "render/render_sprites.h"
#include "render_reference.h"

#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The tables hold 16.16 fixed point, 65536 being 1.0, over 256 steps to a full turn, so 64 is a
// quarter. Values are cut, not rounded: at 32 the product 0.70710678 * 65536 is 46340.95 and the
// entry is 46340.
TEST(RotationTables, KnownValues) {
    const TrigTables& t = GetTrigTables();
    const struct {
        int angle;
        int32_t cos, sin;
    } rows[] = {{0, 65536, 0},  {1, 65516, 1608},     {16, 60547, 25079}, {32, 46340, 46340},
                {64, 0, 65536}, {100, -50660, 41575}, {128, -65536, 0},   {192, 0, -65536}};
    for (const auto& r : rows) {
        EXPECT_EQ(t.cos[static_cast<size_t>(r.angle)], r.cos) << r.angle;
        EXPECT_EQ(t.sin[static_cast<size_t>(r.angle)], r.sin) << r.angle;
    }
    // Bit 15 has no say in the grey, so 0xFFFF gives the same 25 as 0x7FFF. 0x0421 has 1 in each
    // channel and comes out as 0, because the division rounds down.
    EXPECT_EQ(GreyOf(0x7FFF), 25);
    EXPECT_EQ(GreyOf(0xFFFF), 25);
    EXPECT_EQ(GreyOf(0x7C00), 5);
    EXPECT_EQ(GreyOf(0x001F), 10);
    EXPECT_EQ(GreyOf(0x0421), 0);

    // The result keeps its sign: a negative quarter turn is -64, not 192. A caller that indexes a
    // table with it has to wrap it first.
    EXPECT_EQ(RadiansToAngle256(std::numbers::pi_v<float> / 2), 64);
    EXPECT_EQ(RadiansToAngle256(-std::numbers::pi_v<float> / 2), -64);
    EXPECT_EQ(RadiansToAngle256(std::numbers::pi_v<float>), 128);
    EXPECT_EQ(RadiansToAngle256(0.0f), 0);
}

// The direction is atan2(dy, dx) in 256ths plus 64, with y growing downwards, so 0 points up and
// 64 right. (-5, -5) gives -96 + 64 = -32, which is not wrapped to 224, while (-5, 0) gives 128 +
// 64 = 192. Equal points count as angle 0 and give 64.
TEST(RotationTables, DirectionFromDeltaIsAQuarterTurnOnFromTheAngle) {
    const struct {
        int32_t dx, dy, direction;
    } cases[] = {
        {0, -5, 0}, {5, 0, 64}, {0, 5, 128}, {-5, 0, 192}, {-5, -5, -32}, {5, -5, 32}, {3, 3, 96}, {0, 0, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionFromDelta(100, 200, 100 + c.dx, 200 + c.dy), c.direction) << c.dx << "," << c.dy;
}

TEST(RotationTables, RotateRect) {
    // A zero angle must hand back the exact box. The second one is 9 x 11 with negative corners,
    // so its centre falls on a half and any rounding loss would show.
    for (const plat::Rect r : {plat::Rect{100, 50, 140, 70}, plat::Rect{-5, -3, 4, 8}}) {
        plat::Rect same = r;
        RotateRect(0, &same);
        EXPECT_EQ(same, r);
    }
    plat::Rect r{100, 50, 140, 70};
    RotateRect(64, &r);
    EXPECT_EQ(r, (plat::Rect{110, 40, 130, 80})) << "40 x 20 becomes 20 x 40 about (120, 60)";
    // A half turn swaps opposite corners, yet the result still has left below right and top below
    // bottom.
    r = {100, 50, 140, 70};
    RotateRect(128, &r);
    EXPECT_EQ(r, (plat::Rect{100, 50, 140, 70}));
}

// Fixture with a 40 x 40 target that the blitters reach through SetDrawTarget, by raw pointer and
// a pitch counted in pixels. A test that replaces the storage of target_ has to call SetDrawTarget
// again.
class RotatedBlit : public ::testing::Test {
protected:
    static constexpr int kPitch = 40;
    static constexpr int kHeight = 40;

    void SetUp() override {
        target_.assign(kPitch * kHeight, 0);
        SetDrawTarget(target_.data(), kPitch);
    }
    // The draw target points into target_, which dies with the fixture, so the span state is reset
    // after each test.
    void TearDown() override { ResetSpanState(); }

    // (column, row) of each target pixel that is not 0.
    std::vector<std::pair<int, int>> marked() const {
        std::vector<std::pair<int, int>> at;
        // Row-major scan, so the list is ordered by row and then column: index 576 is 576 % 40 =
        // 16, 576 / 40 = 14, the pixel (16, 14).
        for (int i = 0; i < kPitch * kHeight; ++i)
            if (target_[static_cast<size_t>(i)] != 0) at.emplace_back(i % kPitch, i / kPitch);
        return at;
    }

    std::vector<uint16_t> target_;
};

TEST_F(RotatedBlit, AMarkerTurnsAboutTheCentre) {
    // 9 x 9, centre (4, 4), one pixel at column 6, row 4.
    std::vector<uint16_t> pixels(81, 0);
    // Drawn at (10, 10) the centre lands on (14, 14) and the marker two columns to its right, at
    // (16, 14). Angle 64 moves it below the centre, to (14, 16), so angles grow clockwise on
    // screen, and 256 has to act as 0.
    pixels[4 * 9 + 6] = 0x7FFF;
    const std::vector<uint8_t> art = fixtures::encodeStaticArt(9, 9, pixels);
    const struct {
        int angle;
        std::pair<int, int> at;
    } rows[] = {{0, {16, 14}}, {64, {14, 16}}, {128, {12, 14}}, {256, {16, 14}}};
    for (const auto& r : rows) {
        std::fill(target_.begin(), target_.end(), 0);
        DrawRotated(art, {0, 0, 9, 9}, 10, 10, r.angle, {0, 0, kPitch, kHeight});
        EXPECT_EQ(marked(), (std::vector<std::pair<int, int>>{r.at})) << r.angle;
    }
    std::fill(target_.begin(), target_.end(), 0);
    // The right edge of a clip is exclusive: 14 leaves out column 14, where the quarter turn puts
    // the marker.
    DrawRotated(art, {0, 0, 9, 9}, 10, 10, 64, {0, 0, 14, kHeight});
    EXPECT_TRUE(marked().empty()) << "clipped away";
}

TEST_F(RotatedBlit, EveryVariantEqualsThePerPixelForm) {
    // Red is i % 31 and blue is 7, so no entry is 0 or has bit 15 set, and a wrong index shows as
    // a wrong red. Only entries 0 and 31 share a colour. The row goes in at 40, the number the
    // hued calls below pass.
    std::vector<HueManager::HueEntry> rows(1);
    for (int i = 0; i < 32; ++i)
        rows[0].colours[static_cast<size_t>(i)] = static_cast<uint16_t>(0x0400 * (i % 31) + 7);
    HueManager::ReplaceEntries(40, rows);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> size(1, 24), angle(0, 255), offset(-12, 12), position(-10, 30);
    std::uniform_int_distribution<int> colour(0, 0x7FFF);
    const TrigTables& trig = GetTrigTables();
    for (int round = 0; round < 200; ++round) {
        const int w = size(random), h = size(random);
        std::vector<uint16_t> pixels(static_cast<size_t>(w * h));
        // In every third round the picture is wholly transparent and the target must stay as it
        // was. As 3 and 4 share no factor, each of the four variants meets such rounds.
        for (uint16_t& p : pixels) p = round % 3 == 0 ? 0 : static_cast<uint16_t>(colour(random));
        const std::vector<uint8_t> art = fixtures::encodeStaticArt(w, h, pixels);
        const ref::Picture picture = *ref::decodeStaticArt(art);
        const int a = angle(random);
        // The box may reach outside the picture, or be empty when right falls below left; the
        // loops below then visit nothing. Braces evaluate left to right, so the random draws keep
        // a fixed order.
        const plat::Rect box{offset(random), offset(random), w + offset(random), h + offset(random)};
        const int x = position(random), y = position(random);
        // Left and top are 0 to 12, right and bottom 28 to 40, so the clip is never empty and
        // never leaves the target.
        const plat::Rect clip{std::abs(offset(random)), std::abs(offset(random)),
                              kPitch - std::abs(offset(random)), kHeight - std::abs(offset(random))};
        const int variant = round % 4;
        const uint8_t mode = static_cast<uint8_t>(1 + round % 7);
        SelectBlendTable(mode);
        const ref::Table table = ref::blendTable(mode);

        std::vector<uint16_t> expected(target_.size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<uint16_t>((i * 2654435761u) >> 17);
        // Assigning a vector may change its buffer, so the draw target is set again before
        // drawing.
        target_ = expected;
        SetDrawTarget(target_.data(), kPitch);
        for (int ty = std::max(y, clip.top); ty < std::min(y + box.bottom - box.top, clip.bottom); ++ty) {
            for (int tx = std::max(x, clip.left); tx < std::min(x + box.right - box.left, clip.right); ++tx) {
                // Each target pixel is turned back to a source pixel about the centre (w / 2, h /
                // 2), with v pointing up. For the 9 x 9 marker at angle 64, target offset (4, 6)
                // gives u = 0, v = -2, then c = 2 + 4 = 6 and r = 4, the marked pixel.
                const int64_t u = box.left + (tx - x) - w / 2, v = h / 2 - (box.top + (ty - y));
                // The shift rounds towards minus infinity, so a product of -1 becomes -1 and not
                // 0. A blitter that cut towards zero would pick a neighbouring pixel on one side
                // of the centre.
                const int64_t c = ((u * trig.cos[a] - v * trig.sin[a]) >> 16) + w / 2;
                const int64_t r = h / 2 - ((u * trig.sin[a] + v * trig.cos[a]) >> 16);
                if (c < 0 || c >= w || r < 0 || r >= h) continue;
                const uint16_t s = picture.at(static_cast<int>(c), static_cast<int>(r));
                // Transparency is decided on the source colour, before any hue lookup; entry 0 of
                // the row is 7 and would otherwise be drawn.
                if (s == 0) continue;
                uint16_t& d = expected[static_cast<size_t>(ty * kPitch + tx)];
                const uint16_t hueByGreen = rows[0].colours[(s >> 5) & 31];
                // Red enters at half weight, as its top four bits. 0x7FFF gives (31 + 15 + 31) / 3
                // = 25 and 0x7C00 gives 15 / 3 = 5, as in the GreyOf checks. The blended hue
                // variant indexes by green alone.
                const uint16_t hueByGrey =
                    rows[0].colours[(((s >> 5) & 31) + ((s >> 11) & 15) + (s & 31)) / 3];
                d = variant == 0   ? ref::blendPixel(table, d, s)
                    : variant == 1 ? ref::blendPixel(table, d, hueByGreen)
                    : variant == 2 ? hueByGrey
                                   : s;
            }
        }
        switch (variant) {
        case 0:
            DrawRotatedBlend(art, box, x, y, a, clip);
            break;
        case 1:
            DrawRotatedHueBlend(art, box, x, y, a, clip, 40);
            break;
        case 2:
            DrawRotatedHue(art, box, x, y, a, clip, 40);
            break;
        default:
            DrawRotated(art, box, x, y, a, clip);
            break;
        }
        // The whole target is compared, so a write outside the box or the clip fails as well.
        ASSERT_EQ(target_, expected) << "round " << round << " variant " << variant << " angle " << a;
    }
}

} // namespace
