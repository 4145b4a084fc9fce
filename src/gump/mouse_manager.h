// The mouse manager: pointer position, cursor shapes and button routing.
#pragma once

#include <cstdint>

namespace MouseManager {

constexpr int kNormalCursor = 17;
constexpr int kTargetCursor = 19;

void startup();
void shutdown();
void LoadCursors();
void EnableSoftwareCursor(bool on);
// Per 33 ms tick: hover, drag and tick handling.
void Update();
void SetCursor(int index);

// The pointer position last stored, in client pixels. Safe from the cursor timer's thread.
void GetMousePos(int32_t* x, int32_t* y);
void SetMousePos(int32_t x, int32_t y);
void UpdateCursorShape();
int IsCursorChanged();
// Shows the software cursor at the stored position. Any thread: it only asks the main loop for a
// cursor refresh, since the cursor is drawn into the frame on the main thread.
void DrawCursor(bool force);
// Around the presentation of a frame, on the main thread under the display lock: saves the
// back-buffer pixels under the cursor and draws it there, and afterwards puts them back.
void DrawCursorToBackBuffer();
void RestoreUnderCursor();

// Whether the pointer lies in the walking ellipse around the player.
bool IsMouseInWalkEllipse();

void OnLButtonDown(int16_t x, int16_t y);
void OnLButtonUp(int16_t x, int16_t y);
void OnRButtonDown(int16_t x, int16_t y);
void OnRButtonUp(int16_t x, int16_t y);

} // namespace MouseManager
