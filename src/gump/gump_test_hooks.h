// Test hooks of the gump framework: returns to the start.
#pragma once

// Every global of the gump framework back to its start: no gumps, no focus, no speech line, no
// macros, no window classes registered, the pointer at 0, 0.
void ResetGump();

#include <memory>

class CInputWindow;
// The speech line, as start-up makes it; null for none.
void SetInputWindowForTest(std::unique_ptr<CInputWindow> window);
// Whether the game view still shows its warning text, as an odd notoriety clears it.
void SetGameViewWarningForTest(bool shown);
