/*
 * Draws into 16-bit surfaces and brings window framebuffers to the screen. Drawing code takes a
 * WindowDC, which holds the display lock and marks the window dirty when it ends; presentIfDirty
 * or presentWindow then hands the framebuffer to the video backend on the main thread. Each
 * successful present is recorded in g_last, which the test helpers and the frame dump read. The
 * recursive display lock guards the windows' framebuffers and that record.
 */
#include "platform/display.h"

#include "platform/test_hooks.h"
#include "platform/video.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

// Largest width or height createDib accepts, which also bounds the size of its allocation.
constexpr int32_t kMaxSide = 16384;

// Atomic because presentFormat() reads it without the display lock.
std::atomic<PixelFormat> g_presentFormat{PixelFormat::Rgb565};
// The last presented frame and the running count, guarded by displayLock(). Its pixels are filled
// only while g_keepFrames is set.
test::Presented g_last;
bool g_keepFrames = false;

// Clips a copy of size w x h from (sx, sy) in src to (dx, dy) in dst; false when nothing is left.
bool clipCopy(const Surface16& dst, int32_t& dx, int32_t& dy, const Surface16& src, int32_t& sx, int32_t& sy,
              int32_t& w, int32_t& h) {
    if (!dst.valid() || !src.valid()) return false;
    // Cutting a negative edge on one side moves the other side by as much: sx -5, dx 2, w 20
    // becomes sx 0, dx 7, w 15. The destination cuts below only raise sx and sy, so they cannot
    // make them negative again.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    // Trims the far edges of both surfaces at once; a copy wholly outside ends with a size of 0 or
    // less, which the return reports.
    w = std::min({w, src.w - sx, dst.w - dx});
    h = std::min({h, src.h - sy, dst.h - dy});
    return w > 0 && h > 0;
}

// Drops the padding between rows: out holds exactly w * h pixels whatever the pitch of the frame,
// as writePpm expects.
void copyRows(const Surface16& frame, std::vector<uint16_t>& out) {
    out.resize(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h));
    for (int32_t y = 0; y < frame.h; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.w),
                    frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitchPx),
                    static_cast<size_t>(frame.w) * sizeof(uint16_t));
    }
}

} // namespace

uint16_t convertPixel(uint16_t p, PixelFormat from, PixelFormat to) {
    if (from == to) return p;
    // Red and green move up one bit and the new low green bit is 0, so white 0x7FFF becomes
    // 0xFFDF. Going back restores the pixel exactly.
    if (from == PixelFormat::Rgb555) return static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x001F));
    // Loses the lowest green bit: 0xFFFF and 0xFFDF both become 0x7FFF.
    return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x001F));
}

// Copies without scaling, converting the format where it differs. Parts outside either surface are
// cut off, and an invalid surface draws nothing.
void blit(const Surface16& dst, int32_t dx, int32_t dy, const Surface16& src, const Rect& srcRect) {
    int32_t sx = srcRect.left, sy = srcRect.top, w = srcRect.width(), h = srcRect.height();
    if (!clipCopy(dst, dx, dy, src, sx, sy, w, h)) return;
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* d = dst.pixels + static_cast<size_t>(dy + y) * static_cast<size_t>(dst.pitchPx) + dx;
        const uint16_t* s = src.pixels + static_cast<size_t>(sy + y) * static_cast<size_t>(src.pitchPx) + sx;
        // The format is tested once per row, so that each loop is a straight one the compiler vectorises.
        if (src.format == dst.format) {
            // memmove, as the two rows may overlap when source and destination share a surface.
            std::memmove(d, s, static_cast<size_t>(w) * sizeof(uint16_t));
        } else if (src.format == PixelFormat::Rgb555) {
            for (int32_t x = 0; x < w; ++x)
                d[x] = convertPixel(s[x], PixelFormat::Rgb555, PixelFormat::Rgb565);
        } else {
            for (int32_t x = 0; x < w; ++x)
                d[x] = convertPixel(s[x], PixelFormat::Rgb565, PixelFormat::Rgb555);
        }
    }
}

