// The least forms of the parts of the gump framework still to come: the game view is the whole game
// area and highlights nothing, the speech line and the macros do nothing, the desktop is only the
// character's hues. Their own code replaces them here.
#include "app/app_state.h"
#include "app/main_window.h"
#include "gump/game_view.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/input_gump.h"
#include "gump/input_window.h"
#include "gump/macros.h"
#include "render/render_graphic_manager.h"

CInputGump* g_pInputGump = nullptr;

void CApp::LoadMacros() {}
void FreeMacros() {}
void CInputGump::Redraw(CInputGump*, uint16_t) {}
// No desktop asks for anything yet.
const DesktopRequests& CGumpManager::GetDesktopRequests() {
    static const DesktopRequests none;
    return none;
}

// Of the character's files only its hues so far.
void CGumpManager::LoadDesktopFiles() {
    CApp::LoadCharData();
}
void CGumpManager::SaveDesktop() {}

void FocusMainWindow() {
    plat::setFocus(g_hMainWnd);
}
void RequestHelp() {}
bool g_bContainerReopenPending = false;
void ReopenNextContainer() {}

std::unique_ptr<CInputWindow> g_pInputWindow;
void CInputWindow::OnChar(int) {}
int CInputWindow::OnKeyDown(int, int) {
    return 0;
}
void CInputWindow::SendPromptResponse(int, const char*) {
    promptPending_ = false;
}
void CInputWindow::Redraw() {}

MacroRecord* MacroList = nullptr;
int MacroActionDelay = 0;
void StartMacro(int) {}
void UpdateMacros() {}
