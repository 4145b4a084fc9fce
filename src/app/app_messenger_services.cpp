// What the messenger and the game-master chat get from the session: the second service's lines, the
// names that sign a message, and the system text.
#include "app/app_state.h"
#include "chat/chat_gm_chat.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_store.h"
#include "net/gms_sock.h"
#include "session/login_flow.h"
#include "windows/windows_journal.h"

namespace {

std::string characterName() {
    const int32_t slot = g_Login.chosenSlot;
    if (slot >= 0 && slot < kMaxCharacters && !g_Login.slots[slot].name.empty())
        return g_Login.slots[slot].name;
    return g_Login.chosenName;
}

std::string shardName() {
    for (const ShardListEntry& shard : g_Login.shards)
        if (shard.index == g_Login.shardIndex) return shard.name;
    return {};
}

} // namespace

void CApp::InstallMessengerServices() {
    // The second-service connection reconnects only for a messenger identity.
    SetGMSSockServices({.messengerId = [] { return Messenger::g_MessengerId; },
                        .clearMessengerLists = Messenger::FreeMessages,
                        .handleLine = GMS::HandleLine});
    GMS::GMSServices services = GMS::Services();
    services.accountName = [] { return g_Login.account; };
    services.characterName = characterName;
    services.shardName = shardName;
    services.systemText = [](const char16_t* text) { ShowUnicodeSystemText(43, 3, text, "ENU"); };
    InstallGMChatServices(services);
    Messenger::StoreServices store{.send = GMS::SendLine};
    InstallMessageListServices(services, store);
    GMS::SetGMSServices(services);
    Messenger::SetStoreServices(store);
}
