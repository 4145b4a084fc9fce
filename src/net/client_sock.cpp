#include "net/client_sock.h"

#include "core/debug_util.h"
#include "core/report_log.h"
#include "net/shard_record.h"
#include "platform/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CClientSock* g_pClientSock = nullptr;
uint32_t g_ConnectionSeed = 0;
uint8_t g_LastMessageId = 0;
uint32_t g_DispatchBudgetMs = CClientSock::kDispatchBudgetMs;
ProtocolProfile g_ProtocolProfile;
bool g_bEditServer = false;

namespace {

constexpr const char* kFile = "client_sock.cpp";

void consumeMessage(std::span<const uint8_t>) {}

// Until the log-in flow installs its own handler: the relay's key is the seed of the next connect.
void leastRelay(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(6); // game server address and port
    const uint32_t key = fields.ReadU32BE();
    if (fields.Ok()) g_ConnectionSeed = key;
}

struct LeastHandler {
    uint8_t id;
    PacketHandler handler;
};

// The other log-in ids (0x5C, 0x81, 0x82, 0x85, 0x86, 0xA8, 0xA9, 0xC6) are consumed until the log-in
// flow installs their handlers.
constexpr LeastHandler kLeastHandlers[] = {
    {0x8C, leastRelay},
};

constexpr std::array<PacketHandler, 256> initialHandlers() {
    std::array<PacketHandler, 256> table{};
    table.fill(consumeMessage);
    for (const LeastHandler& h : kLeastHandlers) table[h.id] = h.handler;
    return table;
}

// Constant-initialised, so that no start-up order can find it empty.
constinit std::array<PacketHandler, 256> g_handlers = initialHandlers();

// What a secondary game connection may pass on: log-in, pause, relay and shard-wide messages.
constexpr uint8_t kSecondaryIds[] = {0x0E, 0x1B, 0x33, 0x35, 0x73, 0x8C, 0xA9, 0xBD, 0xBE, 0xBF, 0xC3, 0xCB};

bool passesSecondaryFilter(uint8_t id) {
    return std::find(std::begin(kSecondaryIds), std::end(kSecondaryIds), id) != std::end(kSecondaryIds);
}

void report(int line, const char* format, unsigned a, unsigned b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    DebugTrace(kFile, line, text);
}

// Counts the polls and sends of a connection in progress, so that the loss logic they may run never
// deletes the connection under them.
class UseDepth {
public:
    explicit UseDepth(int32_t& depth) : depth_(depth) { ++depth_; }
    ~UseDepth() { --depth_; }
    UseDepth(const UseDepth&) = delete;
    UseDepth& operator=(const UseDepth&) = delete;

private:
    int32_t& depth_;
};

} // namespace

void SetPacketHandler(uint8_t id, PacketHandler handler) {
    g_handlers[id] = handler != nullptr ? handler : consumeMessage;
}

PacketHandler GetPacketHandler(uint8_t id) {
    return g_handlers[id];
}

void ResetPacketHandlers() {
    g_handlers = initialHandlers();
}

GroupedPackets::GroupedPackets() {
    VHReport::message("GroupedPackets::GroupedPackets(): begin.\n");
}

CClientSock::CClientSock() {
    VHReport::message("CClientSock::CClientSock(): begin.\n");
    localAddress_ = FirstLocalAddress();
    BuildHuffmanTree();
}

CClientSock::~CClientSock() {
    ForgetConnection(this);
}

bool CClientSock::Connect(uint32_t address, uint16_t port) {
    const UseDepth depth(useDepth_);
    // A second connect on the same object must start in step with the new server.
    Close();
    rawCount_ = 0;
    sendCount_ = 0;
    enciphered_ = 0;
    framer_.Reset();
    decoder_.Reset();
    backlogged_ = false;
    loginCipherOn_ = false;
    gameCipherReady_ = false;

    m_sock = plat::socket(plat::SocketType::Stream);
    if (!IsOpen()) {
        DebugTrace(kFile, __LINE__, "socket creation failed");
        return false;
    }
    plat::setOption(m_sock, plat::SocketOption::TcpNoDelay, 1);
    if (!plat::connectWithin(m_sock, address, port, kConnectTimeoutMs)) {
        Close();
        return false;
    }
    if (!g_bEditServer) {
        loginCipherOn_ = true;
        if (g_ConnectionSeed == 0) g_ConnectionSeed = localAddress_;
        const uint32_t seed = g_ConnectionSeed;
        loginCipher_.Init(seed, g_ProtocolProfile);
        SetBlocking();
        const std::array<uint8_t, 4> seedBytes = Packet::BigEndianBytes(seed);
        if (plat::send(m_sock, seedBytes) != static_cast<int>(seedBytes.size())) {
            Close();
            OnConnectionLost("socket error in send");
            return false;
        }
        m_sent.bytes.Add(seedBytes.size());
        gameCipher_.Init(seed, g_ProtocolProfile);
        receiveKey_.Init(gameCipher_.Keystream());
        gameCipherReady_ = true;
    }
    SetNonBlocking();
    return true;
}