void bltStretch(const Surface16& dst, const Rect& dstRect, const Surface16& src, const Rect& srcRect) {
    if (!dst.valid() || !src.valid()) return;
    const int64_t dw = dstRect.width(), dh = dstRect.height();
    const int64_t sw = srcRect.width(), sh = srcRect.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Only the range drawn is clipped. The mapping below still uses the full rectangles, so a
    // partly hidden image keeps its scale and position.
    const int32_t x0 = std::max(dstRect.left, 0), x1 = std::min(dstRect.right, dst.w);
    const int32_t y0 = std::max(dstRect.top, 0), y1 = std::min(dstRect.bottom, dst.h);
    for (int32_t y = y0; y < y1; ++y) {
        // Picks the nearest earlier source row: 2 rows stretched to 4 are read as 0, 0, 1, 1. The
        // product is 64-bit, so large rectangles do not overflow it.
        const int64_t sy = srcRect.top + (y - dstRect.top) * sh / dh;
        if (sy < 0 || sy >= src.h) continue;
        uint16_t* d = dst.pixels + static_cast<size_t>(y) * static_cast<size_t>(dst.pitchPx);
        const uint16_t* s = src.pixels + static_cast<size_t>(sy) * static_cast<size_t>(src.pitchPx);
        for (int32_t x = x0; x < x1; ++x) {
            const int64_t sx = srcRect.left + (x - dstRect.left) * sw / dw;
            // Where the source rectangle leaves its surface, the destination pixel keeps its old
            // value.
            if (sx < 0 || sx >= src.w) continue;
            d[x] = convertPixel(s[sx], src.format, dst.format);
        }
    }
}

// The color is written as it is, so it must already be in the format of dst.
void fill(const Surface16& dst, const Rect& rect, uint16_t color) {
    if (!dst.valid()) return;
    const int32_t x0 = std::max(rect.left, 0), x1 = std::min(rect.right, dst.w);
    const int32_t y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, dst.h);
    // std::fill needs an ordered range; an empty range of rows simply ends the loop below.
    if (x0 >= x1) return;
    for (int32_t y = y0; y < y1; ++y) {
        uint16_t* d = dst.pixels + static_cast<size_t>(y) * static_cast<size_t>(dst.pitchPx);
        std::fill(d + x0, d + x1, color);
    }
}

Dib createDib(int32_t w, int32_t h, PixelFormat format) {
    Dib dib;
    // A bad size gives an empty Dib, so callers check valid() before use.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return dib;
    dib.pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // The surface points into pixels_ and does not own it, so that vector must not be resized
    // afterwards. Rows are packed: the pitch equals the width.
    dib.surface_ = Surface16{dib.pixels_.data(), w, h, w, format};
    return dib;
}

// Made before main: it outlives the exit operations that take it, however late it is first used.
std::recursive_mutex g_DisplayLock;

// Recursive because functions that hold it call others that take it, as presentWindow does with
// recordPresented and resetDisplay with dumpLastFrame.
std::recursive_mutex& displayLock() {
    return g_DisplayLock;
}

void setPresentFormat(PixelFormat format) {
    // Stored before the loop, as resizeFramebuffer reads it back through presentFormat(). Windows
    // with a format of their own keep theirs.
    g_presentFormat.store(format);
    for (Window* w : detail::allWindows()) detail::resizeFramebuffer(*w);
}

PixelFormat presentFormat() {
    return g_presentFormat.load();
}

// The lock is held from here until end(), so other threads can neither present nor resize
// framebuffers through this layer meanwhile. Keep the span between them short.
WindowDC::WindowDC(HWND hwnd) : lock_(displayLock()), hwnd_(hwnd) {
    if (Window* w = detail::findWindow(hwnd)) surface_ = w->framebuffer.surface();
}

void WindowDC::end() {
    // A second call finds the lock released and does nothing.
    if (!lock_.owns_lock()) return;
    if (surface_.valid()) {
        // Looked up again by handle, not kept as a pointer, since the same thread can pass the
        // recursive lock and the window may be gone by now.
        if (Window* w = detail::findWindow(hwnd_)) w->dirty = true;
    }
    surface_ = {};
    lock_.unlock();
}

void setWindowFormat(HWND hwnd, PixelFormat format) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    // Both fields must be set before resizeFramebuffer, which picks the format from them.
    w->ownFormat = true;
    w->format = format;
    detail::resizeFramebuffer(*w);
}

bool presentWindow(HWND hwnd) {
    auto* v = detail::video();
    if (!v || !detail::isMainThread()) return false;
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    Window* w = detail::findWindow(hwnd);
    if (!w || !w->framebuffer.valid()) return false;
    // Counts as success though nothing is drawn; the dirty flag stays, so presentIfDirty can draw
    // the window later.
    if (detail::fullscreenActive() || w->hidden || w->minimized) return true;
    w->dirty = false;
    if (!v->present(*w, w->framebuffer.surface())) return false;
    detail::recordPresented(w->framebuffer.surface());
    return true;
}

