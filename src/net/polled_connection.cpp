/*
 * Keeps the list of polled connections, without owning them, and walks it once per PollConnections
 * call. The walk position and the current connection are shared state, so a callback may
 * unregister connections while the walk runs. UnregisterPolledConnection corrects both, and the
 * walk checks the current connection after each callback.
 */
#include "net/polled_connection.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

std::vector<PolledConnection*> g_Connections;
PolledConnection* g_CurrentConnection = nullptr;
size_t g_WalkIndex = 0;

} // namespace

void RegisterPolledConnection(PolledConnection* connection) {
    if (connection == nullptr) return;
    if (std::find(g_Connections.begin(), g_Connections.end(), connection) != g_Connections.end()) return;
    g_Connections.push_back(connection);
}

void UnregisterPolledConnection(PolledConnection* connection) {
    const auto it = std::find(g_Connections.begin(), g_Connections.end(), connection);
    if (it == g_Connections.end()) return;
    // Keep a walk in progress on the record it would visit next.
    const size_t index = static_cast<size_t>(it - g_Connections.begin());
    // With the walk at 2, removing entry 0 moves the walk to 1, and the loop's increment then
    // reaches the old entry 3 at index 2.
    if (index < g_WalkIndex) --g_WalkIndex;
    g_Connections.erase(it);
    if (g_CurrentConnection == connection) g_CurrentConnection = nullptr;
}

PolledConnection* CurrentPolledConnection() {
    return g_CurrentConnection;
}

void PollConnections() {
    for (g_WalkIndex = 0; g_WalkIndex < g_Connections.size(); ++g_WalkIndex) {
        PolledConnection* connection = g_Connections[g_WalkIndex];
        g_CurrentConnection = connection;
        if (connection->CloseRequested()) connection->CloseSocket();
        // Null means the callback unregistered this connection and may have freed it, so the
        // pointer must not be used again.
        if (g_CurrentConnection == nullptr) break;
        connection->SelectPoll();
        if (g_CurrentConnection == nullptr) break;
    }
    g_CurrentConnection = nullptr;
    g_WalkIndex = 0;
}

bool ConnectionsBacklogged() {
    return std::any_of(g_Connections.begin(), g_Connections.end(),
                       [](const PolledConnection* connection) { return connection->Backlogged(); });
}
