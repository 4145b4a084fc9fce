// What the macro actions get from the application: speech, war mode, the clipboard, the last
// target and the quit question.
#include "app/app_main_window.h"
#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "chat/chat_conference.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_party_chat.h"
#include "gump/gump.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"
#include "platform/window.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_paperdoll_links.h"
#include "windows/windows_party_gump.h"
#include "windows/windows_spellbook_gump.h"

namespace {

// Kinds 1 to 3 are usable; for any other the target is left untouched and the caller gets false.
// Kind 1 becomes an object and carries the serial, 2 and 3 become locations, and only 3 carries a
// graphic: kind 2 gives a location with serial 0 and graphic 0.
bool lastTarget(WorldTarget* target) {
    const PacketManager::LastTargetRecord& last = PacketManager::LastTarget();
    if (last.kind < 1 || last.kind > 3) return false;
    target->kind = last.kind == 1 ? WorldTarget::Kind::Object : WorldTarget::Kind::Location;
    target->serial = last.kind == 1 ? last.serial : 0;
    target->x = last.x;
    target->y = last.y;
    target->z = last.z;
    target->graphic = last.kind == 3 ? last.graphic : 0;
    return true;
}

// Only puts up the question; the quitting itself is left to SaveDesktopAndQuitCallback.
void askQuit() {
    CGumpManager::AddGump(
        new CYesNoGump("Quit         Varenholt?", SaveDesktopAndQuitCallback, CloseGumpCallback, 0), nullptr,
        0);
}

} // namespace

// The order matters: the desktop is saved while its windows are still open, since after
// CloseAllGumps there would be none left to record.
void SaveDesktopAndQuitCallback(CGump* question) {
    delete question;
    CGumpManager::SaveDesktop();
    CApp::ResetWorldState();
    CGumpManager::CloseAllGumps();
    // Posted, not sent, so the window is closed from the message loop after this callback has
    // returned. The handle is null once WM_DESTROY has run.
    if (g_hMainWnd != nullptr) plat::post(g_hMainWnd, plat::WM_CLOSE, 0, 0);
}

namespace CApp {

void InstallMacros() {
    MacroServices services;
    services.speak = SendUnicodeSpeechThrottled;
    services.setWarMode = SetWarMode;
    services.paste = PasteClipboard;
    services.lastTarget = lastTarget;
    services.askQuit = askQuit;
    services.lastSpell = [] { return g_LastSpellCast; };
    SetMacroServices(services);

    MacroWindowOpeners openers;
    openers.mail = [] { CGumpManager::OpenMessageList(); };
    openers.partyManifest = [] { OpenPartyGump(); };
    openers.partyChat = [] { OpenPartyChat(); };
    openers.chat = [] { RequestConferenceChat(nullptr); };
    // The two window getters return the current pointer, which may be null; the stated return type
    // turns both into a plain CGump pointer.
    openers.partyChatWindow = []() -> CGump* { return g_pPartyChatGump; };
    openers.messageListWindow = []() -> CGump* { return g_pMessageListGump; };
    SetMacroWindowOpeners(openers);
}

// Replaces the tables with empty ones. The paperdoll services are cleared here too, although
// InstallMacros does not set them.
void UninstallMacros() {
    SetMacroServices({});
    SetMacroWindowOpeners({});
    SetPaperdollServices({});
}

} // namespace CApp
