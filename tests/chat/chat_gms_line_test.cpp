/*
 * Checks the text protocol between the client and the messaging service, from bytes on a loopback
 * socket to stored messages and addresses. A scripted peer writes a line with serve(), the
 * client's socket passes it to GMS::HandleLine, and the effect shows in the Messenger globals, in
 * the recording service lambdas or in an answer read with received(). connect() has to come before
 * serve() and received(). The MessengerStore tests use no socket and call the parsers for
 * addresses, lists and dates directly. The stores are global, so tests that fill them also empty
 * them.
 */
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_store.h"
#include "core/game_flags.h"
#include "net/gms_sock.h"
#include "net/net_test_hooks.h"
#include "platform/net.h"
#include "support/socket_test_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vhtest;

// Widens one byte to one unit, which is right for ASCII text only.
std::u16string units(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// A line travels as 16-bit units, low byte first, closed by a zero unit: "/b" becomes 2F 00 62 00
// 00 00.
std::vector<uint8_t> wire(std::u16string_view line) {
    std::vector<uint8_t> out;
    for (char16_t c : line) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// The service lambdas in SetUp have no captures, so they record into globals. These outlive a test
// and are cleared before each one.
std::vector<std::u16string> g_systemTexts;
std::vector<std::u16string> g_gmLines;
int g_gmRequests = 0;
int g_redraws = 0;

// The second service as a scripted peer on 127.0.0.1: it writes lines and reads what the client sends.
class GMSLines : public ::testing::Test {
protected:
    void SetUp() override {
        plat::wsaStartup();
        Messenger::FreeMessages();
        g_systemTexts.clear();
        g_gmLines.clear();
        g_gmRequests = 0;
        g_redraws = 0;
        // gmChatOpen answers false, so a GM request is counted through askGMChat and a GM chat
        // line has no window to go to. The fixed account and character names show up again in the
        // signatures of the help emails.
        GMS::SetGMSServices({.accountName = [] { return std::string("acct"); },
                             .characterName = [] { return std::string("Mira"); },
                             .shardName = [] { return std::string(); },
                             .systemText = [](const char16_t* text) { g_systemTexts.emplace_back(text); },
                             .gmChatOpen = [] { return false; },
                             .askGMChat = [] { ++g_gmRequests; },
                             .addGMChatLine = [](std::u16string_view line) { g_gmLines.emplace_back(line); },
                             .messageListOpen = [] { return true; }});
        // Requests the store makes while it handles a reply go out through the real SendLine, so
        // the peer can read them.
        Messenger::SetStoreServices({.send = GMS::SendLine, .redrawViews = [] { ++g_redraws; }});
        SetGMSSockServices({.handleLine = GMS::HandleLine});
    }
    void TearDown() override {
        // The connection is reset while the services are still set, and wsaCleanup comes last to
        // pair with wsaStartup.
        ResetNet();
        GMS::SetGMSServices({});
        Messenger::SetStoreServices({});
        Messenger::FreeMessages();
        plat::wsaCleanup();
    }

    void connect() {
        ASSERT_TRUE(listener_.Valid());
        // Both ends run in this one thread, so the client has to start connecting before the
        // accept waits for it.
        ASSERT_TRUE(ConnectGMSSockForTest(kLoopback, listener_.Port()));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
    }
    // The peer's lines, polled through until the client has handled all of them.
    void serve(std::u16string_view line) {
        ASSERT_TRUE(peer_.Write(wire(line)));
        for (int i = 0; i < 200; ++i) {
            const uint64_t before = g_pGMSSock->ReceivedStats().bytes.Total();
            g_pGMSSock->SelectPoll();
            // ReceiveCount is also 0 before anything has arrived, so the poll must have taken in
            // bytes as well. With 200 tries and 2 ms between them the wait lasts at least 400 ms
            // before it fails.
            if (g_pGMSSock->ReceivedStats().bytes.Total() > before && g_pGMSSock->ReceiveCount() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "the line never arrived";
    }
    // Every line the client has sent so far, split at the zero units.
    std::vector<std::u16string> received() {
        for (int i = 0; i < 5; ++i) g_pGMSSock->FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Reading takes the bytes away from the peer, so each call returns only the lines sent
        // since the one before.
        const std::vector<uint8_t> bytes = peer_.ReadAvailable();
        // Starts with one empty line, and each zero unit opens another. Two finished lines thus
        // give three entries, the last one empty, and pop_back removes it; with no bytes at all
        // the result is an empty list.
        std::vector<std::u16string> lines(1);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
            if (c == 0)
                lines.emplace_back();
            else
                lines.back().push_back(c);
        }
        lines.pop_back();
        return lines;
    }

    TestListener listener_;
    TestPeer peer_;
};

TEST_F(GMSLines, BuildLineGivesEachCommandItsPrefixAndOnlyTextCommandsTheirText) {
    struct Case {
        int command;
        std::u16string_view text;
        std::u16string_view line;
    };
    // Commands 2, 9 and 13 drop their text. Command 7 follows its prefix with a line break instead
    // of a space, because its text is a block of header lines. Numbers outside the known range,
    // such as 16 and -3, fall back to ECHO.
    const Case cases[] = {
        {0, u"leaving", u"ECHO: leaving\r\n"},
        {1, u"http://a/", u"/g http://a/\r\n"},
        {2, u"ignored", u"/b \r\n"},
        {3, u"<1@d> <a> \"n\" (x)", u"/a <1@d> <a> \"n\" (x)\r\n"},
        {4, u"<a> \"n\" (x)", u"/d <a> \"n\" (x)\r\n"},
        {5, u"<a> \"n\" (x)", u"/v <a> \"n\" (x)\r\n"},
        {6, u"17", u"/r 17\r\n"},
        {7, u"To: x", u"/x\r\nTo: x\r\n"},
        {8, u"17", u"/o 17\r\n"},
        {9, u"ignored", u"/s \r\n"},
        {10, u"5 Gm", u"/i 5 Gm\r\n"},
        {11, u"5 Gm", u"/e 5 Gm\r\n"},
        {12, u"5 Gm hi", u"/m 5 Gm hi\r\n"},
        {13, u"ignored", u"/y \r\n"},
        {14, u"17 1", u"/j 17 1\r\n"},
        {15, u"", u"/q \r\n"},
        {16, u"odd", u"ECHO: odd\r\n"},
        {-3, u"neg", u"ECHO: neg\r\n"},
    };
    for (const Case& c : cases) {
        // BuildLine appends, so what the string already holds has to survive in front of the new
        // line.
        std::u16string out = u"kept";
        GMS::BuildLine(out, c.command, c.text);
        EXPECT_EQ(out, u"kept" + std::u16string(c.line)) << "command " << c.command;
    }
    // The table above may already have moved the state, so it is set back first. Building this
    // request is enough to change it; nothing has to be sent.
    Messenger::g_MessageListState = Messenger::kNotAvailable;
    std::u16string out;
    GMS::BuildLine(out, GMS::kGetMessageList, {});
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kRequested);
}

TEST_F(GMSLines, NothingIsQueuedWithoutAConnectedServiceAndLongTextsAreCut) {
    EXPECT_FALSE(GMS::SendLine(GMS::kGetMessageList, {}));
    // A socket object that is not connected must refuse just as a missing one does, and must leave
    // nothing queued for later.
    g_pGMSSock = std::make_unique<CGMSSock>();
    EXPECT_FALSE(GMS::SendConverted(GMS::kGMChatLine, "1 Gm hello"));
    EXPECT_EQ(g_pGMSSock->SendCount(), 0u);

    connect();
    EXPECT_TRUE(GMS::SendConverted(GMS::kGMChatLine, "1 Gm hello"));
    EXPECT_TRUE(GMS::SendLine(GMS::kEcho, std::u16string(40000, u'a')));
    const std::vector<std::u16string> lines = received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"/m 1 Gm hello\r\n");
    // The cut comes out of the text and not the ending: 40000 units are shortened to fit the
    // limit, yet the line still closes with a line break.
    EXPECT_LE(lines[1].size(), GMS::kMaxLineUnits);
    EXPECT_TRUE(lines[1].starts_with(u"ECHO: aaa"));
    EXPECT_TRUE(lines[1].ends_with(u"a\r\n"));
}

TEST_F(GMSLines, IncomingLinesOfEachKind) {
    connect();
    // This notice makes the client ask for the message list by itself.
    serve(u"/P  ");
    EXPECT_EQ(received(), std::vector<std::u16string>{u"/s \r\n"});
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kRequested);

    // The name is everything after the number, spaces included.
    serve(u"/i  42 Game Master Ann");
    EXPECT_EQ(g_gmRequests, 1);
    EXPECT_EQ(GMS::g_GMId, 42u);
    EXPECT_EQ(GMS::g_GMName, u"Game Master Ann");

    // Only the text up to the first line break is shown.
    serve(u"/K Line one\r\nline two");
    EXPECT_EQ(g_systemTexts, std::vector<std::u16string>{u"Line one"});

    // No GM chat window: the line is dropped.
    serve(u"/m  42 Ann hi");
    EXPECT_TRUE(g_gmLines.empty());

    // Too long, unknown, and too short lines change nothing.
    serve(u"/p  " + std::u16string(GMS::kMaxIncomingUnits, u'x'));
    serve(u"/z  what");
    serve(u"/");
    EXPECT_TRUE(received().empty());
}

