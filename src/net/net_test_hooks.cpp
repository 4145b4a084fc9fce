/*
 * Lets tests drive the network without its normal start-up by writing its globals directly,
 * feeding bytes to a connection or linking the second service to a test peer. ResetNet undoes what
 * these setters leave behind, so one test's seed, budget or record does not reach the next.
 */
#include "net/net_test_hooks.h"

#include "core/game_flags.h"
#include "core/protocol_profile.h"
#include "net/client_sock.h"
#include "net/gms_sock.h"
#include "net/shard_record.h"
#include "platform/net.h"

#include <memory>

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

void SetDispatchBudgetForTest(uint32_t ms) {
    g_DispatchBudgetMs = ms;
}

void SetEditServerForTest(bool editServer) {
    g_bEditServer = editServer;
}

void SetCurrentRecordForTest(ShardRecord* record) {
    g_pCurrentRecord = record;
}

bool ConnectGMSSockForTest(uint32_t address, uint16_t port) {
    if (g_pGMSSock == nullptr) g_pGMSSock = std::make_unique<CGMSSock>();
    CGMSSock& sock = *g_pGMSSock;
    // The object is reused across calls, so the socket of an earlier call is closed before its
    // handle is overwritten.
    sock.Close();
    sock.m_sock = plat::socket(plat::SocketType::Stream);
    if (!sock.IsOpen()) return false;
    if (!plat::connectWithin(sock.m_sock, address, port, 2000)) {
        sock.Close();
        return false;
    }
    // Switched only after the connect has finished, so the connect itself runs on a socket this
    // function has not made non-blocking.
    return sock.SetNonBlocking();
}

void ResetNet() {
    FreeConnectionList();
    DeleteRetiredConnections();
    // Only the pointer is cleared here; a connection outside the list stays alive for its owner to
    // free.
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
    // Goes back to the class's own default rather than zero, since this value is a time budget and
    // not a flag or a pointer.
    g_DispatchBudgetMs = CClientSock::kDispatchBudgetMs;
    g_ProtocolProfile = ProtocolProfile{};
    g_bInWorld = false;
    g_bInGame = false;
}
