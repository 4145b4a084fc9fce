// The back buffer and its presentation, in the window or on the exclusive full-screen display.
#include "render/display_surfaces.h"

#include "app/main_window.h"
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "net/login_confirm.h"
#include "platform/display.h"
#include "platform/window.h"

#include <cstdio>
#include <mutex>

namespace {
plat::Dib g_BackBuffer;
plat::Fullscreen g_Fullscreen;
} // namespace

// Replaces an earlier buffer, taking its size from the game area at the time of the call; the lock
// keeps drawing threads out during the swap.
void CreateBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    g_BackBuffer = plat::createDib(g_GameAreaWidth, g_GameAreaHeight, plat::PixelFormat::Rgb555);
}

// Leaves an empty Dib, whose valid() check makes PresentFrame return without drawing.
void DeleteBackBuffer() {
    std::lock_guard lock(plat::displayLock());
    g_BackBuffer = plat::Dib{};
}

// Shows whatever the back buffer holds.
void PresentFrame() {
    std::lock_guard lock(plat::displayLock());
    if (!g_BackBuffer.valid()) return;
    const plat::Surface16& frame = g_BackBuffer.surface();
    const plat::Rect all{0, 0, frame.w, frame.h};
    if (g_Fullscreen.active()) {
        plat::Surface16 surface;
        // When the display cannot be locked, this frame is given up and a restore is tried; the
        // next call starts over.
        if (g_Fullscreen.lock(surface) != plat::FsResult::Ok) {
            g_Fullscreen.restore();
            return;
        }
        plat::blit(surface, 0, 0, frame, all);
        g_Fullscreen.unlock();
        // The flip follows the unlock, once the whole frame has been copied.
        if (g_Fullscreen.pageFlipping()) g_Fullscreen.flip();
        return;
    }
    plat::WindowDC dc(g_hMainWnd);
    if (dc.valid()) plat::blit(dc.surface(), g_GameAreaOffsetX, g_GameAreaOffsetY, frame, all);
}

void EnterFullScreen() {
    std::lock_guard lock(plat::displayLock());
    int w = 640, h = 480;
    // Outside the world the mode is 640 x 480 whatever the option says. A number sscanf cannot
    // read keeps its default, so "800" alone gives 800 x 480.
    if (g_bInWorld) std::sscanf(g_ConfigOptions.fullScreenRes.c_str(), "%dx%d", &w, &h);
    if (g_Fullscreen.enter(g_hMainWnd, w, h, g_ConfigOptions.pageFlip) != plat::FsResult::Ok &&
        (w != 640 || h != 480) &&
        g_Fullscreen.enter(g_hMainWnd, 640, 480, g_ConfigOptions.pageFlip) != plat::FsResult::Ok)
        return;
    // If 640 x 480 was the first choice and failed, the condition above is false and control
    // arrives here, so this check keeps the window's layout unchanged.
    if (!g_Fullscreen.active()) return;
    g_GameAreaWidth = w;
    g_GameAreaHeight = h;
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    CGumpManager::OnWindowResize();
}

void LeaveFullScreen() {
    std::lock_guard lock(plat::displayLock());
    g_Fullscreen.leave();
}

bool IsFullScreenActive() {
    return g_Fullscreen.active();
}
