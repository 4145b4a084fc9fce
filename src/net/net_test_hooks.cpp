#include "net/net_test_hooks.h"

#include "net/client_sock.h"
#include "net/shard_record.h"
#include "session/handlers_catalogue.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"

struct ClientSockAccess {
    static void receive(CClientSock& connection, std::span<const uint8_t> bytes) {
        connection.Receive(bytes);
    }
};

void ReceiveWithoutSocket(CClientSock& connection, std::span<const uint8_t> bytes) {
    ClientSockAccess::receive(connection, bytes);
}

void ResetNet() {
    FreeConnectionList();
    DeleteRetiredConnections();
    g_pClientSock = nullptr;
    g_pCurrentRecord = nullptr;
    PacketManager::shutdown();
    g_ConnectionSeed = 0;
    g_bEditServer = false;
    g_ProtocolProfile = ProtocolProfile{};
    g_Login = LoginState{};
    g_bInWorld = false;
    g_bInGame = false;
}
