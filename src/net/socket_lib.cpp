/*
 * Provides the basic socket services: start-up, error texts, a small TCP client, traffic counters
 * and the base that owns a connection's handle. Both socket classes use INVALID_SOCKET as the
 * closed state, so closing twice does nothing more. CTcpSocket is driven by repeated calls to
 * Connect and Recv, and its LastError() keeps the last recorded failure because no success clears
 * it. The time-based counters read g_TimeSource. A CNetInfo must have started before the sockets
 * are used.
 */
#include "net/socket_lib.h"

#include "core/debug_util.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ErrorText {
    int code;
    const char* text;
};

// SockErrorText searches this from the top, so the order is free, but a code listed twice would
// give its first text.
constexpr ErrorText kErrorTexts[] = {
    {10004, "The (blocking) call was canceled through WSACancelBlockingCall."},
    {10013, "Attempt to connect datagram socket to broadcast address failed because setsockopt option "
            "SO_BROADCAST is not enabled."},
    {10014, "The name or the namelen parameter is not a valid part of the user address space, the namelen "
            "parameter is too small, the name parameter contains incorrect address format for the associated "
            "address family, or the first two bytes of the memory block specified by name does not match the "
            "address family associated with the socket descriptor s."},
    {10022, "The socket is already bound to an address."},
    {10024, "No more socket descriptors are available."},
    {10035, "The socket is marked as nonblocking and no connections are present to be accepted."},
    {10036, "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing "
            "a callback function."},
    {10037, "A nonblocking connect call is in progress on the specified socket. Note In order to preserve "
            "backward compatibility, this error is reported as WSAEINVAL to Windows Sockets 1.1 applications "
            "that link to either WINSOCK.DLL or WSOCK32.DLL."},
    {10038, "The descriptor is not a socket."},
    {10040, "The socket is message oriented, and the message is larger than the maximum supported by the "
            "underlying transport."},
    {10041, "The specified protocol is the wrong type for this socket."},
    {10045, "The referenced socket is not of a type that supports the listen operation."},
    {10047, "The specified address family is not supported."},
    {10048,
     "The specified address is already in use. (See the SO_REUSEADDR socket option under setsockopt.)"},
    {10049, "The specified address is not available from the local machine."},
    {10050, "The network subsystem or the associated service provider has failed."},
    {10051, "The network cannot be reached from this host at this time."},
    {10052, "The connection has been broken due to the remote host resetting."},
    {10053, "The virtual circuit was terminated due to a time-out or other failure. The application should "
            "close the socket as it is no longer usable."},
    {10054, "The virtual circuit was reset by the remote side executing a 'hard' or 'abortive' close. The "
            "application should close the socket as it is no longer usable. On a UDP datagram socket this "
            "error would indicate that a previous send operation resulted in an ICMP 'Port Unreachable' "
            "message."},
    {10055, "No buffer space is available. The socket cannot be created."},
    {10056, "The socket is already connected."},
    {10057, "The socket is not connected."},
    {10058, "The socket has been shut down; it is not possible to send on a socket after shutdown has been "
            "invoked with how set to SD_SEND or SD_BOTH."},
    {10060, "Attempt to connect timed out without establishing a connection."},
    {10061, "The attempt to connect was forcefully rejected."},
    {10065, "The remote host cannot be reached from this host at this time."},
    {10093, "A successful WSAStartup must occur before using this function."},
};

// ReportSocketError names this file and line, whatever the caller: the form readers of old traces
// know.
constexpr const char* kReportFile = "socket_lib.cpp";
constexpr int kReportLine = 615;

uint32_t currentBucket() {
    // The division drops the part of a second: 12345 ms gives bucket 12, which lasts until 12999
    // ms.
    return g_TimeSource() / ByteRateMeter::kBucketWidthMs;
}

} // namespace

CNetInfo::CNetInfo() {
    VHReport::message("CNetInfo::CNetInfo(): begin.\n");
    // The result is kept because the destructor may only clean up a start that succeeded.
    started_ = plat::wsaStartup() == 0;
    if (!started_)
        plat::messageBox(nullptr, "\r\nCNetInfo::CNetInfo()  WSAStartup failed.", "SockLib Error",
                         plat::MB_OK);
}

CNetInfo::~CNetInfo() {
    if (started_) plat::wsaCleanup();
}

// The texts are string literals, so the caller may keep the pointer and must not free it.
const char* SockErrorText(int code) {
    for (const ErrorText& e : kErrorTexts) {
        if (e.code == code) return e.text;
    }
    return "UNKNOWN ERROR.";
}

void ReportSocketError(int code) {
    DebugTrace(kReportFile, kReportLine, SockErrorText(code));
}

// --- CTcpSocket ------------------------------------------------------------------------------------

CTcpSocket::CTcpSocket(uint32_t address, uint16_t port) : address_(address), port_(port) {
    sock_ = plat::socket(plat::SocketType::Stream);
    if (sock_ == plat::INVALID_SOCKET) {
        // The object stays valid but closed: IsOpen() is false and LastError() holds the reason.
        Fail(plat::lastWsaError());
        return;
    }
    plat::setOption(sock_, plat::SocketOption::ReuseAddress, 1);
    plat::setNonBlocking(sock_, true);
}

CTcpSocket::~CTcpSocket() {
    CloseSocket();
}

void CTcpSocket::Fail(int code) {
    lastError_ = code;
}

void CTcpSocket::CloseSocket() {
    if (sock_ != plat::INVALID_SOCKET) plat::close(sock_);
    sock_ = plat::INVALID_SOCKET;
}

