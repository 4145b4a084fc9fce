// The dirty list over the back buffer's ring: no overlaps and nothing lost, the split at the wrap
// point, the overflow into one full redraw, scrolling, and the death fade that stops it all.
#include "core/report_log.h"
#include "render/render_display_state.h"
#include "render_draw_sandbox.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The screen size all expectations here are worked out for. The ring holds 640 * 480 = 307200
// pixels, and offsets into it are taken modulo that.
constexpr int32_t kW = 640;
constexpr int32_t kH = 480;

class DirtyRectTest : public vhtest::BackBufferSandbox {
protected:
    void TearDown() override {
        // A fade still running would stop DirtyRect from listing anything, so it ends before the
        // sandbox is taken down.
        ResetDeathFadeForTests();
        BackBufferSandbox::TearDown();
    }
    static void dirty(plat::Rect r) { DirtyRect(&r); }
    // Which screen pixels the list covers, each counted.
    static std::vector<int> coverage() {
        // Counting instead of marking shows overlaps: a pixel covered by two rectangles gets 2.
        // Rectangles are clipped to the screen here only to keep the index in range.
        std::vector<int> covered(size_t{kW} * kH);
        for (const plat::Rect& r : DirtyRects()) {
            for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y)
                for (int32_t x = std::max(r.left, 0); x < std::min(r.right, kW); ++x)
                    ++covered[size_t(y) * kW + x];
        }
        return covered;
    }
    // Marks each pixel with 1 however often it is covered. A coverage() equal to this therefore
    // means that nothing is missing, nothing is extra and nothing is listed twice.
    static std::vector<int> union_of(const std::vector<plat::Rect>& rects) {
        std::vector<int> covered(size_t{kW} * kH);
        for (const plat::Rect& r : rects) {
            for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y)
                for (int32_t x = std::max(r.left, 0); x < std::min(r.right, kW); ++x)
                    covered[size_t(y) * kW + x] = 1;
        }
        return covered;
    }
    // No listed rectangle has pixels on both sides of the ring's wrap point.
    static void expectNoneCrossesTheWrap() {
        // The screen pixel, counted row by row, at which the buffer ends and its start comes next.
        // With g_RingOffset at 306560 it is 640, the start of row 1; at offset 0 it lies past the
        // last pixel, so nothing can cross it.
        const int64_t wrap = int64_t{kW} * kH - g_RingOffset;
        for (const plat::Rect& r : DirtyRects()) {
            const int64_t first = int64_t{r.top} * kW + r.left,
                          last = int64_t{r.bottom - 1} * kW + r.right - 1;
            EXPECT_EQ(first < wrap, last < wrap)
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
    }
    // Empties the list and leaves the ring where it is.
    static void redraw() { DrawManager::RedrawDirty(); }
};

TEST_F(DirtyRectTest, OverlapsAreCutAwayInTheirOrder) {
    // The numbers below hold only for this size, so the test stops at once on another.
    ASSERT_EQ(BackBufferWidth(), kW);
    ASSERT_EQ(GraphicManager::GetScreenWidth(), kW);
    dirty({10, 10, 50, 50});
    dirty({30, 30, 70, 70});
    // The rectangle listed first stays whole and the new one loses the shared part: what is left
    // is a piece to the right, rows 30 to 49, and the full width below, rows 50 to 69.
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{10, 10, 50, 50}, {50, 30, 70, 50}, {30, 50, 70, 70}}));
    dirty({20, 20, 40, 40});
    EXPECT_EQ(listed().size(), 3u) << "inside what is listed: nothing new";
    // Outside the screen: ignored or clipped.
    dirty({kW, 0, kW + 10, 10});
    dirty({-20, -20, 0, 5});
    dirty({-5, 400, 5, 500});
    // The first two touch the screen's edges from outside and leave nothing. The third keeps
    // columns 0 to 4 and rows 400 to 479.
    EXPECT_EQ(listed().back(), (plat::Rect{0, 400, 5, kH}));
    EXPECT_EQ(listed().size(), 4u);
}

TEST_F(DirtyRectTest, TheListCoversExactlyWhatWasDirtiedOnce) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ResetDirtyRectsForTests();
        std::mt19937 random(seed);
        // Corners may lie up to 50 pixels outside the screen, so clipping is tried along with
        // cutting. The seed fixes the sequence, and the messages name it for a repeat.
        std::uniform_int_distribution<int32_t> x(-50, kW + 50), y(-50, kH + 50), size(1, 200);
        std::vector<plat::Rect> given;
        const int n = 5 + static_cast<int>(seed % 25);
        for (int i = 0; i < n; ++i) {
            const int32_t left = x(random), top = y(random);
            given.push_back({left, top, left + size(random), top + size(random)});
            dirty(given.back());
        }
        // Cutting can turn few rectangles into many pieces. If they overflow the list, a single
        // full-screen rectangle is the right answer and the comparison by pixels does not apply.
        if (IsFullRedrawPending()) {
            EXPECT_EQ(listed(), (std::vector<plat::Rect>{{0, 0, kW, kH}})) << seed;
            continue;
        }
        EXPECT_LE(listed().size(), 256u);
        const std::vector<int> covered = coverage();
        for (int c : covered) ASSERT_LE(c, 1) << "overlap, seed " << seed;
        EXPECT_EQ(covered, union_of(given)) << seed;
    }
}

