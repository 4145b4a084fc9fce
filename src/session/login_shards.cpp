// Adding a shard connection: the account logs in to the login server chosen last on a connection of
// its own, and the shard branches of the log-in replies take it to the named shard's game server.
#include "core/config_file.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/fs.h"
#include "session/login_flow.h"
#include "session/session_services.h"
#include "windows/windows_journal.h"

#include <memory>
#include <string>

void Login::AddShardConnection(std::string_view name, int32_t switchRequest) {
    for (ShardRecord* record : ConnectionList()) {
        if (!plat::equalsIgnoringCase(record->name, name)) continue;
        ShowSystemText(0, 3, "You are already connected to that shard!");
        if (switchRequest == -1) return;
        record->switchRequest = switchRequest;
        if (record->connection != nullptr && record->connection->IsOpen()) {
            SwitchToShardRecord(*record);
        } else {
            SessionApp().chooseShardToSwitch();
        }
        return;
    }
    auto connection = std::make_unique<CClientSock>();
    connection->m_shardConnection = 1;
    connection->m_loginConfirmed = 0;
    connection->SetGameMode(false);
    const bool connected = connection->Connect(g_Login.loginServerAddress, g_Login.loginServerPort);
    CClientSock& shard = *connection;
    ShardRecord* record = AddShardRecord(std::move(connection), name);
    record->switchRequest = switchRequest;
    if (!connected) return;
    MessageBuffer message;
    PacketManager::SendAccountLogin(message, g_Login.account, g_Login.password, g_ConfigOptions.nextLoginKey);
    shard.Send(message);
}
