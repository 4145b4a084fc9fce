// The display: the one 16-bit back buffer everything is composed in, used as a ring; its
// presentation in a window or in exclusive full screen; the switch into and out of full screen;
// and the frame step with the darkening fade of the player's death.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <span>

// --- what the display asks of the rooms above ----------------------------------------------------

class CMapGump;
class CMainMenuGump;

// The application installs these at start-up. Until then there is no main window to present into,
// no cursor is drawn, no gump hears of a new size and none is made.
struct DisplayServices {
    // The main window the frames go to.
    plat::HWND (*mainWindow)() = [] { return plat::HWND{}; };
    // The gumps follow a new size of the game area.
    void (*gameAreaResized)() = [] {};
    // The software cursor into the back buffer for the time of a presentation, and the pixels it
    // covered back after.
    void (*drawCursor)() = [] {};
    void (*restoreUnderCursor)() = [] {};
    // The gumps over the world once more, and that frame presented.
    void (*presentCursorFrame)() = [] {};
    // The game view, hidden; it joins the gump list, which owns it.
    CMapGump* (*createGameView)() = [] { return static_cast<CMapGump*>(nullptr); };
    // The main menu, added to the gump list.
    void (*createMainMenu)() = [] {};
    // The main menu alive now, or null.
    CMainMenuGump* (*mainMenuGump)() = [] { return static_cast<CMainMenuGump*>(nullptr); };
};
void SetDisplayServices(const DisplayServices& services);

// --- the game area -----------------------------------------------------------------------------

// The client area of the main window (the display mode's size in full screen), which the back
// buffer and the gumps fill, and where the game view stands in it. The main window keeps them in
// step with its size.
extern int32_t g_GameAreaWidth;
extern int32_t g_GameAreaHeight;
extern int32_t g_GameAreaOffsetX;
extern int32_t g_GameAreaOffsetY;

// --- back buffer -----------------------------------------------------------------------------------

// A top-down W x H bitmap of 5-5-5 pixels, or 5-6-5 with use565; also the mouse manager's cursor
// images. Not valid for an impossible size.
plat::Dib CreateDIB16(int32_t width, int32_t height);
// A back buffer of the game area's size (the window's client area, or the full-screen mode), a
// save buffer of at least W * H * 2 bytes for the gump framework, and a full redraw.
void CreateBackBuffer();
void DeleteBackBuffer();

// The shared back-buffer pointer every blitter and gump writes; null while there is none.
uint16_t* BackBufferPixels();
int32_t BackBufferWidth();
int32_t BackBufferHeight();
plat::PixelFormat BackBufferFormat();
plat::Surface16 BackBufferSurface();
std::span<uint8_t> GumpSaveBuffer();

namespace CApp {
// Zeroes the whole back buffer.
void ClearScreen();
// Zeroes the game view through the ring.
void ClearScreenRing();
} // namespace CApp

// --- the ring --------------------------------------------------------------------------------------

// The buffer index of window pixel (0, 0): (ringOffset - offY * W - offX) mod (W * H).
int32_t RingWindowStart(int32_t ringOffset, int32_t offX, int32_t offY, int32_t width, int32_t height);

// Copies count ring pixels from source index sourceStart of the back buffer (W pixels wide) to
// target index targetStart of a W-wide surface with its own pitch, in runs that never cross a
// target row; the 565 form converts 5-5-5 pixels on the way. The caller keeps both ranges inside
// their buffers.
void CopyRingToSurface(uint16_t* surface, const uint16_t* backBuffer, int32_t targetStart,
                       int32_t sourceStart, int32_t width, int32_t pitch, int32_t count);
void CopyRingToSurface565(uint16_t* surface, const uint16_t* backBuffer, int32_t targetStart,
                          int32_t sourceStart, int32_t width, int32_t pitch, int32_t count);

// One piece of the window's picture: a rectangle of the back buffer and where it goes.
struct RingPiece {
    int32_t toX, toY, width, height, fromX, fromY;
};
// The one to four pieces that tile a W x H window for window start b; returns how many.
int RingPieces(int32_t b, int32_t width, int32_t height, RingPiece (&pieces)[4]);

// One darkening step: each channel down by one unless it is 0 (in 5-6-5, green's lowest bit
// becomes 0).
void DarkenPixels(uint16_t* pixels, int32_t count, plat::PixelFormat format);

// --- presentation ----------------------------------------------------------------------------------

// Shows the back buffer with the software cursor drawn into it. A frame that cannot be shown is
// skipped and reported once per kind of failure; the next frame tries again.
void PresentFrame();
// Any thread: the pointer moved or changed shape since the last frame.
void RequestCursorRefresh();
// Main loop, between frames: presents the gumps and the cursor over the world again when the cursor
// asked for it.
void PresentCursorRefresh();
// Whether a cursor refresh waits.
bool CursorRefreshPending();

// Exclusive full screen: 640 x 480 before the player is in the world, FullScreenRes after, with
// 640 x 480 as the fallback; windowed when both fail.
void EnterFullScreen();
void LeaveFullScreen();
bool IsFullScreenActive();

// --- the frame -------------------------------------------------------------------------------------

// One frame: the dirty world or a step of the death fade, the gumps and the presentation, then the
// speech line. Nothing without a game connection.
void RenderFrame();
// The death message: the fade runs from the next frame on.
void StartDeathFade();
// 0 while no fade runs.
int32_t DeathFadeCounter();