TEST_F(DirtyRectTest, The257thRectangleBecomesOneFullBlackRedraw) {
    fillBuffer(0x7FFF);
    // 32 columns by 8 rows of 2 by 2 squares, 20 apart: none touch, so each takes exactly one
    // place and the list is filled to its limit.
    for (int32_t i = 0; i < 256; ++i)
        dirty({(i % 32) * 20, (i / 32) * 20, (i % 32) * 20 + 2, (i / 32) * 20 + 2});
    ASSERT_EQ(listed().size(), 256u);
    EXPECT_FALSE(IsFullRedrawPending());
    EXPECT_EQ(screenPixel(5, 5), 0x7FFF);
    dirty({600, 400, 610, 410});
    EXPECT_TRUE(IsFullRedrawPending());
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{0, 0, kW, kH}}));
    // The full redraw also puts the ring back to 0 and blackens the whole buffer, since all of it
    // is drawn anew.
    EXPECT_EQ(g_RingOffset, 0);
    const plat::Surface16 s = BackBufferSurface();
    EXPECT_EQ(std::count(s.pixels, s.pixels + size_t(s.w) * s.h, uint16_t{0}), int64_t{s.w} * s.h);
    dirty({1, 1, 2, 2});
    EXPECT_EQ(listed().size(), 1u) << "nothing more while the full redraw is pending";
    redraw();
    EXPECT_FALSE(IsFullRedrawPending());
    EXPECT_TRUE(listed().empty());

    // The placement preview may dirty up to 1024.
    SetDirtyPreviewMode(true);
    // 32 rows at a distance of 15 end at 31 * 15 + 2 = 467, still on the screen; at a distance of
    // 20 they would not fit.
    for (int32_t i = 0; i < 1024; ++i)
        dirty({(i % 32) * 20, (i / 32) * 15, (i % 32) * 20 + 2, (i / 32) * 15 + 2});
    EXPECT_EQ(listed().size(), 1024u);
    SetDirtyPreviewMode(false);
}

TEST_F(DirtyRectTest, RectanglesAreSplitWhereTheyCrossTheWrapPoint) {
    dirty({100, 0, 200, 10});
    EXPECT_EQ(listed().size(), 1u) << "with the ring at 0 nothing is split";
    redraw();

    struct Case {
        const char* what;
        int32_t dx, dy;
        plat::Rect r;
        std::vector<plat::Rect> pieces;
    };
    // The wrap points are worked out from a ring at 0. One row down puts it at pixel 640, one row
    // up at 479 * 640 and one pixel left at 307199, the very last pixel. In that last case the
    // columns before 639 are all in front of it, so only column 639 has to be cut again.
    const Case cases[] = {
        {"one row down: the wrap point starts row 1",
         0,
         1,
         {100, 0, 200, 10},
         {{100, 0, 200, 1}, {100, 1, 200, 10}}},
        {"one row up: the last row is past it",
         0,
         -1,
         {0, 470, 50, kH},
         {{0, 470, 50, 479}, {0, 479, 50, kH}}},
        {"one pixel left: only the last pixel is past it",
         -1,
         0,
         {600, 470, kW, kH},
         {{600, 470, kW - 1, kH}, {kW - 1, 470, kW, kH - 1}, {kW - 1, kH - 1, kW, kH}}},
        {"a rectangle on one side stays whole", 0, 1, {100, 5, 200, 10}, {{100, 5, 200, 10}}},
    };
    for (const Case& c : cases) {
        ResetDirtyRectsForTests();
        DrawManager::ScrollView(c.dx, c.dy);
        // The scroll lists the strip it exposed. Emptying the list first keeps that strip from
        // being cut out of the rectangle under test, while the ring stays scrolled.
        redraw();
        dirty(c.r);
        EXPECT_EQ(listed(), c.pieces) << c.what;
        expectNoneCrossesTheWrap();
    }
}

