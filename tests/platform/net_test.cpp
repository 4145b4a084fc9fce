/*
 * Checks the Winsock-style socket layer over real loopback sockets, with TestListener and TestPeer
 * playing the other side. Sockets can be had only between a successful wsaStartup and the cleanup
 * that matches it, which the fixture takes care of. A failed call returns false, SOCKET_ERROR or
 * INVALID_SOCKET, and the tests read the reason from lastWsaError straight afterwards, before
 * another call can change it.
 */
#include "platform/net.h"

#include "support/socket_test_peer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

namespace {

using vhtest::kLoopback;
using vhtest::TestListener;
using vhtest::TestPeer;

class PlatformNet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(plat::wsaStartup(), 0); }
    // Cleans up until the count is 0 and not just once, so that extra starts in a test do not
    // carry over. The startup test relies on beginning at 0.
    void TearDown() override {
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
    }
};

TEST(PlatformNetErrors, ErrnoMapsToWinsockCodes) {
    struct Row {
        int err;
        int wsa;
    };
    // Both EAGAIN and EINPROGRESS become 10035, so a connect still under way looks like any call
    // that would block. ENOTSOCK and EBADF likewise share 10038.
    const Row rows[] = {
        {EINTR, 10004},      {EACCES, 10013},       {EFAULT, 10014},       {EINVAL, 10022},
        {EMFILE, 10024},     {EAGAIN, 10035},       {EINPROGRESS, 10035},  {EALREADY, 10022},
        {ENOTSOCK, 10038},   {EBADF, 10038},        {EMSGSIZE, 10040},     {EPROTOTYPE, 10041},
        {EOPNOTSUPP, 10045}, {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},   {ENETUNREACH, 10051},  {ENETRESET, 10052},    {ECONNABORTED, 10053},
        {ECONNRESET, 10054}, {ENOBUFS, 10055},      {EISCONN, 10056},      {ENOTCONN, 10057},
        {EPIPE, 10058},      {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061}, {EHOSTUNREACH, 10065},
        {ENOENT, ENOENT}, // no Winsock code: the errno itself
    };
    for (const Row& r : rows) EXPECT_EQ(plat::wsaErrorFromErrno(r.err), r.wsa) << "errno " << r.err;
}

TEST(PlatformNetStartup, SocketsNeedAStartAndAFailedStartCountsNothing) {
    ASSERT_EQ(plat::wsaStartupCount(), 0);
    EXPECT_EQ(plat::socket(plat::SocketType::Stream), plat::INVALID_SOCKET);
    EXPECT_EQ(plat::lastWsaError(), plat::WSANOTINITIALISED);
    EXPECT_TRUE(plat::hostName().empty());

    // The injected failure is used up by the next start, so the two further down succeed.
    plat::test::failNextWsaStartup(plat::WSAENOBUFS);
    EXPECT_EQ(plat::wsaStartup(), plat::WSAENOBUFS);
    EXPECT_EQ(plat::wsaStartupCount(), 0);

    ASSERT_EQ(plat::wsaStartup(), 0);
    ASSERT_EQ(plat::wsaStartup(), 0);
    // Two starts less one cleanup leave a count of 1, so the layer must still hand out sockets.
    EXPECT_EQ(plat::wsaCleanup(), 0);
    const plat::SOCKET s = plat::socket(plat::SocketType::Datagram);
    EXPECT_NE(s, plat::INVALID_SOCKET);
    // Close-on-exec, so no started child keeps a connection.
    EXPECT_TRUE(::fcntl(s, F_GETFD) & FD_CLOEXEC);
    plat::close(s);
    EXPECT_EQ(plat::wsaCleanup(), 0);
    // One cleanup more than there were starts is an error and must not take the count below 0.
    EXPECT_EQ(plat::wsaCleanup(), plat::SOCKET_ERROR);
    EXPECT_EQ(plat::lastWsaError(), plat::WSANOTINITIALISED);
}

TEST_F(PlatformNet, BlockingConnectAcceptsSendsReceivesAndSelects) {
    TestListener listener;
    ASSERT_TRUE(listener.Valid());
    const plat::SOCKET s = plat::socket(plat::SocketType::Stream);
    // The connect completes before anyone accepts, because the kernel finishes the handshake and
    // queues the connection. The bound is generous so that a slow machine does not fail the test.
    ASSERT_TRUE(plat::connectWithin(s, kLoopback, listener.Port(), 20000));
    // The blocking mode is left as it was.
    EXPECT_FALSE(::fcntl(s, F_GETFL) & O_NONBLOCK);
    TestPeer peer = listener.AcceptWaiting();
    ASSERT_TRUE(peer.Valid());

    plat::SelectResult r = plat::select0(s, true);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.readable);
    EXPECT_TRUE(r.writable);
    // The same socket as above, still writable, but writable is reported only when the caller asks
    // for it.
    EXPECT_FALSE(plat::select0(s, false).writable);

    const uint8_t hello[] = {1, 2, 3};
    EXPECT_EQ(plat::send(s, hello), 3);
    const uint8_t back[] = {9, 8};
    ASSERT_TRUE(peer.Write(back));
    // Waits until the bytes have arrived, so that a single look with select0 is enough. The same
    // entry later waits for the hang-up.
    pollfd p{s, POLLIN, 0};
    ::poll(&p, 1, 10000);
    EXPECT_TRUE(plat::select0(s, false).readable);
    uint8_t got[8];
    // The buffer has room for 8 bytes but recv returns with the 2 that are there; it does not wait
    // to fill it.
    ASSERT_EQ(plat::recv(s, got), 2);
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(peer.ReadAvailable(), std::vector<uint8_t>(hello, hello + 3));

    // Everything sent has been read by now, so a blocking recv would wait here without end.
    ASSERT_TRUE(plat::setNonBlocking(s, true));
    EXPECT_EQ(plat::recv(s, got), plat::SOCKET_ERROR);
    EXPECT_EQ(plat::lastWsaError(), plat::WSAEWOULDBLOCK);

    // A hang-up reads as readable, and the read says the peer closed.
    peer.Close();
    ::poll(&p, 1, 10000);
    EXPECT_TRUE(plat::select0(s, false).readable);
    EXPECT_EQ(plat::recv(s, got), 0);
    plat::close(s);
}

