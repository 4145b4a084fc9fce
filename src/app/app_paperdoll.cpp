// What the player's paperdoll buttons reach above the windows: war mode, the conference chat, the
// messenger's list and the log-out of the log-in flow.
#include "app/app_state.h"
#include "chat/chat_conference.h"
#include "chat/chat_messenger_list.h"
#include "session/login_flow.h"
#include "windows/windows_paperdoll_links.h"

namespace {

void openChat() {
    RequestConferenceChat(u"");
}

bool chatEnabled() {
    return GetServerFeatureFlag() != 0;
}

} // namespace

namespace CApp {

void InstallPaperdoll() {
    PaperdollServices services;
    services.setWarMode = SetWarMode;
    services.openChat = openChat;
    services.chatEnabled = chatEnabled;
    services.confirmQuit = Login::ConfirmQuit;
    services.openMessageList = CGumpManager::OpenMessageList;
    SetPaperdollServices(services);
}

} // namespace CApp