void CClientSock::Send(std::span<const uint8_t> message) {
    if (message.empty()) return;
    const uint32_t length = static_cast<uint32_t>(message.size());
    m_sent.packets.Add(message[0], length);
    m_sent.messages.Add(length);
    QueueSend(message);
}

void CClientSock::Send(const MessageBuffer& message) {
    if (!message.Complete()) {
        report(__LINE__, "message 0x%02X not sent: it was not built completely", message.Id());
        return;
    }
    Send(message.Bytes());
}

void CClientSock::QueueSend(std::span<const uint8_t> bytes) {
    const UseDepth depth(useDepth_);
    const unsigned n = static_cast<unsigned>(bytes.size());
    if (g_pClientSock == nullptr) {
        report(__LINE__, "%u bytes not sent: there is no main connection", n);
        return;
    }
    if (bytes.size() > kBufferSize - sendCount_) {
        // The server would see the stream with a message missing: the connection cannot go on.
        report(__LINE__, "%u bytes not sent: the send buffer holds %u", n, sendCount_);
        Close();
        OnConnectionLost("send buffer full");
        return;
    }
    const std::span<uint8_t> queued(send_.data() + sendCount_, bytes.size());
    std::copy(bytes.begin(), bytes.end(), queued.begin());
    if (loginCipherOn_ && !loginCipherSuppressed_) loginCipher_.Apply(queued);
    sendCount_ += n;
}

CClientSock::FlushOutcome CClientSock::Flush() {
    if (!IsOpen()) {
        if (!g_Quitting) OnConnectionLost("dunno, select with invalid socket");
        return {false, false};
    }
    if (gameMode_ && gameCipherReady_ && enciphered_ < sendCount_) {
        gameCipher_.Apply({send_.data() + enciphered_, sendCount_ - enciphered_});
        enciphered_ = sendCount_;
    }
    if (sendCount_ == 0) return {false, false};
    const int sent = plat::send(m_sock, {send_.data(), sendCount_});
    if (sent == plat::SOCKET_ERROR) {
        if (plat::lastWsaError() == plat::WSAEWOULDBLOCK) return {true, false};
        Close();
        OnConnectionLost("socket error in send");
        return {false, false};
    }
    const uint32_t n = static_cast<uint32_t>(sent);
    std::memmove(send_.data(), send_.data() + n, sendCount_ - n);
    sendCount_ -= n;
    enciphered_ -= std::min(enciphered_, n);
    m_sent.bytes.Add(n);
    return {sendCount_ > 0, n > 0};
}

bool CClientSock::FlushSend() {
    const UseDepth depth(useDepth_);
    return Flush().remain;
}

void CClientSock::FlushAll() {
    const UseDepth depth(useDepth_);
    for (;;) {
        const FlushOutcome outcome = Flush();
        if (!outcome.remain || !outcome.progressed) return;
    }
}

std::span<uint8_t> CClientSock::ReceiveSpace() {
    return gameMode_ ? std::span<uint8_t>(raw_.data() + rawCount_, kBufferSize - rawCount_)
                     : framer_.FreeSpace();
}

void CClientSock::Accept(size_t n) {
    if (gameMode_) {
        if (gameCipherReady_) receiveKey_.Apply(ReceiveSpace().first(n));
        rawCount_ += static_cast<uint32_t>(n);
    } else {
        framer_.Commit(n);
    }
    m_received.bytes.Add(static_cast<uint32_t>(n));
}

bool CClientSock::ReadAvailable(bool& peerClosed) {
    for (;;) {
        const std::span<uint8_t> free = ReceiveSpace();
        if (free.empty()) return true;
        const int received = plat::recv(m_sock, free);
        if (received == plat::SOCKET_ERROR) {
            const int code = plat::lastWsaError();
            if (code == plat::WSAEWOULDBLOCK) return true;
            ReportSocketError(code);
            Close();
            OnConnectionLost("Exiting due to closed connection.");
            return false;
        }
        if (received == 0) {
            peerClosed = true;
            return true;
        }
        const size_t n = static_cast<size_t>(received);
        Accept(n);
        if (n < free.size()) return true;
    }
}

