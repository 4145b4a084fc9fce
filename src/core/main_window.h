// The main window's display-mode and cursor-shape services, as far as the application state and the
// options use them.
#pragma once

// Enters (non-zero) or leaves full screen.
void SetFullScreen(int on);
void SwitchToWindowed();
// The system cursor shape of the cursor table's index.
void SetCursorShape(int index);
