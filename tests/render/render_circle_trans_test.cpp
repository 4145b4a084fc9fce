// The circle of transparency: its radius limits, which form of the blend it takes, and that the
// shift form gives what the division form gives.
#include "render/circle_trans.h"
#include "render/render_pixels.h"

#include <gtest/gtest.h>

namespace {

// The expected value, computed the plain way: the old pixel weighs r2 - d2 and the new one d2, and
// each channel's sum is divided by r2, rounding down. With r2 = 4096, d2 = 1365, old 0 and new 31
// a channel gives 42315 / 4096 = 10.
uint16_t blendByDivision(uint16_t n, uint16_t o, int32_t d2, int32_t r2) {
    const auto mix = [&](uint32_t ov, uint32_t nv) {
        return (ov * uint32_t(r2 - d2) + nv * uint32_t(d2)) / uint32_t(r2);
    };
    return pixel::rgb(mix(pixel::red(o), pixel::red(n)), mix(pixel::green(o), pixel::green(n)),
                      mix(pixel::blue(o), pixel::blue(n)));
}

TEST(CircleTrans, RadiusLimitsAndTheBlendForms) {
    const std::pair<int, int> radii[] = {{1, 2}, {300, 256}, {64, 64}, {100, 100}};
    for (const auto& [asked, kept] : radii) {
        CircleTrans::SetRadius(asked);
        EXPECT_EQ(CircleTrans::Get().radius, kept);
    }
    CircleTrans::SetRadius(64);
    EXPECT_EQ(CircleTrans::Get().shift, 12) << "4096 = 2^12";
    CircleTrans::SetRadius(100);
    EXPECT_EQ(CircleTrans::Get().shift, 0) << "10000 is divided";
    for (int radius : {64, 100, 2, 256}) {
        CircleTrans::SetRadius(radius);
        const int32_t r2 = radius * radius;
        // For radius 2 these distances are 0, 1, 1, 2, 3 and 4; for the others the thirds and
        // halves fall where rounding down matters.
        for (int32_t d2 : {0, 1, r2 / 3, r2 / 2, r2 - 1, r2}) {
            for (const auto& [n, o] :
                 {std::pair<uint16_t, uint16_t>{0x7FFF, 0}, {0x1234, 0x6B5A}, {0, 0x7FFF}}) {
                EXPECT_EQ(CircleTrans::Blend(n, o, d2), blendByDivision(n, o, d2, r2)) << radius << " " << d2;
            }
        }
        EXPECT_EQ(CircleTrans::Blend(0x7FFF, 0x1234, 0), 0x1234) << "the old pixel at the centre";
        EXPECT_EQ(CircleTrans::Blend(0x7FFF, 0x1234, r2), 0x7FFF) << "the new one at the rim";
    }
    // The radius is static state that outlives the test, so it does not stay at the loop's last
    // value, 256.
    CircleTrans::SetRadius(64);
}

} // namespace
