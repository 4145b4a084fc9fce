// The display on the SDL backend with the dummy video driver: the real window and renderer take a
// frame, full screen and back, and a new window size.
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "core/file_manager.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "platform/test_hooks.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"
#include "support/window_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

class SdlDisplay : public vhtest::WindowSandbox {
protected:
    plat::Backend backend() const override { return plat::Backend::Sdl; }
    void SetUp() override {
        // SDL reads these variables when it starts, so they are set before the sandbox opens the
        // window. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSandbox::SetUp();
        ASSERT_FALSE(plat::isHeadless());
    }
    void TearDown() override {
        // The ring offset and the choice between window surface and renderer are global, and a
        // test may leave either changed.
        SetRingOffsetForTest(0);
        plat::test::sdlPresentDirect(true);
        WindowSandbox::TearDown();
    }

    // A frame whose every row differs, scrolled by a ring offset; true when it is what was shown.
    static bool presentsScrolledFrame(int32_t offset) {
        const plat::Surface16 s = BackBufferSurface();
        const int64_t size = int64_t{s.w} * s.h;
        SetRingOffsetForTest(offset);
        // Screen pixel x, y is stored where the ring puts it: with offset 64033 pixel 0,0 goes to
        // index 64033, and the rows that run past the end continue at index 0. If PresentFrame
        // unrolls the ring correctly, the picture comes out unscrolled.
        for (int32_t y = 0; y < s.h; ++y) {
            for (int32_t x = 0; x < s.w; ++x)
                s.pixels[(offset + int64_t{y} * s.w + x) % size] =
                    static_cast<uint16_t>((y * 64 + x) & 0x7FFF);
        }
        const uint64_t before = plat::test::lastPresented().count;
        PresentFrame();
        const plat::test::Presented p = plat::test::lastPresented();
        // The count shows that this call presented exactly one frame, so an older picture that
        // happens to match cannot pass.
        if (p.count != before + 1 || p.w != s.w || p.h != s.h) return false;
        for (int32_t y = 0; y < s.h; ++y) {
            for (int32_t x = 0; x < s.w; ++x) {
                // The display may take another 16-bit format than the buffer's, so the expected
                // pixel is converted before it is compared.
                const uint16_t want =
                    plat::convertPixel(static_cast<uint16_t>((y * 64 + x) & 0x7FFF), s.format, p.format);
                if (p.pixels[size_t(y) * size_t(p.w) + size_t(x)] != want) return false;
            }
        }
        return true;
    }
};

TEST_F(SdlDisplay, AWindowFullScreenAndANewSize) {
    ASSERT_NE(BackBufferPixels(), nullptr);
    EXPECT_EQ(BackBufferWidth(), 640);
    EXPECT_TRUE(presentsScrolledFrame(640 * 100 + 33));
    EXPECT_EQ(plat::test::lastPresented().format, plat::PixelFormat::Rgb555)
        << "a window shows the buffer's format";

    SwitchToFullScreen();
    pump();
    // Asserted, since the sizes and the frame that follow would otherwise be those of the window.
    ASSERT_TRUE(IsFullScreenActive());
    EXPECT_EQ(BackBufferWidth(), 640);
    EXPECT_EQ(BackBufferHeight(), 480);
    EXPECT_TRUE(presentsScrolledFrame(5));

    SwitchToWindowed();
    pump();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_TRUE(presentsScrolledFrame(0));

    // A new client size makes a new back buffer of the game area's size.
    SetMainWindowPos(0, 0, 802, 601);
    pump();
    EXPECT_EQ(BackBufferWidth(), 804);
    EXPECT_EQ(BackBufferHeight(), 604);
    // The largest possible offset: only pixel 0,0 sits at the end of the buffer and everything
    // else wraps to its start.
    EXPECT_TRUE(presentsScrolledFrame(804 * 604 - 1));
}

// Whether a window shows a 5-5-5 pixel as it should: each channel widened with its top bits
// repeated, give or take the renderer's own rounding.
bool showsPixel(uint32_t shown, uint16_t p) {
    // 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132, so black and full brightness are both
    // reached exactly.
    const auto widen = [](uint32_t c) { return int((c << 3) | (c >> 2)); };
    const int want[] = {widen((p >> 10) & 31), widen((p >> 5) & 31), widen(p & 31)};
    for (int i = 0; i < 3; ++i) {
        // Red, green and blue are taken from bits 16, 8 and 0 of the shown pixel, in the order of
        // the expected values.
        if (std::abs(int((shown >> (16 - 8 * i)) & 0xFF) - want[i]) > 2) return false;
    }
    return true;
}

