// Presenting the back buffer: the ring unrolled into the window's framebuffer, or into the locked
// full-screen surface, with the software cursor drawn into the frame for the time of the copy.
#include "core/config_file.h"
#include "core/report_log.h"
#include "render/render_display.h"
#include "render/render_display_state.h"

#include <atomic>

namespace {

enum class Failure : uint32_t {
    NoWindow = 1u << 0,
    WindowShow = 1u << 1,
    SurfaceLost = 1u << 2,
    SurfaceRestore = 1u << 3,
    SurfaceLock = 1u << 4,
    SurfaceShow = 1u << 5,
};

DisplayServices g_DisplayServices;
uint32_t g_FailuresReported = 0;
std::atomic<bool> g_CursorRefresh{false};

// A failing presenter fails on every frame: one report per kind says it.
void reportOnce(Failure kind, const char* text) {
    const uint32_t bit = static_cast<uint32_t>(kind);
    if ((g_FailuresReported & bit) != 0) return;
    g_FailuresReported |= bit;
    VHReport::error("PresentFrame: %s; frames are skipped until it works again.\n", text);
}

// The window's picture in up to four rectangles, clipped to the target and converted where the
// formats differ.
void blitPieces(const plat::Surface16& target, const plat::Surface16& frame, int32_t b) {
    RingPiece pieces[4];
    const int n = RingPieces(b, frame.w, frame.h, pieces);
    for (int i = 0; i < n; ++i) {
        const RingPiece& p = pieces[i];
        plat::blit(target, p.toX, p.toY, frame,
                   plat::Rect{p.fromX, p.fromY, p.fromX + p.width, p.fromY + p.height});
    }
}

// The ring in two runs, or, through GDIFullScreen, a surface of another size or a 5-5-5 surface for
// a 5-6-5 frame, in the window's pieces.
void copyToSurface(const plat::Surface16& surface, const plat::Surface16& frame, int32_t b) {
    const bool convert =
        surface.format == plat::PixelFormat::Rgb565 && frame.format == plat::PixelFormat::Rgb555;
    // The pieces also convert 5-6-5 to 5-5-5, which the runs do not.
    if (g_ConfigOptions.gdiFullScreen || surface.w != frame.w || surface.h != frame.h ||
        (surface.format != frame.format && !convert)) {
        blitPieces(surface, frame, b);
        return;
    }
    const auto copy = convert ? CopyRingToSurface565 : CopyRingToSurface;
    const int32_t total = frame.w * frame.h;
    copy(surface.pixels, frame.pixels, 0, b, frame.w, surface.pitchPx, total - b);
    if (b != 0) copy(surface.pixels, frame.pixels, total - b, 0, frame.w, surface.pitchPx, b);
}

void presentWindowed(const plat::Surface16& frame, int32_t b) {
    const plat::HWND window = g_DisplayServices.mainWindow();
    {
        plat::WindowDC dc(window);
        if (!dc.valid()) {
            reportOnce(Failure::NoWindow, "the main window has no framebuffer");
            return;
        }
        copyToSurface(dc.surface(), frame, b);
    }
    if (!plat::presentWindow(window)) reportOnce(Failure::WindowShow, "the window could not show the frame");
}

void presentFullScreen(const plat::Surface16& frame, int32_t b) {
    plat::Fullscreen& fs = displayFullscreen();
    plat::Surface16 surface;
    const plat::FsResult locked = fs.lock(surface);
    if (locked == plat::FsResult::SurfaceLost) {
        reportOnce(Failure::SurfaceLost, "the full-screen surface was lost");
        if (fs.restore() != plat::FsResult::Ok)
            reportOnce(Failure::SurfaceRestore, "the full-screen surface could not be restored");
        return;
    }
    if (locked != plat::FsResult::Ok || !surface.valid()) {
        reportOnce(Failure::SurfaceLock, "the full-screen surface could not be locked");
        return;
    }
    copyToSurface(surface, frame, b);
    plat::FsResult shown = fs.unlock();
    if (shown == plat::FsResult::Ok && fs.pageFlipping()) shown = fs.flip();
    if (shown != plat::FsResult::Ok)
        reportOnce(Failure::SurfaceShow, "the full-screen surface could not be shown");
}

} // namespace

void SetDisplayServices(const DisplayServices& services) {
    g_DisplayServices = services;
}

const DisplayServices& displayServices() {
    return g_DisplayServices;
}

void PresentFrame() {
    std::lock_guard lock(plat::displayLock());
    g_CursorRefresh.store(false);
    const plat::Surface16 frame = BackBufferSurface();
    if (!frame.valid()) return;
    g_DisplayServices.drawCursor();
    const int32_t b = RingWindowStart(g_RingOffset, g_GameAreaOffsetX, g_GameAreaOffsetY, frame.w, frame.h);
    if (displayFullscreen().active()) {
        presentFullScreen(frame, b);
    } else {
        presentWindowed(frame, b);
    }
    g_DisplayServices.restoreUnderCursor();
}

void RequestCursorRefresh() {
    g_CursorRefresh.store(true);
}

// The back buffer holds the world alone between frames: the gumps are drawn over it once more.
void PresentCursorRefresh() {
    if (g_CursorRefresh.exchange(false)) g_DisplayServices.presentCursorFrame();
}

bool CursorRefreshPending() {
    return g_CursorRefresh.load();
}

void ResetPresentationForTests() {
    g_FailuresReported = 0;
    g_CursorRefresh.store(false);
}
