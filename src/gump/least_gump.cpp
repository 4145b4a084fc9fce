// The least forms of the gump framework that the application state calls; each does nothing, or
// only what its callers rely on already. The framework's own code replaces them here.
#include "core/app_state.h"
#include "gump/game_view.h"
#include "gump/gump_manager.h"
#include "gump/input_gump.h"
#include "gump/macros.h"
#include "gump/mouse_manager.h"

CInputGump* g_pInputGump = nullptr;

void CApp::LoadMacros() {}
void FreeMacros() {}
void CInputGump::Redraw(CInputGump*, uint16_t) {}
void GameView::ClearHighlightedObject() {}

// Of the character's files only its hues so far; the desktop comes with the gump manager.
void CGumpManager::LoadDesktopFiles() {
    CApp::LoadCharData();
}
