// Display surfaces and frame presentation. The back buffer holds W x H 5-5-5 pixels, the game area's
// size (or the full-screen mode's).
#pragma once

void CreateBackBuffer();
void DeleteBackBuffer();
void PresentFrame();
// Draws the frame into the back buffer and presents it.
void RenderFrame();
void EnterFullScreen();
void LeaveFullScreen();
// True while the exclusive full-screen display is in use.
bool IsFullScreenActive();
