// The relay to a game server (0x8C): to a new connection, or on the same one in game mode when the
#include "session/session_services.h"
// relay names this machine's own address. A replaced connection is retired, never deleted under the
// poll that is handling this message.
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "session/handlers_catalogue.h"
#include "session/login_flow.h"
#include "windows/windows_journal.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kRelayTries = 3;
constexpr const char* kCouldNotAttach =
    "The client could not attach to the game server. It must have been taken "
    "down, please wait a few minutes and try again.";

void sendGameLogin(CClientSock& connection, uint32_t key) {
    MessageBuffer message;
    PacketManager::SendGameServerLogin(message, key, g_Login.account, g_Login.password);
    connection.Send(message);
}

std::string addressText(uint32_t address, uint16_t port) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u,%u", address >> 24, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF, port);
    return text;
}

// Puts the new connection in the old one's place; the old one is closed and retired. The new one is
// owned by the record, or by the main pointer when the connection had no record.
void replaceConnection(ShardRecord* record, std::unique_ptr<CClientSock> connection) {
    CClientSock* fresh = connection.release();
    CClientSock* old = record != nullptr ? std::exchange(record->connection, fresh) : g_pClientSock;
    if (record == nullptr || old == g_pClientSock) SetMainConnection(fresh);
    if (old == nullptr) return;
    std::unique_ptr<CClientSock> retired(old);
    retired->Close();
    RetireConnection(std::move(retired));
}

void firstRelay(uint32_t address, uint16_t port, uint32_t key) {
    SessionApp().setWindowTitle("Connecting...");
    ShardRecord* record = g_pCurrentRecord;
    CClientSock* main = g_pClientSock;
    if (main == nullptr) return;
    if (address != main->LocalAddress()) {
        // The account password goes wherever the relay says: the box names the target.
        LoginScreens::DeleteBox();
        LoginScreens::ShowBox("Connecting to " + addressText(address, port) + "... ",
                              LoginScreen::AccountLogin, true, false);
        auto connection = std::make_unique<CClientSock>();
        bool connected = false;
        for (int i = 0; i < kRelayTries && !connected; ++i) connected = connection->Connect(address, port);
        if (!connected) {
            LoginScreens::DeleteBox();
            LoginScreens::ShowBox(kCouldNotAttach, LoginScreen::AccountLogin, true, true);
            connection.reset();
            Login::ResetMainConnection();
            g_Login.active = false;
            g_Login.inGameServer = false;
            return;
        }
        connection->SetLoginCipherSuppressed(true);
        connection->SetGameMode(true);
        replaceConnection(record, std::move(connection));
    }
    CClientSock& game = *g_pClientSock;
    game.SetLoginCipherSuppressed(true);
    sendGameLogin(game, key);
    g_Login.inGameServer = true;
    game.SetGameMode(true);
}

void laterRelay(ShardRecord& record, uint32_t address, uint16_t port, uint32_t key) {
    auto connection = std::make_unique<CClientSock>();
    const bool connected = connection->Connect(address, port);
    connection->SetLoginCipherSuppressed(true);
    connection->m_shardConnection = 1;
    connection->SetGameMode(true);
    CClientSock& game = *connection;
    replaceConnection(&record, std::move(connection));
    if (connected) sendGameLogin(game, key);
    const std::string text = "Logging into " + record.name + ".";
    ShowSystemText(0, 3, text.c_str());
}

} // namespace

void PacketManager::HandleRelay(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t address = fields.ReadU32BE();
    const uint16_t port = fields.ReadU16BE();
    const uint32_t key = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleRelay");
    g_ConnectionSeed = key;
    ShardRecord* record = g_pCurrentRecord;
    if (address == 0) {
        const std::string text = (record != nullptr ? record->name : std::string()) + " is full.";
        ShowSystemText(0, 3, text.c_str());
        if (record != nullptr && record->connection != nullptr) record->connection->Close();
        return;
    }
    if (record != nullptr && record->connection != nullptr && record->connection->m_shardConnection != 0) {
        laterRelay(*record, address, port, key);
        return;
    }
    firstRelay(address, port, key);
}
