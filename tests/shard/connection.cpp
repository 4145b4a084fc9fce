/*
 * Carries messages over a TCP socket: a listener accepts a client, and the connection reads its
 * seed, then whole framed messages, and sends replies. Received bytes gather in in_, where
 * deciphered_ marks how far the cipher has run; Next takes a message from the front and asks
 * Receive for more while it is incomplete. Waiting goes through WaitFor, which heeds both the
 * deadline and the wake descriptor. ReadSeed must come before StartLogin or StartGame, since both
 * build their ciphers from the stored seed.
 */
#include "shard/connection.h"

#include "shard/compressor.h"
#include "shard/lengths.h"
#include "shard/messages.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shard {
namespace {

int PollTimeout(const Deadline& deadline) {
    if (!deadline) return -1;
    // Rounded up, so 0.4 ms left waits 1 ms; rounding down would give 0 and time out before the
    // deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

} // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
    // Without this check a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

int Fd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool WakePipe::Open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    read_ = Fd(fds[0]);
    write_ = Fd(fds[1]);
    return true;
}

void WakePipe::Signal() const {
    const char byte = 1;
    // A full pipe is already readable; nothing more to do then.
    [[maybe_unused]] const ssize_t n = ::write(write_.Get(), &byte, 1);
}

Status WaitFor(int fd, short events, const Deadline& deadline, int wakeFd) {
    for (;;) {
        // poll skips a negative descriptor, so a wakeFd of -1 never wakes the wait; with a
        // negative fd only the wake entry is passed.
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, events, 0}};
        const int n = ::poll(fds, fd >= 0 ? 2 : 1, PollTimeout(deadline));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::Failed;
        }
        // Tested first, so a stop wins over ready data. The wake byte is not read here, so later
        // waits on the same pipe stop as well.
        if (fds[0].revents) return Status::Stopped;
        if (n == 0) return Status::TimedOut;
        // An error or hang-up also means the next call on the socket will not block.
        if (fds[1].revents) return Status::Ok;
    }
}

bool Listener::Open(uint16_t port, uint32_t loopback) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return false;
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(loopback);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    if (::listen(fd.Get(), 4) != 0) return false;
    // Port 0 lets the kernel choose, so the real port is read back. port_ and fd_ change only once
    // each step that can fail has worked.
    socklen_t size = sizeof address;
    if (::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) return false;
    port_ = ntohs(address.sin_port);
    fd_ = std::move(fd);
    return true;
}

