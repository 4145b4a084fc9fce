/*
 * Tests the 16-bit drawing surfaces, the window frame and full-screen mode by reading back pixels
 * and counting presented frames. The surface tests need no window. In the others, drawing only
 * marks the window frame as changed, and a later pump on the main thread presents it. For that
 * reason a test pumps once to settle earlier changes, takes the count, draws, and then expects it
 * to rise by exactly one.
 */
#include "platform/display.h"

#include "recording_window_sandbox.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace plat;

using DisplayTest = vhtest::WindowTest;

// Rows are stored one after another with no padding, so the index is y * width + x; x and y must
// lie inside the frame.
uint16_t at(const test::Presented& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)];
}

TEST(DisplaySurfaces, BlitClipsAndConverts) {
    Dib src = createDib(4, 4, PixelFormat::Rgb555);
    for (int y = 0; y < 4; ++y) {
        // Each pixel gets its own value and none is 0, so a pixel in the result both shows that it
        // was written and tells where it came from.
        for (int x = 0; x < 4; ++x) src.surface().pixels[y * 4 + x] = static_cast<uint16_t>(y * 16 + x + 1);
    }
    struct Row {
        const char* what;
        // The blit position may be negative. At (-2, -1) the 4 x 4 source loses two columns and
        // one row, which leaves 2 x 3 = 6 pixels.
        int dx, dy;
        Rect sr;
        int firstX, firstY; // where src(sr.left clipped) lands
        int count;          // pixels written
    } rows[] = {
        {"inside", 2, 2, {0, 0, 4, 4}, 2, 2, 16},
        {"off the top left", -2, -1, {0, 0, 4, 4}, 0, 0, 6},
        {"off the bottom right", 6, 7, {0, 0, 4, 4}, 6, 7, 2},
        {"source rect past its surface", 0, 0, {2, 2, 9, 9}, 0, 0, 4},
        {"negative source origin", 0, 0, {-1, -1, 2, 2}, 1, 1, 4},
        {"empty", 0, 0, {3, 3, 1, 1}, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Dib dst = createDib(8, 8, PixelFormat::Rgb555);
        blit(dst.surface(), r.dx, r.dy, src.surface(), r.sr);
        int written = 0;
        // Relies on a new surface starting as all zeros.
        for (int i = 0; i < 64; ++i) written += dst.surface().pixels[i] != 0;
        EXPECT_EQ(written, r.count);
        if (r.count) {
            // Finds the source pixel that should land first: clipping by the source edge and by
            // the target edge both move it. For the top left row it is (2, 1), with the value 1 *
            // 16 + 2 + 1 = 19.
            const int sx = std::max(r.sr.left, 0) + std::max(0, -r.dx),
                      sy = std::max(r.sr.top, 0) + std::max(0, -r.dy);
            EXPECT_EQ(dst.surface().pixels[r.firstY * 8 + r.firstX], src.surface().pixels[sy * 4 + sx]);
        }
    }
    Dib d565 = createDib(2, 1, PixelFormat::Rgb565);
    Dib white = createDib(2, 1, PixelFormat::Rgb555);
    fill(white.surface(), {0, 0, 2, 1}, 0x7FFF);
    blit(d565.surface(), 0, 0, white.surface(), {0, 0, 2, 1});
    // Green grows from 5 bits to 6 with its new lowest bit left 0, so white 0x7FFF becomes 0xFFDF
    // and not 0xFFFF. Converting back drops that bit and gives 0x7FFF again.
    EXPECT_EQ(d565.surface().pixels[0], 0xFFDF);
    EXPECT_EQ(convertPixel(0xFFDF, PixelFormat::Rgb565, PixelFormat::Rgb555), 0x7FFF);
    // A size of zero or one that is too large gives an invalid surface, which callers can detect
    // with valid().
    EXPECT_FALSE(createDib(0, 4, PixelFormat::Rgb555).valid());
    EXPECT_FALSE(createDib(4, 20000, PixelFormat::Rgb555).valid());
}

TEST(DisplaySurfaces, StretchIsNearestAndClipped) {
    Dib src = createDib(2, 2, PixelFormat::Rgb555);
    uint16_t* s = src.surface().pixels;
    s[0] = 1, s[1] = 2, s[2] = 3, s[3] = 4;
    Dib dst = createDib(4, 4, PixelFormat::Rgb555);
    bltStretch(dst.surface(), {0, 0, 4, 4}, src.surface(), {0, 0, 2, 2});
    const uint16_t want[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst.surface().pixels[i], want[i]) << i;

    // The rectangle reaches far past the surface on all sides, so this clears it and shows that
    // fill clips as well.
    fill(dst.surface(), {-10, -10, 100, 100}, 0);
    // Doubling a 4 x 4 source that starts one pixel before the 2 x 2 surface, placed off the top left.
    bltStretch(dst.surface(), {-4, -4, 4, 4}, src.surface(), {-1, -1, 3, 3});
    // The target starts at -4, so its pixel 0 is 4 steps in; halved, that is 2 steps from source
    // -1, which is source pixel (1, 1) with the value 4. Target pixel 2 maps to source 2, just
    // past the edge.
    EXPECT_EQ(dst.surface().pixels[0], 4);
    EXPECT_EQ(dst.surface().pixels[5], 4);
    EXPECT_EQ(dst.surface().pixels[2], 0) << "source pixels past its edge are skipped";
    EXPECT_EQ(dst.surface().pixels[10], 0);
}

TEST_F(DisplayTest, WindowDCFrameIsWhatIsPresented) {
    struct Row {
        PixelFormat format;
        uint16_t white;
    } rows[] = {{PixelFormat::Rgb565, 0xFFDF}, {PixelFormat::Rgb555, 0x7FFF}};
    show(hwnd, SW_SHOWNORMAL);
    for (const Row& r : rows) {
        setPresentFormat(r.format);
        pump();
        // Taken after the pump, so a frame caused by the format change is not counted as the drawn
        // one.
        const uint64_t before = test::lastPresented().count;
        Dib back = createDib(640, 480, PixelFormat::Rgb555);
        fill(back.surface(), {0, 0, 640, 480}, 0x7FFF);
        // Right and bottom are exclusive, so this is a single pixel. Pure blue has the same bits
        // in both formats and needs no separate expected value.
        fill(back.surface(), {10, 20, 11, 21}, 0x001F);
        {
            // The drawing context ends with this scope, before the pump that presents the frame.
            WindowDC dc(hwnd);
            ASSERT_TRUE(dc.valid());
            blit(dc.surface(), 0, 0, back.surface(), {0, 0, 640, 480});
        }
        pump();
        const test::Presented p = test::lastPresented();
        EXPECT_EQ(p.count, before + 1);
        ASSERT_EQ(p.w, 640);
        ASSERT_EQ(p.h, 480);
        EXPECT_EQ(p.format, r.format);
        EXPECT_EQ(at(p, 0, 0), r.white);
        EXPECT_EQ(at(p, 10, 20), 0x001F);
        EXPECT_EQ(test::windowFramebuffer().pixels, p.pixels);
        pump();
        EXPECT_EQ(test::lastPresented().count, before + 1) << "nothing new drawn, nothing presented";
    }
}

TEST_F(DisplayTest, OtherThreadsDrawAndTheMainThreadPresents) {
    show(hwnd, SW_SHOWNORMAL);
    pump();
    const uint64_t before = test::lastPresented().count;
    std::thread cursor([this] {
        WindowDC dc(hwnd);
        fill(dc.surface(), {5, 5, 7, 7}, 0x1234);
        // Ended by hand so that the drawing is complete when a present is asked for; the thread is
        // then the only reason for it not to happen.
        dc.end();
        presentIfDirty();
    });
    cursor.join();
    EXPECT_EQ(test::lastPresented().count, before) << "only the main thread presents";
    pump();
    EXPECT_EQ(test::lastPresented().count, before + 1);
    EXPECT_EQ(at(test::lastPresented(), 6, 6), 0x1234);
}

TEST_F(DisplayTest, FullScreenStepsReportTheirFailure) {
    show(hwnd, SW_SHOWNORMAL);
    struct Row {
        const char* what;
        // One flag for each step, in the order of the rows below. The flip chain is the one step
        // whose failure is tolerated: entry succeeds, but without page flipping.
        test::FullscreenFaults faults;
        FsResult result;
        bool flipping;
    } rows[] = {
        {"all good", {}, FsResult::Ok, true},
        {"create", {true, false, false, false, false}, FsResult::CreateFailed, false},
        {"cooperative level", {false, true, false, false, false}, FsResult::CoopFailed, false},
        {"display mode", {false, false, true, false, false}, FsResult::ModeFailed, false},
        {"flip chain", {false, false, false, true, false}, FsResult::Ok, false},
        {"primary", {false, false, false, false, true}, FsResult::PrimaryFailed, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::setFullscreenFaults(r.faults);
        Fullscreen fs;
        EXPECT_EQ(fs.enter(hwnd, 800, 600, true), r.result);
        EXPECT_EQ(fs.active(), r.result == FsResult::Ok);
        EXPECT_EQ(fs.pageFlipping(), r.flipping);
        if (r.result != FsResult::Ok) {
            EXPECT_EQ(clientSize(hwnd), (Size{640, 480})) << "a failed entry changes nothing";
            continue;
        }
        EXPECT_EQ(clientSize(hwnd), (Size{800, 600}));
        EXPECT_TRUE(fs.is565());
        // Settles whatever the mode change left to present before the count is taken.
        pump();
        const uint64_t before = test::lastPresented().count;
        Surface16 s;
        ASSERT_EQ(fs.lock(s), FsResult::Ok);
        ASSERT_EQ(s.w, 800);
        fill(s, {0, 0, 800, 600}, 0xF800);
        fs.unlock();
        // With page flipping the drawing stays hidden until flip; without it, unlock presents at
        // once. Both paths add exactly one frame.
        EXPECT_EQ(test::lastPresented().count, before + (r.flipping ? 0 : 1));
        if (r.flipping) {
            EXPECT_EQ(fs.flip(), FsResult::Ok);
        }
        EXPECT_EQ(test::lastPresented().count, before + 1);
        EXPECT_EQ(test::lastPresented().w, 800);
        EXPECT_EQ(test::lastPresented().pixels[0], 0xF800);

        test::loseFullscreenSurface();
        EXPECT_TRUE(fs.isLost());
        // A lost surface refuses to be locked until restore has succeeded.
        EXPECT_EQ(fs.lock(s), FsResult::SurfaceLost);
        EXPECT_EQ(fs.restore(), FsResult::Ok);
        EXPECT_EQ(fs.lock(s), FsResult::Ok);
        fs.unlock();

        Fullscreen second;
        // Tried while the first object is still active, so entry stops at the cooperative level,
        // and the first keeps the screen until it leaves.
        EXPECT_EQ(second.enter(hwnd, 640, 480, false), FsResult::CoopFailed) << "one exclusive owner";
        fs.leave();
        EXPECT_EQ(clientSize(hwnd), (Size{640, 480}));
        EXPECT_EQ(fs.lock(s), FsResult::NotActive);
    }
}

} // namespace
