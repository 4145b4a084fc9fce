// The graphic manager: the screen size the game area follows, and the initial gumps.
#pragma once

namespace GraphicManager {

void startup();
void shutdown();
int GetScreenWidth();
int GetScreenHeight();
void SetScreenSize(int width, int height);

} // namespace GraphicManager

// The game view, the screen buffers and the main menu, once the main window exists.
void CreateInitialGumps();
