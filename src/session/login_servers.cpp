// The way to the login server and back: choosing and connecting to it, the account log-in, the
#include "core/game_flags.h"
#include "session/session_services.h"
// character's play request, and every way back to the main menu.
#include "chat/chat_messenger.h"
#include "core/config_file.h"
#include "core/random.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "media/media_intro_movie.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/time.h"
#include "render/render_display.h"
#include "render/render_unicode_font.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"
#include "windows/windows_party_list.h"
#include "windows/windows_pointer_gump.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The one log-in state that the callbacks below share. They pass their results on through it, so
// many steps rely on an earlier one having filled their fields.
LoginState g_Login;

void SetServerFeatureFlag(uint32_t on) {
    g_Login.serverFeatureFlag = on;
}
uint32_t GetServerFeatureFlag() {
    return g_Login.serverFeatureFlag;
}

namespace {

constexpr const char* kCouldNotConnect = "Couldn't connect to Varenholt.  Please try again in a few moments.";
constexpr const char* kConnectionLost = "Connection lost";
constexpr int32_t kReconnectEvery = 13;
constexpr uint32_t kLossPauseMs = 76;
constexpr int kMainMenuWidth = 640;
constexpr int kMainMenuHeight = 480;
// A log-out waits this long at most for each connection's last bytes to leave.
constexpr uint32_t kLogOutFlushMs = 500;
constexpr uint32_t kFlushPollMs = 5;

// Sixteen characters hold any int32_t: the longest text, "-2147483648", takes 11 and the
// terminator.
void saveNumber(Directive directive, int32_t value, bool global) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (global)
        saveGlobalConfigDirective(directive, text);
    else
        saveConfigDirective(directive, text);
}

// Sends what the buffer holds now, waiting at most kLogOutFlushMs for a slow peer.
void flushWithin(CClientSock& connection) {
    // An open connection gets at least one flush, since the clock is looked at only after
    // FlushSend has returned true. With a 5 ms sleep between tries, the 500 ms limit allows about
    // 100 rounds.
    const uint32_t start = plat::tickCount();
    while (connection.IsOpen() && connection.FlushSend()) {
        if (plat::tickCount() - start >= kLogOutFlushMs) break;
        plat::sleepMs(kFlushPollMs);
    }
}

// The reference may no longer name a live connection after this call, because Send can lose it.
// Callers must look it up, or read g_pClientSock, again.
void sendLogOutOn(CClientSock& connection) {
    if (!connection.IsOpen()) return;
    MessageBuffer message;
    PacketManager::SendLogOut(message);
    connection.Send(message);
    // A goodbye that did not fit was a loss: the connection is closed and retired, nothing to flush.
    if (LiveConnection(&connection) == nullptr) return;
    flushWithin(connection);
}

// The main connection is closed but stays in place. The next ConnectToLoginServer finds it not
// open, makes a new one and drops this one while adopting that.
void backToMainMenu() {
    LoginScreens::CloseCharacterSelection();
    LoginScreens::Show(LoginScreen::MainMenu);
    g_Login.active = false;
    g_Login.inGameServer = false;
    if (g_pClientSock != nullptr) g_pClientSock->Close();
    SessionApp().setWindowTitle("");
}

// Every record and the main connection go. A main connection outside the list owns itself; one whose
// poll or send is still running is retired, so that it is deleted only once that call has returned.
void dropConnections() {
    CClientSock* old = g_pClientSock;
    // Must be worked out before FreeConnectionList: once the records are gone, a connection that a
    // record owned would look ownerless and be deleted a second time. A retired one is left out
    // because the retired list owns it already.
    const bool selfOwned = old != nullptr && FindShardRecord(old) == nullptr && !IsRetired(old);
    FreeConnectionList();
    SetMainConnection(nullptr);
    if (selfOwned) {
        // Takes ownership back from the raw main pointer. The connection is deleted at the end of
        // this block unless it was moved to the retired list.
        std::unique_ptr<CClientSock> connection(old);
        connection->Close();
        if (connection->InUse()) RetireConnection(std::move(connection));
    }
    DeleteRetiredConnections();
}

