// The mouse manager: the window's mouse buttons turned into gump events, and the pointer: its
// position, its shape (an arrow from the centre of the game view towards the pointer, in a war or
// a peace set), the capture, the hover gump, the pop-up help that asks the server about the object
// under a resting pointer, and the software cursor drawn into each presented frame.
//
// Everything runs on the main thread except GetMousePos, IsCursorChanged and DrawCursor, which the
// cursor timer's thread calls: it only asks the main loop for a refresh of the cursor and never
// touches a gump, the player or the view.
#pragma once

#include <cstdint>

class CGump;

namespace MouseManager {

constexpr int kCursorRows = 46;
constexpr int kCursorImages = 39;
constexpr int32_t kFirstCursorArt = 24659;
// A peace-set row is the war-set row plus this.
constexpr int kPeaceRowOffset = 23;
constexpr int kNormalCursor = 17;
constexpr int kTargetCursor = 19;
constexpr int kBusyCursor = 20;
// The hot-spot marker in a cursor's top row and left column.
constexpr uint16_t kHotSpotMarker = 0x03E0;

struct CursorRow {
    int32_t firstArt = -1;
    int32_t lastArt = -1;
    uint8_t hotX = 0;
    uint8_t hotY = 0;
    // The largest over the row's arts.
    int32_t width = 0;
    int32_t height = 0;
    int32_t loaded = 0;
};

void startup();
void shutdown();
// Once the pixel format is known: every row's hot spot and size and every cursor image.
void LoadCursors();
const CursorRow& GetCursorRow(int index);

// Whether the pointer lies in the walking ellipse around the player.
bool IsMouseInWalkEllipse();

void OnLButtonDown(int16_t x, int16_t y);
void OnLButtonUp(int16_t x, int16_t y);
void OnRButtonDown(int16_t x, int16_t y);
void OnRButtonUp(int16_t x, int16_t y);
// Every 33 ms or more: the pop-up help, the drag of the capture gump, the hover gump and the ticks.
void Update();

// A gump that fails the guard check is reported and the capture cleared; null releases.
void SetCapture(CGump* gump);
CGump* GetCapture();
// Called by ~CGump: the capture goes with its gump.
void ReleaseCaptureOf(const CGump* gump);

// 0 asks for the automatic arrow. Outside the game it is always the ordinary pointer; while the busy
// count is above 0 it is the busy cursor.
void SetCursor(int index);
// The index asked for.
int GetCursor();
// The row shown, -1 before the first.
int GetCursorShape();
int IsCursorChanged();
void PushWaitCursor();
void PopWaitCursor();
int GetWaitCount();

// The pointer in client pixels.
void GetMousePos(int32_t* x, int32_t* y);
void SetMousePos(int32_t x, int32_t y);
// The current cursor's size.
void GetCursorSize(int32_t* width, int32_t* height);
// The screen direction 0-7 from the centre of the game view to the pointer; -1 outside the view
// unless anywhere.
int GetMouseDirection(int anywhere);
bool IsMouseInWalkEllipse();
void UpdateCursorShape();

void EnableSoftwareCursor(bool on);
// Any thread: asks the main loop for a cursor refresh when there is a cursor to show.
void DrawCursor(bool fromTimer);
// Around the presentation of a frame, under the display lock: the pixels under the cursor are saved
// and the cursor drawn there, and afterwards they are put back.
void DrawCursorToBackBuffer();
void RestoreUnderCursor();

// The pop-up help: 0 waiting for an object, 1 resting on one, 2 asking, 3 waiting for the answer,
// 4 the help text is up.
void UpdateHelpHovering();
int GetHelpState();

} // namespace MouseManager
