// Presenting an 800 x 600 frame: the ring unrolled into the window (or into the full-screen surface,
// converted where it is 5-6-5), the memory sink or the SDL texture upload of the rows that changed,
// against a plain copy of the frame's 960,000 bytes.
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "platform/app.h"
#include "platform/display.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_test_hooks.h"
#include "session/login_confirm.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 2;

// What changes between two frames: nothing, a band of 40 rows (a figure walking), or every row
// (the view scrolled by a row).
enum class Change { None, Band, Scroll };

// The benchmark list below fills these in order and may leave out `change`. For full screen,
// `use565` against `surface` decides whether the pixels must be converted on the way.
struct Setup {
    plat::Backend backend;
    bool fullScreen;
    bool use565;
    plat::PixelFormat surface;
    int32_t ringOffset;
    Change change = Change::None;
};

// Scroll moves only the ring's start, by 800 pixels modulo the buffer's 480,000, so no pixel is
// written yet every displayed row changes: 200,333 becomes 201,133. Band writes rows 280 to 319 of
// the buffer memory, whatever the ring offset. A salt of zero would leave the band as it was.
void changeFrame(Change change, uint16_t salt) {
    if (change == Change::Scroll) {
        g_RingOffset = (g_RingOffset + kWidth) % (kWidth * kHeight);
    } else if (change == Change::Band) {
        uint16_t* band = BackBufferPixels() + size_t{kWidth} * 280;
        for (size_t i = 0; i < size_t{kWidth} * 40; ++i) band[i] = static_cast<uint16_t>(band[i] ^ salt);
    }
}

// The client's window at 800 x 600 with its back buffer, for the time of one benchmark.
class Session {
public:
    // Environment and options are set before plat::init, and the present format before the window
    // is created. The process id in VH_NS keeps simultaneous runs apart, and the dummy driver lets
    // SDL start without a screen. After an early return the destructor still runs, because the
    // constructor has completed.
    explicit Session(const Setup& s) {
        setenv("VH_NS", ("bench.display." + std::to_string(getpid())).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        g_ConfigOptions = ConfigOptions{};
        g_ConfigOptions.mouseThread = false;
        g_ConfigOptions.use565 = s.use565;
        ok_ = plat::init(s.backend);
        if (!ok_) return;
        plat::setPresentFormat(s.surface);
        // The presentation finds the window and the cursor through the services the client installs.
        CApp::InstallDisplayServices();
        CreateMainWindow(nullptr, nullptr, "", plat::SW_SHOW);
        g_bInWorld = true;
        g_ConfigOptions.fullScreenRes = "800x600";
        if (s.fullScreen) {
            EnterFullScreen();
        } else {
            SetMainWindowPos(0, 0, kWidth, kHeight);
        }
        PumpMessages(g_hMainWnd, MainAccelerators(), nullptr, nullptr);
        // The size and mode asked for may not be what came out, and timings of another size would
        // be reported as 800 x 600.
        ok_ = BackBufferWidth() == kWidth && BackBufferHeight() == kHeight &&
              IsFullScreenActive() == s.fullScreen;
        if (!ok_) return;
        const plat::Surface16 frame = BackBufferSurface();
        // The multiplier is odd, so the low 16 bits take 65,536 different values before one
        // repeats: 0, 0x79B1, 0xF362 and so on. Neighbouring pixels therefore differ.
        for (size_t i = 0; i < size_t{kWidth} * kHeight; ++i)
            frame.pixels[i] = static_cast<uint16_t>(i * 2654435761u);
        g_RingOffset = s.ringOffset;
    }
    // Puts the globals back to their resting values, since the next benchmark runs in the same
    // process.
    ~Session() {
        g_RingOffset = 0;
        g_bInWorld = false;
        ResetDisplayForTests();
        CGumpManager::shutdown();
        plat::shutdown();
        g_hMainWnd = nullptr;
        g_ConfigOptions = ConfigOptions{};
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

void BM_Memcpy960000(benchmark::State& state) {
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_Memcpy960000);

// The change is made inside the timed loop, so a Band case also pays for XORing 32,000 pixels. The
// byte count is a whole frame each time, however few rows differ, which keeps the rates comparable
// with the plain copy.
void presentFrames(benchmark::State& state, const Setup& setup) {
    Session session(setup);
    if (!session.ok()) {
        state.SkipWithError("no 800 x 600 display");
        return;
    }
    uint16_t salt = 0;
    for (auto _ : state) {
        // The low bit keeps the salt nonzero even when the counter wraps to 0; the first frames
        // get 1, 3, 3, 5.
        changeFrame(setup.change, static_cast<uint16_t>(++salt | 1));
        PresentFrame();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}

// 200,333 pixels, a start 333 pixels into row 250: displayed rows straddle two buffer rows, and
// the frame wraps round the buffer's end.
constexpr int32_t kScrolled = kWidth * 250 + 333;
using plat::Backend;
using plat::PixelFormat;

BENCHMARK_CAPTURE(presentFrames, headless_window_ring0,
                  Setup{Backend::Headless, false, false, PixelFormat::Rgb565, 0});
BENCHMARK_CAPTURE(presentFrames, headless_window_scrolled,
                  Setup{Backend::Headless, false, false, PixelFormat::Rgb565, kScrolled});
BENCHMARK_CAPTURE(presentFrames, headless_fullscreen_same_format,
                  Setup{Backend::Headless, true, false, PixelFormat::Rgb555, kScrolled});
BENCHMARK_CAPTURE(presentFrames, headless_fullscreen_555_to_565,
                  Setup{Backend::Headless, true, false, PixelFormat::Rgb565, kScrolled});
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_window_scrolled,
                  Setup{Backend::Sdl, false, false, PixelFormat::Rgb565, kScrolled});
// use565: the same window fed 5-6-5 pixels, which need no widening on the way.
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_window_565_buffer,
                  Setup{Backend::Sdl, false, true, PixelFormat::Rgb565, kScrolled});
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_window_40_rows_change,
                  Setup{Backend::Sdl, false, false, PixelFormat::Rgb565, kScrolled, Change::Band});
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_window_every_row_changes,
                  Setup{Backend::Sdl, false, false, PixelFormat::Rgb565, kScrolled, Change::Scroll});
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_window_565_every_row_changes,
                  Setup{Backend::Sdl, false, true, PixelFormat::Rgb565, kScrolled, Change::Scroll});
BENCHMARK_CAPTURE(presentFrames, sdl_dummy_fullscreen_555_to_565,
                  Setup{Backend::Sdl, true, false, PixelFormat::Rgb565, kScrolled});

} // namespace
