// The gump manager: the window list, the keyboard focus and the desktop.
#pragma once

class CGump;

namespace CGumpManager {

void startup();
void shutdown();
// Per 33 ms tick: every top-level gump's update.
void Update();
void SaveDesktop();
// The character's saved data and desktop, read when the world is entered.
void LoadDesktopFiles();
// After every size change of the game area: a back buffer of the new size.
void OnWindowResize();
CGump* OpenGump(void* object, int gumpType, CGump* parent, int isContainer, int flag);
CGump* CreateWaitingGump(const char* text, CGump* owner, int withButton, int logOutOnDismissal, int reserved);

// The gump with the keyboard focus; null while the speech line has it.
CGump* GetFocusGump();
void SetFocusGump(CGump* gump);

} // namespace CGumpManager

constexpr int kOptionsGumpType = 5000;
constexpr int kRadarGumpType = 5010;

void FocusMainWindow();
// The help request (window command 40140).
void RequestHelp();

// Set while a loaded desktop still has containers to reopen, one per 76 ms tick.
extern bool g_bContainerReopenPending;
void ReopenNextContainer();