bool CTcpSocket::Connect() {
    if (plat::connect(sock_, address_, port_)) return true;
    int code = plat::lastWsaError();
    switch (code) {
    // A repeated call after the connect has completed ends here. It counts as success, although
    // LastError() then holds WSAEISCONN.
    case plat::WSAEISCONN:
        Fail(code);
        return true;
    case plat::WSAEWOULDBLOCK:
    // Included because a connect under way can be reported with this code too, as the table's text
    // for 10037 says.
    case plat::WSAEINVAL:
    case plat::WSAEINPROGRESS: {
        // Still under way, unless the attempt has already failed: the pending error says which.
        const int pending = plat::pendingError(sock_);
        if (pending == 0) {
            Fail(code);
            return false;
        }
        // The pending error replaces the call's own code, so LastError() gives the reason of the
        // failure and not that a connect was in progress.
        code = pending;
        break;
    }
    default:
        break;
    }
    Fail(code);
    CloseSocket();
    return false;
}

bool CTcpSocket::Send(std::span<const uint8_t> bytes) {
    if (plat::send(sock_, bytes) != plat::SOCKET_ERROR) return true;
    // A failed send only records the code; unlike a failed Connect it leaves the socket open.
    Fail(plat::lastWsaError());
    return false;
}

int32_t CTcpSocket::Recv() {
    const int n = plat::recv(sock_, received_);
    if (n > 0) return n;
    if (n == 0) {
        CloseSocket();
        return 0;
    }
    const int code = plat::lastWsaError();
    // Having nothing to read is normal on a non-blocking socket, so that code is not recorded.
    // Other errors are, and the socket stays open after them; the return value is 0 either way.
    if (code != plat::WSAEWOULDBLOCK) Fail(code);
    return 0;
}

std::span<const uint8_t> CTcpSocket::Received(int32_t count) const {
    // The count is clamped to the buffer: 2000 gives 1024 bytes and -1 gives none. The span views
    // received_, so the next Recv can overwrite what it shows.
    const size_t n = count <= 0 ? 0 : std::min(static_cast<size_t>(count), received_.size());
    return std::span<const uint8_t>(received_).first(n);
}

// --- traffic meters ----------------------------------------------------------------------------------

ByteRateMeter::ByteRateMeter() : first_(currentBucket()), end_(first_) {}

void ByteRateMeter::Add(uint32_t bytes) {
    // Zero bytes must not open a bucket or move the window.
    if (bytes == 0) return;
    const uint32_t t = currentBucket();
    // A count for a bucket already dropped.
    if (t < first_) return;
    if (t - first_ >= kBucketCount) {
        first_ = end_ = t;
    }
    if (t >= end_) {
        // An empty window starts at the bucket of its first bytes, not at the time the meter was
        // made.
        if (first_ == end_) first_ = end_ = t;
        // Ring slots may still hold counts of older seconds, so each newly opened bucket is
        // zeroed, skipped seconds included. With end_ at 103 and t at 105, slots 43, 44 and 45 are
        // cleared and end_ becomes 106.
        for (uint32_t b = end_; b <= t; ++b) buckets_[b % kBucketCount] = 0;
        end_ = t + 1;
    }
    buckets_[t % kBucketCount] += bytes;
    if (end_ - first_ > kBucketCount) first_ = end_ - kBucketCount;
}

uint32_t ByteRateMeter::Bucket(uint32_t index) const {
    // Indexes 60 apart share a slot: 100 and 160 both map to 40. Without this check an index
    // outside the window would return another second's count.
    if (index < first_ || index >= end_) return 0;
    return buckets_[index % kBucketCount];
}

uint64_t ByteRateMeter::Total() const {
    // Summed in 64 bits, as sixty 32-bit counts can exceed 32 bits.
    uint64_t total = 0;
    for (uint32_t b = first_; b != end_; ++b) total += buckets_[b % kBucketCount];
    return total;
}

void PacketStats::Add(uint8_t id, uint32_t bytes) {
    // An 8-bit id cannot pass the end of the 256 entries, so no range check is needed.
    Entry& e = entries_[id];
    ++e.messages;
    e.bytes += bytes;
    // Stays set until a reader calls ClearChanged(), so several messages between two reads count
    // as one change.
    changed_ = true;
}

void RateCounter::Add(uint32_t bytes) {
    ++messages_;
    bytes_ += bytes;
    // Zero marks that no time has been taken yet; once set, later messages leave it alone.
    if (firstTime_ == 0) firstTime_ = g_TimeSource();
}

// --- CSocket -----------------------------------------------------------------------------------------

CSocket::CSocket() {
    VHReport::message("CSocket::CSocket() begin.\n");
}

CSocket::~CSocket() {
    Close();
}

void CSocket::Close() {
    // Only the handle goes; the traffic statistics stay readable. Marking it invalid afterwards
    // keeps the destructor from closing it again after an explicit Close.
    if (m_sock != plat::INVALID_SOCKET) plat::close(m_sock);
    m_sock = plat::INVALID_SOCKET;
}

bool CSocket::SetNonBlocking() {
    return plat::setNonBlocking(m_sock, true);
}

bool CSocket::SetBlocking() {
    return plat::setNonBlocking(m_sock, false);
}

uint32_t FirstLocalAddress() {
    const std::string name = plat::hostName();
    // A missing host name and a name without addresses both end as 0, so the caller cannot tell
    // them apart.
    if (name.empty()) return 0;
    const std::vector<uint32_t> addresses = plat::resolveIPv4(name);
    return addresses.empty() ? 0 : addresses.front();
}
