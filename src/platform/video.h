// Internal to the platform layer: the window record and the seam to the video backends.
#pragma once

#include "platform/display.h"
#include "platform/input.h"
#include "platform/named_object.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Window {
    std::string className;
    std::string title; // Windows-1252
    WndProc proc = nullptr;
    bool unicode = false;
    DWORD style = WS_OVERLAPPEDWINDOW;
    Size client;
    // Client origin in screen coordinates; atomic because the cursor timer converts positions.
    std::atomic<int32_t> clientX{0}, clientY{0};
    bool hidden = true;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    // Above every other window, as a window in exclusive full screen is; placing it without
    // SWP_NOZORDER ends that.
    bool topmost = false;
    bool destroying = false;
    NamedObject classObject;
    void* native = nullptr; // the backend's window
    Dib framebuffer;        // guarded by the display lock
    bool dirty = false;     // guarded by the display lock
    // The framebuffer's format when set for this window, else the present format.
    bool ownFormat = false;
    PixelFormat format = PixelFormat::Rgb565;
};

namespace detail {

struct DesktopInfo {
    Size size;
    int bpp = 32;
    Rect workArea;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual bool createWindow(Window& w) = 0;
    virtual void destroyWindow(Window& w) = 0;
    virtual void show(Window& w, int showCommand) = 0;
    virtual void setTitle(Window& w, const std::string& utf8) = 0;
    // Applies the client origin and size as swpFlags allow (SWP_NOMOVE, SWP_NOSIZE, SWP_NOZORDER).
    virtual void place(Window& w, UINT swpFlags) = 0;
    virtual void setStyle(Window& w) = 0;
    virtual void setFocus(Window& w) = 0;
    virtual void setCapture(bool on) = 0;
    // Appends device events that arrived since the last call.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    virtual void wait(int ms) = 0;
    virtual bool present(Window& w, const Surface16& frame) = 0;
    virtual DesktopInfo desktop() = 0;
    virtual void showCursor(bool show) = 0;
    virtual void setCursor(SystemCursor cursor) = 0;
    virtual std::string clipboardUtf8() = 0;
    virtual bool messageBox(std::string_view utf8Text, std::string_view utf8Caption, unsigned flags) = 0;
    // Full screen: the display mode (exact when the display has it, else scaled), then the
    // surface's texture; fsPresent shows a frame; fsLeave gives the desktop back.
    virtual bool fsMode(Window& w, int32_t width, int32_t height) = 0;
    virtual bool fsPrimary(Window& w, int32_t width, int32_t height, PixelFormat format) = 0;
    virtual bool fsPresent(Window& w, const Surface16& frame) = 0;
    virtual void fsLeave(Window& w) = 0;
};

std::unique_ptr<VideoBackend> createHeadlessBackend();
// Null when SDL video cannot start.
std::unique_ptr<VideoBackend> createSdlBackend();

VideoBackend* video();
// The window behind a handle, or null for an unknown or destroyed one.
Window* findWindow(HWND hwnd);
std::vector<Window*> allWindows();
void destroyAllWindows();

// Turns one device event into messages.
void handleInput(const InputEvent& ev);
void handleResize(HWND hwnd, int32_t clientW, int32_t clientH);
// Queues WM_SIZE with the window's present state and client size.
void queueWindowSize(HWND hwnd);
void purgeQueue(HWND hwnd);
// Drops queue, key state and recorded frames (layer shutdown).
void resetQueue();
void resetInput();
void resetDisplay();
// Key state bookkeeping used by the queue.
void noteRetrievedInput(const Msg& msg, uint16_t mods, bool hasMods);
void noteAsyncKey(UINT vk, bool down, uint16_t mods);
void noteCursor(HWND hwnd, int32_t x, int32_t y);
char16_t sysCharFor(UINT vk, uint16_t mods);

// Frame bookkeeping shared by windowed and full-screen presentation.
void recordPresented(const Surface16& frame);
// VH_FRAME_DUMP=file: the last presented frame is written there at shutdown or at exit, for a look
// at what the run showed.
void dumpLastFrame();
// Frames presented since start-up.
uint64_t presentedCount();
void resizeFramebuffer(Window& w);
bool fullscreenActive();
void markFullscreenLost();
// Leaves exclusive full screen so that a message box can be seen; the surface then counts as lost.
void suspendFullscreen();

// Overrides a test set; 0 / negative when none.
int desktopBppOverride();
bool consumeCreateWindowFailure();
void resetFullscreen();

bool isMainThread();
DWORD messageTime();
// Blocks until something is posted or ms pass (the headless backend's wait).
void waitForPost(int ms);
void installSignalHandlers();
void removeSignalHandlers();
void noteMainWindow(bool exists);

} // namespace detail
} // namespace plat