// A connected log-in connection becomes the main one with a record of its own: only connections with
// a record are polled, so without one nothing it queues would leave and no answer would be read.
void adoptLoginConnection(std::unique_ptr<CClientSock> connection) {
    connection->m_shardConnection = 0;
    connection->SetGameMode(false);
    // Comes before the two steps below, since it empties the record list and clears the main
    // pointer. The new connection is in neither yet, so it survives.
    dropConnections();
    // The pointer is taken before the move on the next line empties the unique_ptr. From then on
    // the record owns the connection and the main pointer only refers to it.
    SetMainConnection(connection.get());
    // The record starts without a name; ChooseShard fills it in once the shard is known.
    g_pCurrentRecord = AddShardRecord(std::move(connection), "");
}

} // namespace

// The address comes from the configured edit server, from an entry's stored address or from
// resolving its host name. The result goes into g_Login for the caller to connect to; nothing is
// connected here.
bool Login::ChooseServer(bool backup) {
    VHReport::print("File:%s, Function:ChooseServer: begin.\n", "login_servers.cpp");
    // The relay to a game server turns game mode and cipher suppression on. Both are turned off
    // again, so that a main connection kept from before talks to the login server in its own way.
    if (g_pClientSock != nullptr) {
        g_pClientSock->SetGameMode(false);
        g_pClientSock->SetLoginCipherSuppressed(false);
    }
    // Talking to the configured edit server: no cipher, and the data-file updates apply.
    g_bEditServer = g_ConfigOptions.editServerAddress != 0;
    // With an edit server set, the lists and currentIndex are not looked at, so repeated calls
    // give the same address.
    if (g_bEditServer) {
        g_Login.loginServerAddress = g_ConfigOptions.editServerAddress;
        g_Login.loginServerPort = g_ConfigOptions.editServerPort;
        return true;
    }
    std::vector<LoginServerEntry>& list = backup ? g_LoginServers.backup : g_LoginServers.main;
    // Both lists are read with the same index. An index that fits the main list but lies past the
    // end of a shorter backup list gives false, as does an empty list.
    const int index = g_LoginServers.currentIndex;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    LoginServerEntry& entry = list[static_cast<size_t>(index)];
    // A host name is resolved at every call and the result is not written back to the entry, so a
    // later try asks again.
    if (entry.address == 0 && entry.host) {
        int a = 0, b = 0, c = 0, d = 0, port = entry.port;
        const std::string text = *entry.host + "," + std::to_string(entry.port);
        ResolveHostPort(text.c_str(), &a, &b, &c, &d, &port);
        // Packs the four parts with the first in the highest byte: 1, 2, 3, 4 become 0x01020304.
        // The masks keep each part to its own eight bits. Four zero parts count as a failed choice
        // below.
        g_Login.loginServerAddress =
            static_cast<uint32_t>((a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF));
        g_Login.loginServerPort = static_cast<uint16_t>(port);
        return g_Login.loginServerAddress != 0;
    }
    g_Login.loginServerAddress = entry.address;
    g_Login.loginServerPort = entry.port;
    return true;
}

// Sets the active flag before the outcome is known; AccountLogin and ConnectToShard clear it again
// when this returns false. A main connection that is still open is reused as it is, so a caller
// that wants a new log-in must close it first.
bool Login::ConnectToLoginServer() {
    g_Login.active = true;
    if (g_pClientSock != nullptr && g_pClientSock->IsOpen()) return true;
    const int count = static_cast<int>(g_LoginServers.main.size());
    // Picks where the walk over the main list begins. An empty list leaves the index at 0, and
    // then only a configured edit server can be chosen.
    g_LoginServers.currentIndex = count > 0 ? GetRandom(count) : 0;
    auto connection = std::make_unique<CClientSock>();
    bool connected =
        ChooseServer(false) && connection->Connect(g_Login.loginServerAddress, g_Login.loginServerPort);
    // Walks the list in a ring after the first try. With 3 servers and a start at 1 the order is
    // 1, 2, 0 and 1 once more. With an empty list the loop does not run, so the remainder is not
    // taken by zero.
    for (int tries = 0; !connected && tries < count; ++tries) {
        g_LoginServers.currentIndex = (g_LoginServers.currentIndex + 1) % count;
        connected =
            ChooseServer(false) && connection->Connect(g_Login.loginServerAddress, g_Login.loginServerPort);
    }
    // On failure only the new object is destroyed; the old main connection and the records stay as
    // they were.
    if (!connected) return false;
    adoptLoginConnection(std::move(connection));
    return true;
}

