// The least forms of the gump framework that start-up, the main loop, the main window and the
// application state call. The top-level list only owns its gumps; the mouse keeps its position and
// draws no cursor; the rest does nothing. The framework's own code replaces them here.
#include "app/app_state.h"
#include "app/main_window.h"
#include "gump/game_view.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "gump/input_gump.h"
#include "gump/input_window.h"
#include "gump/macros.h"
#include "gump/mouse_manager.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_draw_manager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

CInputGump* g_pInputGump = nullptr;

void CApp::LoadMacros() {}
void FreeMacros() {}
void CInputGump::Redraw(CInputGump*, uint16_t) {}
void GameView::ClearHighlightedObject() {}
void GameView::ClearHoveredObject() {}
void GameView::SetActive(bool) {}
void CGump::PlaceBesideGameArea() {}
void CGumpManager::CloseAllGumps() {}
void RecreateGameAreaEdgeGumps() {}
// No desktop asks for anything yet.
const DesktopRequests& CGumpManager::GetDesktopRequests() {
    static const DesktopRequests none;
    return none;
}
// No path is ever found yet.
bool GameView::WalkPathTo(int32_t, int32_t, int32_t) {
    return false;
}
bool g_GameViewWarningText = true;
bool GetObjectTileAtScreen(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) {
    const CDrawItem* land = DrawManager::PickLandTile(x, y);
    if (tileX != nullptr) *tileX = land != nullptr ? land->GetX() : -1;
    if (tileY != nullptr) *tileY = land != nullptr ? land->GetY() : -1;
    return land != nullptr;
}

// Of the character's files only its hues so far; the desktop comes with the gump manager.
void CGumpManager::LoadDesktopFiles() {
    CApp::LoadCharData();
}

namespace {
CGump* g_pFocusGump = nullptr;
// The top-level list, topmost first; it owns its gumps.
std::vector<std::unique_ptr<CGump>> g_TopLevelGumps;
std::atomic<int32_t> g_MouseX{0};
std::atomic<int32_t> g_MouseY{0};
} // namespace

CGump::~CGump() {
    if (g_pFocusGump == this) g_pFocusGump = nullptr;
}
void CGump::OnCharacter(int) {}
CMapGump::CMapGump() {
    CGumpManager::AddGump(this, nullptr, 1);
}
void CMapGump::WalkTowardCursor() {}

void CGumpManager::startup() {}
void CGumpManager::shutdown() {
    DeleteBackBuffer();
    g_TopLevelGumps.clear();
}
void CGumpManager::Update() {}
void CGumpManager::OffsetMissileGumps(int32_t, int32_t) {}
void CGumpManager::RestackBarks() {}
// Without a pointer over a game view, every step walks.
bool MouseManager::IsMouseInWalkEllipse() {
    return true;
}
void CGumpManager::SaveDesktop() {}
void CGumpManager::OnWindowResize() {
    CreateBackBuffer();
}
// No gump answers hit tests yet.
CGump* CGumpManager::GetGumpAt(int32_t, int32_t) {
    return nullptr;
}
void CGumpManager::AddGump(CGump* gump, CGump*, int) {
    if (gump == nullptr) return;
    for (const auto& listed : g_TopLevelGumps) {
        if (listed.get() == gump) return;
    }
    g_TopLevelGumps.insert(g_TopLevelGumps.begin(), std::unique_ptr<CGump>(gump));
}
void CGumpManager::DrawAllGumps(const plat::Rect&, int present) {
    if (BackBufferPixels() == nullptr) return;
    if (present != 0) PresentFrame();
}
CGump* CGumpManager::OpenGump(void*, int, CGump*, int, int) {
    return nullptr;
}
CGump* CGumpManager::CreateWaitingGump(const char*, CGump*, int, int, int) {
    return nullptr;
}
CGump* CGumpManager::GetFocusGump() {
    return g_pFocusGump;
}
void CGumpManager::SetFocusGump(CGump* gump) {
    g_pFocusGump = gump;
}

void ResetGump() {
    g_pFocusGump = nullptr;
    g_TopLevelGumps.clear();
    g_pInputWindow.reset();
    g_pInputGump = nullptr;
    MacroList = nullptr;
    MacroActionDelay = 0;
    g_bContainerReopenPending = false;
    g_MouseX.store(0);
    g_MouseY.store(0);
}

void FocusMainWindow() {
    plat::setFocus(g_hMainWnd);
}
void RequestHelp() {}
bool g_bContainerReopenPending = false;
void ReopenNextContainer() {}

void MouseManager::startup() {}
void MouseManager::shutdown() {}
void MouseManager::LoadCursors() {}
void MouseManager::EnableSoftwareCursor(bool) {}
void MouseManager::Update() {}
void MouseManager::SetCursor(int) {}
void MouseManager::GetMousePos(int32_t* x, int32_t* y) {
    if (x != nullptr) *x = g_MouseX.load();
    if (y != nullptr) *y = g_MouseY.load();
}
void MouseManager::SetMousePos(int32_t x, int32_t y) {
    g_MouseX.store(x);
    g_MouseY.store(y);
}
void MouseManager::UpdateCursorShape() {}
int MouseManager::IsCursorChanged() {
    return 0;
}
void MouseManager::DrawCursor(bool) {
    RequestCursorRefresh();
}
void MouseManager::DrawCursorToBackBuffer() {}
void MouseManager::RestoreUnderCursor() {}
void MouseManager::OnLButtonDown(int16_t, int16_t) {}
void MouseManager::OnLButtonUp(int16_t, int16_t) {}
void MouseManager::OnRButtonDown(int16_t, int16_t) {}
void MouseManager::OnRButtonUp(int16_t, int16_t) {}

std::unique_ptr<CInputWindow> g_pInputWindow;
void CInputWindow::OnChar(int) {}
int CInputWindow::OnKeyDown(int, int) {
    return 0;
}
void CInputWindow::SendPromptResponse(int, const char*) {
    promptPending_ = false;
}

MacroRecord* MacroList = nullptr;
int MacroActionDelay = 0;
void StartMacro(int) {}
void UpdateMacros() {}