void CClientSock::SelectPoll() {
    const UseDepth depth(useDepth_);
    if (!IsOpen()) {
        if (!g_Quitting) OnConnectionLost("dunno, select with invalid socket");
        return;
    }
    const plat::SelectResult ready = plat::select0(m_sock, sendCount_ > 0);
    if (!ready.ok) return;
    if (ready.exception) {
        Close();
        OnConnectionLost("exception state on socket");
        return;
    }
    bool peerClosed = false;
    if (ready.readable && !ReadAvailable(peerClosed)) return;
    if (ready.writable && !peerClosed) {
        FlushSend();
        if (!IsOpen()) return;
    }
    // The server's last words are handled before its close is; while some wait for a later poll,
    // so does the close (the socket keeps answering that the peer has gone).
    DispatchBudget budget(g_DispatchBudgetMs);
    if (rawCount_ > 0 || framer_.Count() > 0) ProcessReceived(&budget);
    if (peerClosed && IsOpen() && !backlogged_) {
        Close();
        OnConnectionLost("closed by peer");
    }
}

void CClientSock::Receive(std::span<const uint8_t> bytes) {
    const UseDepth depth(useDepth_);
    while (!bytes.empty()) {
        std::span<uint8_t> space = ReceiveSpace();
        // Held or undecoded bytes may fill the buffer: framing them first makes room.
        if (space.empty() && (!ProcessReceived() || (space = ReceiveSpace()).empty())) return;
        const size_t n = std::min(space.size(), bytes.size());
        std::copy_n(bytes.begin(), n, space.begin());
        Accept(n);
        bytes = bytes.subspan(n);
        if (!ProcessReceived()) return;
    }
}

bool CClientSock::ProcessReceived(DispatchBudget* budget) {
    auto sink = [this](std::span<const uint8_t> message) { return HandlePacket(message); };
    backlogged_ = false;
    for (;;) {
        // Decoding stops when the framer has no more room; framing then makes room for the rest.
        bool outputFull = false;
        if (gameMode_ && rawCount_ > 0) {
            const std::span<uint8_t> out = framer_.FreeSpace();
            const HuffmanStep step = decoder_.Decode({raw_.data(), rawCount_}, out);
            framer_.Commit(step.produced);
            std::memmove(raw_.data(), raw_.data() + step.consumed, rawCount_ - step.consumed);
            rawCount_ -= static_cast<uint32_t>(step.consumed);
            outputFull = step.produced == out.size() && rawCount_ > 0;
        }
        const FrameResult result = framer_.Process(sink, budget);
        switch (result.status) {
        case FrameStatus::Ok:
            if (result.deferred) {
                // Undecoded bytes stay in the raw buffer and wait with the framed ones.
                backlogged_ = true;
                return true;
            }
            break;
        case FrameStatus::Stopped:
            return false;
        case FrameStatus::UnknownId:
        case FrameStatus::BadLength:
            if (result.status == FrameStatus::UnknownId)
                report(__LINE__, "protocol error: message 0x%02X has no length", result.id);
            else
                report(__LINE__, "protocol error: message 0x%02X has the length %u", result.id,
                       result.length);
            Close();
            OnConnectionLost("protocol error");
            return false;
        }
        if (!outputFull || framer_.FreeSpace().empty()) return true;
    }
}

bool CClientSock::HandlePacket(std::span<const uint8_t> message) {
    g_pCurrentRecord = FindShardRecord(this);
    const uint8_t id = message[0];
    if (this != g_pClientSock && gameMode_ && !passesSecondaryFilter(id)) return true;
    const uint32_t length = static_cast<uint32_t>(message.size());
    m_received.packets.Add(id, length);
    m_received.messages.Add(length);
    const bool wasOpen = IsOpen();
    g_handlers[id](message);
    g_LastMessageId = id;
    // A handler that closed, lost or replaced this connection ends its stream: what follows belongs
    // to no one. (A loss or a replacement always closes an open connection; only one that never had
    // a socket needs the second test.)
    return IsOpen() == wasOpen && !IsRetired(this);
}

void CClientSock::OnConnectionLost(const char* reason) {
    ::OnConnectionLost(*this, reason);
}