void Login::AccountLogin(std::string_view account, std::string_view password, bool remember) {
    g_ConfigOptions.acctLastName.clear();
    // Kept in g_Login, not only sent, because ConnectToShard and OnLastConnectionLost log in again
    // later without asking the player.
    g_Login.account = std::string(account.substr(0, kNameFieldWidth));
    g_Login.password = std::string(password.substr(0, kNameFieldWidth));
    // The password is remembered only when the box is ticked and the settings do not forbid
    // storing it.
    const bool rememberPassword = remember && !g_ConfigOptions.doNotStorePasswords;
    g_ConfigOptions.rememberAcctPW = rememberPassword;
    g_ConfigOptions.doNotStorePasswords = !rememberPassword;
    // The setting as the log-in began picks the global queue, once: it is saved off first.
    const bool queue = g_ConfigOptions.globalQueue;
    g_ConfigOptions.globalQueue = false;
    saveConfigDirective(Directive::GlobalQueue, "off");
    // With at least one shard added, every shard connection carries its own log-in and the plain
    // one below is skipped. With none, the plain log-in goes on as if the queue had been off.
    if (queue && LoadServerList() > 0) return;
    // A connection that is still open skips the waiting box and the connecting, and goes straight
    // to the account request.
    if (g_pClientSock == nullptr || !g_pClientSock->IsOpen()) {
        LoginScreens::Show(LoginScreen::None);
        LoginScreens::ShowBox("Connecting... ", LoginScreen::MainMenu, true, false, true);
        if (!ConnectToLoginServer()) {
            LoginScreens::DeleteBox();
            LoginScreens::ShowBox(kCouldNotConnect, LoginScreen::MainMenu, true, false);
            g_Login.active = false;
            return;
        }
        LoginScreens::DeleteBox();
    }
    SendAccountLogin();
    // Reached only once the request step has run: a failed connection returns above and leaves the
    // saved account and password as they were.
    g_ConfigOptions.acctId = g_Login.account;
    saveConfigDirective(Directive::AcctID, g_Login.account.c_str());
    saveConfigDirective(Directive::RememberAcctPW, rememberPassword ? "yes" : "no");
    // Written whether or not the password is remembered, so that a log-in without the check box
    // replaces what an earlier one stored.
    saveConfigDirective(Directive::AcctPassword, rememberPassword ? g_Login.password.c_str() : "");
    g_ConfigOptions.rememberAcctPW = remember;
}

// Takes the account and password from g_Login, so any caller can repeat the last log-in. The box
// appears even when there is no main connection; only the request is left out then.
void Login::SendAccountLogin() {
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox("Verifying Account... ", LoginScreen::AccountLogin, true, false);
    if (g_pClientSock == nullptr) return;
    MessageBuffer message;
    PacketManager::SendAccountLogin(message, g_Login.account, g_Login.password, g_ConfigOptions.nextLoginKey);
    g_pClientSock->Send(message);
}

void Login::ChooseShard(uint16_t index, std::string_view name) {
    g_ConfigOptions.shardName = std::string(name);
    // Kept for a later step: CreateCharacter puts it into the create request as the server index.
    g_Login.shardIndex = index;
    if (g_pClientSock == nullptr) return;
    // The plain log-in's record is named by the shard chosen: unnamed, the shard menu could not
    // offer it, and a shard command would open a second connection to the same shard.
    if (ShardRecord* record = FindShardRecord(g_pClientSock); record != nullptr && record->name.empty())
        record->name = std::string(name);
    MessageBuffer message;
    PacketManager::SendSelectServer(message, index);
    g_pClientSock->Send(message);
}

namespace {

// The selected slot's character, or null for an empty slot.
const CharacterSlot* selectedCharacter() {
    // The pointer returned leads into g_Login.slots, so it is good only until the slots are filled
    // anew. The range is tested before the slot is read, because the screen's selection may lie
    // outside the array.
    const int slot = LoginScreens::SelectedSlot();
    if (slot < 0 || slot >= kMaxCharacters || g_Login.slots[static_cast<size_t>(slot)].name.empty())
        return nullptr;
    return &g_Login.slots[static_cast<size_t>(slot)];
}

} // namespace

void Login::PlayCharacterAsk() {
    const CharacterSlot* chosen = selectedCharacter();
    if (chosen == nullptr) {
        LoginScreens::ShowBox("No character to login with.", LoginScreen::CharacterSelection, true, false);
        return;
    }
    // A slot with a password asks for it first, and the answer arrives in PlayCharacter. A slot
    // without one plays at once.
    if (!chosen->password.empty()) {
        LoginScreens::AskPassword(chosen->name);
        return;
    }
    PlayCharacter("");
}

