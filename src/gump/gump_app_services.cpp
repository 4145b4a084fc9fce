// The application's part in the gump framework: the main window the keyboard goes back to.
#include "gump/gump_app_services.h"

#include "gump/gump_manager.h"
#include "platform/window.h"

namespace {

GumpAppServices g_AppServices;

} // namespace

void SetGumpAppServices(const GumpAppServices& services) {
    g_AppServices = services;
}

const GumpAppServices& GetGumpAppServices() {
    return g_AppServices;
}

void LoadCharacterDataFromApp() {
    if (g_AppServices.loadCharacterData != nullptr) g_AppServices.loadCharacterData();
}

void FocusMainWindow() {
    plat::setFocus(g_AppServices.mainWindow != nullptr ? g_AppServices.mainWindow() : nullptr);
}