TEST_F(GMSLines, MessageListAndBodiesFromThePeer) {
    connect();
    // An entry is an id line followed by its fields. The second one uses bare line feeds and other
    // letter case in the field names and must be read like the rest. Entry 9 is a notice and is
    // not stored, so four entries leave three messages.
    serve(u"/s  7\r\nTo: <a@d> \"Bo\" (friend)\r\nFrom: <me@d> \"Mira\" (x)\r\n"
          u"Date: Mon, Jan 05 10:00:00 2004 -0500\r\nSubject: later\r\nRead: 1\r\n"
          u"3\r\nto: <a@d> \"Bo\" (friend)\nfrom: \"Cy\" <c@d>\nDATE: Sun, Dec 28 10:00:00 2003 GMT\n"
          u"Subject: earlier\nRead: 0\n"
          u"9\r\nFrom: \"0\"<0@0>(0)\r\nSubject: NEW_ADDRESS list\r\n"
          u"2\r\nTo: <z@d> \"Al\" ()\r\nSubject: first by name\r\nRead: 1\r\n");
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kReceived);
    ASSERT_EQ(Messenger::g_Messages.size(), 3u);
    // Sorted by the To name first: Al (2) comes before Bo, although it arrived last.
    EXPECT_EQ(Messenger::g_Messages[0]->id, 2u);
    // Same to name: by time, across the new year.
    EXPECT_EQ(Messenger::g_Messages[1]->id, 3u);
    EXPECT_EQ(Messenger::g_Messages[2]->id, 7u);
    // A reference to the stored message, not a copy, so the body that arrives later can be checked
    // through it.
    const MessengerMessage& earlier = *Messenger::g_Messages[1];
    EXPECT_EQ(earlier.fromName, u"Cy");
    EXPECT_EQ(earlier.fromAddress, u"c@d");
    EXPECT_EQ(earlier.toDescription, u"friend");
    EXPECT_EQ(earlier.displayDate, u"12/28/03");
    EXPECT_EQ(Messenger::g_Messages[2]->displayDate, u"1/5/04");
    // Only id 3 has Read: 0, and the whole list gives one notice and one redraw, not one for each
    // message.
    EXPECT_EQ(Messenger::CountUnreadMessages(), 1);
    EXPECT_EQ(g_systemTexts, std::vector<std::u16string>{u"You have a new message."});
    EXPECT_EQ(g_redraws, 1);
    // The address notice is deleted on the service, and the book asked for after the whole list.
    EXPECT_EQ(received(), (std::vector<std::u16string>{u"/o 9\r\n", u"/b \r\n"}));

    // The body starts after the empty line that ends the headers and stops at a line holding a
    // single dot. Without that dot, as for id 7, it runs to the end of the reply.
    serve(u"/r  3\r\nTo: x\r\n\r\nHello\r\nthere\r\n.\r\n");
    EXPECT_TRUE(earlier.bodyLoaded);
    EXPECT_EQ(earlier.body, u"Hello\r\nthere");
    serve(u"/r  7\r\nTo: x\r\n\r\nno terminator");
    EXPECT_EQ(Messenger::g_Messages[2]->body, u"no terminator");
    // Id 8 is not in the store and the reply for id 2 is DEAD. Neither fills a body, and the two
    // together lead to exactly one new request for the list.
    serve(u"/r  8\r\nTo: x\r\n\r\nunknown");
    serve(u"/r  2\r\nDEAD\r\n");
    EXPECT_FALSE(Messenger::g_Messages[0]->bodyLoaded);
    EXPECT_EQ(received(), std::vector<std::u16string>{u"/s \r\n"});
}