void Login::PlayCharacter(std::string_view password) {
    // The slot is looked up again and not handed over from PlayCharacterAsk, since the password
    // question may have stood open in between. The question is closed on the failing path too.
    const CharacterSlot* chosen = selectedCharacter();
    LoginScreens::CloseQuestion();
    if (chosen == nullptr) {
        LoginScreens::ShowBox("No character to login with.", LoginScreen::CharacterSelection, true, false);
        return;
    }
    // The distance from the first slot is the slot number: a pointer to the third slot gives 2.
    const int slot = static_cast<int>(chosen - g_Login.slots.data());
    g_Login.chosenName = chosen->name;
    g_Login.chosenPassword = std::string(password.substr(0, kNameFieldWidth));
    g_Login.chosenSlot = slot;
    g_ConfigOptions.playerName = g_Login.chosenName;
    g_ConfigOptions.defaultChar = slot;
    saveConfigDirective(Directive::PlayerName, g_Login.chosenName.c_str());
    saveGlobalConfigDirective(Directive::PlayerName, g_Login.chosenName.c_str());
    saveNumber(Directive::DefaultChar, slot, false);
    saveNumber(Directive::DefaultChar, slot, true);
    // Reads chosenName and chosenSlot from g_Login, so it must come after they are set above.
    RequestPlayCharacter();
    LoginScreens::Show(LoginScreen::None);
}

void Login::AskDeleteCharacter() {
    const CharacterSlot* chosen = selectedCharacter();
    if (chosen == nullptr) {
        LoginScreens::ShowBox("No character to delete.", LoginScreen::CharacterSelection, true, false);
        return;
    }
    LoginScreens::AskDelete(chosen->name);
}

// Only asks the server: the slot keeps its name and password here. The request carries the slot's
// number, worked out from its address in the array, and the password stored with it.
void Login::DeleteCharacter() {
    const CharacterSlot* chosen = selectedCharacter();
    LoginScreens::CloseQuestion();
    if (chosen == nullptr) {
        LoginScreens::ShowBox("No character to delete.", LoginScreen::CharacterSelection, true, false);
        return;
    }
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox("Deleting character... ", LoginScreen::CharacterSelection, false, false);
    if (g_pClientSock != nullptr) {
        MessageBuffer message;
        PacketManager::SendDeleteCharacter(message, static_cast<uint32_t>(chosen - g_Login.slots.data()),
                                           chosen->password, g_pClientSock->LocalAddress());
        g_pClientSock->Send(message);
    }
    LoginScreens::Show(LoginScreen::None);
}

void Login::CreateCharacter() {
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox("Creating character... ", LoginScreen::Creation, false, false);
    UnicodeSetFontByStyle(0);
    // Counted and saved before the connection is checked, so an attempt that sends nothing also
    // raises the number. RequestPlayCharacter raises the same counter.
    ++g_ConfigOptions.clientLogin;
    saveNumber(Directive::ClientLogin, g_ConfigOptions.clientLogin, true);
    if (g_pClientSock == nullptr) return;
    LoginBlock block;
    // Only the low 16 bits of the mask go out: 0x1001F would be sent as 0x001F.
    block.installedMaps = static_cast<uint16_t>(CApp::g_MapFilesMask);
    block.clientLogin = static_cast<uint32_t>(g_ConfigOptions.clientLogin);
    // Works on a copy, so g_Login.creation keeps just what the screens chose, while the server
    // index and local address are filled in for this one request.
    CreationValues values = g_Login.creation;
    values.serverIndex = g_Login.shardIndex;
    values.localAddress = g_pClientSock->LocalAddress();
    // Leaves the chosen name and slot as PlayCharacter would, so that later steps find the new
    // character as the one being played.
    g_Login.chosenName = g_Login.creationName;
    g_Login.chosenSlot = static_cast<int32_t>(values.slot);
    // The new character is the one to play next time.
    g_ConfigOptions.playerName = g_Login.creationName;
    g_ConfigOptions.defaultChar = g_Login.chosenSlot;
    saveConfigDirective(Directive::PlayerName, g_Login.creationName.c_str());
    saveNumber(Directive::DefaultChar, g_Login.chosenSlot, false);
    MessageBuffer message;
    PacketManager::SendCreateCharacter(message, g_Login.creationName, block, values);
    g_pClientSock->Send(message);
}

