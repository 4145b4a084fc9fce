// The textured triangle's fast rows, eight or sixteen pixels at a time, against the plain per-pixel
// form: many seeded triangles of random shapes, clips, textures, shades and fillers, every pixel.
#include "render_land_sandbox.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

class LandTriangleRows : public vhtest::LandSandbox {
protected:
    void SetUp() override {
        vhtest::LandSandbox::SetUp();
        // The grey table, which the grey filler reads.
        start();
        ASSERT_NE(GraphicManager::GreyOf(0x7FFF), 0);
    }
    void TearDown() override {
        AllowWideLandRows(true);
        vhtest::LandSandbox::TearDown();
    }
};

TEST_F(LandTriangleRows, FastRowsDrawWhatThePlainFormDraws) {
    constexpr int32_t kPitch = 260, kRows = 190;
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "sixteen at a time where the processor can" : "eight at a time");
        AllowWideLandRows(wide);
        std::mt19937 random(wide ? 5701u : 5702u);
        const auto pick = [&random](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        std::vector<uint16_t> texels(128 * 128);
        std::vector<uint16_t> background(size_t{kPitch} * kRows), fast, plain;
        int32_t drawn = 0;
        for (int32_t round = 0; round < 2000; ++round) {
            SCOPED_TRACE(round);
            // Every 5-5-5 value and the top bit, which shading drops.
            for (uint16_t& t : texels) t = static_cast<uint16_t>(pick(0, 0xFFFF));
            for (uint16_t& b : background) b = static_cast<uint16_t>(pick(0, 0x7FFF));
            const int32_t selector = pick(0, 1);
            const LandTexture texture{texels.data(), selector, selector == 0 ? 64 : 128};
            // Mostly tiles of rolling ground, sometimes a wide or tall sliver, partly off the clip.
            const int32_t reach = pick(0, 3) == 0 ? 240 : 50;
            const int32_t cx = pick(-20, kPitch + 20), cy = pick(-20, kRows + 20);
            std::array<LandVertex, 3> vertices;
            std::array<int32_t, 3> shades;
            for (size_t i = 0; i < 3; ++i) {
                vertices[i] = {cx + pick(-reach, reach), cy + pick(-reach, reach), pick(1, 4)};
                // Now and then a level outside 0 ... 31, which the clamped rows catch.
                shades[i] = pick(0, 9) == 0 ? pick(-4, 36) : pick(0, 31);
            }
            const int32_t left = pick(0, kPitch - 1), top = pick(0, kRows - 1);
            const plat::Rect clip = pick(0, 2) == 0
                                        ? plat::Rect{0, 0, kPitch, kRows}
                                        : plat::Rect{left, top, pick(left, kPitch), pick(top, kRows)};
            const bool grey = pick(0, 4) == 0;
            fast = background;
            plain = background;
            (grey ? DrawTexturedTriangleGrey : DrawTexturedTriangle)({fast.data(), kPitch, 0}, texture,
                                                                     vertices, shades, clip);
            DrawTexturedTrianglePlain({plain.data(), kPitch, 0}, texture, vertices, shades, clip, grey);
            drawn += fast != background;
            ASSERT_EQ(fast, plain) << "selector " << selector << " grey " << grey << " clip " << clip.left
                                   << "," << clip.top << "-" << clip.right << "," << clip.bottom;
        }
        // Most rounds reach the clip with something.
        EXPECT_GT(drawn, 700);
    }
}

// Vertices near the farthest a triangle is drawn from: rows hundreds of thousands of pixels wide,
// whose per-pixel steps round down to nothing, and edges whose fixed-point values come near the
// limits of 32 bits, set up sixteen rows at once on the wide path.
TEST_F(LandTriangleRows, FarVerticesDrawWhatThePlainFormDraws) {
    constexpr int32_t kPitch = 64, kRows = 48, kFar = 1 << 18;
    struct Case {
        const char* what;
        std::array<LandVertex, 3> vertices;
    };
    const Case cases[] = {
        {"wide both ways", {{{-kFar, 10, 1}, {kFar, 20, 2}, {30, 40, 3}}}},
        {"tall", {{{20, -kFar, 1}, {40, kFar, 2}, {5, 30, 4}}}},
        {"corner to corner", {{{-kFar, -kFar, 1}, {kFar, kFar, 3}, {kFar, -kFar, 2}}}},
        {"sliver across", {{{-kFar, 0, 4}, {kFar, 1, 2}, {kFar, 47, 3}}}},
    };
    std::vector<uint16_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
    const LandTexture texture{texels.data(), 0, 64};
    const std::array<int32_t, 3> shades{0, 31, 12};
    const plat::Rect clip{0, 0, kPitch, kRows};
    for (const bool wide : {true, false}) {
        AllowWideLandRows(wide);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wide ? ", sixteen at a time" : ", eight at a time"));
            std::vector<uint16_t> fast(size_t{kPitch} * kRows, 0x1234), plain = fast;
            DrawTexturedTriangle({fast.data(), kPitch, 0}, texture, c.vertices, shades, clip);
            DrawTexturedTrianglePlain({plain.data(), kPitch, 0}, texture, c.vertices, shades, clip, false);
            EXPECT_EQ(fast, plain);
            EXPECT_NE(std::count(fast.begin(), fast.end(), 0x1234), ptrdiff_t{kPitch} * kRows);
        }
    }
}

} // namespace
