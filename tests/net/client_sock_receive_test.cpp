#include "client_sock_sandbox.h"
#include "net/net_test_hooks.h"

namespace {

using namespace vhtest;

// Hearing bytes without a socket is the fuzz hook's (net_test_hooks.h), not the connection's API.
template <typename Connection>
constexpr bool kHearsWithoutSocket = requires(Connection& c, std::span<const uint8_t> bytes) {
    c.Receive(bytes);
};
static_assert(!kHearsWithoutSocket<CClientSock>);

class ClientSockReceive : public ConnectionTest {
protected:
    // A login connection in a record of the connection list, as the log-in makes it.
    CClientSock& Connected(TestListener& listener, TestPeer& peer, uint32_t seed) {
        SetConnectionSeedForTest(seed);
        auto connection = std::make_unique<CClientSock>();
        CClientSock& c = *connection;
        EXPECT_TRUE(c.Connect(kLoopback, listener.Port()));
        record_ = AddShardRecord(std::move(connection), "");
        SetMainConnection(&c);
        peer = listener.AcceptWaiting();
        EXPECT_EQ(peer.ReadAvailable().size(), 4u); // the seed
        return c;
    }

    // Each chunk is written and polled until the client has read it, so each arrives as its own
    // receive. An empty chunk closes the server's end.
    void Play(CClientSock& c, TestPeer& peer, const std::vector<Bytes>& chunks) {
        for (const Bytes& chunk : chunks) {
            if (chunk.empty()) {
                peer.Close();
            } else {
                ASSERT_TRUE(peer.Write(chunk));
            }
            const uint64_t before = c.ReceivedStats().bytes.Total();
            PollUntil(c, [&] {
                return !c.IsOpen() ||
                       (!chunk.empty() && c.ReceivedStats().bytes.Total() >= before + chunk.size());
            });
        }
    }

