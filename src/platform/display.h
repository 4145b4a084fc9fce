// 16-bit surfaces, the window's framebuffer and full-screen presentation.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

enum class PixelFormat : uint8_t { Rgb555, Rgb565 };

// A view of top-down 16-bit pixels; row y starts at pixels + y * pitchPx.
struct Surface16 {
    uint16_t* pixels = nullptr;
    int32_t w = 0;
    int32_t h = 0;
    int32_t pitchPx = 0;
    PixelFormat format = PixelFormat::Rgb555;
    bool valid() const { return pixels != nullptr && w > 0 && h > 0 && pitchPx >= w; }
};

uint16_t convertPixel(uint16_t p, PixelFormat from, PixelFormat to);

// Copies src's srcRect to (dx, dy), clipped to both surfaces, converting the pixel format.
void blit(const Surface16& dst, int32_t dx, int32_t dy, const Surface16& src, const Rect& srcRect);
// Nearest-neighbour scaling of srcRect onto dstRect, clipped to both surfaces.
void bltStretch(const Surface16& dst, const Rect& dstRect, const Surface16& src, const Rect& srcRect);
void fill(const Surface16& dst, const Rect& rect, uint16_t color);

// An owned top-down 16-bit bitmap; the pixels stay where they are when the Dib is moved.
class Dib {
public:
    Dib() = default;
    Dib(Dib&& other) noexcept : pixels_(std::move(other.pixels_)), surface_(other.surface_) {
        other.surface_ = {};
    }
    Dib& operator=(Dib&& other) noexcept {
        pixels_ = std::move(other.pixels_);
        surface_ = other.surface_;
        other.surface_ = {};
        return *this;
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    bool valid() const { return surface_.valid(); }
    const Surface16& surface() const { return surface_; }

private:
    friend Dib createDib(int32_t w, int32_t h, PixelFormat format);
    std::vector<uint16_t> pixels_;
    Surface16 surface_;
};

// Not valid for a size outside 1..16384.
Dib createDib(int32_t w, int32_t h, PixelFormat format);

// Serialises presentation, drawing into window framebuffers and display-mode changes. Re-entrant.
std::recursive_mutex& displayLock();

// The format of window framebuffers and full-screen surfaces (565 unless set).
void setPresentFormat(PixelFormat format);
PixelFormat presentFormat();
// One window's framebuffer format instead of the present format, so that a frame drawn in that
// format reaches the window without conversion.
void setWindowFormat(HWND hwnd, PixelFormat format);

// The window's client-sized framebuffer, held under the display lock from construction to end();
// end marks it dirty so that the main thread presents it. Usable from any thread.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd);
    ~WindowDC() { end(); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    bool valid() const { return surface_.valid(); }
    const Surface16& surface() const { return surface_; }
    void end();

private:
    std::unique_lock<std::recursive_mutex> lock_;
    HWND hwnd_ = nullptr;
    Surface16 surface_;
};

// Main thread only (a call from another thread does nothing): shows every window framebuffer
// marked dirty, unless full screen owns the display.
void presentIfDirty();
// Main thread only: shows the window's framebuffer now. False when the backend could not show it
// (the next frame tries again); a hidden or minimised window counts as shown.
bool presentWindow(HWND hwnd);

enum class FsResult : uint8_t {
    Ok,
    CreateFailed,
    CoopFailed,
    ModeFailed,
    PrimaryFailed,
    SurfaceLost,
    NotActive,
};

// Exclusive full screen: a w x h surface in the present format that is shown scaled to the display.
// enter is all-or-nothing: a failing step leaves the display windowed and says which step failed.
class Fullscreen {
public:
    Fullscreen() = default;
    ~Fullscreen() { leave(); }
    Fullscreen(const Fullscreen&) = delete;
    Fullscreen& operator=(const Fullscreen&) = delete;

    FsResult enter(HWND hwnd, int32_t w, int32_t h, bool pageFlip);
    void leave();
    bool active() const { return active_; }
    bool pageFlipping() const { return pageFlip_; }
    bool is565() const { return surface_.surface().format == PixelFormat::Rgb565; }

    // The surface to draw the next frame into. Without page flipping unlock shows it; with page
    // flipping flip does. A frame that cannot be shown loses the surface until restore.
    FsResult lock(Surface16& out);
    FsResult unlock();
    FsResult flip();
    bool isLost() const;
    // Also makes the backend's surface again, as after a device reset.
    FsResult restore();

private:
    FsResult show();
    HWND hwnd_ = nullptr;
    bool active_ = false;
    bool pageFlip_ = false;
    bool locked_ = false;
    Size windowedClient_;
    Dib surface_;
};

} // namespace plat
