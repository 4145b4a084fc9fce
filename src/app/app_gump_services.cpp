// What the gump framework reaches of the application: the main window and the character's data.
#include "app/app_gump_services.h"

#include "app/app_main_window.h"
#include "app/app_state.h"
#include "chat/chat_gms_line.h"
#include "gump/gump_app_services.h"
#include "gump/gump_html_box.h"

namespace CApp {

void InstallGumpAppServices() {
    GumpAppServices services;
    services.mainWindow = [] { return g_hMainWnd; };
    services.loadCharacterData = LoadCharData;
    SetGumpAppServices(services);
    HtmlBoxServices html;
    html.openWebPage = OpenWebPage;
    html.askMessengerPage = [](const std::u16string& href) { GMS::SendLine(GMS::kGetPage, href); };
    SetHtmlBoxServices(html);
}

} // namespace CApp