// The colours a 5-5-5 buffer shows at its corners and the band of changed rows a frame sends; the
// renderer's picture always equals the frame.
TEST_F(SdlDisplay, AFrameSendsOnlyTheRowsThatChangedAndKeepsItsColours) {
    const plat::Surface16 s = BackBufferSurface();
    ASSERT_EQ(s.format, plat::PixelFormat::Rgb555);
    // The salt is added to each pixel's value, so repainting rows with a new salt changes every
    // pixel in them, and rows outside top to bottom keep what they had.
    const auto paint = [&](int32_t top, int32_t bottom, uint16_t salt) {
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = 0; x < s.w; ++x)
                s.pixels[size_t(y) * size_t(s.w) + size_t(x)] =
                    static_cast<uint16_t>((y * 640 + x + salt) & 0x7FFF);
        }
    };
    const auto shownEqualsFrame = [&] {
        const std::vector<uint32_t> shown = plat::test::sdlShownRgb();
        if (shown.size() != size_t(s.w) * size_t(s.h)) return false;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (!showsPixel(shown[i], s.pixels[i])) {
                // Stops at the first wrong pixel, as one message says enough and a wrong frame
                // could give 307200 of them.
                ADD_FAILURE() << "pixel " << i << " shows " << std::hex << shown[i] << " for " << s.pixels[i];
                return false;
            }
        }
        return true;
    };
    paint(0, s.h, 0);
    // White, then pure red, green and blue. Channels in the wrong order would show here at once.
    s.pixels[0] = 0x7FFF;
    s.pixels[1] = 0x7C00;
    s.pixels[2] = 0x03E0;
    s.pixels[3] = 0x001F;
    PresentFrame();
    EXPECT_TRUE(shownEqualsFrame());

    // The rows column is what the backend should upload for the change: none when nothing was
    // painted, else the painted band.
    const struct {
        const char* what;
        int32_t top, bottom;
        uint64_t rows;
    } frames[] = {
        {"the same frame again", 0, 0, 0},  {"rows 100 to 139", 100, 140, 40}, {"the first row", 0, 1, 1},
        {"the last two rows", 478, 480, 2}, {"every row", 0, 480, 480},
    };
    uint16_t salt = 1;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        paint(f.top, f.bottom, salt++);
        // The counter runs on over all frames, so only its growth belongs to this one.
        const uint64_t before = plat::test::sdlUploadedRows();
        PresentFrame();
        EXPECT_EQ(plat::test::sdlUploadedRows() - before, f.rows);
        EXPECT_TRUE(shownEqualsFrame());
    }
}

// A window the desktop made larger shows the frame scaled by whole multiples, centred between black
// bars; one the size of the frame shows it as it is.
TEST_F(SdlDisplay, AWindowTheDesktopEnlargedShowsTheFrameScaledByWholeMultiples) {
    const plat::Surface16 s = BackBufferSurface();
    ASSERT_EQ(std::vector<int32_t>({s.w, s.h}), std::vector<int32_t>({640, 480}));
    // Bit 14 keeps red at 16 in every pixel, so no part of the frame is black and it cannot be
    // taken for the bars.
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x)
            s.pixels[size_t(y) * size_t(s.w) + size_t(x)] = static_cast<uint16_t>(0x4000 | ((x + y) & 0x3FF));
    // The scale is the largest whole number that fits both ways. 2000 by 1000 has room for three
    // widths but only two heights, so it is 2, and the bars are (2000 - 1280) / 2 = 360 and (1000
    // - 960) / 2 = 20.
    const struct {
        int32_t windowW, windowH, scale, left, top;
    } sizes[] = {{1300, 980, 2, 10, 10}, {2000, 1000, 2, 360, 20}, {640, 480, 1, 0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.windowW);
        ASSERT_TRUE(plat::test::sdlResizeMainWindow(size.windowW, size.windowH));
        PresentFrame();
        const std::vector<uint32_t> shown = plat::test::sdlShownRgb();
        ASSERT_EQ(shown.size(), size_t(size.windowW) * size_t(size.windowH));
        const auto at = [&](int32_t x, int32_t y) {
            return shown[size_t(y) * size_t(size.windowW) + size_t(x)];
        };
        // Two opposite corners catch a shift or a cut edge, and a point inside catches a wrong
        // scale. Each frame pixel has to fill its whole block of scale by scale window pixels.
        for (const auto& [fx, fy] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{321, 17}}) {
            const uint16_t want = s.pixels[size_t(fy) * size_t(s.w) + size_t(fx)];
            for (int32_t dy = 0; dy < size.scale; ++dy)
                for (int32_t dx = 0; dx < size.scale; ++dx)
                    EXPECT_TRUE(showsPixel(
                        at(size.left + fx * size.scale + dx, size.top + fy * size.scale + dy), want))
                        << fx << "," << fy;
        }
        if (size.left > 0) {
            EXPECT_EQ(at(size.left - 1, size.windowH / 2), 0u) << "the bar beside the frame";
        }
        if (size.top > 0) {
            EXPECT_EQ(at(size.windowW / 2, size.top - 1), 0u) << "the bar above the frame";
        }
    }
}

