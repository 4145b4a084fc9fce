// What the session gets from the application: the main window, the world reset and war mode; and
// the status window's name check.
#include "app/app_main_window.h"
#include "app/app_speech_filter.h"
#include "app/app_state.h"
#include "render/render_display.h"
#include "session/session_services.h"
#include "windows/windows_status_gump.h"

// Hands the session and the status window their callbacks into the application, then installs the
// shard and messenger services. Through these callbacks the session reaches the main window, the
// world reset, the speech style and filters, and war mode.
void CApp::InstallSessionServices() {
    // Designated initialisers must follow the order in which the members are declared, so a new
    // callback goes at its declared place.
    SetSessionAppServices({.setWindowTitle = SetWindowTitle,
                           .getMainWindowPos = GetMainWindowPos,
                           .setMainWindowPos = SetMainWindowPos,
                           .resetWorldState = ResetWorldState,
                           .chooseShardToSwitch = [] { ChooseShardFromMenu(true); },
                           .speechStyle =
                               [](bool emote, uint16_t* hue, int32_t* font) {
                                   *hue = emote ? g_EmoteHue : g_SpeechHue;
                                   *font = emote ? g_EmoteFont : g_SpeechFont;
                               },
                           .openWebPage = OpenWebPage,
                           .speechHidden = [] { return DeathFadeCounter() != 0; },
                           .filterObscenity = FilterObscenityAscii,
                           .isSerialIgnored = IsSerialIgnored,
                           .warModeChanged =
                               [](uint8_t mode, std::array<uint8_t, 3> style) {
                                   // The style is stored first so that it is in place when
                                   // OnWarModeChanged runs.
                                   g_WarModeStyle = style;
                                   OnWarModeChanged(mode);
                               },
                           .setWarMode = SetWarMode});
    SetStatusWindowServices({.nameRejected = IsCharacterNameRejected});
    InstallShardServices();
    InstallMessengerServices();
}
