// The socket library: the start-up object, a small non-blocking TCP client, the texts of socket
// errors, the traffic meters, and the base of every connection class.
#pragma once

#include "platform/net.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Starts the sockets for the program's life. A failed start is shown and the program goes on; every
// later socket operation then fails.
class CNetInfo {
public:
    CNetInfo();
    virtual ~CNetInfo();
    CNetInfo(const CNetInfo&) = delete;
    CNetInfo& operator=(const CNetInfo&) = delete;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};

// This machine's first IPv4 address (host order), 0 when its name does not resolve.
uint32_t FirstLocalAddress();

// The text of a socket error code; "UNKNOWN ERROR." for a code outside the table.
const char* SockErrorText(int code);
// The error's text to the debugger output, as "file(615): text".
void ReportSocketError(int code);

// A non-blocking TCP client of a local service. Errors are kept in LastError() for the caller.
class CTcpSocket {
public:
    static constexpr size_t kReceiveSize = 1024;

    // address and port in host order.
    CTcpSocket(uint32_t address, uint16_t port);
    ~CTcpSocket();
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;

    // True once connected. A connect still under way is false with the socket kept, so the caller
    // tries again later; a failed one is false with the socket closed.
    bool Connect();
    bool Send(std::span<const uint8_t> bytes);
    // Receives up to kReceiveSize bytes into Received(); 0 when nothing came or on an error. A peer
    // that has closed the connection closes the socket, so the caller sees it as not open.
    int32_t Recv();
    std::span<const uint8_t> Received(int32_t count) const;

    bool IsOpen() const { return sock_ != plat::INVALID_SOCKET; }
    plat::SOCKET Handle() const { return sock_; }
    int32_t LastError() const { return lastError_; }

private:
    void Fail(int code);
    void CloseSocket();

    plat::SOCKET sock_ = plat::INVALID_SOCKET;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    std::array<uint8_t, kReceiveSize> received_{};
    int32_t lastError_ = 0;
};

// Bytes per second over the last minute: a sliding window of one-second buckets on the time source.
class ByteRateMeter {
public:
    static constexpr uint32_t kBucketWidthMs = 1000;
    static constexpr uint32_t kBucketCount = 60;

    ByteRateMeter();
    void Add(uint32_t bytes);

    // Buckets [First, End) in units of the bucket width since the time source's zero.
    uint32_t First() const { return first_; }
    uint32_t End() const { return end_; }
    // The count of one bucket; 0 outside the window.
    uint32_t Bucket(uint32_t index) const;
    uint64_t Total() const;

private:
    uint32_t first_ = 0;
    uint32_t end_ = 0;
    // A ring: bucket i lives at i mod kBucketCount.
    std::array<uint32_t, kBucketCount> buckets_{};
};

// Messages and bytes per message id.
class PacketStats {
public:
    struct Entry {
        uint32_t messages = 0;
        uint32_t bytes = 0;
    };

    void Add(uint8_t id, uint32_t bytes);
    const Entry& Get(uint8_t id) const { return entries_[id]; }
    bool Seen(uint8_t id) const { return entries_[id].messages != 0; }
    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }

private:
    std::array<Entry, 256> entries_{};
    bool changed_ = false;
};

// Messages and bytes since the first message.
class RateCounter {
public:
    void Add(uint32_t bytes);
    uint32_t FirstTime() const { return firstTime_; }
    uint32_t Messages() const { return messages_; }
    uint32_t Bytes() const { return bytes_; }

private:
    uint32_t firstTime_ = 0;
    uint32_t messages_ = 0;
    uint32_t bytes_ = 0;
};

// One direction's statistics.
struct TrafficStats {
    ByteRateMeter bytes;
    PacketStats packets;
    RateCounter messages;
};

// The base of the connection classes: the socket and the statistics of both directions.
class CSocket {
public:
    CSocket();
    virtual ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    void Close();
    bool SetNonBlocking();
    bool SetBlocking();
    bool IsOpen() const { return m_sock != plat::INVALID_SOCKET; }
    plat::SOCKET Handle() const { return m_sock; }

    const TrafficStats& ReceivedStats() const { return m_received; }
    const TrafficStats& SentStats() const { return m_sent; }

protected:
    plat::SOCKET m_sock = plat::INVALID_SOCKET;
    TrafficStats m_received;
    TrafficStats m_sent;
};
