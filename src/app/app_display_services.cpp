// What the drawing kit and the scene's redraw get from the rooms above them.
#include "app/app_state.h"
#include "gump/gump.h"
#include "gump/gump_game_view.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_redraw.h"

namespace {

bool tileUnderMouse(int32_t* tileX, int32_t* tileY) {
    int32_t mouseX = 0, mouseY = 0;
    MouseManager::GetMousePos(&mouseX, &mouseY);
    return CGumpManager::GetGumpAt(mouseX, mouseY) == static_cast<CGump*>(GameViewGump()) &&
           GetObjectTileAtScreen(mouseX, mouseY, tileX, tileY);
}

} // namespace

namespace CApp {

void InstallDisplayServices() {
    RedrawServices redraw;
    redraw.tileUnderMouse = tileUnderMouse;
    SetRedrawServices(redraw);
}

} // namespace CApp
