// The shard's sockets: the listener on 127.0.0.1, one client connection with bounded reads and the
// ciphers of its mode, and the wake pipe that ends every wait when the shard is stopped.
#pragma once

#include "core/protocol_profile.h"
#include "shard/ciphers.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shard {

using Clock = std::chrono::steady_clock;
// No deadline waits for as long as it takes.
using Deadline = std::optional<Clock::time_point>;

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();
    void Reset();

private:
    int fd_ = -1;
};

enum class Status : uint8_t {
    Ok,
    Closed,    // the client closed the connection between messages
    TimedOut,  // the deadline passed
    Stopped,   // the shard was stopped
    Malformed, // the client's bytes cannot be framed, or end inside a message
    Failed,    // a socket call failed
};

// Once signalled it stays readable, so every later wait ends at once too.
class WakePipe {
public:
    bool Open();
    // Only write(2): safe from a signal handler.
    void Signal() const;
    int ReadFd() const { return read_.Get(); }

private:
    Fd read_;
    Fd write_;
};

// Waits for `events` on `fd` (or only for the wake pipe when fd is -1).
Status WaitFor(int fd, short events, const Deadline& deadline, int wakeFd);

class Listener {
public:
    // A loopback address (host order, 127.0.0.1 unless said) and the port; 0 takes any free port.
    bool Open(uint16_t port, uint32_t address = 0x7F000001);
    uint16_t Port() const { return port_; }
    Status Accept(const Deadline& deadline, int wakeFd, Fd& accepted);

private:
    Fd fd_;
    uint16_t port_ = 0;
};

class Connection {
public:
    // A complete message can always be held: the longest is 0xFFFF bytes.
    static constexpr size_t kCapacity = 0x10000;

    struct Read {
        Status status = Status::Ok;
        std::vector<uint8_t> message; // the whole message, for Ok
        std::string problem;          // what was wrong, with the bytes in hex, for Malformed
    };

    Connection(Fd fd, int wakeFd) : fd_(std::move(fd)), wakeFd_(wakeFd) {}

    // The four bytes of the seed, in the clear; network order on the wire.
    Status ReadSeed(const Deadline& deadline, uint32_t& seed);
    uint32_t Seed() const { return seed_; }
    // The client's bytes from here on come under the login stream of this connection's seed.
    void StartLogin(const ProtocolProfile& profile);
    // The client's bytes from here on come under the game keystream of this connection's seed;
    // what the shard sends is compressed and goes out under the receive key.
    void StartGame(const ProtocolProfile& profile);
    bool InGame() const { return keystream_.has_value(); }

    Read Next(const Deadline& deadline);
    // Ok once the client has sent a byte not yet framed, Closed when it closed first; nothing is
    // deciphered, so a change of mode still applies to those bytes.
    Status AwaitBytes(const Deadline& deadline);
    Status Send(std::span<const uint8_t> message, const Deadline& deadline);
    void Close() { fd_.Reset(); }

private:
    // Reads what has arrived, at most what the buffer can take.
    Status Receive(const Deadline& deadline);
    // Deciphers the received bytes up to `end`; bytes are deciphered only once framing needs them,
    // so a change of mode between two messages applies to every byte after the first.
    void DecipherTo(size_t end);
    std::string Problem(std::string_view what);

    Fd fd_;
    int wakeFd_;
    uint32_t seed_ = 0;
    std::vector<uint8_t> in_;
    size_t deciphered_ = 0;
    std::optional<LoginStream> login_;
    std::optional<Keystream> keystream_;
    std::optional<ReceiveKeyStream> out_;
};

} // namespace shard