void presentIfDirty() {
    auto* v = detail::video();
    if (!v || !detail::isMainThread()) return;
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    if (detail::fullscreenActive()) return;
    for (Window* w : detail::allWindows()) {
        // Windows passed over here stay dirty and are drawn once they can be shown.
        if (!w->dirty || w->hidden || w->minimized || !w->framebuffer.valid()) continue;
        if (v->present(*w, w->framebuffer.surface())) detail::recordPresented(w->framebuffer.surface());
        // Cleared even when the present failed, so a failing window is not tried again until
        // something marks it dirty.
        w->dirty = false;
    }
}

namespace detail {

void recordPresented(const Surface16& frame) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    g_last.w = frame.w;
    g_last.h = frame.h;
    g_last.format = frame.format;
    // Size, format and count are updated for every frame, but the costly pixel copy is made only
    // on request.
    if (g_keepFrames) copyRows(frame, g_last.pixels);
    ++g_last.count;
}

uint64_t presentedCount() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    return g_last.count;
}

void resizeFramebuffer(Window& w) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    // An empty client area keeps the old framebuffer and its contents.
    if (w.client.w <= 0 || w.client.h <= 0) return;
    const Surface16& s = w.framebuffer.surface();
    const PixelFormat fmt = w.ownFormat ? w.format : presentFormat();
    // When nothing changed the pixels are kept; otherwise the new framebuffer starts at zero and
    // the window must be drawn again.
    if (s.valid() && s.w == w.client.w && s.h == w.client.h && s.format == fmt) return;
    w.framebuffer = createDib(w.client.w, w.client.h, fmt);
    w.dirty = true;
}

void dumpLastFrame() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    // A count of 0 means nothing was presented since the last reset. So the exit handler does not
    // write again after resetDisplay has dumped the frame and cleared g_last.
    if (const char* path = std::getenv("VH_FRAME_DUMP"); path && *path && g_last.count != 0)
        test::writePpm(g_last, path);
}

void resetDisplay() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    // Must come before g_last is cleared, or there would be no frame left to write.
    dumpLastFrame();
    g_last = test::Presented{};
    g_keepFrames = false;
    g_presentFormat.store(PixelFormat::Rgb565);
}

} // namespace detail

namespace test {

Presented lastPresented() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    return g_last;
}

void keepPresentedFrames(bool keep) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    g_keepFrames = keep;
    if (!keep) g_last.pixels = {};
}

bool writePpm(const Presented& frame, const std::string& path) {
    // Also refuses a frame recorded without its pixels, as happens while keepPresentedFrames is
    // off.
    if (frame.w <= 0 || frame.h <= 0 || frame.pixels.size() != static_cast<size_t>(frame.w) * frame.h)
        return false;
    // A binary PPM: a text header, then three bytes per pixel with 255 as the maximum.
    std::string out = "P6\n" + std::to_string(frame.w) + " " + std::to_string(frame.h) + "\n255\n";
    const size_t header = out.size();
    out.resize(header + frame.pixels.size() * 3);
    char* rgb = out.data() + header;
    // Each channel widened to 8 bits with its top bits repeated, so that full intensity stays 255.
    const auto widen5 = [](uint32_t c) { return static_cast<char>((c << 3) | (c >> 2)); };
    // Six bits: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
    const auto widen6 = [](uint32_t c) { return static_cast<char>((c << 2) | (c >> 4)); };
    for (uint16_t p : frame.pixels) {
        if (frame.format == PixelFormat::Rgb565) {
            *rgb++ = widen5(p >> 11);
            *rgb++ = widen6((p >> 5) & 63);
        } else {
            *rgb++ = widen5((p >> 10) & 31);
            *rgb++ = widen5((p >> 5) & 31);
        }
        *rgb++ = widen5(p & 31);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

// Copies what the main window holds now, presented or not, while count is still the number of
// presented frames. Without a valid framebuffer the result is empty.
Presented windowFramebuffer() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    Presented out;
    Window* w = detail::findWindow(mainWindow());
    if (!w || !w->framebuffer.valid()) return out;
    const Surface16& s = w->framebuffer.surface();
    out.w = s.w;
    out.h = s.h;
    out.format = s.format;
    copyRows(s, out.pixels);
    out.count = g_last.count;
    return out;
}

} // namespace test
} // namespace plat
