// What the gump framework and the windows reach of the application: the main window, the
// character's data and the stored colour options.
#include "app/app_gump_services.h"

#include "app/app_main_window.h"
#include "app/app_option_tables.h"
#include "app/app_state.h"
#include "gump/gump_app_services.h"
#include "gump/gump_html_box.h"
#include "windows/windows_options_gump.h"

namespace CApp {

void InstallGumpAppServices() {
    GumpAppServices services;
    services.mainWindow = [] { return g_hMainWnd; };
    services.loadCharacterData = LoadCharData;
    services.getMainWindowPos = GetMainWindowPos;
    services.setMainWindowPos = SetMainWindowPos;
    SetGumpAppServices(services);
    HtmlBoxServices html;
    html.openWebPage = OpenWebPage;
    SetHtmlBoxServices(html);
    SetOptionColourServices({.get = GetSavedColorConfigOption, .set = SetSavedColorConfigOption});
}

} // namespace CApp
