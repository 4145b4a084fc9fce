// What the application state sends reaches the server through the main connection while there is
// one; without one each message is reported, never dropped in silence.
#include "net/client_sock_sandbox.h"

#include "app/app_state.h"
#include "core/language_manager.h"
#include "net/net_test_hooks.h"
#include "net/outgoing.h"

#include <functional>

namespace {

using namespace vhtest;

// Rows run against a loopback connection registered as the main one, or against none at all.
class OutgoingMain : public ConnectionTest {
protected:
    // Unregisters the main connection before the base class tears down, so the pointer one test
    // set is not the receiver in the next.
    void TearDown() override {
        SetMainConnection(nullptr);
        ConnectionTest::TearDown();
    }
};

// The four-byte language field as speech carries it: at most three characters of the code, so the
// last byte stays zero. A code of "enu" gives e, n, u, 0, and a shorter code leaves more zeros.
Bytes languageField() {
    Bytes field(4, 0);
    const std::string code = LanguageManager::getUserLanguageCodeString();
    for (size_t i = 0; i < code.size() && i < 3; ++i) field[i] = uint8_t(code[i]);
    return field;
}

TEST_F(OutgoingMain, EachCallGoesOutOnTheMainConnection) {
    SetEditServerForTest(true);
    TestListener listener;
    CClientSock& c = MainConnection();
    ASSERT_TRUE(c.Connect(kLoopback, listener.Port()));
    // The peer is the server's end of the connection; what Outgoing() sends is read from it.
    TestPeer peer = listener.AcceptWaiting();
    ASSERT_TRUE(peer.Valid());
    SetMainConnection(&c);

    const uint16_t speechHue = CApp::g_SpeechHue, emoteHue = CApp::g_EmoteHue;
    // Hue and font go out high byte first, so 0x0021 becomes 00 21.
    const auto hue = [](uint16_t h) { return Bytes{uint8_t(h >> 8), uint8_t(h)}; };
    const auto font = [](int32_t f) { return Bytes{uint8_t(f >> 8), uint8_t(f)}; };
    struct Row {
        const char* what;
        std::function<void()> call;
        Bytes wire;
    };
    // The second and third bytes of the variable messages are the whole length, high byte first.
    // "go" takes 3 + 1 + 2 + 1 = 7. "Hi" takes 12 bytes up to its text, 4 for the text and 2 for
    // the closing zero, which is 0x12; "*a*" has one character more, so 0x14.
    const Row rows[] = {
        {"war mode",
         [] {
             Outgoing().WarMode(1, {4, 0, 0});
         },
         {0x72, 0x01, 0x04, 0x00, 0x00}},
        {"the death action", [] { Outgoing().DeathAction(0); }, {0x2C, 0x00}},
        {"a text command",
         [] { Outgoing().TextCommand(0x27, "go"); },
         {0x12, 0x00, 0x07, 0x27, 'g', 'o', 0x00}},
        {"speech in the speech hue and font", [] { Outgoing().UnicodeSpeech(0, u"Hi"); },
         cat({{0xAD, 0x00, 0x12, 0x00},
              hue(speechHue),
              font(CApp::g_SpeechFont),
              languageField(),
              {0x00, 'H', 0x00, 'i', 0x00, 0x00}})},
        {"an emote in the emote hue and font", [] { Outgoing().UnicodeSpeech(2, u"*a*"); },
         cat({{0xAD, 0x00, 0x14, 0x02},
              hue(emoteHue),
              font(CApp::g_EmoteFont),
              languageField(),
              {0x00, '*', 0x00, 'a', 0x00, '*', 0x00, 0x00}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.call();
        // Each row asks for just its own bytes, so the next row starts reading at a message
        // boundary.
        EXPECT_EQ(Receive(c, peer, row.wire.size()), row.wire);
    }
    EXPECT_TRUE(lostReasons().empty());
}

TEST_F(OutgoingMain, WithoutAMainConnectionEachMessageIsReported) {
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* report;
    };
    const Row rows[] = {
        {"war mode",
         [] {
             Outgoing().WarMode(0, {4, 0, 0});
         },
         "message 0x72 not sent"},
        {"the death action", [] { Outgoing().DeathAction(0); }, "message 0x2C not sent"},
        {"a text command", [] { Outgoing().TextCommand(0x43, ""); }, "message 0x12 not sent"},
        {"speech", [] { Outgoing().UnicodeSpeech(0, u"x"); }, "message 0xAD not sent"},
    };
    // Two ways to have no connection: the pointer is null, or the connection it named has been
    // destroyed.
    for (const bool hadOne : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (hadOne ? ", after the connection went" : ""));
            // Without this, a report left by an earlier row could satisfy the checks below.
            plat::test::clearDebugLines();
            if (hadOne) {
                // The connection takes its place as the receiver with it when it goes.
                auto connection = std::make_unique<CClientSock>();
                // The unique_ptr ends with this block, so the connection is destroyed before the
                // row's call and the call must not reach it.
                SetMainConnection(connection.get());
            } else {
                SetMainConnection(nullptr);
            }
            row.call();
            EXPECT_TRUE(debugSaid(row.report));
            EXPECT_TRUE(debugSaid("there is no main connection"));
        }
    }
}

} // namespace