Status Listener::Accept(const Deadline& deadline, int wakeFd, Fd& accepted) {
    if (!fd_.Valid()) return Status::Failed;
    for (;;) {
        const Status ready = WaitFor(fd_.Get(), POLLIN, deadline, wakeFd);
        if (ready != Status::Ok) return ready;
        Fd fd(::accept4(fd_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.Valid()) {
            // The client may have given up between the poll and the accept.
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
            return Status::Failed;
        }
        const int on = 1;
        ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        accepted = std::move(fd);
        return Status::Ok;
    }
}

Status Connection::Receive(const Deadline& deadline) {
    if (!fd_.Valid()) return Status::Closed;
    const size_t free = kCapacity - in_.size();
    if (free == 0) return Status::Malformed;
    for (;;) {
        const Status ready = WaitFor(fd_.Get(), POLLIN, deadline, wakeFd_);
        if (ready != Status::Ok) return ready;
        uint8_t chunk[4096];
        const ssize_t n = ::recv(fd_.Get(), chunk, free < sizeof chunk ? free : sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            in_.insert(in_.end(), chunk, chunk + n);
            return Status::Ok;
        }
        if (n == 0) return Status::Closed;
        if (errno == EINTR || errno == EAGAIN) continue;
        // A client that closes with bytes of ours unread resets the connection: still a close.
        return errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
}

Status Connection::ReadSeed(const Deadline& deadline, uint32_t& seed) {
    while (in_.size() < 4) {
        const Status status = Receive(deadline);
        // A close after one to three bytes is a broken seed; a close before the first byte is
        // passed on as Closed.
        if (status == Status::Closed && !in_.empty()) return Status::Malformed;
        if (status != Status::Ok) return status;
    }
    // Most significant byte first: 01 02 03 04 gives 0x01020304. The bytes are taken raw and
    // deciphered_ is not adjusted, so this must run before anything is deciphered.
    seed_ = static_cast<uint32_t>(in_[0]) << 24 | in_[1] << 16 | in_[2] << 8 | in_[3];
    in_.erase(in_.begin(), in_.begin() + 4);
    seed = seed_;
    return Status::Ok;
}

void Connection::StartLogin(const ProtocolProfile& profile) {
    // out_ goes too, so Send writes plain, uncompressed bytes on a login connection.
    keystream_.reset();
    out_.reset();
    login_.emplace(seed_, profile);
}

void Connection::StartGame(const ProtocolProfile& profile) {
    login_.reset();
    keystream_.emplace(seed_, profile);
    out_.emplace(ReceiveKeyFor(keystream_->FirstBlock()));
}

// Runs the cipher up to end, which must not exceed in_.size(), and never twice over the same byte,
// since a second XOR would use the wrong part of the stream. Next asks only for the bytes it
// needs, so those after a message stay raw for a cipher started between messages. With no cipher
// started, the bytes are only marked as done.
void Connection::DecipherTo(size_t end) {
    if (end <= deciphered_) return;
    const std::span<uint8_t> bytes(in_.data() + deciphered_, end - deciphered_);
    if (login_) login_->Apply(bytes);
    if (keystream_) keystream_->Apply(bytes);
    deciphered_ = end;
}

std::string Connection::Problem(std::string_view what) {
    // Deciphers all that is left so the dump is plain, which moves the cipher past bytes not yet
    // framed.
    DecipherTo(in_.size());
    return std::string(what) + ": " + Hex(in_);
}

Connection::Read Connection::Next(const Deadline& deadline) {
    for (;;) {
        size_t need = 1;
        if (!in_.empty()) {
            DecipherTo(1);
            const Length length = LengthOf(in_[0]);
            if (length.framing == Framing::None)
                return {Status::Malformed, {}, Problem("an id without a length")};
            need = length.bytes;
            if (length.framing == Framing::Variable) {
                need = 3;
                if (in_.size() >= 3) {
                    DecipherTo(3);
                    // The length word is big-endian and counts the id and itself: 01 2C means 300
                    // bytes in all, hence the minimum of 3.
                    need = static_cast<size_t>(in_[1]) << 8 | in_[2];
                    if (need < 3) return {Status::Malformed, {}, Problem("a length word below 3")};
                }
            }
        }
        if (in_.size() >= need && !in_.empty()) {
            DecipherTo(need);
            Read read;
            read.message.assign(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(need));
            in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(need));
            deciphered_ -= need;
            return read;
        }
        const Status status = Receive(deadline);
        if (status == Status::Closed && !in_.empty()) {
            return {Status::Malformed, {}, Problem("the connection closed inside a message")};
        }
        if (status == Status::Malformed) return {status, {}, Problem("more bytes than a message can hold")};
        if (status != Status::Ok) return {status, {}, {}};
    }
}

Status Connection::AwaitBytes(const Deadline& deadline) {
    if (!in_.empty()) return Status::Ok;
    const Status status = Receive(deadline);
    return status == Status::Malformed ? Status::Failed : status;
}

Status Connection::Send(std::span<const uint8_t> message, const Deadline& deadline) {
    if (!fd_.Valid()) return Status::Closed;
    std::vector<uint8_t> wire;
    if (out_) {
        Compress(message, wire);
        // Compressed first, then enciphered once as a whole, so a partial send resumes from wire
        // without touching the stream again. If a wait below ends early, part of the message may
        // be out while out_ has already moved past all of it.
        out_->Apply(wire);
    } else {
        wire.assign(message.begin(), message.end());
    }
    size_t sent = 0;
    while (sent < wire.size()) {
        const ssize_t n =
            ::send(fd_.Get(), wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const Status ready = WaitFor(fd_.Get(), POLLOUT, deadline, wakeFd_);
            if (ready != Status::Ok) return ready;
            continue;
        }
        return errno == EPIPE || errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
    return Status::Ok;
}

} // namespace shard
