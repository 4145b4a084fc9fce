// The far end of a loopback connection for socket tests: a listener on 127.0.0.1 and the accepted
// peer, on plain POSIX sockets so that nothing of the code under test serves both ends.
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vhtest {

constexpr uint32_t kLoopback = 0x7F000001;

class TestPeer {
public:
    TestPeer() = default;
    explicit TestPeer(int fd) : fd_(fd) {}
    ~TestPeer() { Close(); }
    TestPeer(TestPeer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TestPeer& operator=(TestPeer&& other) noexcept {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Everything the socket holds now, without waiting.
    std::vector<uint8_t> ReadAvailable() {
        std::vector<uint8_t> out;
        uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    }

    // Writes all of it, waiting for room as needed.
    bool Write(std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno != EAGAIN && errno != EINTR) return false;
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 1000);
                continue;
            }
            bytes = bytes.subspan(static_cast<size_t>(n));
        }
        return true;
    }

private:
    int fd_ = -1;
};

class TestListener {
public:
    // backlog 0 still queues one connection; a receive buffer size of 0 keeps the system's.
    explicit TestListener(int backlog = 8, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(kLoopback);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, backlog) != 0) {
            Close();
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TestListener() { Close(); }
    TestListener(const TestListener&) = delete;
    TestListener& operator=(const TestListener&) = delete;

    bool Valid() const { return fd_ >= 0; }
    uint16_t Port() const { return port_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // A connection already queued, or an invalid peer when none is; never waits.
    TestPeer Accept() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return TestPeer();
        return TestPeer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    }

    // Waits for a connection; the client has already connected, so this returns at once.
    TestPeer AcceptWaiting() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return TestPeer();
        return TestPeer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace vhtest
