#include "net/net_test_hooks.h"

#include "core/game_flags.h"
#include "core/protocol_profile.h"
#include "net/client_sock.h"
#include "net/gms_sock.h"
#include "net/shard_record.h"

struct ClientSockAccess {
    static void receive(CClientSock& connection, std::span<const uint8_t> bytes) {
        connection.Receive(bytes);
    }
};

void ReceiveWithoutSocket(CClientSock& connection, std::span<const uint8_t> bytes) {
    ClientSockAccess::receive(connection, bytes);
}

void SetConnectionSeedForTest(uint32_t seed) {
    g_ConnectionSeed = seed;
}

void SetEditServerForTest(bool editServer) {
    g_bEditServer = editServer;
}

void SetCurrentRecordForTest(ShardRecord* record) {
    g_pCurrentRecord = record;
}

void ResetNet() {
    FreeConnectionList();
    DeleteRetiredConnections();
    g_pClientSock = nullptr;
    g_pCurrentRecord = nullptr;
    SetConnectionLossHook(nullptr);
    SetShardActivationHook(nullptr);
    g_pGMSSock.reset();
    g_GMSLastAttempt = 0;
    SetGMSSockServices({});
    ResetPacketHandlers();
    g_ConnectionSeed = 0;
    g_bEditServer = false;
    g_ProtocolProfile = ProtocolProfile{};
    g_bInWorld = false;
    g_bInGame = false;
}
