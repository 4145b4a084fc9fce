/*
 * Drives a client socket against a real listener on the loopback address and compares what the
 * peer reads with bytes worked out apart from the socket. Messages go in through Send or
 * QueueSend, wait in a fixed send buffer, are enciphered there and leave with a flush, behind a
 * four-byte seed unless the peer is an edit server. The seed and the edit-server switch are shared
 * state, set before Connect where a test depends on them.
 */
#include "client_sock_sandbox.h"

#include "net/message_fields.h"
#include "net/net_test_hooks.h"
#include "platform/app.h"

#include <netinet/in.h>

namespace {

using namespace vhtest;

class ClientSockSend : public ConnectionTest {};

TEST_F(ClientSockSend, SeedFirstThenQueuedMessages) {
    struct Row {
        const char* what;
        uint32_t seed;
        bool editServer;
    };
    const Row rows[] = {
        {"the seed of the last relay", 0x0A0B0C0D, false},
        {"no seed yet: this machine's address", 0, false},
        {"an edit server: no seed, no cipher", 0x0A0B0C0D, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetConnectionSeedForTest(r.seed);
        SetEditServerForTest(r.editServer);
        TestListener listener;
        CClientSock& c = MainConnection();
        ASSERT_TRUE(c.Connect(kLoopback, listener.Port()));
        TestPeer peer = listener.AcceptWaiting();
        ASSERT_TRUE(peer.Valid());

        const Bytes ping = {0x73, 0x05};
        auto speech = std::make_unique<MessageBuffer>();
        Packet::Begin(*speech, 0x03);
        Packet::WriteByte(*speech, 0x00);
        Packet::WriteShort(*speech, 0x03B2);
        Packet::WriteBytes(*speech, std::vector<uint8_t>{'h', 'e', 'y', 0});
        c.Send(ping);
        c.Send(*speech);
        const Bytes plain = cat({ping, Bytes(speech->Bytes().begin(), speech->Bytes().end())});

        // A zero seed falls back to the local address, which is known only once the socket is
        // connected, so it is read here and not put in the table. The seed itself travels
        // unenciphered, because the cipher on everything after it starts from that value.
        const uint32_t seed = r.seed != 0 ? r.seed : c.LocalAddress();
        const Bytes expected = r.editServer ? plain : cat({seedBytes(seed), loginEnciphered(seed, plain)});
        EXPECT_EQ(Receive(c, peer, expected.size()), expected);
        if (!r.editServer) {
            EXPECT_EQ(g_ConnectionSeed, seed);
        }
        EXPECT_EQ(c.SendCount(), 0u);

        // The meters saw the same bytes and messages.
        EXPECT_EQ(c.SentStats().bytes.Total(), expected.size());
        // The seed counts towards the byte total above but is no message: two messages were
        // queued, so two are counted.
        EXPECT_EQ(c.SentStats().packets.Get(0x73).messages, 1u);
        EXPECT_EQ(c.SentStats().packets.Get(0x03).bytes, speech->Bytes().size());
        EXPECT_EQ(c.SentStats().messages.Messages(), 2u);
        EXPECT_TRUE(lostReasons().empty());
    }
}

// A peer that reads nothing fills the system's buffers: sends are partial, then would block, and
// every byte still arrives once, in order, under one unbroken keystream.
TEST_F(ClientSockSend, PartialSendsAndWouldBlockKeepEveryByteInOrder) {
    SetConnectionSeedForTest(0x11223344);
    TestListener listener(8, 4096);
    CClientSock& c = MainConnection();
    ASSERT_TRUE(c.Connect(kLoopback, listener.Port()));
    TestPeer peer = listener.AcceptWaiting();
    const int small = 4096;
    ::setsockopt(c.Handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    c.SetGameMode(true);
    c.SetLoginCipherSuppressed(true);

    Bytes plain;
    auto queue = [&](int count, uint8_t tag) {
        for (int i = 0; i < count; ++i) {
            // Tags run from 0 to 59 and then from 100 to 104, so no two messages are alike and a
            // swap or repeat shows. Together they are 65,000 bytes, which fit the 65,536-byte
            // buffer even if none had left it.
            const Bytes m = variableMessage(0x03, 1000, uint8_t(tag + i));
            c.Send(m);
            plain.insert(plain.end(), m.begin(), m.end());
        }
    };
    queue(60, 0);
    bool blocked = false;
    for (int i = 0; i < 200 && !blocked; ++i) {
        const uint32_t before = c.SendCount();
        EXPECT_TRUE(c.FlushSend());
        blocked = c.SendCount() == before;
    }
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(c.IsOpen());
    // What stayed behind was already enciphered by an earlier flush and must go out later as it
    // stands. A second pass would use up further keystream, and the peer could not decipher from
    // there on.
    EXPECT_EQ(c.EncipheredCount(), c.SendCount());
    // Bytes queued behind the already enciphered ones wait for the next flush's cipher.
    queue(5, 100);
    EXPECT_LT(c.EncipheredCount(), c.SendCount());

    const Bytes wire = Receive(c, peer, 4 + plain.size());
    ASSERT_EQ(wire.size(), 4 + plain.size());
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), seedBytes(0x11223344));
    ServerKeys keys(0x11223344, g_ProtocolProfile);
    EXPECT_TRUE(keys.Decipher(std::span(wire).subspan(4)) == plain);
    EXPECT_TRUE(lostReasons().empty());
}

TEST_F(ClientSockSend, MessagesThatCannotBeQueuedAreReported) {
    struct Row {
        const char* what;
        bool mainConnection;
        uint32_t queued;
        uint32_t message;
        uint32_t sendCount; // afterwards
        bool open;
        const char* report;
    };
    // 65,500 + 36 fills the 65,536-byte buffer exactly; 65,500 + 40 is four bytes over. That
    // message is refused whole, so the count stays at 65,500, and the connection is closed.
    const Row rows[] = {
        {"no main connection", false, 0, 40, 0, true, "40 bytes not sent: there is no main connection"},
        {"fits exactly", true, 65500, 36, 65536, true, nullptr},
        {"one message too many", true, 65500, 40, 65500, false,
         "40 bytes not sent: the send buffer holds 65500"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        plat::test::clearDebugLines();
        lostReasons().clear();
        SetEditServerForTest(true);
        TestListener listener;
        CClientSock& c = MainConnection();
        ASSERT_TRUE(c.Connect(kLoopback, listener.Port()));
        // QueueSend is still called on the same connected object, so the refusal comes from the
        // global pointer and not from the socket, which stays open.
        if (!r.mainConnection) g_pClientSock = nullptr;
        c.QueueSend(Bytes(r.queued, 0xEE));
        c.QueueSend(Bytes(r.message, 0x42));
        EXPECT_EQ(c.SendCount(), r.sendCount);
        EXPECT_EQ(c.IsOpen(), r.open);
        if (r.report != nullptr) {
            EXPECT_TRUE(debugSaid(r.report));
        }
        if (!r.open) {
            EXPECT_EQ(lostReasons(), std::vector<std::string>{"send buffer full"});
        }
    }
}

TEST_F(ClientSockSend, AClosedSocketIsALossUnlessTheProgramIsClosing) {
    for (const int quitting : {0, 1}) {
        SCOPED_TRACE(quitting);
        lostReasons().clear();
        g_Quitting = quitting;
        CClientSock& c = MainConnection();
        // Nothing was connected, so SelectPoll and FlushSend each report one loss, hence two equal
        // entries. While quitting, FlushSend still returns false but no loss is reported.
        c.SelectPoll();
        EXPECT_FALSE(c.FlushSend());
        const std::vector<std::string> expected =
            quitting ? std::vector<std::string>{}
                     : std::vector<std::string>{"dunno, select with invalid socket",
                                                "dunno, select with invalid socket"};
        EXPECT_EQ(lostReasons(), expected);
    }
}

} // namespace
