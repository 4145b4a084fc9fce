// The animation frame blitter and the frame shadow: one synthetic frame drawn in each mode into a
// 64 x 64 canvas, compared with golden pictures; mirroring, clipping and hue bounds as properties.
#include "fixtures/anim_writer.h"
#include "render/render_anim.h"
#include "render/render_anim_frame.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr int kScrollX = 100;
constexpr int kScrollY = 50;
// The anchor in canvas pixels.
constexpr int kAnchorX = 32;
constexpr int kAnchorY = 60;

uint16_t rgb(int r, int g, int b) {
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

// Greys at 1 ... 31, reds at 32 ... 63, blues at 64 ... 95.
std::array<uint16_t, 256> palette() {
    std::array<uint16_t, 256> p{};
    for (int i = 1; i < 32; ++i) {
        p[static_cast<size_t>(i)] = rgb(i, i, i);
        p[static_cast<size_t>(31 + i)] = rgb(31, i / 2, 2);
        p[static_cast<size_t>(63 + i)] = rgb(3, i / 3, 31);
    }
    return p;
}

// A figure 40 wide and 48 high, anchored 14 columns from its left edge at its bottom: a grey body
// with a holed chest, a red belt, and a blue arm only on its right, so that mirroring shows.
fixtures::AnimFrameImage figure() {
    fixtures::AnimFrameImage f;
    f.width = 40;
    f.height = 48;
    f.centreX = 14;
    f.centreY = 0;
    f.indices.assign(40 * 48, fixtures::kAnimTransparent);
    for (int r = 0; r < 48; ++r) {
        for (int c = 0; c < 40; ++c) {
            int16_t& p = f.indices[static_cast<size_t>(r * 40 + c)];
            const int dx = c - 14, dy = r - 24;
            if (dx * dx * 4 + dy * dy < 440) p = static_cast<int16_t>(1 + (c + r) % 31);
            if (r >= 28 && r < 32 && dx * dx < 90) p = static_cast<int16_t>(32 + c % 31);
            if (r >= 14 && r < 18 && c >= 24 && c < 38) p = static_cast<int16_t>(64 + r + c % 10);
            if (r >= 18 && r < 21 && c >= 12 && c < 16) p = fixtures::kAnimTransparent;
        }
    }
    return f;
}

HueManager::HueEntry gradient(int red, int blue) {
    HueManager::HueEntry e;
    for (int i = 0; i < 32; ++i) e.colours[static_cast<size_t>(i)] = rgb(red, i, blue);
    return e;
}

class AnimFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRow0_ = HueManager::GetEntry(0);
        savedRow4_ = HueManager::GetEntry(4);
        const HueManager::HueEntry row0 = gradient(2, 2), row4 = gradient(28, 6);
        HueManager::ReplaceEntries(0, {&row0, 1});
        HueManager::ReplaceEntries(4, {&row4, 1});
        fixtures::AnimRecordDescription d;
        d.palette = palette();
        d.frames.push_back(figure());
        bytes_ = fixtures::encodeAnimation(d);
        record_ = AnimRecord(bytes_);
        ASSERT_TRUE(record_);
        frame_ = record_.frame(0);
        ASSERT_TRUE(frame_);
        DrawManager::SetScroll(kScrollX, kScrollY);
        resetCanvas();
        SetDrawTarget(canvas_.data(), kSize);
    }
    void TearDown() override {
        HueManager::ReplaceEntries(0, {&savedRow0_, 1});
        HueManager::ReplaceEntries(4, {&savedRow4_, 1});
        DrawManager::SetScroll(0, 0);
        ResetSpanState();
    }

    // A checker of two colours, so that darkening and shadows show.
    void resetCanvas() {
        canvas_.resize(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                canvas_[static_cast<size_t>(y * kSize + x)] =
                    ((x / 8 + y / 8) & 1) != 0 ? rgb(20, 24, 12) : rgb(10, 14, 22);
    }

    void draw(bool mirrored, uint16_t hue, const plat::Rect& clip = {0, 0, kSize, kSize}) {
        DrawAnimFrame(mirrored, hue, kScrollX + kAnchorX, kScrollY + kAnchorY, clip, record_.palette(),
                      frame_);
    }
    uint16_t at(int x, int y) const { return canvas_[static_cast<size_t>(y * kSize + x)]; }

    std::vector<uint8_t> bytes_;
    AnimRecord record_;
    AnimFrame frame_;
    std::vector<uint16_t> canvas_;
    HueManager::HueEntry savedRow0_, savedRow4_;
};