// A window of the frame's size takes each frame into its own surface, only the rows that changed: it
// shows exactly what the renderer shows for the same frames, in either 16-bit format.
TEST_F(SdlDisplay, TheWindowSurfaceShowsExactlyWhatTheRendererShows) {
    // Each entry repaints rows top to bottom from column left on. With left at 639 a single pixel
    // changes, and its whole row is still what gets uploaded.
    const struct {
        const char* what;
        int32_t top, bottom, left;
        uint64_t rows;
    } frames[] = {
        {"the first frame", 0, 480, 0, 480},  {"the same frame again", 0, 0, 0, 0},
        {"rows 100 to 139", 100, 140, 0, 40}, {"the last pixel of row 300", 300, 301, 639, 1},
        {"the first pixel", 0, 1, 0, 1},      {"the last row", 479, 480, 0, 1},
        {"every row", 0, 480, 0, 480},
    };
    for (const plat::PixelFormat format : {plat::PixelFormat::Rgb555, plat::PixelFormat::Rgb565}) {
        SCOPED_TRACE(format == plat::PixelFormat::Rgb555 ? "5-5-5" : "5-6-5");
        plat::setWindowFormat(g_hMainWnd, format);
        // Indexed by direct: shown[1] holds the frames from the window surface and shown[0] those
        // from the renderer.
        std::vector<std::vector<uint32_t>> shown[2];
        for (const bool direct : {true, false}) {
            SCOPED_TRACE(direct ? "the window surface" : "the renderer");
            plat::test::sdlPresentDirect(direct);
            // Both ways start from the same seed and draw the same number of values, so they are
            // given identical frames. The renderer's first frame still differs from the last one
            // shown, which came from later in the sequence, so all 480 rows count as changed.
            uint32_t seed = 12345;
            for (const auto& f : frames) {
                SCOPED_TRACE(f.what);
                {
                    // The device context lives only in this block, so the drawing is finished and
                    // released before the window is presented.
                    plat::WindowDC dc(g_hMainWnd);
                    ASSERT_TRUE(dc.valid());
                    const plat::Surface16& s = dc.surface();
                    ASSERT_EQ(std::vector<int32_t>({s.w, s.h}), std::vector<int32_t>({640, 480}));
                    for (int32_t y = f.top; y < f.bottom; ++y) {
                        for (int32_t x = f.left; x < s.w; ++x) {
                            seed = seed * 1103515245u + 12345u;
                            // The low bits of such a generator repeat after a few steps, so they
                            // are shifted out. In 5-5-5 the unused top bit is kept 0. Rows are
                            // stepped by the pitch, which need not equal the width.
                            s.pixels[size_t(y) * size_t(s.pitchPx) + size_t(x)] = static_cast<uint16_t>(
                                (seed >> 8) & (format == plat::PixelFormat::Rgb555 ? 0x7FFF : 0xFFFF));
                        }
                    }
                }
                const uint64_t before = plat::test::sdlUploadedRows();
                ASSERT_TRUE(plat::presentWindow(g_hMainWnd));
                EXPECT_EQ(plat::test::sdlUploadedRows() - before, f.rows);
                shown[direct].push_back(plat::test::sdlShownRgb());
                ASSERT_EQ(shown[direct].back().size(), size_t{640} * 480);
            }
        }
        for (size_t i = 0; i < std::size(frames); ++i)
            EXPECT_TRUE(shown[0][i] == shown[1][i]) << frames[i].what;
        // Each channel shows widened to 8 bits with its top bits repeated, exactly.
        const plat::test::Presented frame = plat::test::windowFramebuffer();
        ASSERT_EQ(frame.pixels.size(), shown[1].back().size());
        const auto widen5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
        // The six-bit green of 5-6-5 repeats its top two bits: 32 becomes 128 | 2 = 130 and 63
        // becomes 255.
        const auto widen6 = [](uint32_t c) { return (c << 2) | (c >> 4); };
        size_t wrong = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            const uint32_t p = frame.pixels[i];
            const uint32_t want = format == plat::PixelFormat::Rgb555
                                      ? widen5(p >> 10) << 16 | widen5((p >> 5) & 31) << 8 | widen5(p & 31)
                                      : widen5(p >> 11) << 16 | widen6((p >> 5) & 63) << 8 | widen5(p & 31);
            // No tolerance here, unlike in showsPixel. The wrong pixels are counted so that a bad
            // frame gives one failure instead of thousands.
            wrong += shown[1].back()[i] != want;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace
