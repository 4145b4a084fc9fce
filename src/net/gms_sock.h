// The second-service connection: the line protocol of the game-master chat and the messenger,
// UTF-16 lines each ended by a 16-bit zero. Its connect does not open a connection yet (the service's
// host is not known), so the socket stays closed: the reconnect runs, lines are queued, nothing is
// sent or received. Everything else is in place for a working connect.
#pragma once

#include "net/socket_lib.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// What the connection asks of the chat above it; harmless defaults until it installs its own.
struct GMSSockServices {
    // The messenger identity, -1 while none is set: without one no reconnect is tried.
    int32_t (*messengerId)() = [] { return int32_t{-1}; };
    void (*clearMessengerLists)() = [] {};
    // One received line, without its zero; the view is valid only during the call.
    void (*handleLine)(std::u16string_view line) = [](std::u16string_view) {};
};
void SetGMSSockServices(const GMSSockServices& services);

class CGMSSock : public CSocket {
public:
    static constexpr uint32_t kBufferSize = 65536;
    static constexpr uint16_t kPort = 5300;
    static constexpr int64_t kReconnectSeconds = 60;

    CGMSSock();
    ~CGMSSock() override;

    // Clears the messenger's lists; then, only with an open main game connection, a messenger
    // identity and the last try more than a minute back, creates the connection when there is none
    // and connects it. The reason is not used.
    static void Reconnect(const char* reason);
    // Deletes the connection, if any, and stores a fresh unconnected one: at start-up and when the
    // player leaves a game, so that nothing queued for one game's service reaches the next.
    static void Renew();
    // Does not connect yet; reports success, as the reconnect expects.
    bool Connect(uint16_t port);
    // False while no connection is open, so that nothing is shown as sent.
    bool connected() const { return IsOpen(); }
    // One zero-timeout poll after the game connections: exception, read, write, then the lines.
    void SelectPoll();
    // One send of the buffer; true while bytes remain.
    bool FlushSend();
    // Hands every complete line of the receive buffer to the line handler; a tail without its zero
    // stays.
    void SplitLines();
    // Appends the text and its zero; false (reported) when it does not fit, and nothing is queued.
    bool QueueString(std::u16string_view text);

    uint32_t ReceiveCount() const { return receiveCount_; }
    uint32_t SendCount() const { return sendCount_; }
    uint32_t LocalAddress() const { return localAddress_; }

private:
    friend struct GMSSockAccess;
    friend bool ConnectGMSSockForTest(uint32_t address, uint16_t port);

    std::array<uint8_t, kBufferSize> receive_{};
    std::array<uint8_t, kBufferSize> send_{};
    uint32_t receiveCount_ = 0;
    uint32_t sendCount_ = 0;
    uint32_t localAddress_ = 0;
};
extern std::unique_ptr<CGMSSock> g_pGMSSock;

// The time of the last reconnect try, seconds since 1970; 0 at start.
extern int64_t g_GMSLastAttempt;
