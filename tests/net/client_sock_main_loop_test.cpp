/*
 * Runs one login connection through the real main loop, from a queued request to its closing.
 * ServePass, hooked into the loop, plays the server: it collects the client's bytes, answers once,
 * raises the record's close flag after the answer is handled, and quits the loop when the loss is
 * reported. It reaches the test's state through g_server, which must be set before the loop
 * starts.
 */
#include "client_sock_sandbox.h"

#include "app/app_main_loop.h"
#include "net/net_test_hooks.h"
#include "platform/app.h"
#include "platform/window.h"

namespace {

using namespace vhtest;

// The test's server runs inside the main loop's passes, so client and server take turns on one thread.
struct Server {
    TestListener* listener = nullptr;
    ShardRecord* record = nullptr;
    size_t expected = 0;
    TestPeer peer;
    Bytes got;
    bool answered = false;
    bool closeAsked = false;
    bool quit = false;
};
Server* g_server = nullptr;

constexpr uint64_t kMaxPasses = 20000;

void ServePass(uint64_t pass) {
    Server& s = *g_server;
    if (s.quit) return;
    if (!s.peer.Valid()) s.peer = s.listener->Accept();
    if (s.peer.Valid()) {
        const Bytes more = s.peer.ReadAvailable();
        s.got.insert(s.got.end(), more.begin(), more.end());
    }
    // A nonzero expected count also guarantees that a peer was accepted before anything is written
    // to it.
    if (!s.answered && s.got.size() >= s.expected) {
        const Bytes denied = {0x82, 0x07};
        s.peer.Write(denied);
        s.answered = true;
    }
    // Once the answer is handled, the close command: the next pass closes the record's connection.
    if (!handledMessages().empty() && !s.closeAsked) {
        // Written once only, as the record leaves the list when its connection closes.
        s.record->closeFlag = 1;
        s.closeAsked = true;
    }
    // Exit code 0 means the loss was seen; 1 means the passes ran out, so a stalled exchange fails
    // instead of hanging.
    if (!lostReasons().empty() || pass >= kMaxPasses) {
        plat::postQuit(lostReasons().empty() ? 1 : 0);
        s.quit = true;
    }
}

class ClientSockMainLoop : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
    }
    void TearDown() override {
        // Unhooked first, because g_server points at a local of the finished test.
        SetMainLoopHook(nullptr);
        g_server = nullptr;
        ConnectionTest::TearDown();
        plat::shutdown();
    }
};

TEST_F(ClientSockMainLoop, PolledEveryPassItSendsReceivesAndClosesOnCommand) {
    const uint32_t seed = 0x0BADF00D;
    SetConnectionSeedForTest(seed);
    TestListener listener;
    auto connection = std::make_unique<CClientSock>();
    CClientSock& c = *connection;
    ASSERT_TRUE(c.Connect(kLoopback, listener.Port()));
    Server server;
    server.listener = &listener;
    server.record = AddShardRecord(std::move(connection), "");
    SetMainConnection(&c);
    // Queued before the loop runs: the loop's polls flush it.
    const Bytes request = {0x73, 0x2A};
    c.Send(request);
    server.expected = 4 + request.size();
    g_server = &server;
    SetMainLoopHook(ServePass);

    EXPECT_EQ(RunMainLoop(nullptr, {}), 0);
    // The seed goes out in clear, highest byte first, and the cipher starts with the request.
    EXPECT_EQ(server.got, cat({seedBytes(seed), loginEnciphered(seed, request)}));
    EXPECT_EQ(handledMessages(), (std::vector<Bytes>{{0x82, 0x07}}));
    EXPECT_TRUE(ConnectionList().empty());
    // Reading c here relies on the connection object outliving its record.
    EXPECT_FALSE(c.IsOpen());
    EXPECT_EQ(lostReasons(), std::vector<std::string>{"dunno, select with invalid socket"});
    SetMainConnection(nullptr);
}

} // namespace
