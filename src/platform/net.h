// Sockets in the shape the program was written for: Winsock 1.1 calls over POSIX sockets, every
// failure kept as a Winsock error code for lastWsaError(). Addresses and ports are in host order;
// the layer puts them into network order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Winsock error codes, by their usual values.
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;

// The Winsock code of an errno value. A connect still under way is WSAEWOULDBLOCK (EINPROGRESS)
// or, by the Winsock 1.1 rule, WSAEINVAL (EALREADY). An errno without a Winsock code is returned
// as it is, so it still names the fault.
int wsaErrorFromErrno(int err);
// The code of the calling thread's last failed call.
int lastWsaError();

// Start-up and clean-up are counted; while the count is 0, creating sockets and looking up names
// fail with WSANOTINITIALISED. wsaStartup returns 0 or the error.
int wsaStartup();
int wsaCleanup();
int wsaStartupCount();

enum class SocketType { Stream, Datagram };
enum class SocketOption { TcpNoDelay, ReuseAddress };

// Close-on-exec, so a started child never holds a connection open. INVALID_SOCKET on failure.
SOCKET socket(SocketType type);
bool setOption(SOCKET s, SocketOption option, int value);
bool setNonBlocking(SOCKET s, bool on);
// True when connected. A non-blocking connect still under way is false with the socket kept;
// lastWsaError() then says WSAEWOULDBLOCK or WSAEINVAL, and pendingError() tells a later failure.
bool connect(SOCKET s, uint32_t address, uint16_t port);
// A blocking connect that gives up after timeoutMs with WSAETIMEDOUT, instead of the system's
// two minutes per unreachable host. The socket's blocking mode is left as it was.
bool connectWithin(SOCKET s, uint32_t address, uint16_t port, uint32_t timeoutMs);
// The socket's pending error (SO_ERROR) as a Winsock code, 0 when none; reading clears it.
int pendingError(SOCKET s);
// Bytes sent, or SOCKET_ERROR. A peer that has gone never raises SIGPIPE.
int send(SOCKET s, std::span<const uint8_t> bytes);
// Bytes received, 0 when the peer has closed, or SOCKET_ERROR.
int recv(SOCKET s, std::span<uint8_t> out);

struct SelectResult {
    bool ok = false; // false: the call itself failed
    bool readable = false;
    bool writable = false;
    bool exception = false; // out-of-band data, as Winsock's exception set
};
// One look without waiting: readability and exceptions always, writability when asked. An error or a
// hang-up on the socket counts as readable, so that the next recv reports it.
SelectResult select0(SOCKET s, bool checkWrite);
// The same look, waiting at most timeoutMs for the socket to become ready.
SelectResult selectWithin(SOCKET s, bool checkWrite, uint32_t timeoutMs);

int close(SOCKET s);
bool bind(SOCKET s, uint32_t address, uint16_t port);
int sendto(SOCKET s, std::span<const uint8_t> bytes, uint32_t address, uint16_t port);
// The sender's address and port are stored when the pointers are not null.
int recvfrom(SOCKET s, std::span<uint8_t> out, uint32_t* address, uint16_t* port);

// This machine's name; empty on failure.
std::string hostName();
// The IPv4 addresses of a name in the order the resolver gives them; empty on failure. On Debian the
// machine's own name usually resolves to 127.0.1.1 through /etc/hosts.
std::vector<uint32_t> resolveIPv4(std::string_view name);

namespace test {
// The next wsaStartup fails with this code (and counts nothing).
void failNextWsaStartup(int code);
} // namespace test

} // namespace plat
