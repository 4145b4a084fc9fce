/*
 * Drives the socket layer against real loopback sockets, and the timed traffic counters against a
 * fake clock. The connection tests hold a CNetInfo first, since a socket made without a started
 * Winsock never opens. A test listener or peer plays the remote end while the client socket is
 * polled, because its connect and receive calls return at once and leave the outcome in IsOpen and
 * LastError. The timed tests set the tick before Add, so the time a count is filed under is known.
 */
#include "net/socket_lib.h"

#include "platform/msgbox.h"
#include "platform/system_test_hooks.h"
#include "support/report_sandbox.h"
#include "support/socket_test_peer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::kLoopback;
using vhtest::TestListener;
using vhtest::TestPeer;

TEST(SocketErrorText, TextsByCodeAndTheReportForm) {
    struct Row {
        int code;
        std::string start;
    };
    const Row rows[] = {
        {10004, "The (blocking) call was canceled"},
        {10022, "The socket is already bound to an address."},
        {10035, "The socket is marked as nonblocking and no connections are present to be accepted."},
        {10054, "The virtual circuit was reset by the remote side"},
        {10061, "The attempt to connect was forcefully rejected."},
        {10093, "A successful WSAStartup must occur before using this function."},
        {1, "UNKNOWN ERROR."},
        {10059, "UNKNOWN ERROR."},
    };
    for (const Row& r : rows) {
        // Searching backwards from position 0 can match only at the start, so a row needs just the
        // opening words of a text. Code 10059 lies between known codes yet gets the same answer as
        // 1.
        EXPECT_EQ(std::string(SockErrorText(r.code)).rfind(r.start, 0), 0u) << r.code;
        // Clearing first leaves only this row's output, so the size check shows that one report
        // makes exactly one debug line.
        plat::test::clearDebugLines();
        ReportSocketError(r.code);
        const std::vector<std::string> lines = plat::test::debugLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("socket_lib.cpp(615): " + r.start, 0), 0u) << lines[0];
    }
}

// The start-up object reports as it starts, so these run in the report log's sandbox.
class SocketLib : public vhtest::ReportSandbox {};

TEST_F(SocketLib, CNetInfoStartsForItsLifeOrShowsTheFailureAndGoesOn) {
    {
        // The inner scope bounds the object's life: the start-up count is 1 inside it and must be
        // back at 0 after the destructor.
        CNetInfo info;
        EXPECT_TRUE(info.Started());
        EXPECT_EQ(plat::wsaStartupCount(), 1);
    }
    EXPECT_EQ(plat::wsaStartupCount(), 0);

    plat::clearRecordedMessageBoxes();
    // Only the next start-up fails. The object that failed to start must not be counted, nor take
    // one off in its destructor, so the count is still 0 at the end.
    plat::test::failNextWsaStartup(plat::WSAENOBUFS);
    {
        CNetInfo info;
        EXPECT_FALSE(info.Started());
        const std::vector<plat::MessageBoxRecord> boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "\r\nCNetInfo::CNetInfo()  WSAStartup failed.");
        EXPECT_EQ(boxes[0].caption, "SockLib Error");
        // Without a started Winsock the constructor itself fails, and the socket keeps the error
        // for LastError.
        CTcpSocket tcp(kLoopback, 1);
        EXPECT_FALSE(tcp.IsOpen());
        EXPECT_EQ(tcp.LastError(), plat::WSANOTINITIALISED);
    }
    EXPECT_EQ(plat::wsaStartupCount(), 0);
}

