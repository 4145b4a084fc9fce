// The shard ping: UDP datagrams to every listed shard, their answers timed. The client binds an
// ephemeral port rather than the ping port itself, so that a shard answering on this machine, or a
// second client, does not stop the bind; answers still come from each shard's ping port.
#include "gump/gump_mouse_manager.h"
#include "net/socket_lib.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/time.h"
#include "session/login_flow.h"

#include <algorithm>
#include <array>
#include <cstdint>

using Login::kPingPasses;
using Login::kPingShards;
using Login::PingOutcome;

namespace {

// The same port on both ends.
constexpr uint16_t kPingPort = 12000;
constexpr uint32_t kPingSendLimitMs = 4000;
constexpr uint32_t kPingReceiveLimitMs = 8000;
constexpr size_t kDatagramBytes = 40;
constexpr uint32_t kMissedPassMs = 200;
constexpr int kWaitCursor = 17;

// Kept from run to run: a run whose bind fails recomputes the totals from the previous one.
std::array<std::array<uint32_t, kPingPasses>, kPingShards> g_sendTime{};
std::array<std::array<uint32_t, kPingPasses>, kPingShards> g_roundTrip{};

class Socket {
public:
    Socket() : s_(plat::socket(plat::SocketType::Datagram)) {}
    ~Socket() {
        if (s_ != plat::INVALID_SOCKET) plat::close(s_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    plat::SOCKET get() const { return s_; }

private:
    plat::SOCKET s_;
};

std::array<uint8_t, kDatagramBytes> datagram(uint16_t port, size_t shard, int pass) {
    std::array<uint8_t, kDatagramBytes> bytes{};
    bytes[0] = static_cast<uint8_t>(port >> 8);
    bytes[1] = static_cast<uint8_t>(port & 0xFF);
    bytes[2] = static_cast<uint8_t>(shard);
    bytes[3] = static_cast<uint8_t>(pass);
    return bytes;
}

uint32_t elapsedSince(uint32_t start) {
    return plat::tickCount() - start;
}

// False when the datagram could not leave within the send limit; waits on the socket between tries.
bool sendWithin(plat::SOCKET s, std::span<const uint8_t> bytes, uint32_t address, uint16_t port,
                uint32_t start) {
    while (plat::sendto(s, bytes, address, port) == plat::SOCKET_ERROR) {
        const uint32_t spent = elapsedSince(start);
        if (spent >= kPingSendLimitMs) return false;
        plat::selectWithin(s, true, kPingSendLimitMs - spent);
    }
    return true;
}

// What a receive during a run needs: the listed shards it may answer for, and the tally.
struct Run {
    plat::SOCKET s;
    std::span<const ShardListEntry> shards;
    size_t count;
    uint16_t port;
    PingOutcome& outcome;
    size_t answered = 0;
};

// Takes one waiting answer, if any. An answer counts only from the address and port of the shard it
// names; a repeated one keeps the first one's time.
void takeAnswer(Run& run) {
    std::array<uint8_t, kDatagramBytes> answer{};
    answer[2] = answer[3] = 0xFF;
    uint32_t from = 0;
    uint16_t fromPort = 0;
    if (plat::recvfrom(run.s, answer, &from, &fromPort) == plat::SOCKET_ERROR) return;
    const size_t shard = answer[2];
    const int pass = answer[3];
    if (shard >= run.count || pass >= kPingPasses || from != run.shards[shard].address ||
        fromPort != run.port) {
        ++run.outcome.bogusAnswers;
        return;
    }
    if (g_roundTrip[shard][pass] != 0) return;
    g_roundTrip[shard][pass] = std::max<uint32_t>(plat::tickCount() - g_sendTime[shard][pass], 1);
    ++run.answered;
}

// Answers are taken between the sends too: a socket left unread through every pass would drop what
// does not fit into its buffer.
void drainAnswers(Run& run) {
    for (;;) {
        const plat::SelectResult ready = plat::select0(run.s, false);
        if (!ready.ok || !ready.readable) return;
        takeAnswer(run);
    }
}

void sendPasses(Run& run) {
    for (int pass = 0; pass < kPingPasses; ++pass) {
        for (size_t i = 0; i < run.count; ++i) {
            g_roundTrip[i][pass] = 0;
            const std::array<uint8_t, kDatagramBytes> bytes = datagram(run.port, i, pass);
            const uint32_t now = plat::tickCount();
            g_sendTime[i][pass] = now;
            // A socket that cannot send for the whole limit will not send the later passes either.
            if (!sendWithin(run.s, bytes, run.shards[i].address, run.port, now)) {
                run.outcome.sendStalled = true;
                return;
            }
            drainAnswers(run);
        }
    }
}

void receiveAnswers(Run& run, uint32_t limitMs) {
    const uint32_t start = plat::tickCount();
    const size_t expected = run.count * kPingPasses;
    while (run.answered < expected) {
        const uint32_t spent = elapsedSince(start);
        if (spent >= limitMs) return;
        const plat::SelectResult ready = plat::selectWithin(run.s, false, limitMs - spent);
        if (!ready.ok) return;
        if (ready.readable) takeAnswer(run);
    }
}

void storeTotals(std::span<ShardListEntry> shards, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t total = 0;
        for (const uint32_t time : g_roundTrip[i]) total += time != 0 ? time : kMissedPassMs;
        shards[i].pingTotal = total;
    }
}

} // namespace

void Login::ResetPingTimes() {
    g_sendTime = {};
    g_roundTrip = {};
}

Login::PingOutcome Login::PingShardList(std::span<ShardListEntry> shards, uint16_t port,
                                        uint32_t receiveLimitMs) {
    PingOutcome outcome;
    const size_t count = std::min(shards.size(), kPingShards);
    const Socket socket;
    if (socket.get() == plat::INVALID_SOCKET) {
        outcome.socketFailed = true;
        return outcome;
    }
    if (!plat::bind(socket.get(), 0, 0) || !plat::setNonBlocking(socket.get(), true)) {
        outcome.bindFailed = true;
        storeTotals(shards, count);
        return outcome;
    }
    Run run{socket.get(), shards, count, port, outcome};
    sendPasses(run);
    receiveAnswers(run, receiveLimitMs);
    storeTotals(shards, count);
    return outcome;
}

void Login::PingServers() {
    MouseManager::PushWaitCursor();
    MouseManager::SetCursor(kWaitCursor);
    const PingOutcome outcome = PingShardList(g_Login.shards, kPingPort, kPingReceiveLimitMs);
    if (outcome.socketFailed) plat::messageBox(nullptr, "Socket Creation Failed", "", plat::MB_OK);
    if (outcome.bindFailed) plat::messageBox(nullptr, "Bind Failed", "", plat::MB_OK);
    if (outcome.sendStalled) plat::messageBox(nullptr, "Couldn't send for 4 seconds.", "", plat::MB_OK);
    // One box for a run, however many false answers came: a stranger's datagrams must not pile them up.
    if (outcome.bogusAnswers > 0) plat::messageBox(nullptr, "Bogus return ping", "", plat::MB_OK);
    MouseManager::PopWaitCursor();
    MouseManager::SetCursor(kWaitCursor);
}