TEST_F(AnimFrameTest, EachModeMatchesItsGoldenPicture) {
    const struct {
        const char* name;
        bool mirrored;
        uint16_t hue;
        plat::Rect clip;
    } modes[] = {
        {"anim_plain", false, 0, {0, 0, kSize, kSize}},
        {"anim_mirrored_clipped", true, 0, {6, 17, 58, 54}},
        {"anim_hued", false, 5, {0, 0, kSize, kSize}},
        {"anim_partial_hue", false, 0x8005, {0, 0, kSize, kSize}},
        {"anim_shadow_mode", false, 0x4005, {0, 0, kSize, kSize}},
        {"anim_shadow_mode_partial", false, 0xC005, {0, 0, kSize, kSize}},
    };
    for (const auto& m : modes) {
        resetCanvas();
        draw(m.mirrored, m.hue, m.clip);
        vhtest::expectGoldenImage(m.name, canvas_, kSize, kSize);
    }
    resetCanvas();
    DrawFrameShadow(false, kScrollX + kAnchorX, kScrollY + kAnchorY, {0, 0, kSize, kSize}, frame_);
    vhtest::expectGoldenImage("anim_shadow", canvas_, kSize, kSize);
}

TEST_F(AnimFrameTest, AMirroredFrameIsThePlainOneTurnedAboutItsAnchor) {
    draw(false, 0);
    const std::vector<uint16_t> plain = canvas_;
    resetCanvas();
    const std::vector<uint16_t> background = canvas_;
    draw(true, 0);
    int drawn = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Column ax + k mirrored lands on ax - 1 - k.
            const int from = 2 * kAnchorX - 1 - x;
            const bool painted = plain[static_cast<size_t>(y * kSize + from)] !=
                                 background[static_cast<size_t>(y * kSize + from)];
            if (!painted) continue;
            ++drawn;
            ASSERT_EQ(at(x, y), plain[static_cast<size_t>(y * kSize + from)]) << x << "," << y;
        }
    }
    EXPECT_GT(drawn, 500);
}

TEST_F(AnimFrameTest, HuesOutsideTheTableAndWideColoursStayInBounds) {
    // A hue number past the table takes row 0; a palette colour with bit 15 set still indexes by its
    // five red bits.
    fixtures::AnimRecordDescription d;
    d.palette[1] = 0x8000 | rgb(7, 7, 7);
    fixtures::AnimFrameImage one;
    one.width = 1;
    one.height = 1;
    one.indices = {1};
    d.frames.push_back(one);
    const std::vector<uint8_t> bytes = fixtures::encodeAnimation(d);
    const AnimRecord r(bytes);
    for (const uint16_t hue : {uint16_t{0x3FFF}, uint16_t{0xBFFF}, uint16_t{3001}}) {
        resetCanvas();
        DrawAnimFrame(false, hue, kScrollX + 10, kScrollY + 10, {0, 0, kSize, kSize}, r.palette(),
                      r.frame(0));
        EXPECT_EQ(at(10, 9), rgb(2, 7, 2)) << hue;
    }
}

TEST_F(AnimFrameTest, NothingIsWrittenOutsideTheClip) {
    const std::vector<uint16_t> background = canvas_;
    draw(true, 0, {20, 30, 44, 40});
    int inside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool changed = at(x, y) != background[static_cast<size_t>(y * kSize + x)];
            if (y >= 30 && y < 40 && x >= 20 && x < 44) {
                inside += changed ? 1 : 0;
                continue;
            }
            ASSERT_FALSE(changed) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 100);
}

// The world view draws into the back buffer's ring through the draw target's offset, as the art and
// land blitters do: a frame and its shadow land where the offset puts them.
TEST_F(AnimFrameTest, TheRingOffsetMovesTheFrameAndItsShadow) {
    constexpr int kDx = 5, kDy = 3;
    const plat::Rect clip{0, 0, kSize - kDx, kSize - kDy};
    const struct {
        const char* what;
        std::function<void()> draw;
    } blits[] = {
        {"frame", [&] { draw(false, 5, clip); }},
        {"shadow", [&] { DrawFrameShadow(false, kScrollX + kAnchorX, kScrollY + kAnchorY, clip, frame_); }},
    };
    for (const auto& blit : blits) {
        SCOPED_TRACE(blit.what);
        // One colour under the shadow, which darkens what it falls on.
        std::fill(canvas_.begin(), canvas_.end(), rgb(20, 24, 12));
        const std::vector<uint16_t> background = canvas_;
        blit.draw();
        const std::vector<uint16_t> unmoved = canvas_;
        canvas_ = background;
        SetDrawTarget(canvas_.data(), kSize, ptrdiff_t{kDy} * kSize + kDx);
        blit.draw();
        SetDrawTarget(canvas_.data(), kSize);
        int moved = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // What the unmoved blit painted at the source pixel; the canvas as it was elsewhere.
                const size_t here = static_cast<size_t>(y * kSize + x);
                const size_t source = static_cast<size_t>((y - kDy) * kSize + x - kDx);
                const bool painted = x >= kDx && y >= kDy && unmoved[source] != background[source];
                const uint16_t want = painted ? unmoved[source] : background[here];
                ASSERT_EQ(at(x, y), want) << x << "," << y;
                moved += painted ? 1 : 0;
            }
        }
        EXPECT_GT(moved, 100);
    }
}

} // namespace
