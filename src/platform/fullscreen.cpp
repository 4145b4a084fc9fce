/*
 * Hands the display to one Fullscreen object at a time and carries its picture to the video
 * backend. enter() sets the mode and creates the bitmap that lock() hands out; unlock() or flip()
 * then sends it on through show(). g_exclusive holds what both the owner and the detail functions
 * need, so a surface can be marked lost or suspended from outside the object. After that lock()
 * and flip() refuse until restore() succeeds. The display lock is recursive because enter() calls
 * leave() while holding it.
 */
#include "platform/display.h"

#include "platform/test_hooks.h"
#include "platform/video.h"

namespace plat {
namespace {

// The display belongs to one full-screen owner at a time. Guarded by the display lock.
struct Exclusive {
    Fullscreen* owner = nullptr;
    // Lets suspendFullscreen() find the window without going through the owner.
    HWND hwnd = nullptr;
    // Set by a failed present, a suspension or markFullscreenLost(); cleared by restore(), enter()
    // and leave().
    bool lost = false;
    bool suspended = false; // left for a message box; restore() enters the mode again
    // The mode and format that restore() asks the backend for again.
    int32_t w = 0, h = 0;
    PixelFormat format = PixelFormat::Rgb565;
} g_exclusive;

test::FullscreenFaults g_faults;
// The largest surface side a bitmap can have.
constexpr int32_t kMaxSide = 16384;

// Sets the mode, then the primary surface. If the second step fails the mode is left again, so
// false never leaves the window half entered.
bool enterMode(Window& win, int32_t w, int32_t h, PixelFormat format) {
    auto* v = detail::video();
    if (!v || !v->fsMode(win, w, h)) return false;
    if (!v->fsPrimary(win, w, h, format)) {
        v->fsLeave(win);
        return false;
    }
    return true;
}

} // namespace

// Each result names the step that failed. Since leave() runs first, an owner still recorded at the
// check below is another object.
FsResult Fullscreen::enter(HWND hwnd, int32_t w, int32_t h, bool pageFlip) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    leave();
    auto* v = detail::video();
    if (!v || g_faults.create) return FsResult::CreateFailed;
    Window* win = detail::findWindow(hwnd);
    if (!win || g_faults.coop || g_exclusive.owner) return FsResult::CoopFailed;
    // The size is tested before fsMode(), so the backend is asked only for sides from 1 to 16384.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || g_faults.mode || !v->fsMode(*win, w, h))
        return FsResult::ModeFailed;
    const PixelFormat format = presentFormat();
    Dib surface = createDib(w, h, format);
    // The mode is already set here, so this failure must undo it.
    if (g_faults.primary || !surface.valid() || !v->fsPrimary(*win, w, h, format)) {
        v->fsLeave(*win);
        return FsResult::PrimaryFailed;
    }
    surface_ = std::move(surface);
    hwnd_ = hwnd;
    active_ = true;
    // Without a flip chain enter() still succeeds, and unlock() then presents by itself.
    pageFlip_ = pageFlip && !g_faults.flipChain;
    g_exclusive = Exclusive{this, hwnd, false, false, w, h, format};
    // The window now covers the display mode, as it would after a mode change.
    windowedClient_ = win->client;
    win->client = {w, h};
    win->topmost = true;
    detail::resizeFramebuffer(*win);
    detail::queueWindowSize(hwnd);
    return FsResult::Ok;
}

// Does nothing when not active. If the window is already gone, only the object's state and the
// ownership are cleared.
void Fullscreen::leave() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    if (!active_) return;
    Window* win = detail::findWindow(hwnd_);
    if (win) {
        // A suspension has already called fsLeave(), which must not run twice.
        if (!g_exclusive.suspended) {
            if (auto* v = detail::video()) v->fsLeave(*win);
        }
        win->client = windowedClient_;
        detail::resizeFramebuffer(*win);
        win->dirty = true;
        detail::queueWindowSize(hwnd_);
    }
    g_exclusive = Exclusive{};
    active_ = false;
    pageFlip_ = false;
    locked_ = false;
    surface_ = Dib{};
    hwnd_ = nullptr;
}

// Clears the output first, so a failed call leaves no earlier surface in it.
FsResult Fullscreen::lock(Surface16& out) {
    out = {};
    if (!active_) return FsResult::NotActive;
    if (isLost()) return FsResult::SurfaceLost;
    locked_ = true;
    out = surface_.surface();
    return FsResult::Ok;
}

FsResult Fullscreen::unlock() {
    if (!locked_) return active_ ? FsResult::Ok : FsResult::NotActive;
    locked_ = false;
    // With page flipping the finished drawing waits for flip(); otherwise unlocking shows it.
    return pageFlip_ ? FsResult::Ok : show();
}

FsResult Fullscreen::flip() {
    if (!active_) return FsResult::NotActive;
    if (isLost()) return FsResult::SurfaceLost;
    return show();
}

bool Fullscreen::isLost() const {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    return active_ && g_exclusive.owner == this && g_exclusive.lost;
}

// A suspended display needs mode and primary again, a merely lost one only the primary. On failure
// the flags stay set, so the call can be repeated.
FsResult Fullscreen::restore() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    if (!active_) return FsResult::NotActive;
    if (g_exclusive.suspended) {
        Window* win = detail::findWindow(hwnd_);
        if (!win || !enterMode(*win, g_exclusive.w, g_exclusive.h, g_exclusive.format))
            return FsResult::ModeFailed;
        g_exclusive.suspended = false;
    } else if (g_exclusive.lost) {
        Window* win = detail::findWindow(hwnd_);
        auto* v = detail::video();
        if (!win || !v || !v->fsPrimary(*win, g_exclusive.w, g_exclusive.h, g_exclusive.format))
            return FsResult::SurfaceLost;
    }
    g_exclusive.lost = false;
    return FsResult::Ok;
}

FsResult Fullscreen::show() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    Window* win = detail::findWindow(hwnd_);
    auto* v = detail::video();
    if (!win || !v || g_exclusive.suspended) return FsResult::SurfaceLost;
    if (!v->fsPresent(*win, surface_.surface())) {
        // Makes later lock() and flip() calls fail until restore().
        g_exclusive.lost = true;
        return FsResult::SurfaceLost;
    }
    detail::recordPresented(surface_.surface());
    return FsResult::Ok;
}

namespace detail {

bool fullscreenActive() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    return g_exclusive.owner != nullptr;
}

void markFullscreenLost() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    if (g_exclusive.owner) g_exclusive.lost = true;
}

void suspendFullscreen() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    if (!g_exclusive.owner || g_exclusive.suspended) return;
    Window* win = findWindow(g_exclusive.hwnd);
    if (auto* v = video(); v && win) v->fsLeave(*win);
    // Set even when no window or backend was found, so restore() takes the full path and leave()
    // skips fsLeave().
    g_exclusive.suspended = true;
    g_exclusive.lost = true;
}

void resetFullscreen() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    // Clears only the faults; ownership ends through leave().
    g_faults = {};
}

} // namespace detail

namespace test {
void setFullscreenFaults(const FullscreenFaults& faults) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    g_faults = faults;
}
void loseFullscreenSurface() {
    detail::markFullscreenLost();
}
} // namespace test

} // namespace plat
