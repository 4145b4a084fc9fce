// The speech line as a player types on it: every line reaches the server as the bytes a real
// connection carries, read on the far end of a loopback socket.
#include "gump/gump_input_gump.h"
#include "gump/gump_input_window.h"

#include "app/app_main_window.h"
#include "app/app_state.h"
#include "core/core_test_hooks.h"
#include "core/language_manager.h"
#include "gump/gump_test_hooks.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "session/handlers_catalogue.h"
#include "session/login_confirm.h"
#include "session/session_test_hooks.h"
#include "support/app_sandbox.h"
#include "support/socket_test_peer.h"
#include "windows/windows_party_list.h"
#include "world/world_player_mobile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPlayer = 0x00000100;
constexpr uint32_t kFriend = 0x00000222;

// The left side is taken by value, so a chain of + appends to one growing copy and leaves the
// named operands as they were.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// High byte first, so 0x02B2 becomes 02 B2. Bits above the low 16 are dropped.
Bytes u16(uint32_t v) {
    return {uint8_t(v >> 8), uint8_t(v)};
}

Bytes u32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// The length word goes in front of what follows the id.
Bytes variable(uint8_t id, const Bytes& body) {
    // The 3 counts the id byte and the length word itself: a body of 7 bytes is announced as 10.
    return Bytes{id} + u16(uint32_t(body.size() + 3)) + body;
}

// Each UTF-16 unit goes high byte first and a zero unit ends the text, so u"ok" becomes 00 6F 00
// 6B 00 00. An empty text is still two zero bytes.
Bytes bigEndian(std::u16string_view text) {
    Bytes out;
    for (char16_t c : text) out = out + u16(c);
    return out + u16(0);
}

// No terminator is added; callers append Bytes{0} where the message has one.
Bytes ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// At most three letters are copied into four zeroed bytes, so the field ends in a zero whatever
// the length of the code.
Bytes language() {
    Bytes field(4, 0);
    const std::string code = LanguageManager::getUserLanguageCodeString();
    for (size_t i = 0; i < code.size() && i < 3; ++i) field[i] = uint8_t(code[i]);
    return field;
}

// The 3 after the hue is the g_SpeechFont chosen in SetUp; change both together.
Bytes speech(uint8_t mode, uint16_t hue, std::u16string_view text) {
    return variable(0xAD, Bytes{mode} + u16(hue) + u16(3) + language() + bigEndian(text));
}

// Party messages share the id 0xBF and the subcommand 6; the action byte after it tells them
// apart.
Bytes party(uint8_t action, const Bytes& data) {
    return variable(0xBF, u16(6) + Bytes{action} + data);
}

// Client and server end live in one thread: type() feeds the input window, whose messages queue on
// connection_, and received() polls that socket and reads the other end through peer_. Since
// nothing runs in the background, bytes move only while received() is polling.
class SpeechLine : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        ASSERT_EQ(plat::wsaStartup(), 0);
        ResetNet();
        ResetSession();
        // Plain bytes on the wire: an edit server's connection is not enciphered.
        SetEditServerForTest(true);
        SetPlayerSerialForTest(kPlayer);
        CApp::LoadPlayerFile();
        // Speech and emotes get different hues so that the expected bytes show which one a line
        // used.
        CApp::g_SpeechHue = 0x02B2;
        CApp::g_EmoteHue = 0x0225;
        CApp::g_SpeechFont = 3;
        CApp::InstallSpeech();
        CApp::InstallSessionServices();
        SetInGameForTest(true);
        SetInputWindowForTest(std::make_unique<CInputWindow>());
        connection_ = std::make_unique<CClientSock>();
        // Connecting comes before accepting because both run on this thread: the loopback
        // connection waits at the listener until AcceptWaiting picks it up.
        ASSERT_TRUE(connection_->Connect(vhtest::kLoopback, listener_.Port()));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
        // Only a raw pointer is handed over; connection_ stays the owner, which is why TearDown
        // resets the net state before it frees the socket.
        SetMainConnection(connection_.get());
    }

    // The window goes first, while the connection is still there, and the socket closes before the
    // startup count is brought down to zero. Emptying the count, not just undoing one startup,
    // keeps it from leaking into the next test.
    void TearDown() override {
        g_pInputWindow.reset();
        PartyList::Reset();
        ResetNet();
        ResetSession();
        connection_.reset();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        AppSandbox::TearDown();
    }

    static void type(std::u16string_view keys) {
        for (char16_t c : keys) g_pInputWindow->OnChar(c);
    }

    // What the server has received by now: the line's messages are queued and sent by the polls.
    Bytes received() {
        Bytes got;
        // All 50 rounds run even after bytes have arrived, at about 2 ms each, so a surplus
        // message shows up in the comparison and an empty result means silence for some 100 ms.
        // What is read is consumed: the next call returns only later bytes.
        for (int i = 0; i < 50; ++i) {
            connection_->SelectPoll();
            const Bytes more = peer_.ReadAvailable();
            got.insert(got.end(), more.begin(), more.end());
            // With a descriptor count of zero, poll only sleeps for its timeout.
            pollfd none{};
            ::poll(&none, 0, 2);
        }
        return got;
    }

    // Slots count from 0 but typed numbers from 1, so "/2" means slot 1, Edda.
    static void joinParty() {
        PartyList::SetMember(0, kPlayer, "Wanderer");
        PartyList::SetMember(1, kFriend, "Edda");
    }

    std::unique_ptr<CClientSock> connection_;
    vhtest::TestListener listener_;
    vhtest::TestPeer peer_;
};