TEST_F(GMSLines, AddressBookFromThePeerSortsSpecialEntriesFirst) {
    connect();
    // The description \x03 marks Svc as special and puts it first; the others follow by name. Of
    // the two Beas the aunt at a@d comes before the cousin at b@d, although she arrived later. The
    // dot ends the book, so the entry after it is not read.
    serve(u"/b  <b@d> \"Bea\" (cousin)\r\n<z@d> \"Zed\" ()\r\n<s@d> \"Svc\" (\x03)\r\n<a@d> \"Bea\" "
          u"(aunt)\r\n.\r\n"
          u"<late@d> \"After\" ()\r\n");
    ASSERT_EQ(Messenger::g_AddressBook.size(), 4u);
    EXPECT_EQ(Messenger::g_AddressBook[0]->name, u"Svc");
    EXPECT_TRUE(Messenger::g_AddressBook[0]->special);
    EXPECT_EQ(Messenger::g_AddressBook[1]->description, u"aunt");
    EXPECT_EQ(Messenger::g_AddressBook[2]->description, u"cousin");
    EXPECT_EQ(Messenger::g_AddressBook[3]->name, u"Zed");
    // A second book replaces the first.
    serve(u"/b  <q@d> \"Q\" ()\r\n.");
    ASSERT_EQ(Messenger::g_AddressBook.size(), 1u);
    EXPECT_EQ(Messenger::g_AddressBook[0]->address, u"q@d");
}

