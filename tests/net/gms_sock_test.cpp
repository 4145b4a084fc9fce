#include "client_sock_sandbox.h"

#include "net/gms_sock.h"
#include "platform/time.h"

#include <string>

struct GMSSockAccess {
    // Bytes as if the socket had received them.
    static void feed(CGMSSock& sock, const std::u16string& units, size_t extraBytes = 0) {
        for (char16_t unit : units) {
            sock.receive_[sock.receiveCount_++] = static_cast<uint8_t>(unit & 0xFF);
            sock.receive_[sock.receiveCount_++] = static_cast<uint8_t>(unit >> 8);
        }
        for (size_t i = 0; i < extraBytes; ++i) sock.receive_[sock.receiveCount_++] = 'x';
    }
    static std::u16string sent(const CGMSSock& sock) {
        std::u16string out;
        for (uint32_t i = 0; i + 1 < sock.sendCount_; i += 2)
            out.push_back(static_cast<char16_t>(sock.send_[i] | sock.send_[i + 1] << 8));
        return out;
    }
};

namespace {

using namespace vhtest;

std::vector<std::u16string> g_lines;
int32_t g_messengerId = -1;
int g_listClears = 0;

class WallClock : public plat::Clock {
public:
    uint32_t tickCount() override { return 0; }
    uint32_t processClockMs() override { return 0; }
    int64_t wallTime() override { return seconds; }
    int64_t seconds = 1'700'000'000;
};

class GMSSockTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        g_lines.clear();
        g_messengerId = -1;
        g_listClears = 0;
        SetGMSSockServices({.messengerId = [] { return g_messengerId; },
                            .clearMessengerLists = [] { ++g_listClears; },
                            .handleLine = [](std::u16string_view line) { g_lines.emplace_back(line); }});
        plat::setClock(&clock_);
    }
    void TearDown() override {
        plat::setClock(nullptr);
        ConnectionTest::TearDown();
    }
    WallClock clock_;
};

TEST_F(GMSSockTest, SplitLinesHandsOverCompleteLinesAndKeepsATail) {
    CGMSSock sock;
    GMSSockAccess::feed(sock, std::u16string(u"AB\0C\0\0\0D", 8));
    sock.SplitLines();
    EXPECT_EQ(g_lines, (std::vector<std::u16string>{u"AB", u"C"}));
    // "D" has no zero yet: it waits, and the line is whole once the zero comes.
    EXPECT_EQ(sock.ReceiveCount(), 2u);
    GMSSockAccess::feed(sock, std::u16string(u"E\0", 2));
    sock.SplitLines();
    EXPECT_EQ(g_lines.back(), u"DE");
    EXPECT_EQ(sock.ReceiveCount(), 0u);
}

TEST_F(GMSSockTest, AnOddTrailingByteStaysForTheNextReceive) {
    CGMSSock sock;
    GMSSockAccess::feed(sock, std::u16string(u"A\0", 2), 1);
    sock.SplitLines();
    EXPECT_EQ(g_lines, (std::vector<std::u16string>{u"A"}));
    EXPECT_EQ(sock.ReceiveCount(), 1u);
}

TEST_F(GMSSockTest, QueueStringEndsEachLineAndRefusesWhatDoesNotFit) {
    CGMSSock sock;
    EXPECT_TRUE(sock.QueueString(u"hi"));
    EXPECT_EQ(GMSSockAccess::sent(sock), std::u16string(u"hi\0", 3));
    const std::u16string big(CGMSSock::kBufferSize / 2 - 3, u'z');
    // Six bytes are queued: a line of the rest of the buffer and its zero needs two more.
    EXPECT_FALSE(sock.QueueString(big));
    EXPECT_EQ(sock.SendCount(), 6u);
    EXPECT_TRUE(sock.QueueString(std::u16string(CGMSSock::kBufferSize / 2 - 4, u'z')));
    EXPECT_EQ(sock.SendCount(), CGMSSock::kBufferSize);
    EXPECT_FALSE(sock.QueueString(u""));
    // The stub connects nothing: nothing is ever shown as sent.
    EXPECT_TRUE(sock.Connect(CGMSSock::kPort));
    EXPECT_FALSE(sock.connected());
}

TEST_F(GMSSockTest, ReconnectOnlyWithAMessengerAndAGameConnectionAtMostOnceAMinute) {
    TestListener listener;
    CClientSock& main = MainConnection();
    ASSERT_TRUE(main.Connect(kLoopback, listener.Port()));

    // No messenger identity: however often the poll finds the socket closed, nothing is created.
    for (int i = 0; i < 3; ++i) CGMSSock::Reconnect("test");
    EXPECT_EQ(g_pGMSSock, nullptr);
    EXPECT_EQ(g_GMSLastAttempt, 0);
    EXPECT_EQ(g_listClears, 3);

    g_messengerId = 7;
    CGMSSock::Reconnect("test");
    ASSERT_NE(g_pGMSSock, nullptr);
    EXPECT_EQ(g_GMSLastAttempt, clock_.seconds);
    const int64_t first = clock_.seconds;
    // The closed socket's polls ask again and again; within the minute no new try is made.
    clock_.seconds += CGMSSock::kReconnectSeconds;
    g_pGMSSock->SelectPoll();
    EXPECT_EQ(g_GMSLastAttempt, first);
    clock_.seconds += 1;
    g_pGMSSock->SelectPoll();
    EXPECT_EQ(g_GMSLastAttempt, clock_.seconds);
    EXPECT_FALSE(g_pGMSSock->connected());

    // Without an open game connection no try is made at all.
    main.Close();
    clock_.seconds += 3600;
    CGMSSock::Reconnect("test");
    EXPECT_EQ(g_GMSLastAttempt, first + CGMSSock::kReconnectSeconds + 1);
}

} // namespace