void Login::ConnectToShard() {
    // Without this close, ConnectToLoginServer would find the main connection open and return at
    // once, and the account log-in would go out on the old connection.
    if (g_pClientSock != nullptr) g_pClientSock->Close();
    LoginScreens::Show(LoginScreen::None);
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox("Connecting... ", LoginScreen::CharacterSelection, true, false, true);
    if (!ConnectToLoginServer()) {
        LoginScreens::DeleteBox();
        LoginScreens::ShowBox(kCouldNotConnect, LoginScreen::CharacterSelection, true, false);
        g_Login.active = false;
        return;
    }
    SendAccountLogin();
}

// Returns to the character screen only when it is still open and has at least one named slot to
// show. Otherwise a new log-in brings the player back to the shard list.
void Login::ProfessionBack() {
    const bool characters = std::any_of(g_Login.slots.begin(), g_Login.slots.end(),
                                        [](const CharacterSlot& slot) { return !slot.name.empty(); });
    LoginScreens::CloseProfession();
    if (LoginScreens::CharacterSelectionOpen() && characters)
        LoginScreens::Show(LoginScreen::CharacterSelection);
    else
        ConnectToShard();
}

void Login::PlayIntro() {
    // The goodbye needs the old connection, so it goes out before ResetMainConnection drops it.
    if (g_pClientSock != nullptr) sendLogOutOn(*g_pClientSock);
    g_bInWorld = false;
    g_Login.active = false;
    g_Login.inGameServer = false;
    ResetMainConnection();
    LoginScreens::DeleteBox();
    LoginScreens::CloseCharacterSelection();
    LoginScreens::CloseMainMenu();
    PlayIntroMovie();
    LoginScreens::Show(LoginScreen::MainMenu);
}

// Expects chosenName and chosenSlot to be set. Without a main connection the box and the raised
// counter remain, but nothing is sent and window resizing is not allowed.
void Login::RequestPlayCharacter() {
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox("Entering Solmarch...", LoginScreen::CharacterSelection, true, false);
    ++g_ConfigOptions.clientLogin;
    saveNumber(Directive::ClientLogin, g_ConfigOptions.clientLogin, true);
    if (g_pClientSock == nullptr) return;
    LoginBlock block;
    block.installedMaps = static_cast<uint16_t>(CApp::g_MapFilesMask);
    block.clientLogin = static_cast<uint32_t>(g_ConfigOptions.clientLogin);
    MessageBuffer message;
    PacketManager::SendPlayCharacter(message, g_Login.chosenName, block,
                                     static_cast<uint32_t>(g_Login.chosenSlot),
                                     g_pClientSock->LocalAddress());
    g_pClientSock->Send(message);
    g_ConfigOptions.allowWindowResize = true;
}

void Login::NewCharacter() {
    int characters = 0;
    // Counts named slots wherever they stand, and does not use characterCount: names in slots 0
    // and 3 alone give 2. Creation is refused only when all five are taken.
    for (const CharacterSlot& slot : g_Login.slots) characters += slot.name.empty() ? 0 : 1;
    if (characters >= kMaxCharacters) {
        LoginScreens::ShowBox("You already have 5 characters.", LoginScreen::CharacterSelection, true, false);
        return;
    }
    LoginScreens::Show(LoginScreen::Profession);
}

// Leaves without a log-out message, unlike CancelToMainMenu, which sends one before it closes the
// connection.
void Login::CancelAccountLogin() {
    backToMainMenu();
}

void Login::CancelToMainMenu() {
    if (g_pClientSock != nullptr) sendLogOutOn(*g_pClientSock);
    backToMainMenu();
}