TEST(MessengerStore, ExtractAddressPartIsBounded) {
    EXPECT_EQ(Messenger::ExtractAddressPart(u"\"Ann\" <a@b> (desc)", u'<', 256), u"a@b");
    EXPECT_EQ(Messenger::ExtractAddressPart(u"\"Ann\" <a@b> (desc)", u'"', 256), u"Ann");
    // The limit counts one place more than it returns: 3 gives the two units "de".
    EXPECT_EQ(Messenger::ExtractAddressPart(u"\"Ann\" <a@b> (desc)", u'(', 3), u"de");
    // The search for the opener stops at the line end, so a bracket on the next line is not found.
    // A missing closer ends the part at a carriage return or at the end of the text.
    EXPECT_EQ(Messenger::ExtractAddressPart(u"no opener\r\n<late>", u'<', 256), u"");
    EXPECT_EQ(Messenger::ExtractAddressPart(u"<open to the end", u'<', 256), u"open to the end");
    EXPECT_EQ(Messenger::ExtractAddressPart(u"<cut\rhere>", u'<', 256), u"cut");
}

TEST(MessengerStore, FullStoresIgnoreTheRestOfAReply) {
    Messenger::FreeMessages();
    std::u16string list;
    // 2005 entries have to be more than kMaxStored for this test to reach the limit; raise the
    // count if the limit grows.
    for (int id = 1; id <= 2005; ++id) list += units(std::to_string(id) + "\r\nSubject: s\r\n");
    Messenger::ParseMessageList(list);
    EXPECT_EQ(Messenger::g_Messages.size(), Messenger::kMaxStored);
    // Indexes below zero or past the end are ignored and remove nothing.
    Messenger::DeleteMessageEntry(-1);
    Messenger::DeleteMessageEntry(5000);
    EXPECT_EQ(Messenger::g_Messages.size(), Messenger::kMaxStored);
    Messenger::FreeMessages();
    EXPECT_TRUE(Messenger::g_Messages.empty());
}

