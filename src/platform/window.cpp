/*
 * Keeps the program's top-level windows in one list and offers Win32-style calls on them over a
 * video backend. A handle is the address of a listed Window and is looked up in the list before
 * use, so a handle that has been erased leads to a neutral answer or no action. Changes are stored
 * in the Window and then passed to the backend, if there is one, while size and activation news
 * goes to the window procedure through the message queue. WM_CREATE, WM_DESTROY and
 * WM_WINDOWPOSCHANGING are sent directly, so the procedure runs in the middle of those operations.
 */
#include "platform/window.h"

#include "platform/codepage.h"
#include "platform/video.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

// Guarded by the display lock, so that threads drawing through a WindowDC can look windows up.
std::vector<std::unique_ptr<Window>> g_windows;
// Does not own the window; releaseWindow clears it before the window is freed, so it does not
// dangle.
HWND g_capture = nullptr;
// Zero or less means no override: desktopBpp then asks the backend.
std::atomic<int> g_bppOverride{0};
std::atomic<bool> g_failNextCreate{false};

int frameX(DWORD style) {
    return (style & WS_THICKFRAME) ? kFrameX : 0;
}
int frameY(DWORD style) {
    return (style & WS_THICKFRAME) ? kFrameY : 0;
}
int captionY(DWORD style) {
    // WS_CAPTION is two bits and both must be set; a style with only 0x00800000 gets no caption
    // height.
    return (style & WS_CAPTION) == WS_CAPTION ? kCaptionY : 0;
}

// With frame and caption, an outer 640 x 480 gives 640 - 8 = 632 by 480 - 8 - 19 = 453. An outer
// size smaller than its frame gives 0, not a negative size.
Size clientFromOuter(DWORD style, int32_t cx, int32_t cy) {
    return {std::max(0, cx - 2 * frameX(style)), std::max(0, cy - 2 * frameY(style) - captionY(style))};
}

// Minimized wins over maximized and reports 0 x 0, while w.client keeps the real size for the
// later restore.
void queueSize(HWND hwnd, const Window& w) {
    const WPARAM kind = w.minimized ? SIZE_MINIMIZED : (w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    const Size s = w.minimized ? Size{} : w.client;
    post(hwnd, WM_SIZE, kind, makeLParam(static_cast<WORD>(s.w), static_cast<WORD>(s.h)));
}

// Lets go of what the window holds outside the list. It must run before eraseWindow, which frees
// the Window itself.
void releaseWindow(Window& w) {
    if (g_capture == &w) releaseCapture();
    w.classObject.release();
    if (auto* v = detail::video()) v->destroyWindow(w);
}

// Dropping the list entry deletes the Window, so pointers to it are invalid from here on. The
// handle is only compared, and one that is not listed removes nothing.
void eraseWindow(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    std::erase_if(g_windows, [hwnd](const std::unique_ptr<Window>& p) { return p.get() == hwnd; });
    detail::noteMainWindow(!g_windows.empty());
}

} // namespace

namespace detail {

// Compares addresses without reading through hwnd, so a stale handle can be passed in. The lock
// ends on return: the pointer stays good only until the window is erased.
Window* findWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    for (const auto& w : g_windows) {
        if (w.get() == hwnd) return w.get();
    }
    return nullptr;
}

// Returns a copy of the list, so destroyAllWindows can erase entries while it loops.
std::vector<Window*> allWindows() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    std::vector<Window*> out;
    for (const auto& w : g_windows) out.push_back(w.get());
    return out;
}

// At shutdown no procedure is called: the program's managers may already be gone.
void destroyAllWindows() {
    for (Window* w : allWindows()) {
        releaseWindow(*w);
        eraseWindow(w);
    }
    g_capture = nullptr;
    g_bppOverride.store(0);
    g_failNextCreate.store(false);
}

int desktopBppOverride() {
    return g_bppOverride.load();
}
// Reads and clears the flag in one atomic step, so one request fails a single creation.
bool consumeCreateWindowFailure() {
    return g_failNextCreate.exchange(false);
}

} // namespace detail

