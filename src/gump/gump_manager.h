// The gump manager: the window list, the keyboard focus and the desktop.
#pragma once

#include "platform/window.h"

class CGump;

// What a loaded desktop asks of entering the world.
struct DesktopRequests {
    bool edgeGumps = false;
    bool sizeWindowToScreen = false;
    bool maximised = false;
    // Placed beside the game area in a maximised layout.
    CGump* sideGumps[2] = {};
};

namespace CGumpManager {

void startup();
void shutdown();
// Per 33 ms tick: every top-level gump's update.
void Update();
void SaveDesktop();
// The character's saved data and desktop, read when the world is entered.
void LoadDesktopFiles();
// What the last desktop loaded asks for.
const DesktopRequests& GetDesktopRequests();
// Every top-level gump goes except the permanent ones (game view, edges, speech line, pointer).
void CloseAllGumps();
// After every size change of the game area: a back buffer of the new size.
void OnWindowResize();
// Links the gump at the top of the parent's children, or of the top-level list without a parent;
// the list owns it from then on. Null is ignored.
void AddGump(CGump* gump, CGump* parent, int flag);
// Draws every top-level gump that meets the rectangle over the world in the back buffer; with
// present set, then presents the frame. Nothing before the first back buffer exists.
void DrawAllGumps(const plat::Rect& update, int present);
// The top-most gump under a client point, or null.
CGump* GetGumpAt(int32_t x, int32_t y);
CGump* OpenGump(void* object, int gumpType, CGump* parent, int isContainer, int flag);
CGump* CreateWaitingGump(const char* text, CGump* owner, int withButton, int logOutOnDismissal, int reserved);

// Every missile gump moves by the view's scroll change of a walk frame.
void OffsetMissileGumps(int32_t dx, int32_t dy);
// Every overhead-text chain stacks again on its object; after the view scrolled.
void RestackBarks();

// The gump with the keyboard focus; null while the speech line has it.
CGump* GetFocusGump();
void SetFocusGump(CGump* gump);

} // namespace CGumpManager

constexpr int kOptionsGumpType = 5000;
constexpr int kRadarGumpType = 5010;

void FocusMainWindow();
// The four game-area edge gumps, made anew.
void RecreateGameAreaEdgeGumps();
// The help request (window command 40140).
void RequestHelp();

// Set while a loaded desktop still has containers to reopen, one per 76 ms tick.
extern bool g_bContainerReopenPending;
void ReopenNextContainer();