    ShardRecord* record_ = nullptr;
};

TEST_F(ClientSockReceive, LoginStreamsFrameAndFaultsCloseWithAReport) {
    struct Row {
        const char* what;
        std::vector<Bytes> chunks;
        std::vector<Bytes> handled;
        const char* report;
        const char* loss; // null: the connection stays open
    };
    const Row rows[] = {
        {"a lone one-byte message frames at once", {{0x55}}, {{0x55}}, nullptr, nullptr},
        {"a length word in two receives",
         {{0x03, 0x00}, {0x06, 1, 2, 3}},
         {{0x03, 0x00, 0x06, 1, 2, 3}},
         nullptr,
         nullptr},
        {"a length word below 3",
         {{0x55, 0x03, 0x00, 0x02, 0x55}},
         {{0x55}},
         "protocol error: message 0x03 has the length 2",
         "protocol error"},
        {"an id beyond the table",
         {{0x73, 0x01}, {0xE0, 0x01, 0x02}},
         {{0x73, 0x01}},
         "protocol error: message 0xE0 has no length",
         "protocol error"},
        {"the server's last words, then its close",
         {{0x82, 0x03}, {}},
         {{0x82, 0x03}},
         nullptr,
         "closed by peer"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        handledMessages().clear();
        lostReasons().clear();
        plat::test::clearDebugLines();
        TestListener listener;
        TestPeer peer;
        CClientSock& c = Connected(listener, peer, 0x01010101);
        Play(c, peer, r.chunks);
        EXPECT_EQ(handledMessages(), r.handled);
        if (r.loss == nullptr) {
            EXPECT_TRUE(c.IsOpen());
            EXPECT_TRUE(lostReasons().empty());
            EXPECT_EQ(ConnectionList().size(), 1u);
            FreeConnectionList();
            continue;
        }
        // Closed, the record gone, its connection retired, the log-in flow told.
        if (r.report != nullptr) {
            EXPECT_TRUE(debugSaid(r.report));
        }
        EXPECT_FALSE(c.IsOpen());
        EXPECT_TRUE(ConnectionList().empty());
        EXPECT_TRUE(IsRetired(&c));
        EXPECT_EQ(lostReasons(), std::vector<std::string>{r.loss});
        SetMainConnection(nullptr);
        DeleteRetiredConnections();
    }
}

// The server compresses each message and enciphers with the receive key; chunks split codes and
// key bytes across receives.
TEST_F(ClientSockReceive, GameStreamsAreDecipheredDecompressedFramedAndPaused) {
    TestListener listener;
    TestPeer peer;
    CClientSock& c = Connected(listener, peer, 0xC0A80001);
    c.SetGameMode(true);
    c.SetLoginCipherSuppressed(true);
    ServerKeys keys(0xC0A80001, g_ProtocolProfile);

    const Bytes status = {0x1D, 0x40, 0x00, 0x00, 0x01};
    const Bytes pauseOn = {0x33, 0x01};
    const Bytes held = variableMessage(0x1A, 20, 0x80);
    const Bytes pauseOff = {0x33, 0x00};
    const Bytes last = {0x55};
    const Bytes wire = keys.Encipher(cat({compress(status), compress(pauseOn), compress(held)}));
    const Bytes rest = keys.Encipher(cat({compress(pauseOff), compress(last)}));

    Play(c, peer,
         {Bytes(wire.begin(), wire.begin() + 1), Bytes(wire.begin() + 1, wire.begin() + 4),
          Bytes(wire.begin() + 4, wire.end())});
    EXPECT_EQ(handledMessages(), (std::vector<Bytes>{status, pauseOn}));
    EXPECT_TRUE(c.Paused());
    Play(c, peer, {rest});
    EXPECT_EQ(handledMessages(), (std::vector<Bytes>{status, pauseOn, held, last}));
    EXPECT_FALSE(c.Paused());

    EXPECT_EQ(c.ReceivedStats().bytes.Total(), wire.size() + rest.size());
    EXPECT_EQ(c.ReceivedStats().packets.Get(0x1A).bytes, 20u);
    EXPECT_EQ(c.ReceivedStats().messages.Messages(), 4u);
    EXPECT_TRUE(c.IsOpen());
}

TEST_F(ClientSockReceive, ASecondaryGameConnectionPassesOnlyShardWideMessages) {
    TestListener listener;
    TestPeer peer;
    CClientSock& c = Connected(listener, peer, 0x0A000002);
    c.SetGameMode(true);
    auto other = std::make_unique<CClientSock>();
    SetMainConnection(other.get());
    ServerKeys keys(0x0A000002, g_ProtocolProfile);

    const Bytes dropped = variableMessage(0x1C, 10, 0);
    const Bytes passed = variableMessage(0xBF, 7, 0);
    Play(c, peer, {keys.Encipher(cat({compress(dropped), compress(passed)}))});
    EXPECT_EQ(handledMessages(), std::vector<Bytes>{passed});
    EXPECT_EQ(c.ReceivedStats().messages.Messages(), 1u);
    other.reset();
}

// The last message id is kept whether or not its id has a handler; a message the secondary filter
// drops was never dispatched.
TEST_F(ClientSockReceive, TheLastDispatchedIdIsKept) {
    TestListener listener;
    TestPeer peer;
    CClientSock& c = Connected(listener, peer, 0x0A000003);
    SetPacketHandler(0x12, nullptr);
    Play(c, peer, {{0x55}});
    EXPECT_EQ(g_LastMessageId, 0x55);
    Play(c, peer, {variableMessage(0x12, 5, 0)});
    EXPECT_EQ(g_LastMessageId, 0x12);
    EXPECT_EQ(handledMessages(), std::vector<Bytes>{{0x55}});

    c.SetGameMode(true);
    auto other = std::make_unique<CClientSock>();
    SetMainConnection(other.get());
    ServerKeys keys(0x0A000003, g_ProtocolProfile);
    Play(c, peer, {keys.Encipher(compress(variableMessage(0x1C, 10, 0)))});
    EXPECT_EQ(g_LastMessageId, 0x12);
    other.reset();
}

// A second connect on the same object starts every stream afresh: nothing queued, half-decoded or
// half-framed on the first server reaches the second, and both ciphers start over.
TEST_F(ClientSockReceive, ReconnectStartsEveryStreamAfresh) {
    const uint32_t seed = 0x7F000101;
    TestListener first;
    TestPeer peer;
    CClientSock& c = Connected(first, peer, seed);
    c.SetGameMode(true);
    c.SetLoginCipherSuppressed(true);
    {
        ServerKeys keys(seed, g_ProtocolProfile);
        c.Send(variableMessage(0x03, 300, 1));
        Receive(c, peer, 300);
        const Bytes partial = compress(variableMessage(0x1A, 30, 0));
        Play(c, peer, {keys.Encipher(Bytes(partial.begin(), partial.begin() + 7))});
        c.QueueSend(Bytes(50, 0x99));
    }
    EXPECT_TRUE(handledMessages().empty());

    TestListener second;
    SetConnectionSeedForTest(seed);
    ASSERT_TRUE(c.Connect(kLoopback, second.Port()));
    TestPeer again = second.AcceptWaiting();
    EXPECT_EQ(c.SendCount(), 0u);
    ServerKeys fresh(seed, g_ProtocolProfile);
    const Bytes hello = {0x73, 0x09};
    c.Send(hello);
    const Bytes wire = Receive(c, again, 4 + hello.size());
    ASSERT_EQ(wire.size(), 6u);
    EXPECT_EQ(fresh.Decipher(std::span(wire).subspan(4)), hello);

    const Bytes status = {0x1D, 1, 2, 3, 4};
    Play(c, again, {fresh.Encipher(compress(status))});
    EXPECT_EQ(handledMessages(), std::vector<Bytes>{status});
}

// A handler that ends its own connection, by closing it or by a log-out that frees every record,
// ends its stream there: the messages behind it in the same receive reach no one.
TEST_F(ClientSockReceive, AHandlerThatEndsItsConnectionEndsItsStream) {
    struct Row {
        const char* what;
        PacketHandler handler;
    };
    const Row rows[] = {
        {"closes it",
         [](std::span<const uint8_t> m) {
             recordMessage(m);
             g_pClientSock->Close();
         }},
        {"frees the connection list",
         [](std::span<const uint8_t> m) {
             recordMessage(m);
             FreeConnectionList();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        handledMessages().clear();
        lostReasons().clear();
        SetPacketHandler(0x82, r.handler);
        TestListener listener;
        TestPeer peer;
        CClientSock& c = Connected(listener, peer, 0x01010101);
        Play(c, peer, {Bytes{0x82, 0x03, 0x55}});
        EXPECT_EQ(handledMessages(), (std::vector<Bytes>{Bytes{0x82, 0x03}}));
        EXPECT_FALSE(c.IsOpen());
        FreeConnectionList();
        SetMainConnection(nullptr);
        DeleteRetiredConnections();
    }
}

TEST_F(ClientSockReceive, TheLeastRelayHandlerKeepsTheNextSeed) {
    ResetPacketHandlers();
    TestListener listener;
    TestPeer peer;
    CClientSock& c = Connected(listener, peer, 0x01020304);
    const Bytes relay = {0x8C, 10, 0, 0, 1, 0x0A, 0x21, 0xCA, 0xFE, 0xBA, 0xBE};
    Play(c, peer, {relay});
    EXPECT_EQ(g_ConnectionSeed, 0xCAFEBABEu);
    EXPECT_EQ(c.ReceivedStats().packets.Get(0x8C).messages, 1u);
}

} // namespace
