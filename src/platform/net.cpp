/*
 * Wraps POSIX IPv4 sockets so that callers see Winsock results. A failure is translated from errno
 * to a Winsock code and stored per thread for lastWsaError; pendingError instead hands its code
 * straight back. Success leaves the stored code alone, so it has meaning only right after a
 * failure. wsaStartup and wsaCleanup move a count shared by the whole process, which is checked
 * when a socket is created or a name is looked up, not by calls on an existing socket.
 */
#include "platform/net.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {
namespace {

thread_local int t_lastError = 0;
std::atomic<int> g_startups{0};
std::atomic<int> g_failNextStartup{0};

struct ErrnoCode {
    int err;
    int wsa;
};

// Searched from the top, first match wins. EAGAIN and EWOULDBLOCK are one value on Linux, which a
// table allows where a switch would not compile.
constexpr ErrnoCode kErrnoCodes[] = {
    {EINTR, WSAEINTR},
    {EACCES, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EALREADY, WSAEINVAL},
    {ENOTSOCK, WSAENOTSOCK},
    {EBADF, WSAENOTSOCK},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {EPIPE, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

// Every failing call ends here, so the code is always the calling thread's own.
int fail(int wsa) {
    t_lastError = wsa;
    return SOCKET_ERROR;
}

int failErrno() {
    // Must run directly after the failed call, before anything else can change errno.
    return fail(wsaErrorFromErrno(errno));
}

bool started() {
    if (g_startups.load() > 0) return true;
    fail(WSANOTINITIALISED);
    return false;
}

sockaddr_in makeAddress(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

const sockaddr* asSockaddr(const sockaddr_in& a) {
    return reinterpret_cast<const sockaddr*>(&a);
}

// Waits for the socket to become writable; false on time-out or a failed wait.
bool waitWritable(SOCKET s, uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps signals from stretching the wait: with 5000 ms and an interruption
    // after 2000, the next poll gets about 3000.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{s, POLLOUT, 0};
        const int n = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        // An error or hang-up also ends the poll with n > 0, so true means only that the connect
        // attempt is over. The caller has to ask for its outcome.
        if (n > 0) return true;
        if (n == 0) {
            fail(WSAETIMEDOUT);
            return false;
        }
        if (errno != EINTR) {
            failErrno();
            return false;
        }
    }
}

} // namespace

int wsaErrorFromErrno(int err) {
    for (const ErrnoCode& c : kErrnoCodes) {
        if (c.err == err) return c.wsa;
    }
    return err;
}

int lastWsaError() {
    return t_lastError;
}

int wsaStartup() {
    // Taking the code and clearing it is one atomic step, so a planned failure hits exactly one
    // start-up even when several threads call this.
    const int code = g_failNextStartup.exchange(0);
    if (code != 0) {
        fail(code);
        return code;
    }
    g_startups.fetch_add(1);
    return 0;
}

int wsaCleanup() {
    int n = g_startups.load();
    // Takes one off only while the count is above 0, so an extra clean-up cannot push it negative.
    // A failed exchange reloads n and tries again; after a successful one n still holds the old
    // count, which is why n > 0 below means success.
    while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
    }
    if (n > 0) return 0;
    return fail(WSANOTINITIALISED);
}

int wsaStartupCount() {
    return g_startups.load();
}

SOCKET socket(SocketType type) {
    if (!started()) return INVALID_SOCKET;
    const int kind = type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const int s = ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
    // The SOCKET_ERROR returned here has the same value as INVALID_SOCKET, -1.
    if (s < 0) return failErrno();
    return s;
}

bool setOption(SOCKET s, SocketOption option, int value) {
    const int level = option == SocketOption::TcpNoDelay ? IPPROTO_TCP : SOL_SOCKET;
    const int name = option == SocketOption::TcpNoDelay ? TCP_NODELAY : SO_REUSEADDR;
    if (::setsockopt(s, level, name, &value, sizeof value) == 0) return true;
    failErrno();
    return false;
}

bool setNonBlocking(SOCKET s, bool on) {
    int value = on ? 1 : 0;
    if (::ioctl(s, FIONBIO, &value) == 0) return true;
    failErrno();
    return false;
}

bool connect(SOCKET s, uint32_t address, uint16_t port) {
    const sockaddr_in a = makeAddress(address, port);
    if (::connect(s, asSockaddr(a), sizeof a) == 0) return true;
    failErrno();
    return false;
}

// Makes the socket non-blocking for the attempt, starts the connect, waits until it is writable
// and then reads the outcome. On failure the socket stays open and still belongs to the caller.
bool connectWithin(SOCKET s, uint32_t address, uint16_t port, uint32_t timeoutMs) {
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0) {
        failErrno();
        return false;
    }
    const bool wasNonBlocking = (flags & O_NONBLOCK) != 0;
    if (!wasNonBlocking && !setNonBlocking(s, true)) return false;
    const sockaddr_in a = makeAddress(address, port);
    bool connected = ::connect(s, asSockaddr(a), sizeof a) == 0;
    if (!connected) {
        if (errno != EINPROGRESS) {
            failErrno();
        } else if (waitWritable(s, timeoutMs)) {
            // A refused connect makes the socket writable as well, so only SO_ERROR tells success
            // from failure. The value is already a Winsock code and goes to fail untranslated.
            const int err = pendingError(s);
            connected = err == 0;
            if (!connected) fail(err);
        }
    }
    if (!wasNonBlocking) {
        // Restoring the mode can fail and store its own code, which would hide why the connect
        // failed.
        const int kept = t_lastError;
        setNonBlocking(s, false);
        t_lastError = kept;
    }
    return connected;
}

