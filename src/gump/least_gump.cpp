// The least forms of the parts of the gump framework still to come: the speech line only walks on
// its walking keys, the macros do nothing, the desktop is only the character's hues. Their own code
// replaces them here.
#include "app/app_state.h"
#include "app/main_window.h"
#include "gump/game_view.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/input_gump.h"
#include "gump/input_window.h"
#include "gump/macros.h"
#include "net/login_confirm.h"
#include "platform/input.h"
#include "render/render_graphic_manager.h"
#include "world/walk_queue.h"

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
// Of the line's keys only the walking ones: Page Up ... Down step in these directions.
int CInputWindow::OnKeyDown(int key, int flags) {
    static constexpr int kDirections[] = {1, 3, 5, 7, 6, 0, 2, 4};
    if (!g_bInGame || CGumpManager::GetModalGump() != nullptr) return 0;
    if (key < static_cast<int>(plat::VK_PRIOR) || key > static_cast<int>(plat::VK_DOWN)) return 0;
    const int direction = kDirections[key - static_cast<int>(plat::VK_PRIOR)];
    WalkFromKeyboard(direction + 1, static_cast<uint32_t>(flags), plat::keyState(plat::VK_CONTROL) < 0);
    return 1;
}
void CInputWindow::SendPromptResponse(int, const char*) {
    promptPending_ = false;
}
void CInputWindow::Redraw() {}

MacroRecord* MacroList = nullptr;
int MacroActionDelay = 0;
void StartMacro(int) {}
void UpdateMacros() {}
