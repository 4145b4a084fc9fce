// What the drawing kit and the scene's redraw get from the rooms above them.
#include "app/app_main_window.h"
#include "app/app_state.h"
#include "gump/gump.h"
#include "gump/gump_game_view.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_redraw.h"
#include "windows/windows_main_menu.h"

namespace {

bool tileUnderMouse(int32_t* tileX, int32_t* tileY) {
    int32_t mouseX = 0, mouseY = 0;
    MouseManager::GetMousePos(&mouseX, &mouseY);
    return CGumpManager::GetGumpAt(mouseX, mouseY) == static_cast<CGump*>(GameViewGump()) &&
           GetObjectTileAtScreen(mouseX, mouseY, tileX, tileY);
}

CMapGump* createGameView() {
    // The game view adds itself to the gump list, which owns it from then on.
    auto* view = new CMapGump();
    view->SetVisible(0);
    return view;
}

void createMainMenu() {
    CGumpManager::AddGump(new CMainMenuGump(), nullptr, 1);
}

} // namespace

namespace CApp {

void InstallDisplayServices() {
    DisplayServices display;
    display.mainWindow = [] { return g_hMainWnd; };
    display.gameAreaResized = CGumpManager::OnWindowResize;
    display.drawCursor = MouseManager::DrawCursorToBackBuffer;
    display.restoreUnderCursor = MouseManager::RestoreUnderCursor;
    display.presentCursorFrame = CGumpManager::PresentCursorFrame;
    display.createGameView = createGameView;
    display.createMainMenu = createMainMenu;
    // The log-in flow replaces the main menu: the one alive, never the first one made.
    display.mainMenuGump = [] { return MainMenuGumpPtr; };
    SetDisplayServices(display);

    RedrawServices redraw;
    redraw.tileUnderMouse = tileUnderMouse;
    SetRedrawServices(redraw);
}

} // namespace CApp
