// The shards' ping answers: every datagram that comes to the ping port goes back as it came, to
// where it came from, so the client times the round trip of each shard it lists.
#pragma once

#include "shard/connection.h"
#include "shard/server_messages.h"

#include <cstdint>
#include <thread>

namespace shard {

// The port the client pings every shard on.
constexpr uint16_t kPingPort = 12000;

class PingAnswerer {
public:
    PingAnswerer() = default;
    ~PingAnswerer();
    PingAnswerer(const PingAnswerer&) = delete;
    PingAnswerer& operator=(const PingAnswerer&) = delete;

    // Binds the UDP port on a loopback address (host order); 0 takes any free port. False when the
    // port cannot be had, as when another shard on this machine answers there already.
    bool Open(uint16_t port, uint32_t address = kLoopback);
    uint16_t Port() const { return port_; }
    // Answers on a thread of its own until the answerer goes.
    void Start();

private:
    void Answer();

    Fd socket_;
    WakePipe wake_;
    uint16_t port_ = 0;
    std::thread thread_;
};

} // namespace shard
