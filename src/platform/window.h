// Top-level windows and the message queue, in the shapes the program's window procedures expect.
// Message, command and style numbers keep their Win32 values.
#pragma once

#include "platform/types.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace plat {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Grows into to the box around itself and other.
inline void Enclose(Rect* into, const Rect& other) {
    into->left = std::min(into->left, other.left);
    into->top = std::min(into->top, other.top);
    into->right = std::max(into->right, other.right);
    into->bottom = std::max(into->bottom, other.bottom);
}

struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t w = 0, h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr UINT WM_USER = 0x0400;

// MM_MCINOTIFY wParam codes.
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// WM_SYSCOMMAND codes (compare wParam & 0xFFF0).
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_SIZE wParam codes.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE low word.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// Mouse message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Window position flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The frame the layer reports around a framed client area. The host's real decorations differ;
// fixed values keep outer = client + frame arithmetic exact both ways.
constexpr int kFrameX = 4;
constexpr int kFrameY = 4;
constexpr int kCaptionY = 19;

struct Msg {
    HWND hwnd = nullptr;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};

// lParam of WM_WINDOWPOSCHANGING: the procedure may change cx, cy and flags.
struct WindowPos {
    HWND hwnd = nullptr;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

using WndProc = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates a hidden window of the style WS_OVERLAPPEDWINDOW; WM_CREATE is sent before it returns (a
// procedure answering -1 fails the creation). title is Windows-1252. unicode chooses whether
// WM_CHAR carries UTF-16 units or Windows-1252 bytes. Null on failure.
HWND createWindow(const char* className, const char* title, const Rect& outer, WndProc proc, bool unicode);
// Sends WM_DESTROY, then frees the window; messages still queued for it are dropped.
void destroy(HWND hwnd);
bool isWindow(HWND hwnd);
// The first window created that still exists; close requests from signals go to it.
HWND mainWindow();
// Shows (SW_SHOW*, SW_MAXIMIZE, SW_MINIMIZE, SW_RESTORE) or hides (SW_HIDE), then queues WM_SIZE and
// WM_ACTIVATE.
void show(HWND hwnd, int showCommand);
void setTitle(HWND hwnd, const char* title);
const char* title(HWND hwnd);
bool isUnicodeWindow(HWND hwnd);

// Outer rectangle in screen coordinates: the client area plus kFrameX/kFrameY on each side and
// kCaptionY on top, for the parts of the frame the style has.
Rect outerRect(HWND hwnd);
// Moves and sizes by the outer rectangle (SWP_NOMOVE / SWP_NOSIZE keep either part). Sends
// WM_WINDOWPOSCHANGING first, whose procedure may change the size or the flags. Without
// SWP_NOZORDER the window stops being top-most. Queues WM_SIZE when the client size changes.
void setOuterRect(HWND hwnd, const Rect& outer, UINT swpFlags);
Size clientSize(HWND hwnd);
Point clientToScreen(HWND hwnd, Point p);
Point screenToClient(HWND hwnd, Point p);
// WS_POPUP versus WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX; the client size stays.
void setStyle(HWND hwnd, DWORD style);
DWORD style(HWND hwnd);
void maximize(HWND hwnd);
bool isMaximized(HWND hwnd);
bool isMinimized(HWND hwnd);
bool isHidden(HWND hwnd);
// Entering full screen puts the window above all others; see setOuterRect for the way back.
bool isTopmost(HWND hwnd);
// The whole client area wants painting again: its picture is shown anew and WM_PAINT is queued.
void invalidate(HWND hwnd);
void setFocus(HWND hwnd);
bool hasFocus(HWND hwnd);
void setCapture(HWND hwnd);
void releaseCapture();
HWND capture();

// The queue. post and postQuit may be called from any thread; the rest belong to the main thread.
// peek first turns pending input into messages and presents a dirty window framebuffer.
bool peek(Msg& out, bool remove);
// Waits for a message; false when it is WM_QUIT.
bool get(Msg& out);
// Returns when a message or an input event arrives, or after ms milliseconds at the latest.
void waitForMessage(int ms);
bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// For a key message just retrieved, queues its character message (WM_CHAR or WM_SYSCHAR) so that
// it is the next message retrieved. True when one was queued.
bool translate(const Msg& msg);
LRESULT dispatch(const Msg& msg);
// SC_CLOSE sends WM_CLOSE, WM_CLOSE destroys the window, Alt+F4 sends SC_CLOSE; everything else
// is ignored and answers 0.
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT is delivered once nothing else is queued.
void postQuit(int exitCode);

// Accelerator modifier flags (the Win32 values).
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

struct Accelerator {
    UINT vk = 0;
    uint8_t mods = 0; // FSHIFT | FCONTROL | FALT, matched exactly
    WORD id = 0;
};

// On a WM_KEYDOWN or WM_SYSKEYDOWN that matches an entry, sends hwnd WM_COMMAND with
// makeWParam(id, 1) and returns true.
bool translateAccelerator(HWND hwnd, std::span<const Accelerator> table, const Msg& msg);

int metric(int index);
int desktopBpp();
Rect workArea();
// True while a window of that class exists in any process.
bool findWindow(const char* className);

} // namespace plat