TEST_F(DirtyRectTest, ScrollingMovesTheRingAndDirtiesWhatComesIntoView) {
    struct Case {
        int32_t dx, dy;
        std::vector<plat::Rect> exposed;
    };
    // The picture moves by dx, dy and the strip opens on the side it left. When both change, the
    // side strip takes the full height and the other one stops short of the corner, so the two do
    // not overlap.
    const Case cases[] = {
        {-44, 0, {{kW - 44, 0, kW, kH}}},
        {44, 0, {{0, 0, 44, kH}}},
        {0, 22, {{0, 0, kW, 22}}},
        {0, -22, {{0, kH - 22, kW, kH}}},
        {-44, -22, {{kW - 44, 0, kW, kH}, {0, kH - 22, kW - 44, kH}}},
        {22, 11, {{0, 0, 22, kH}, {22, 0, kW, 11}}},
    };
    for (const Case& c : cases) {
        ResetDirtyRectsForTests();
        // Every buffer pixel distinct, so that where each screen pixel went can be read back.
        const plat::Surface16 s = BackBufferSurface();
        // No value is 0, so a black pixel after the scroll can only be one that was cleared.
        for (int32_t i = 0; i < s.w * s.h; ++i) s.pixels[i] = static_cast<uint16_t>(1 + (i * 7) % 0x7FFE);
        // Each case starts from an offset that is not 0: -3 * 640 - 5 = -1925, which is 305275 in
        // the ring. The scroll under test then has to add to an earlier one.
        DrawManager::ScrollView(5, 3);
        redraw();
        const std::vector<uint16_t> before = screen();
        // Listed before the scroll, this rectangle has to travel with the picture.
        dirty({300, 200, 340, 240});

        DrawManager::ScrollView(c.dx, c.dy);
        // The remainder keeps the sign of a negative number in C++, so the ring's size is added
        // and the remainder taken again. For -44, 0 the sum is -1881, which gives 305319: row 477,
        // column 39.
        EXPECT_EQ(g_RingOffset, ((-3 * kW - 5 - c.dy * kW - c.dx) % (kW * kH) + kW * kH) % (kW * kH));
        EXPECT_EQ(g_RingColumn, g_RingOffset % kW);
        EXPECT_EQ(g_RingRow, g_RingOffset / kW);
        expectNoneCrossesTheWrap();
        std::vector<plat::Rect> expected = c.exposed;
        expected.push_back({300 + c.dx, 200 + c.dy, 340 + c.dx, 240 + c.dy});
        const std::vector<int> covered = coverage();
        for (int n : covered) ASSERT_LE(n, 1);
        EXPECT_EQ(covered, union_of(expected)) << c.dx << "," << c.dy;
        const std::vector<int> strip = union_of(c.exposed);
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) {
                const uint16_t now = screenPixel(x, y);
                if (strip[size_t(y) * kW + x] != 0) {
                    ASSERT_EQ(now, 0) << "the strip is cleared: " << x << "," << y;
                } else {
                    // Outside the strips the source x - dx, y - dy is on the screen, so the index
                    // is in range.
                    ASSERT_EQ(now, before[size_t(y - c.dy) * kW + (x - c.dx)]) << "moved: " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(DirtyRectTest, FullRedrawsAndTheDeathFade) {
    fillBuffer(0x1234);
    DrawManager::InvalidateAll();
    EXPECT_EQ(screenPixel(10, 10), 0);
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{0, 0, kW, kH}}));
    // The buffer is filled again so that a second clearing would show.
    fillBuffer(0x1234);
    DrawManager::InvalidateAll();
    EXPECT_EQ(screenPixel(10, 10), 0x1234) << "already pending: nothing happens";
    DrawManager::ResetView();
    EXPECT_EQ(screenPixel(10, 10), 0) << "a reset always takes effect";
    redraw();

    StartDeathFade();
    fillBuffer(0x1234);
    dirty({0, 0, 10, 10});
    plat::Rect direct{20, 20, 30, 30};
    DirtyRect_Internal(&direct);
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{20, 20, 30, 30}})) << "only the public entry stops";
    // The list is emptied by hand, so anything found in it afterwards would come from the two
    // calls below.
    ResetDirtyRectsForTests();
    DrawManager::InvalidateAll();
    DrawManager::ResetView();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(screenPixel(10, 10), 0x1234);
    EXPECT_FALSE(IsFullRedrawPending());
}

TEST_F(DirtyRectTest, AScrollBeforeAPendingFullRedrawKeepsTheWholeScreenListed) {
    // Moved and clipped, the full screen would leave the strip that came into view undrawn, since
    // nothing else is listed while the full redraw is pending.
    DrawManager::InvalidateAll();
    DrawManager::ScrollView(-44, 22);
    EXPECT_EQ(listed(), (std::vector<plat::Rect>{{0, 0, kW, kH}}));
    EXPECT_TRUE(IsFullRedrawPending());
}

TEST_F(DirtyRectTest, NullRectanglesAreReported) {
    DirtyRect(nullptr);
    // Each entry point reports under its own name and returns without listing anything.
    EXPECT_EQ(VHReport::lastText(), "DirtyRect: r == 0\n");
    DirtyRect_Internal(nullptr);
    EXPECT_EQ(VHReport::lastText(), "DirtyRect_Internal: r == 0\n");
    EXPECT_TRUE(listed().empty());
}

} // namespace