HWND createWindow(const char* className, const char* title, const Rect& outer, WndProc proc, bool unicode) {
    auto* v = detail::video();
    // The failure flag is tested last: a call with missing arguments or no backend returns before
    // using it up.
    if (!v || !proc || !className || detail::consumeCreateWindowFailure()) return nullptr;
    auto w = std::make_unique<Window>();
    w->className = className;
    w->title = title ? title : "";
    w->proc = proc;
    w->unicode = unicode;
    // An outer rectangle from (100, 100) to (740, 580) with frame and caption gives a 632 x 453
    // client area at (104, 123).
    w->client = clientFromOuter(w->style, outer.width(), outer.height());
    w->clientX.store(outer.left + frameX(w->style));
    w->clientY.store(outer.top + frameY(w->style) + captionY(w->style));
    // Nothing is registered yet, so on failure the unique_ptr frees the Window and no other
    // cleanup is needed.
    if (!v->createWindow(*w)) return nullptr;
    bool existed = false;
    // The "window." prefix must match the one findWindow(className) looks for below.
    w->classObject = NamedObject::create("window." + w->className, &existed);
    detail::resizeFramebuffer(*w);
    // Taken before the move below empties w; the Window's address does not change when the list
    // takes ownership.
    HWND hwnd = w.get();
    {
        std::lock_guard<std::recursive_mutex> lock(displayLock());
        g_windows.push_back(std::move(w));
        detail::noteMainWindow(true);
    }
    // The window is listed by now, so the procedure can already use its handle in WM_CREATE. After
    // an answer of -1 it also gets WM_DESTROY, through destroy.
    if (send(hwnd, WM_CREATE, 0, 0) == -1) {
        destroy(hwnd);
        return nullptr;
    }
    return hwnd;
}

void destroy(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    if (!w || w->destroying) return;
    // Set before the send, so a procedure that calls destroy again while handling WM_DESTROY
    // returns at the check above.
    w->destroying = true;
    send(hwnd, WM_DESTROY, 0, 0);
    releaseWindow(*w);
    eraseWindow(hwnd);
    // Comes last so that messages posted during WM_DESTROY are dropped too; the handle is no
    // longer a valid pointer here.
    detail::purgeQueue(hwnd);
}

bool isWindow(HWND hwnd) {
    return detail::findWindow(hwnd) != nullptr;
}

HWND mainWindow() {
    std::lock_guard<std::recursive_mutex> lock(displayLock());
    // New windows are appended and erasing keeps the order, so the front is the oldest one left.
    return g_windows.empty() ? nullptr : g_windows.front().get();
}

void show(HWND hwnd, int showCommand) {
    Window* w = detail::findWindow(hwnd);
    auto* v = detail::video();
    if (!w || !v) return;
    switch (showCommand) {
    // Hiding queues no message here and leaves the focus flags alone.
    case SW_HIDE:
        w->hidden = true;
        v->show(*w, showCommand);
        return;
    case SW_MINIMIZE:
    // Returns before the activation below, so a window being minimized is not marked as focused.
    case SW_SHOWMINIMIZED:
        w->hidden = false;
        w->minimized = true;
        v->show(*w, showCommand);
        queueSize(hwnd, *w);
        return;
    case SW_MAXIMIZE:
        // The new size arrives as a resize from the backend.
        w->hidden = false;
        w->minimized = false;
        v->show(*w, showCommand);
        break;
    default:
        w->hidden = false;
        w->minimized = false;
        // Only SW_RESTORE ends the maximized state; SW_SHOW on a maximized window still reports
        // SIZE_MAXIMIZED.
        if (showCommand == SW_RESTORE) w->maximized = false;
        v->show(*w, showCommand);
        queueSize(hwnd, *w);
        break;
    }
    // Setting the flag on one window clears it on the others, so at most one has the focus.
    for (Window* other : detail::allWindows()) other->focused = other == w;
    post(hwnd, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0);
}

void setTitle(HWND hwnd, const char* text) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    w->title = text ? text : "";
    // The stored title stays Windows-1252; the backend is given UTF-8.
    if (auto* v = detail::video()) v->setTitle(*w, cp1252ToUtf8(w->title));
}

// Points into the window's own string, so it is good only until the next setTitle or the window's
// end.
const char* title(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w ? w->title.c_str() : "";
}

bool isUnicodeWindow(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w && w->unicode;
}

// The reverse of clientFromOuter: a framed 632 x 453 client area at (104, 123) gives back (100,
// 100) to (740, 580).
Rect outerRect(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return {};
    const int32_t left = w->clientX.load() - frameX(w->style);
    const int32_t top = w->clientY.load() - frameY(w->style) - captionY(w->style);
    return {left, top, left + w->client.w + 2 * frameX(w->style),
            top + w->client.h + 2 * frameY(w->style) + captionY(w->style)};
}

void setOuterRect(HWND hwnd, const Rect& outer, UINT swpFlags) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    WindowPos pos{hwnd, outer.left, outer.top, outer.width(), outer.height(), swpFlags};
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The procedure may have destroyed the window during the send, so the old pointer must not be
    // used.
    w = detail::findWindow(hwnd);
    if (!w) return;
    bool sized = false;
    if (!(pos.flags & SWP_NOMOVE)) {
        w->clientX.store(pos.x + frameX(w->style));
        w->clientY.store(pos.y + frameY(w->style) + captionY(w->style));
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        const Size c = clientFromOuter(w->style, pos.cx, pos.cy);
        // Compared before the new size is stored, since the result decides whether WM_SIZE is
        // queued.
        sized = c != w->client;
        w->client = c;
        detail::resizeFramebuffer(*w);
    }
    if (!(pos.flags & SWP_NOZORDER)) w->topmost = false;
    if (auto* v = detail::video()) v->place(*w, pos.flags);
    if (sized) queueSize(hwnd, *w);
}

