// The least forms of the parts of the gump framework still to come: the macros do nothing, the
// desktop is only the character's hues. Their own code replaces them here.
#include "gump/gump.h"
#include "gump/gump_app_services.h"
#include "gump/gump_game_view.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "render/render_graphic_manager.h"

void CApp::LoadMacros() {}
void FreeMacros() {}
// No desktop asks for anything yet.
const DesktopRequests& CGumpManager::GetDesktopRequests() {
    static const DesktopRequests none;
    return none;
}

// Of the character's files only its hues so far.
void CGumpManager::LoadDesktopFiles() {
    LoadCharacterDataFromApp();
}
void CGumpManager::SaveDesktop() {}

bool g_bContainerReopenPending = false;
void ReopenNextContainer() {}

MacroRecord* MacroList = nullptr;
int MacroActionDelay = 0;
void StartMacro(int) {}
void UpdateMacros() {}
