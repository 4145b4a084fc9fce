// What the gump framework needs of the application, which installs it at start-up; until then
// there is no main window to focus and no character's data to read.
#pragma once
#include "platform/types.h"

struct GumpAppServices {
    plat::HWND (*mainWindow)() = nullptr;
    // The character's saved data: its hues so far.
    void (*loadCharacterData)() = nullptr;
};
void SetGumpAppServices(const GumpAppServices& services);
// Through the installed application; nothing without one.
void LoadCharacterDataFromApp();
