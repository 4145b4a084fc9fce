// What the speech line and the speech display get from the application.
#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "app/app_unicode_speech.h"
#include "chat/chat_party_chat.h"
#include "gump/gump_input_window.h"
#include "session/speech_display.h"

namespace CApp {

// Connects the speech line to the application through one table of callbacks, handed over whole,
// and installs the display of received speech. Typed speech thus takes the throttled senders. The
// look is read at each call, so a changed hue needs no new installation. UninstallSpeech puts back
// an empty table and no display.
void InstallSpeech() {
    SpeechLineServices services;
    services.speak = SendAsciiSpeechThrottled;
    services.speakUnicode = SendUnicodeSpeechThrottled;
    services.connectToShard = ConnectToShardByName;
    services.disconnectShard = DisconnectShard;
    services.switchShard = SwitchToShard;
    services.look = [] { return SpeechLook{g_SpeechHue, g_EmoteHue, g_SpeechFont}; };
    services.openPartyChat = [] { OpenPartyChat(); };
    SetSpeechLineServices(services);
    InstallUnicodeSpeechDisplay();
}

void UninstallSpeech() {
    SetSpeechLineServices({});
    SetSpeechDisplay(nullptr);
}

} // namespace CApp
