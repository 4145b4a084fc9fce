// What the gump framework needs of the application, which installs it at start-up; until then
// there is no main window to focus and no character's data to read.
#pragma once
#include "platform/types.h"

struct GumpAppServices {
    plat::HWND (*mainWindow)() = nullptr;
    // The character's saved data: its hues so far.
    void (*loadCharacterData)() = nullptr;
    // The main window's top-left corner, and its move and client size.
    void (*getMainWindowPos)(int* x, int* y) = nullptr;
    void (*setMainWindowPos)(int x, int y, int clientWidth, int clientHeight) = nullptr;
    // Leaves full-screen mode when it is on.
    void (*switchToWindowed)() = nullptr;
};
const GumpAppServices& GetGumpAppServices();
void SetGumpAppServices(const GumpAppServices& services);
// Through the installed application; nothing without one.
void LoadCharacterDataFromApp();
