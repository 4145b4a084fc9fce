// One TCP connection to a login or game server: the seed and the ciphers set up at connect, a 64 KB
// send buffer flushed when the socket is writable, and the receive path (decipher, decompression,
// framing, dispatch) run from a zero-timeout poll on every pass of the main loop.
#pragma once

#include "core/protocol_profile.h"
#include "net/framer.h"
#include "net/game_cipher.h"
#include "net/huffman.h"
#include "net/login_cipher.h"
#include "net/message_fields.h"
#include "net/socket_lib.h"

#include <array>
#include <cstdint>
#include <span>

class CClientSock;

// The main connection: every message goes out through it, and its loss starts the reconnect logic.
// Between connections it may be an unconnected object.
extern CClientSock* g_pClientSock;
// Makes the connection the main one (null: none). While there is one, it receives what the
// application state sends (core/outgoing.h).
void SetMainConnection(CClientSock* connection);
// The seed the next connect sends: the key of the last relay message, or 0 for this machine's address.
extern uint32_t g_ConnectionSeed;
// The ciphers' constants, from the configuration.
// Set when the configuration names an edit server: no seed is sent and no cipher runs.
extern bool g_bEditServer;

// A handler takes exactly one framed message, id first. It runs inside the dispatch; the view is
// valid only until it returns. The current shard record says which connection spoke.
using PacketHandler = void (*)(std::span<const uint8_t> message);
// A null handler restores the default, which consumes the message without effect.
void SetPacketHandler(uint8_t id, PacketHandler handler);
PacketHandler GetPacketHandler(uint8_t id);
// The table as at start: the least handlers of the log-in ids, the default for every other id.
void ResetPacketHandlers();

// How long one poll of a connection dispatches; CClientSock::kDispatchBudgetMs but for benchmarks.
extern uint32_t g_DispatchBudgetMs;

// The id of the last message dispatched, on any connection, whether or not a handler acted on it.
extern uint8_t g_LastMessageId;

// Between the socket and the connection: what holds messages back during a pause (the framer keeps
// the pause queue in place in its buffer) and the game cipher.
class GroupedPackets : public CSocket {
public:
    GroupedPackets();

protected:
    GameCipher gameCipher_;
    // The active receive buffer in both modes.
    Framer framer_;
};

class CClientSock : public GroupedPackets {
public:
    static constexpr uint32_t kBufferSize = 65536;
    // A blocking connect gives up after this long, instead of the system's two minutes per try.
    static constexpr uint32_t kConnectTimeoutMs = 20000;
    // The longest one poll dispatches received messages; what remains goes on the next poll.
    static constexpr uint32_t kDispatchBudgetMs = 4;
    // Without a bound, as a benchmark's reference: a poll dispatches all it has.
    static constexpr uint32_t kNoDispatchBudget = UINT32_MAX;

    CClientSock();
    ~CClientSock() override;

    // address in host order. Every per-stream state starts afresh.
    bool Connect(uint32_t address, uint16_t port);
    // Records the statistics and queues one complete message.
    void Send(std::span<const uint8_t> message);
    // A builder's message; one that failed or is incomplete is reported and not sent.
    void Send(const MessageBuffer& message);
    // Appends to the send buffer, through the login stream cipher while it applies. A message that
    // does not fit is a connection fault.
    void QueueSend(std::span<const uint8_t> bytes);
    // One send of the buffer; true while bytes remain. A send that would block keeps every byte.
    bool FlushSend();
    // Flushes until the buffer is empty, the socket closes, or a send would block.
    void FlushAll();
    // One poll: exception, read, write, then the receive path, which dispatches for at most
    // kDispatchBudgetMs. A peer's close is taken only once every message it sent is dispatched.
    void SelectPoll();
    // Complete messages wait for the next poll: the budget of the last one ran out.
    bool Backlogged() const { return backlogged_; }
    // The loss logic of the shard connections; the reason is neither shown nor stored.
    void OnConnectionLost(const char* reason);

    // 1 on a connection opened for a shard by a later relay or by adding a shard.
    int32_t m_shardConnection = 0;
    // Set by the log-in confirmation that arrived on this connection.
    int32_t m_loginConfirmed = 0;

    bool GameMode() const { return gameMode_; }
    void SetGameMode(bool on) { gameMode_ = on; }
    bool LoginCipherSuppressed() const { return loginCipherSuppressed_; }
    void SetLoginCipherSuppressed(bool on) { loginCipherSuppressed_ = on; }
    // This machine's first IPv4 address (host order), 0 when it has none.
    uint32_t LocalAddress() const { return localAddress_; }
    // For a machine whose name does not resolve to the address it speaks from.
    void SetLocalAddress(uint32_t address) { localAddress_ = address; }

    uint32_t SendCount() const { return sendCount_; }
    uint32_t EncipheredCount() const { return enciphered_; }
    bool Paused() const { return framer_.Paused(); }
    // A poll or a send of this connection is in progress: its own code is still on the stack, so a
    // loss that happens meanwhile retires it instead of deleting it.
    bool InUse() const { return useDepth_ > 0; }

private:
    // The fuzz hook of net_test_hooks.h hears bytes without a socket.
    friend struct ClientSockAccess;

    struct FlushOutcome {
        bool remain;
        bool progressed;
    };

    FlushOutcome Flush();
    // Runs the receive path on bytes as if the socket had received them, as many at a time as
    // there is room for; stops when the stream ends (a handler closed or lost the connection, or a
    // protocol error).
    void Receive(std::span<const uint8_t> bytes);
    // Reads what the socket holds; false when the connection was lost meanwhile.
    bool ReadAvailable(bool& peerClosed);
    // Where received bytes go: the raw buffer in game mode, else the framer.
    std::span<uint8_t> ReceiveSpace();
    // The first n bytes of ReceiveSpace() have arrived: deciphered in game mode, then counted.
    void Accept(size_t n);
    // Decodes (game mode), frames and dispatches every complete message, or as many as the budget
    // allows; keeps incomplete tails and what the budget left. False when the stream ended.
    bool ProcessReceived(DispatchBudget* budget = nullptr);
    // The dispatch guard, the statistics and the id's handler. False ends the stream: the
    // connection was closed by what the message caused.
    bool HandlePacket(std::span<const uint8_t> message);

    bool gameMode_ = false;
    bool loginCipherSuppressed_ = false;
    bool loginCipherOn_ = false;
    // The game cipher and the receive key are set up (not with an edit server).
    bool gameCipherReady_ = false;
    bool backlogged_ = false;
    uint32_t localAddress_ = 0;
    int32_t useDepth_ = 0;

    ReceiveKey receiveKey_;
    LoginCipher loginCipher_;
    HuffmanDecoder decoder_;

    // Game mode: bytes as received (deciphered), waiting for the decoder. Otherwise the bytes go
    // straight into the framer.
    std::array<uint8_t, kBufferSize> raw_;
    uint32_t rawCount_ = 0;

    std::array<uint8_t, kBufferSize> send_;
    uint32_t sendCount_ = 0;
    // Bytes at the front of the send buffer already through the game cipher.
    uint32_t enciphered_ = 0;
};