void Login::LogOut() {
    // Each connection says goodbye on its own socket before it goes. A goodbye that is lost changes
    // the list (and may free other records), so each one is looked up again before it is used.
    std::vector<const CClientSock*> connections;
    // The pointers are copied first, because sending can change the record list while it would
    // still be walked.
    for (const ShardRecord* record : ConnectionList()) {
        if (record->connection != nullptr) connections.push_back(record->connection);
    }
    // A main connection without a record is not in the list and would otherwise get no goodbye.
    // The search keeps one that has a record from being added twice.
    if (std::find(connections.begin(), connections.end(), g_pClientSock) == connections.end())
        connections.push_back(g_pClientSock);
    // The goodbyes go out one after the other, each with its own flush limit: three slow
    // connections can hold this loop for about 1.5 seconds.
    for (const CClientSock* connection : connections) {
        if (CClientSock* live = LiveConnection(connection)) sendLogOutOn(*live);
    }
    // Must follow the goodbyes, since it drops every record and connection. A fresh unconnected
    // main connection stands in their place afterwards.
    ResetMainConnection();
    g_bInWorld = false;
    g_Login.active = false;
    g_Login.inGameServer = false;
    if (g_pPlayerObject) g_pPlayerObject->ForgetAttributes();
    SessionApp().resetWorldState();
    SessionApp().setWindowTitle("");
    g_ConfigOptions.shardName.clear();
    g_Login.chosenName.clear();
    Messenger::ResetConnection();
    Messenger::FreeMessages();
    LoginScreens::DeleteBox();
    LoginScreens::CloseCharacterSelection();
    // A full-screen display keeps its size; only a window goes back to the main menu's 640 by 480.
    if (!IsFullScreenActive()) SessionApp().setMainWindowPos(0, 0, kMainMenuWidth, kMainMenuHeight);
    CApp::ClearScreen();
    LoginScreens::CloseMainMenu();
    LoginScreens::Show(LoginScreen::MainMenu);
    PartyList::Clear();
    // The quest arrow outlives closing every window; it points at nothing on the next shard.
    if (CPointerGump* arrow = QuestArrow()) arrow->SetVisible(0);
}

// Takes ownership of the question: the caller must not touch it after this call.
void Login::ConfirmQuit(CGump* question) {
    delete question;
    LogOut();
}

void Login::CancelWaiting() {
    const WaitingBox* box = LoginScreens::CurrentBox();
    if (box == nullptr) return;
    // Copied out, and the owner used, before DeleteBox, because the box pointer must not be read
    // once the box is gone.
    const bool logOut = box->logOut;
    LoginScreens::Show(box->owner);
    LoginScreens::DeleteBox();
    if (logOut) LogOut();
}

void Login::ResetMainConnection() {
    dropConnections();
    // Belongs to the main pointer alone, as it has no record. dropConnections recognises it by
    // that and deletes it at the next change.
    SetMainConnection(new CClientSock());
}

// Does nothing unless a log-in or a stay on a server is active, so closing a connection from the
// main menu shows no box. The parameters are unnamed because only the shared state decides.
void Login::OnLastConnectionLost(CClientSock&, const char*) {
    if (!g_Login.active) return;
    // A box that already shows this text is left standing, so repeated losses do not rebuild it
    // each time.
    if (LoginScreens::CurrentBox() == nullptr || LoginScreens::CurrentBox()->text != kConnectionLost) {
        LoginScreens::DeleteBox();
        LoginScreens::ShowBox(kConnectionLost, LoginScreen::None, false, true);
    }
    // The first loss outside the world reconnects at once, then every 13th.
    if (--g_Login.reconnectCounter < 1) {
        // The counter starts at 0, so loss 1 takes it to -1 and reloads it with 13. Losses 2 to 13
        // count it down to 1, and loss 14 brings it to 0 and tries again. A loss inside the world
        // counts as well but does not reconnect.
        g_Login.reconnectCounter = kReconnectEvery;
        if (!g_bInWorld) {
            ResetMainConnection();
            auto connection = std::make_unique<CClientSock>();
            // Tries the server at the current index once, without the walk that
            // ConnectToLoginServer makes. If it fails, the unconnected object from
            // ResetMainConnection stays the main connection.
            if (ChooseServer(false) &&
                connection->Connect(g_Login.loginServerAddress, g_Login.loginServerPort)) {
                adoptLoginConnection(std::move(connection));
                SendAccountLogin();
            }
        }
    }
    // Spaces out the tries while the connection keeps failing.
    plat::sleepMs(kLossPauseMs);
}

void Login::FreeLists() {
    // Swapped out, so that the memory goes too and not only the entries.
    std::vector<ShardListEntry>().swap(g_Login.shards);
    // The slots are a fixed array, so assigning empty ones clears the names and passwords without
    // any swap.
    g_Login.slots = {};
    g_Login.characterCount = 0;
    std::vector<StartLocationEntry>().swap(g_Login.starts);
}

void Login::Reset() {
    // Leaves the main pointer null, where ResetMainConnection would put a fresh object. The state
    // replaced next also loses the account, the password and the loss counter, so the next loss
    // during a log-in reconnects at once.
    dropConnections();
    g_Login = LoginState{};
    LoginScreens::Reset();
}
