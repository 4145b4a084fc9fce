// What the gump framework and the windows reach of the application: the main window, the
// character's data and the stored colour options.
#include "app/app_gump_services.h"

#include "app/app_main_window.h"
#include "app/app_option_tables.h"
#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "chat/chat_conference.h"
#include "chat/chat_desktop_places.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_help_queue.h"
#include "gump/gump_app_services.h"
#include "gump/gump_html_box.h"
#include "net/client_sock.h"
#include "net/shard_record.h"
#include "render/render_display.h"
#include "session/login_flow.h"
#include "session/translation_client.h"
#include "windows/windows_fighting_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_options_gump.h"
#include "world/world_object_manager.h"

#include <cstring>

namespace CApp {

// Fills one callback table after another and hands each to its setter. The lambdas capture nothing
// and read the globals when called, so a window, player or connection that appears or goes away
// later is seen without installing again.
void InstallGumpAppServices() {
    GumpAppServices services;
    services.mainWindow = [] { return g_hMainWnd; };
    services.loadCharacterData = LoadCharData;
    services.getMainWindowPos = GetMainWindowPos;
    services.setMainWindowPos = SetMainWindowPos;
    // SwitchToWindowed has no test of its own: called while already windowed, it would still reset
    // the window's size and rewrite the configuration.
    services.switchToWindowed = [] {
        if (IsFullScreenActive()) SwitchToWindowed();
    };
    SetGumpAppServices(services);
    InstallChatDesktopPlaces();
    HtmlBoxServices html;
    html.openWebPage = OpenWebPage;
    html.openQueueMenu = OpenGMMenu;
    html.askMessengerPage = [](const std::u16string& href) { GMS::SendLine(GMS::kGetPage, href); };
    SetHtmlBoxServices(html);
    SetOptionColourServices({.get = GetSavedColorConfigOption, .set = SetSavedColorConfigOption});
    SetFightingValueServices({.get = [] { return g_WarModeStyle; },
                              .set = [](FightingValues values) { g_WarModeStyle = values; }});
    InstallOptionsWindowServices();

    HelpQueueServices queue;
    queue.systemText = [](const char* text) { ShowSystemText(33, 3, text); };
    queue.speech = [](const char* text) {
        SendAsciiSpeech(text, static_cast<int32_t>(std::strlen(text)), 0);
    };
    queue.textCommand = [](uint8_t type, const char* text) { SendTextCommand(type, text); };
    // Serial 0 stands for having no player object.
    queue.playerSerial = [] { return g_pPlayerObject != nullptr ? g_pPlayerObject->GetSerial() : 0u; };
    // The name comes from the record of the current main connection; without such a record the
    // answer is an empty string.
    queue.currentServer = [] {
        const ShardRecord* record = FindShardRecord(g_pClientSock);
        return record != nullptr ? record->name : std::string();
    };
    // The player state is saved before the search, whatever its result. A record of the right name
    // but without a connection is passed over, and the search goes on to the next one.
    queue.saveAndFindServer = [](const std::string& server) {
        SaveShardPlayerState();
        for (const ShardRecord* record : ConnectionList())
            if (record->connection != nullptr && SameServerName(record->name, server)) return true;
        return false;
    };
    SetHelpQueueServices(queue);

    ConferenceChatServices chat;
    // The source language is set first, and a refused code ends the call before anything is
    // requested. A negative result of the request also counts as failure. The completion callback
    // captures nothing, so it keeps no pointer to the name or text passed in here; it uses only
    // what it is handed.
    chat.requestTranslation = [](const char16_t* name, const char16_t* text, const char* language) {
        if (!LanguageTranslationServer::setSourceLanguageCode(language)) return false;
        const auto done = [](uint32_t, uint32_t, const char16_t* speaker, const char16_t* translated) {
            AddTranslatedChatLine(speaker, translated);
        };
        return LanguageTranslationServer::requestTranslation(name, text, done, 0, 0) >= 0;
    };
    // Asking to enter chat needs the game connection and the server's leave, the flag that also
    // enables the paperdoll's chat button.
    chat.canOpenChat = [] { return g_pClientSock != nullptr && GetServerFeatureFlag() != 0; };
    SetConferenceChatServices(chat);
}

} // namespace CApp