TEST(MessengerStore, DatesWithZonesLeapYearsAndGarbage) {
    struct Case {
        std::string_view text;
        int32_t result;
        int year, mon, day, hour, min;
    };
    // Results are in GMT: 10:00 at -0500 becomes 15:00, and 23:00 PDT on 31 December becomes 06:00
    // on 1 January of the next year. No zone counts as GMT. The weekday is not compared with the
    // date, since 1 July 2003 was a Tuesday and passes as Sun. Codes: -1 for blank text, -2 for
    // missing parts, -3 for an unknown month or zone, -4 for a number out of range.
    const Case cases[] = {
        {"Mon, Jan 05 10:00:00 2004 -0500", 0, 2004, 0, 5, 15, 0},
        {"  Tue, Feb 29 23:30:00 2000 +0130", 0, 2000, 1, 29, 22, 0},
        {"Thu, Dec 31 23:00:00 2026 PDT", 0, 2027, 0, 1, 6, 0},
        {"Sat, Mar 01 00:00:00 2025 EST", 0, 2025, 2, 1, 5, 0},
        {"Sun, Jun 01 12:00:00 2003", 0, 2003, 5, 1, 12, 0},
        {"Sun, Jul 01 12:00:00 2003 Z", 0, 2003, 6, 1, 12, 0},
        {"Sun, Jul 01 12:00:00 2003 J", -3, 0, 0, 0, 0, 0},
        {"Sun, Jul 01 12:00:00 2003 +01300", -3, 0, 0, 0, 0, 0},
        {"Sun, Jul 01 12:00:00 2003 +13x0", -3, 0, 0, 0, 0, 0},
        {"Sun, Jul 01 12:00:00 2003 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", -3, 0, 0, 0, 0, 0},
        {"Sun, Xyz 01 12:00:00 2003 GMT", -3, 0, 0, 0, 0, 0},
        {"Sun, Jul 01 12:00", -2, 0, 0, 0, 0, 0},
        {"Sun,", -2, 0, 0, 0, 0, 0},
        {"   ", -1, 0, 0, 0, 0, 0},
        {"", -1, 0, 0, 0, 0, 0},
        {"Sun, Jul 99 12:00:00 2003 GMT", -4, 0, 0, 0, 0, 0},
        {"Sun, Jul 01 12:00:00 99999999999999 GMT", -4, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::tm out{};
        ASSERT_EQ(Messenger::ParseMessageDate(out, c.text), c.result) << c.text;
        // Failed rows have no date to compare; their zeros are only fillers.
        if (c.result != 0) continue;
        EXPECT_EQ(out.tm_year + 1900, c.year) << c.text;
        // tm_mon counts from 0, so 1 in the table is February.
        EXPECT_EQ(out.tm_mon, c.mon) << c.text;
        EXPECT_EQ(out.tm_mday, c.day) << c.text;
        EXPECT_EQ(out.tm_hour, c.hour) << c.text;
        EXPECT_EQ(out.tm_min, c.min) << c.text;
    }
    // Across a leap day the sort time counts the day: 28 Feb to 1 Mar 2004 is two days.
    std::tm a{}, b{};
    ASSERT_EQ(Messenger::ParseMessageDate(a, "Sat, Feb 28 00:00:00 2004 GMT"), 0);
    ASSERT_EQ(Messenger::ParseMessageDate(b, "Mon, Mar 01 00:00:00 2004 GMT"), 0);
    EXPECT_EQ(Messenger::CalendarSeconds(b) - Messenger::CalendarSeconds(a), 2 * 86400);
    // A year of 365 days would put 1 Jan 2005 before 31 Dec 2004 + one day; the calendar does not.
    ASSERT_EQ(Messenger::ParseMessageDate(a, "Fri, Dec 31 23:59:59 2004 GMT"), 0);
    ASSERT_EQ(Messenger::ParseMessageDate(b, "Sat, Jan 01 00:00:00 2005 GMT"), 0);
    // Counting 365 days for every year would give both dates the same day number, because 2004 has
    // 366, and the difference would be 1 - 86400 = -86399.
    EXPECT_EQ(Messenger::CalendarSeconds(b) - Messenger::CalendarSeconds(a), 1);
}

TEST_F(GMSLines, HelpEmailGoesOutAtOnceSignedByThePlayer) {
    connect();
    // The serial becomes the part of the sender's address before the @, here 0 and 1234 in the
    // second email.
    g_PlayerSerial = 0;
    GMS::SendHelpEmail({.address = u"help@d",
                        .name = u"Help",
                        .subject = u"Stuck",
                        .body = u"I am stuck.",
                        .title = u"Help Email",
                        .senderId = {}});
    g_PlayerSerial = 1234;
    // useAccountName signs with the account name in place of the character's. The title of the
    // first email does not appear in what is sent.
    GMS::SendHelpEmail({.address = u"help@d",
                        .name = u"Help",
                        .useAccountName = true,
                        .subject = u"S",
                        .body = u"B",
                        .title = {},
                        .senderId = {}});
    // The serial is global, so it is put back for the tests that follow; both emails are already
    // built by now.
    g_PlayerSerial = 0;
    EXPECT_EQ(received(),
              (std::vector<std::u16string>{
                  u"/x\r\nTo: <help@d> \"Help\" (dummy)\r\nFrom: <0@messenger.varenholt.net> \"Mira of "
                  u"Nowhere\"\r\nSubject: Stuck\r\n\r\nI am stuck.\r\n",
                  u"/x\r\nTo: <help@d> \"Help\" (dummy)\r\nFrom: <1234@messenger.varenholt.net> "
                  u"\"acct\"\r\nSubject: S\r\n\r\nB\r\n"}));
}

} // namespace