// backlog 0 queues one connection: while it waits unaccepted, a further connect stays pending.
TEST_F(SocketLib, CTcpSocketPendingConnectIsKeptThenCompletesAndCarriesBytes) {
    CNetInfo info;
    TestListener listener(0);
    ASSERT_TRUE(listener.Valid());
    // A plain socket takes the single queue place before the client tries, which holds the
    // client's own connect in the pending state.
    const int first = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The address and port are in host byte order, so they are swapped here for the raw call,
    // while CTcpSocket takes them as they are.
    a.sin_addr.s_addr = htonl(kLoopback);
    a.sin_port = htons(listener.Port());
    ASSERT_EQ(::connect(first, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    CTcpSocket tcp(kLoopback, listener.Port());
    ASSERT_TRUE(tcp.IsOpen());
    ASSERT_FALSE(tcp.Connect());
    // A false result from Connect has two meanings: with the socket still open the attempt is
    // pending, with it closed the attempt has failed.
    EXPECT_TRUE(tcp.IsOpen());
    EXPECT_EQ(tcp.LastError(), plat::WSAEWOULDBLOCK);
    // Asked again while still under way: the Winsock 1.1 answer, and still pending.
    ASSERT_FALSE(tcp.Connect());
    EXPECT_TRUE(tcp.IsOpen());
    EXPECT_EQ(tcp.LastError(), plat::WSAEINVAL);
    bool connected = false;
    // Accepting the waiting connection frees the queue place, so that a retry of the client's
    // connect can get in.
    TestPeer queued = listener.AcceptWaiting();
    ASSERT_TRUE(queued.Valid());
    // The system retries the connect on its own schedule; the outcome is connected or failed.
    for (int i = 0; i < 3000 && !connected && tcp.IsOpen(); ++i) {
        ::usleep(10000);
        connected = tcp.Connect();
    }
    ::close(first);
    // Failure is an accepted outcome too, as long as the socket is closed and an error is kept.
    // The byte exchange needs a connection, so the test ends here.
    if (!connected) {
        EXPECT_FALSE(tcp.IsOpen());
        EXPECT_NE(tcp.LastError(), 0);
        return;
    }
    TestPeer peer = listener.AcceptWaiting();
    ASSERT_TRUE(peer.Valid());
    const uint8_t request[] = {'h', 'i'};
    EXPECT_TRUE(tcp.Send(request));
    const uint8_t answer[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(peer.Write(answer));
    int32_t n = 0;
    // Zero also means that nothing has arrived yet, so the read is repeated for about a second at
    // most.
    for (int i = 0; i < 1000 && n == 0; ++i) {
        n = tcp.Recv();
        if (n == 0) ::usleep(1000);
    }
    ASSERT_EQ(n, 5);
    EXPECT_EQ(std::vector<uint8_t>(tcp.Received(n).begin(), tcp.Received(n).end()),
              std::vector<uint8_t>(answer, answer + 5));
    EXPECT_EQ(peer.ReadAvailable(), std::vector<uint8_t>(request, request + 2));

    // Nothing to read is 0 with the socket kept; a closed peer is 0 with the socket closed.
    EXPECT_EQ(tcp.Recv(), 0);
    EXPECT_TRUE(tcp.IsOpen());
    peer.Close();
    // The peer's close takes a moment to arrive, so Recv is called until it notices and closes the
    // socket.
    for (int i = 0; i < 1000 && tcp.IsOpen(); ++i) {
        tcp.Recv();
        ::usleep(1000);
    }
    EXPECT_FALSE(tcp.IsOpen());
}

TEST_F(SocketLib, CTcpSocketRefusedConnectClosesTheSocket) {
    CNetInfo info;
    uint16_t port = 0;
    {
        // The listener exists just long enough to be given a port; once it is gone nothing listens
        // there and a connect is refused.
        TestListener gone;
        port = gone.Port();
    }
    CTcpSocket tcp(kLoopback, port);
    bool connected = tcp.Connect();
    // The refusal may show in the first call or a later one, and the loop stops as soon as the
    // socket closes.
    for (int i = 0; i < 1000 && !connected && tcp.IsOpen(); ++i) {
        ::usleep(1000);
        connected = tcp.Connect();
    }
    EXPECT_FALSE(connected);
    EXPECT_FALSE(tcp.IsOpen());
    EXPECT_EQ(tcp.LastError(), plat::WSAECONNREFUSED);
}

TEST(ByteRateMeter, SlidingWindowOfSixtySeconds) {
    struct Add {
        uint32_t ms;
        uint32_t bytes;
    };
    // A bucket is a whole second, ms / 1000, and first to end is a half-open range: adds at 10000
    // and 13500 ms fill buckets 10 and 13, giving first 10 and end 14. The window spans 60 buckets
    // from its first, so 69 still joins 10, while 70 restarts the window and drops both earlier
    // buckets, even 69. A bucket outside the range reads as 0.
    struct Row {
        const char* what;
        std::vector<Add> adds;
        uint32_t first;
        uint32_t end;
        uint64_t total;
        std::vector<std::pair<uint32_t, uint32_t>> buckets;
    };
    const Row rows[] = {
        {"nothing counted for zero bytes", {{5000, 0}}, 0, 0, 0, {}},
        {"one second's adds share a bucket", {{10000, 100}, {10999, 5}}, 10, 11, 105, {{10, 105}}},
        {"a gap inside the window is zero buckets",
         {{10000, 100}, {13500, 7}},
         10,
         14,
         107,
         {{10, 100}, {11, 0}, {12, 0}, {13, 7}}},
        {"a count after a stale window holds alone",
         {{10000, 100}, {75000, 50}},
         75,
         76,
         50,
         {{10, 0}, {75, 50}}},
        {"the last bucket of the window still adds up",
         {{10000, 100}, {69000, 1}},
         10,
         70,
         101,
         {{10, 100}, {69, 1}}},
        {"a bucket a whole window after the first starts afresh",
         {{10000, 100}, {69000, 1}, {70000, 2}},
         70,
         71,
         2,
         {{10, 0}, {69, 0}, {70, 2}}},
        {"a late count is dropped", {{10000, 100}, {9000, 50}}, 10, 11, 100, {{9, 0}, {10, 100}}},
    };
    for (const Row& r : rows) {
        plat::test::FakeClock clock(0);
        ByteRateMeter meter;
        for (const Add& a : r.adds) {
            // The meter takes its time from the clock inside Add, so the tick must be set before
            // the call.
            clock.setTick(a.ms);
            meter.Add(a.bytes);
        }
        EXPECT_EQ(meter.First(), r.first) << r.what;
        EXPECT_EQ(meter.End(), r.end) << r.what;
        EXPECT_EQ(meter.Total(), r.total) << r.what;
        for (const auto& [bucket, count] : r.buckets) EXPECT_EQ(meter.Bucket(bucket), count) << r.what;
    }
}

TEST(TrafficCounters, PerIdAndSinceTheFirstMessage) {
    plat::test::FakeClock clock(0);
    PacketStats stats;
    EXPECT_FALSE(stats.Changed());
    stats.Add(0x73, 2);
    stats.Add(0x73, 2);
    stats.Add(0xAD, 40);
    EXPECT_TRUE(stats.Changed());
    EXPECT_EQ(stats.Get(0x73).messages, 2u);
    EXPECT_EQ(stats.Get(0x73).bytes, 4u);
    EXPECT_TRUE(stats.Seen(0xAD));
    EXPECT_FALSE(stats.Seen(0x02));

    RateCounter rate;
    clock.setTick(1234);
    rate.Add(10);
    clock.setTick(5000);
    rate.Add(20);
    // The first time is the tick of the first Add, 1234, and not the 0 the clock showed at
    // construction; the later Add leaves it alone.
    EXPECT_EQ(rate.FirstTime(), 1234u);
    EXPECT_EQ(rate.Messages(), 2u);
    EXPECT_EQ(rate.Bytes(), 30u);
}

} // namespace
