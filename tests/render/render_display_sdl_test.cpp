// The display on the SDL backend with the dummy video driver: the real window and renderer take a
// frame, full screen and back, and a new window size.
#include "app/main_loop.h"
#include "app/main_window.h"
#include "core/file_manager.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "platform/test_hooks.h"
#include "render/dirty_rect.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"
#include "support/window_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlDisplay : public vhtest::WindowSandbox {
protected:
    plat::Backend backend() const override { return plat::Backend::Sdl; }
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowSandbox::SetUp();
        ASSERT_FALSE(plat::isHeadless());
    }
    void TearDown() override {
        g_RingOffset = 0;
        WindowSandbox::TearDown();
    }

    // A frame whose every row differs, scrolled by a ring offset; true when it is what was shown.
    static bool presentsScrolledFrame(int32_t offset) {
        const plat::Surface16 s = BackBufferSurface();
        const int64_t size = int64_t{s.w} * s.h;
        g_RingOffset = offset;
        for (int32_t y = 0; y < s.h; ++y) {
            for (int32_t x = 0; x < s.w; ++x)
                s.pixels[(offset + int64_t{y} * s.w + x) % size] =
                    static_cast<uint16_t>((y * 64 + x) & 0x7FFF);
        }
        const uint64_t before = plat::test::lastPresented().count;
        PresentFrame();
        const plat::test::Presented p = plat::test::lastPresented();
        if (p.count != before + 1 || p.w != s.w || p.h != s.h) return false;
        for (int32_t y = 0; y < s.h; ++y) {
            for (int32_t x = 0; x < s.w; ++x) {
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
    EXPECT_TRUE(presentsScrolledFrame(804 * 604 - 1));
}

} // namespace