TEST_F(PlatformNet, SendingToAPeerThatHasGoneFailsWithoutASignal) {
    TestListener listener;
    const plat::SOCKET s = plat::socket(plat::SocketType::Stream);
    ASSERT_TRUE(plat::connectWithin(s, kLoopback, listener.Port(), 20000));
    TestPeer peer = listener.AcceptWaiting();
    peer.Close();
    const uint8_t byte[] = {0x55};
    int result = 0;
    // The first send draws the reset; a later one would raise SIGPIPE without the layer's flag.
    for (int i = 0; i < 100 && result != plat::SOCKET_ERROR; ++i) result = plat::send(s, byte);
    EXPECT_EQ(result, plat::SOCKET_ERROR);
    const int code = plat::lastWsaError();
    // Either code is right, depending on timing: a send that meets the reset itself gives
    // WSAECONNRESET, and one on a connection already known to be broken gives EPIPE, which maps to
    // WSAESHUTDOWN.
    EXPECT_TRUE(code == plat::WSAESHUTDOWN || code == plat::WSAECONNRESET) << code;
    plat::close(s);
}

TEST_F(PlatformNet, ConnectsToNoListenerAreRefused) {
    uint16_t port = 0;
    {
        // Used only to get a port number that was free a moment ago. Its end closes the port, so
        // the connect below meets no listener.
        TestListener gone;
        port = gone.Port();
    }
    const plat::SOCKET s = plat::socket(plat::SocketType::Stream);
    EXPECT_FALSE(plat::connectWithin(s, kLoopback, port, 20000));
    EXPECT_EQ(plat::lastWsaError(), plat::WSAECONNREFUSED);
    plat::close(s);
}

// A listener whose one queue place is taken lets a further connect hang, as an unreachable host does.
TEST_F(PlatformNet, ABlockingConnectGivesUpAtItsBound) {
    TestListener listener(0);
    const plat::SOCKET first = plat::socket(plat::SocketType::Stream);
    // Never accepted and kept open to the end, so that it goes on filling the queue while the
    // second connect tries.
    ASSERT_TRUE(plat::connectWithin(first, kLoopback, listener.Port(), 20000));
    const plat::SOCKET s = plat::socket(plat::SocketType::Stream);
    EXPECT_FALSE(plat::connectWithin(s, kLoopback, listener.Port(), 50));
    EXPECT_EQ(plat::lastWsaError(), plat::WSAETIMEDOUT);
    // The blocking mode has to be restored on the way out of a timeout too, not just after a
    // successful connect.
    EXPECT_FALSE(::fcntl(s, F_GETFL) & O_NONBLOCK);
    plat::close(s);
    plat::close(first);
}

TEST_F(PlatformNet, DatagramsGoBothWays) {
    const plat::SOCKET a = plat::socket(plat::SocketType::Datagram);
    const plat::SOCKET b = plat::socket(plat::SocketType::Datagram);
    // Port 0 lets the system choose a free port, which is why getsockname is asked for the number
    // below.
    ASSERT_TRUE(plat::bind(a, kLoopback, 0));
    ASSERT_TRUE(plat::bind(b, kLoopback, 0));
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(b, reinterpret_cast<sockaddr*>(&addr), &len);
    const uint16_t portB = ntohs(addr.sin_port);
    // getsockname overwrites len with the size it stored, so it is set again before the second
    // call.
    len = sizeof addr;
    ::getsockname(a, reinterpret_cast<sockaddr*>(&addr), &len);
    const uint16_t portA = ntohs(addr.sin_port);

    const uint8_t ping[] = {0xF1, 0x02};
    EXPECT_EQ(plat::sendto(a, ping, kLoopback, portB), 2);
    uint8_t got[16];
    uint32_t from = 0;
    uint16_t fromPort = 0;
    EXPECT_EQ(plat::recvfrom(b, got, &from, &fromPort), 2);
    // The sender's address and port come back in host order, the form in which sendto took them.
    EXPECT_EQ(from, kLoopback);
    EXPECT_EQ(fromPort, portA);
    EXPECT_EQ(got[0], 0xF1);

    ASSERT_TRUE(plat::setNonBlocking(b, true));
    // A caller that does not want the sender may pass null for both outputs.
    EXPECT_EQ(plat::recvfrom(b, got, nullptr, nullptr), plat::SOCKET_ERROR);
    EXPECT_EQ(plat::lastWsaError(), plat::WSAEWOULDBLOCK);
    plat::close(a);
    plat::close(b);
}

TEST_F(PlatformNet, NamesResolveToIPv4InHostOrder) {
    EXPECT_FALSE(plat::hostName().empty());
    const std::vector<uint32_t> local = plat::resolveIPv4("localhost");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.front() >> 24, 127u);
    const std::vector<uint32_t> dotted = plat::resolveIPv4("10.1.2.3");
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0], 0x0A010203u);
}

} // namespace
