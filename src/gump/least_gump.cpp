// The least forms of the gump framework that the application state calls; each does nothing. The
// framework's own code replaces them here.
#include "gump/game_view.h"
#include "gump/input_gump.h"
#include "gump/macros.h"
#include "gump/mouse_manager.h"

CInputGump* g_pInputGump = nullptr;

void MouseManager::SetCursor(int) {}
void CApp::LoadMacros() {}
void FreeMacros() {}
void CInputGump::Redraw(CInputGump*, uint16_t) {}
void GameView::ClearHighlightedObject() {}