int pendingError(SOCKET s) {
    int err = 0;
    socklen_t len = sizeof err;
    // A failure of the query itself comes back like a pending error: a closed descriptor gives
    // WSAENOTSOCK.
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return wsaErrorFromErrno(errno);
    return err == 0 ? 0 : wsaErrorFromErrno(err);
}

int send(SOCKET s, std::span<const uint8_t> bytes) {
    for (;;) {
        // MSG_NOSIGNAL turns the signal into EPIPE, reported as WSAESHUTDOWN. The count may be
        // smaller than bytes.size(), so the caller must send the rest itself.
        const ssize_t n = ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return failErrno();
    }
}

int recv(SOCKET s, std::span<uint8_t> out) {
    for (;;) {
        const ssize_t n = ::recv(s, out.data(), out.size(), 0);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return failErrno();
    }
}

SelectResult select0(SOCKET s, bool checkWrite) {
    return selectWithin(s, checkWrite, 0);
}

SelectResult selectWithin(SOCKET s, bool checkWrite, uint32_t timeoutMs) {
    SelectResult result;
    pollfd p{s, static_cast<short>(POLLIN | POLLPRI | (checkWrite ? POLLOUT : 0)), 0};
    // poll takes a signed int and treats a negative value as no limit, so 0xFFFFFFFF is cut to
    // 0x7FFFFFFF instead of becoming -1.
    const int wait = static_cast<int>(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF));
    int n = 0;
    do {
        n = ::poll(&p, 1, wait);
    } while (n < 0 && errno == EINTR);
    // poll counts a descriptor that is not open as a ready one and flags it with POLLNVAL, so this
    // case has to be turned into a failure by hand.
    if (n < 0 || (p.revents & POLLNVAL)) {
        fail(n < 0 ? wsaErrorFromErrno(errno) : WSAENOTSOCK);
        return result;
    }
    result.ok = true;
    result.readable = (p.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    // POLLOUT is requested only with checkWrite; without it this stays false even if the socket
    // could take data.
    result.writable = (p.revents & POLLOUT) != 0;
    result.exception = (p.revents & POLLPRI) != 0;
    return result;
}

int close(SOCKET s) {
    if (::close(s) == 0) return 0;
    return failErrno();
}

bool bind(SOCKET s, uint32_t address, uint16_t port) {
    const sockaddr_in a = makeAddress(address, port);
    if (::bind(s, asSockaddr(a), sizeof a) == 0) return true;
    failErrno();
    return false;
}

int sendto(SOCKET s, std::span<const uint8_t> bytes, uint32_t address, uint16_t port) {
    const sockaddr_in a = makeAddress(address, port);
    for (;;) {
        const ssize_t n = ::sendto(s, bytes.data(), bytes.size(), MSG_NOSIGNAL, asSockaddr(a), sizeof a);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return failErrno();
    }
}

int recvfrom(SOCKET s, std::span<uint8_t> out, uint32_t* address, uint16_t* port) {
    sockaddr_in from{};
    for (;;) {
        // Set again on each round because recvfrom reads it as the room available and writes back
        // the size used.
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(s, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n >= 0) {
            if (address != nullptr) *address = ntohl(from.sin_addr.s_addr);
            if (port != nullptr) *port = ntohs(from.sin_port);
            return static_cast<int>(n);
        }
        if (errno != EINTR) return failErrno();
    }
}

std::string hostName() {
    if (!started()) return {};
    char name[256] = {};
    // The last byte of the zeroed buffer is held back, so the name is terminated even if the
    // system cuts a long one without a NUL.
    if (::gethostname(name, sizeof name - 1) != 0) {
        failErrno();
        return {};
    }
    return name;
}

std::vector<uint32_t> resolveIPv4(std::string_view name) {
    std::vector<uint32_t> addresses;
    if (!started()) return addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver lists each address once per type, and the result would
    // hold duplicates.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string host(name);
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        // errno is meaningful only for EAI_SYSTEM; the other resolver errors all become
        // WSAHOST_NOT_FOUND.
        fail(rc == EAI_SYSTEM ? wsaErrorFromErrno(errno) : WSAHOST_NOT_FOUND);
        return addresses;
    }
    for (const addrinfo* p = found; p != nullptr; p = p->ai_next) {
        if (p->ai_family != AF_INET || p->ai_addrlen < sizeof(sockaddr_in)) continue;
        const auto* a = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
        addresses.push_back(ntohl(a->sin_addr.s_addr));
    }
    ::freeaddrinfo(found);
    return addresses;
}

namespace test {

void failNextWsaStartup(int code) {
    // A code of 0 cancels a failure that is still waiting.
    g_failNextStartup.store(code);
}

} // namespace test

} // namespace plat
