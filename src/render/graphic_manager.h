// The graphic manager: the size of the game view (640 x 480 or 800 x 600) and the first two gumps,
// as far as start-up, the main window and the configuration reader use it.
#pragma once

namespace GraphicManager {

void startup();
void shutdown();
int GetScreenWidth();
int GetScreenHeight();
int GetScreenCenterX();
int GetScreenCenterY();
// 800 x 600 when asked for exactly that, else 640 x 480: the game view has no other sizes.
void SetScreenSize(int width, int height);

} // namespace GraphicManager

// Once the main window exists: the game view and the main menu.
void CreateInitialGumps();