TEST_F(SpeechLine, TypedLinesReachTheServerAsTheirMessages) {
    // The setup in before runs ahead of the keys. An empty wire demands that nothing is sent, and
    // a null said leaves the journal unchecked.
    struct Row {
        const char* what;
        std::function<void()> before;
        std::u16string keys;
        Bytes wire;
        const char* said;
    };
    const auto none = [] {};
    const auto gameMaster = [] { g_pPlayerObject->SetBody(kCommandBody); };
    const Row rows[] = {
        {"plain speech loses its trailing blanks", none, u"Hello there   \r",
         speech(0, 0x02B2, u"Hello there"), nullptr},
        {"a yell", none, u"! Over here\r", speech(9, 0x02B2, u"Over here"), nullptr},
        {"a whisper", none, u"; psst\r", speech(8, 0x02B2, u"psst"), nullptr},
        {"an emote between stars, in the emote hue", none, u": waves\r", speech(2, 0x0225, u"*waves*"),
         nullptr},
        {"a quote and a blank are plain speech", none, u"' ok\r", speech(0, 0x02B2, u"ok"), nullptr},
        {"party text to every member", joinParty, u"/meet at the pond\r",
         party(4, bigEndian(u"meet at the pond")), nullptr},
        {"a member's number sends to that member only", joinParty, u"/2 only you\r",
         party(3, u32(kFriend) + bigEndian(u"only you")), nullptr},
        {"without a party, a note to self", none, u"/buy apples\r", {}, "Note to self: buy apples"},
        {"a member's number without a party is a note too", none, u"/2 hi\r", {}, "Note to self: hi"},
        {"accept without an invitation", none, u"/accept\r", {}, "No one has invited you to be in a party."},
        {"accept with an invitation sends it and the can-loot flag, on at start",
         [] {
             // The serial stored here has to come back in the action 8 message.
             PartyList::GetInvitation() = {0x00000333, true};
         },
         u"/accept\r", party(8, u32(0x00000333)) + party(6, {0x01}), nullptr},
        {"quit leaves with the player's serial", joinParty, u"/quit\r", party(2, u32(kPlayer)), nullptr},
        {"add asks the server for a target", none, u"/add\r", party(1, u32(0)), nullptr},
        {"a game master's shard command", gameMaster, u".next Borrowdale\r",
         variable(0x12, Bytes{0xDA} + ascii("Borrowdale") + Bytes{0}), nullptr},
        {"a game master's other command goes out as speech behind \"=\"", gameMaster, u".hide\r",
         speech(0, 0x02B2, u"=hide"), nullptr},
        {"a \".\" from a player is speech", none, u".hide\r", speech(0, 0x02B2, u".hide"), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.before();
        // The journal keeps growing across rows, so its last entry counts as this row's answer
        // only if the size went up.
        const size_t journalBefore = journal().size();
        type(row.keys);
        EXPECT_EQ(received(), row.wire);
        if (row.said != nullptr) {
            ASSERT_GT(journal().size(), journalBefore);
            EXPECT_EQ(journal().back(), row.said);
        }
        EXPECT_TRUE(g_pInputWindow->Text().empty());
        EXPECT_EQ(g_pInputWindow->Mode(), kSpeechModeSay);
        // Party, body and budget are globals that outlast a row. With the game master's body left
        // on, the last row's ".hide" would go out as "=hide".
        PartyList::Reset();
        g_pPlayerObject->SetBody(400);
        g_SpamBudget = 0;
    }
}

TEST_F(SpeechLine, KeywordsGoOutNumberedInFrontOfTheText) {
    CApp::g_SpeechKeywords = {{"*guard*", 0x155}, {"hail", 0x010}, {"*bank", 0x123}};
    // "*guard*" matches regardless of case. The mode byte 0 gains the bits 0xC0, then a count of 1
    // and the id 0x155 follow as 12 bits each: 001 155 packs into 00 11 55. The text behind them
    // is single bytes with one zero, not UTF-16.
    type(u"Help, GUARD!\r");
    EXPECT_EQ(received(), variable(0xAD, Bytes{0xC0} + u16(0x02B2) + u16(3) + language() +
                                             Bytes{0x00, 0x11, 0x55} + ascii("Help, GUARD!") + Bytes{0}));
    // A keyword without stars is the whole text or nothing; "*guard*" is a word, not a part of one.
    type(u"hail the guardian\r");
    EXPECT_EQ(received(), speech(0, 0x02B2, u"hail the guardian"));
    // Emotes are never numbered.
    type(u": hail\r");
    EXPECT_EQ(received(), speech(2, 0x0225, u"*hail*"));
}

TEST_F(SpeechLine, APendingPromptTakesTheNextLineInItsOwnEncoding) {
    g_pInputWindow->SetPrompt(0x40000010, 7, false);
    type(u"Fluffy\r");
    // After serial and prompt id comes 1 for an answer; a cancel sends 0 there.
    EXPECT_EQ(received(), variable(0x9A, u32(0x40000010) + u32(7) + u32(1) + ascii("Fluffy") + Bytes{0}));
    EXPECT_FALSE(g_pInputWindow->IsPromptPending());

    g_pInputWindow->SetPrompt(0x40000011, 8, true);
    type(u"Rex\r");
    // Unlike speech, this text goes low byte first and has no terminator, so the length word alone
    // marks its end.
    EXPECT_EQ(received(),
              variable(0xC2, u32(0x40000011) + u32(8) + u32(1) + language() + Bytes{'R', 0, 'e', 0, 'x', 0}));
    // The line after the answer is speech again.
    type(u"hi\r");
    EXPECT_EQ(received(), speech(0, 0x02B2, u"hi"));

    // Escape cancels: type 0 and an empty text, and the half-typed line goes.
    g_pInputWindow->SetPrompt(0x40000012, 9, false);
    // The "!" has already switched the line to yelling, so the cancel has to restore the mode as
    // well as clear the text.
    type(u"! half");
    CApp::OnCharacter(0x1B);
    EXPECT_EQ(received(), variable(0x9A, u32(0x40000012) + u32(9) + u32(0) + Bytes{0}));
    EXPECT_TRUE(g_pInputWindow->Text().empty());
    EXPECT_EQ(g_pInputWindow->Mode(), kSpeechModeSay);
    g_pInputWindow->SetPrompt(0x40000013, 10, true);
    CApp::OnCharacter(0x1B);
    EXPECT_EQ(received(), variable(0xC2, u32(0x40000013) + u32(10) + u32(0) + language()));
}

TEST_F(SpeechLine, ThePromptMessagesSetThePendingPrompt) {
    const Bytes text = variable(0x9A, u32(0x40000020) + u32(3) + u32(0) + ascii("Name?") + Bytes{0});
    PacketManager::HandlePrompt(text);
    EXPECT_EQ(g_pInputWindow->Prompt().serial, 0x40000020u);
    EXPECT_EQ(g_pInputWindow->Prompt().id, 3u);
    EXPECT_FALSE(g_pInputWindow->Prompt().unicode);
    const Bytes unicode = variable(0xC2, u32(0x40000021) + u32(4) + u32(0) + ascii("enu") + Bytes{0});
    PacketManager::HandleUnicodePrompt(unicode);
    EXPECT_TRUE(g_pInputWindow->Prompt().pending);
    EXPECT_TRUE(g_pInputWindow->Prompt().unicode);
    // A message cut inside its fields changes nothing.
    g_pInputWindow->SetPrompt(1, 1, false);
    // The whole message is 19 bytes: 3 of header, 12 for three numbers and 4 of language. At 17
    // the serial and id are complete and only the language is cut, so the handler must check the
    // length before it stores anything.
    PacketManager::HandleUnicodePrompt(Bytes(unicode.begin(), unicode.begin() + 17));
    EXPECT_EQ(g_pInputWindow->Prompt().serial, 1u);
}

TEST_F(SpeechLine, TheLineShowsItsModePrefixAndHue) {
    joinParty();
    struct Row {
        std::u16string keys;
        std::u16string shown;
        uint16_t hue;
    };
    // The trailing "_" is part of the shown text. With two members, "/3" names nobody and leaves
    // the brackets empty, while "/2" finds Edda; the digit stays on the line in both cases.
    const Row rows[] = {
        {u"! Over", u"Yell: Over_", 0x02B2},  {u": waves", u"Emote: waves_", 0x0225},
        {u"/3 hi", u"Tell []: 3 hi_", 0x481}, {u"/2 hi", u"Tell [Edda]: 2 hi_", 0x481},
        {u"/hello", u"Party: hello_", 0x481}, {u"; x", u"Whisper: x_", 0x02B2},
    };
    for (const Row& row : rows) {
        type(row.keys);
        const CInputWindow::Shown shown = g_pInputWindow->Showing();
        EXPECT_EQ(shown.text, row.shown);
        EXPECT_EQ(shown.hue, row.hue);
        // Backspace to empty puts the line back in say mode.
        while (!g_pInputWindow->Text().empty()) type(u"\b");
        EXPECT_EQ(g_pInputWindow->Mode(), kSpeechModeSay);
    }
    ASSERT_NE(g_pInputGump, nullptr);
    EXPECT_TRUE(g_pInputGump->IsInputGump());

    // With text on the line the arrows are the line's, not the walk's; empty, they are not.
    type(u"a");
    // 0x26 is the virtual key code of the up arrow; a result of 1 means that the line took the
    // key.
    EXPECT_EQ(g_pInputWindow->OnKeyDown(0x26, 0), 1);
    type(u"\b");
    EXPECT_EQ(g_pInputWindow->OnKeyDown('Z', 0), 0);
}

// The argument is the milliseconds between redraws. Zero is treated as 1 to avoid dividing by it,
// and the division drops the remainder: 1000 / 3000 gives 0.
TEST(SpeechLineFrameRate, TwoRedrawsInOneMillisecondCountAsOneApart) {
    EXPECT_EQ(FramesPerSecond(0), 1000);
    EXPECT_EQ(FramesPerSecond(1), 1000);
    EXPECT_EQ(FramesPerSecond(50), 20);
    EXPECT_EQ(FramesPerSecond(3000), 0);
}

TEST(SpeechLineWords, GetNextWordTakesOneLowerCaseWordAndOneBlank) {
    std::string word;
    const char* line = "  Accept  now";
    // Both leading blanks are skipped, but only one of the two after the word is consumed, hence "
    // now". At the end of the line the result is an empty string, not null.
    const char* rest = GetNextWord(line, &word);
    EXPECT_EQ(word, "accept");
    EXPECT_STREQ(rest, " now");
    rest = GetNextWord(rest, &word);
    EXPECT_EQ(word, "now");
    EXPECT_STREQ(rest, "");
}

} // namespace