Size clientSize(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w ? w->client : Size{};
}

Point clientToScreen(HWND hwnd, Point p) {
    Window* w = detail::findWindow(hwnd);
    return w ? Point{p.x + w->clientX.load(), p.y + w->clientY.load()} : p;
}

Point screenToClient(HWND hwnd, Point p) {
    Window* w = detail::findWindow(hwnd);
    return w ? Point{p.x - w->clientX.load(), p.y - w->clientY.load()} : p;
}

void setStyle(HWND hwnd, DWORD newStyle) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    // The client area keeps its place on the screen; the frame grows or shrinks around it.
    w->style = newStyle;
    if (auto* v = detail::video()) v->setStyle(*w);
}

DWORD style(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w ? w->style : 0;
}

void maximize(HWND hwnd) {
    show(hwnd, SW_MAXIMIZE);
}

bool isMaximized(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w && w->maximized;
}

bool isMinimized(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w && w->minimized;
}

// Unlike the other state queries, this one answers true for an unknown window.
bool isHidden(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return !w || w->hidden;
}

bool isTopmost(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w && w->topmost;
}

void setFocus(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    if (!w) return;
    for (Window* other : detail::allWindows()) other->focused = other == w;
    if (auto* v = detail::video()) v->setFocus(*w);
}

bool hasFocus(HWND hwnd) {
    Window* w = detail::findWindow(hwnd);
    return w && w->focused;
}

void setCapture(HWND hwnd) {
    // An unknown handle leaves the present capture as it is.
    if (!detail::findWindow(hwnd)) return;
    g_capture = hwnd;
    if (auto* v = detail::video()) v->setCapture(true);
}

void releaseCapture() {
    if (!g_capture) return;
    g_capture = nullptr;
    if (auto* v = detail::video()) v->setCapture(false);
}

HWND capture() {
    return g_capture;
}

int metric(int index) {
    auto* v = detail::video();
    switch (index) {
    case SM_CXSCREEN:
        return v ? v->desktop().size.w : 0;
    case SM_CYSCREEN:
        return v ? v->desktop().size.h : 0;
    case SM_CXFRAME:
        return kFrameX;
    case SM_CYFRAME:
        return kFrameY;
    case SM_CYCAPTION:
        return kCaptionY;
    default:
        return 0;
    }
}

// A positive override wins even without a backend; with neither, the answer is 0.
int desktopBpp() {
    if (const int o = detail::desktopBppOverride(); o > 0) return o;
    auto* v = detail::video();
    return v ? v->desktop().bpp : 0;
}

Rect workArea() {
    auto* v = detail::video();
    return v ? v->desktop().workArea : Rect{};
}

bool findWindow(const char* className) {
    return className && NamedObject::exists(std::string("window.") + className);
}

namespace detail {

// A resize made by the user or the window manager: the procedure sees it as WM_WINDOWPOSCHANGING
// and may correct it, which the layer then applies.
void handleResize(HWND hwnd, int32_t cw, int32_t ch) {
    Window* w = findWindow(hwnd);
    if (!w || fullscreenActive() || cw <= 0 || ch <= 0) return;
    // A report of the size already stored ends here, without asking the procedure again.
    if (w->client == Size{cw, ch}) return;
    const Rect outer = outerRect(hwnd);
    // The procedure works in outer sizes: a framed 800 x 600 client area is offered as 808 x 627.
    WindowPos pos{hwnd,
                  outer.left,
                  outer.top,
                  cw + 2 * frameX(w->style),
                  ch + 2 * frameY(w->style) + captionY(w->style),
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE};
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    w = findWindow(hwnd);
    if (!w) return;
    auto* v = video();
    // The procedure refused the resize: the client size is untouched and the backend is told to
    // place the window by it again.
    if (pos.flags & SWP_NOSIZE) {
        if (v) v->place(*w, SWP_NOMOVE | SWP_NOZORDER);
        return;
    }
    w->client = clientFromOuter(w->style, pos.cx, pos.cy);
    resizeFramebuffer(*w);
    // The backend already has cw x ch, so it is called only when the procedure's correction led to
    // another size.
    if (v && w->client != Size{cw, ch}) v->place(*w, SWP_NOMOVE | SWP_NOZORDER);
    queueSize(hwnd, *w);
}

void queueWindowSize(HWND hwnd) {
    if (Window* w = findWindow(hwnd)) queueSize(hwnd, *w);
}

} // namespace detail

namespace test {
void setDesktopBpp(int bpp) {
    g_bppOverride.store(bpp);
}
void failNextCreateWindow() {
    g_failNextCreate.store(true);
}
} // namespace test

} // namespace plat
