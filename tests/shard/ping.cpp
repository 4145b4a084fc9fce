/*
 * Echoes UDP datagrams from a background thread. Open binds the socket, Start launches the thread,
 * and Answer loops on it until the wake pipe is signalled or the wait fails. Start does nothing
 * unless Open has succeeded, so Open comes first.
 */
#include "shard/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace shard {

PingAnswerer::~PingAnswerer() {
    if (thread_.joinable()) {
        // The thread waits without a deadline, so it is woken before the join; a join alone could
        // block for good.
        wake_.Signal();
        thread_.join();
    }
}

bool PingAnswerer::Open(uint16_t port, uint32_t loopback) {
    if (!wake_.Open()) return false;
    Fd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(loopback);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    // Port 0 leaves the choice to the system, so the real number is read back from the socket.
    socklen_t size = sizeof address;
    if (::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return false;
    port_ = ntohs(address.sin_port);
    socket_ = std::move(fd);
    return true;
}

void PingAnswerer::Start() {
    if (socket_.Valid() && !thread_.joinable()) thread_ = std::thread([this] { Answer(); });
}

void PingAnswerer::Answer() {
    for (;;) {
        if (WaitFor(socket_.Get(), POLLIN, std::nullopt, wake_.ReadFd()) != Status::Ok) return;
        uint8_t datagram[512];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = ::recvfrom(socket_.Get(), datagram, sizeof datagram, 0,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) continue;
        ::sendto(socket_.Get(), datagram, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&from),
                 size);
    }
}

} // namespace shard
