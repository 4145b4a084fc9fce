/*
 * Owns the shard records and their connections, and picks the next main connection when the main
 * one is lost. A connection's code may still be running when its record goes, so the loss and
 * log-out paths take it out of the record first and can park it in the retired list. The record
 * list, the retired list and g_pClientSock are shared by these paths. ForgetConnection clears a
 * dying connection from all three, so the lists are settled before connections are destroyed.
 */
#include "net/shard_record.h"

#include "net/client_sock.h"
#include "platform/app.h"

#include <algorithm>
#include <utility>
#include <vector>

ShardRecord* g_pCurrentRecord = nullptr;

namespace {

std::vector<ShardRecord*> g_connectionList;
std::vector<std::unique_ptr<CClientSock>> g_retired;
ConnectionLossHook g_lossHook = nullptr;

void leastActivation(ShardRecord& record) {
    SetMainConnection(record.connection);
}
ShardActivationHook g_activationHook = leastActivation;

// Unlists and frees the record; its connection goes with it unless taken before.
void removeRecord(ShardRecord* record) {
    std::erase(g_connectionList, record);
    UnregisterPolledConnection(record);
    if (g_pCurrentRecord == record) g_pCurrentRecord = nullptr;
    delete record;
}

} // namespace

ShardRecord::~ShardRecord() {
    UnregisterPolledConnection(this);
    // The field is nulled before the delete runs, so code reached from the connection's destructor
    // finds no pointer to it here.
    delete std::exchange(connection, nullptr);
}

void ShardRecord::CloseSocket() {
    if (connection != nullptr) connection->Close();
}

void ShardRecord::SelectPoll() {
    g_pCurrentRecord = this;
    if (connection != nullptr) connection->SelectPoll();
    // The poll may have freed this record, so no member is touched after it; only the global is
    // written.
    g_pCurrentRecord = nullptr;
}

bool ShardRecord::Backlogged() const {
    return connection != nullptr && connection->Backlogged();
}

ShardRecord* AddShardRecord(std::unique_ptr<CClientSock> connection, std::string_view name) {
    auto* record = new ShardRecord;
    record->name = name;
    record->connection = connection.release();
    g_connectionList.push_back(record);
    RegisterPolledConnection(record);
    return record;
}

std::span<ShardRecord* const> ConnectionList() {
    return g_connectionList;
}

ShardRecord* FindShardRecord(const CClientSock* connection) {
    for (ShardRecord* record : g_connectionList) {
        if (record->connection == connection) return record;
    }
    return nullptr;
}

bool IsMarkedMobile(uint32_t serial) {
    const ShardRecord* record = FindShardRecord(g_pClientSock);
    return record != nullptr && record->markedMobiles.count(serial) != 0;
}

void FreeConnectionList() {
    std::vector<ShardRecord*> records;
    // The list is emptied up front, so a lookup from a connection's destructor cannot find a
    // record this loop is about to free.
    records.swap(g_connectionList);
    g_pCurrentRecord = nullptr;
    for (ShardRecord* record : records) {
        UnregisterPolledConnection(record);
        // Taken out so that deleting the record leaves the connection alone. One that is not in
        // use is destroyed at the end of this pass, after its record.
        std::unique_ptr<CClientSock> connection(std::exchange(record->connection, nullptr));
        // A connection whose poll or send asked for this is still on the stack. Closed, so that its
        // stream ends with that handler instead of dispatching what followed in the same receive.
        if (connection != nullptr && connection->InUse()) {
            connection->Close();
            RetireConnection(std::move(connection));
        }
        delete record;
    }
}

void RetireConnection(std::unique_ptr<CClientSock> connection) {
    std::vector<std::unique_ptr<CClientSock>> done;
    for (std::unique_ptr<CClientSock>& old : g_retired) {
        // Moving leaves null entries behind, which the erase below drops. The main connection
        // stays even when idle, since g_pClientSock still points to it.
        if (!old->InUse() && old.get() != g_pClientSock) done.push_back(std::move(old));
    }
    std::erase(g_retired, nullptr);
    if (connection != nullptr) g_retired.push_back(std::move(connection));
    // Destroyed only now, as each one's destructor looks through the list.
    done.clear();
}

void DeleteRetiredConnections() {
    RetireConnection(nullptr);
}

bool IsRetired(const CClientSock* connection) {
    return std::any_of(g_retired.begin(), g_retired.end(),
                       [connection](const std::unique_ptr<CClientSock>& c) { return c.get() == connection; });
}

CClientSock* LiveConnection(const CClientSock* connection) {
    // Retirement is checked first because a retired connection can still be the main one until
    // another takes over.
    if (connection == nullptr || IsRetired(connection)) return nullptr;
    if (connection == g_pClientSock) return g_pClientSock;
    const ShardRecord* record = FindShardRecord(connection);
    return record != nullptr ? record->connection : nullptr;
}

void SetShardActivationHook(ShardActivationHook hook) {
    g_activationHook = hook != nullptr ? hook : leastActivation;
}

void SwitchToShardRecord(ShardRecord& record) {
    if (record.connection == nullptr || record.connection == g_pClientSock) return;
    plat::debugOutput("Switching Server!\n");
    g_activationHook(record);
}

void SetConnectionLossHook(ConnectionLossHook hook) {
    g_lossHook = hook;
}

void OnConnectionLost(CClientSock& connection, const char* reason) {
    if (ShardRecord* record = FindShardRecord(&connection)) {
        // Taken out before removeRecord, which would otherwise delete a connection whose own code
        // may be reporting the loss.
        std::unique_ptr<CClientSock> lost(std::exchange(record->connection, nullptr));
        removeRecord(record);
        lost->Close();
        const bool wasMain = lost.get() == g_pClientSock;
        RetireConnection(std::move(lost));
        if (!wasMain) return;
        if (!g_connectionList.empty()) {
            SwitchToShardRecord(*g_connectionList.front());
            return;
        }
    }
    // Reached when no record named the connection, or when the main one was lost with no record
    // left. In the second case the retired list still keeps the connection alive, so the reference
    // passed to the hook is valid.
    if (g_lossHook != nullptr) g_lossHook(connection, reason);
}

void ForgetConnection(const CClientSock* connection) {
    for (;;) {
        ShardRecord* record = FindShardRecord(connection);
        if (record == nullptr) break;
        // The connection is already being destroyed; nulling the field keeps removeRecord from
        // deleting it a second time.
        record->connection = nullptr;
        removeRecord(record);
    }
    for (std::unique_ptr<CClientSock>& retired : g_retired) {
        // Being destroyed already: only the pointer goes.
        if (retired.get() == connection) static_cast<void>(retired.release());
    }
    std::erase(g_retired, nullptr);
    if (g_pClientSock == connection) SetMainConnection(nullptr);
}
