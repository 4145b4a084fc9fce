// Server and character lists whose counts promise more than the message holds, or nothing: each is
// read only as far as its bytes go (the sanitizer build sees any read past them).
#include "net/net_test_hooks.h"
#include "support/login_sandbox.h"

#include <gtest/gtest.h>

namespace {

using vhtest::characterList;
using vhtest::putText;
using vhtest::serverList;
using vhtest::withLength;

class LoginMalformedLists : public vhtest::LoginSandbox {};

TEST_F(LoginMalformedLists, ServerListsAreClampedToTheirEntries) {
    struct Row {
        const char* what;
        std::vector<uint8_t> message;
        size_t shards;
        bool serversDown;
    };
    const Row rows[] = {
        {"count above the entries", serverList(9, 2), 2, false},
        {"count in the high byte only", serverList(0x0300, 3), 0, true},
        // Only a count of 0 means the servers are down; a negative one lists nothing to choose.
        {"negative low byte", serverList(0x00F0, 3), 0, false},
        {"the most negative low byte", serverList(0x0080, 3), 0, false},
        {"a count above entries the message does not hold", serverList(4, 0), 0, false},
        {"zero count", serverList(0, 2), 0, true},
        {"no count at all", withLength({0xA8, 0, 0, 0x05}), 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        SetMainConnection(new CClientSock());
        dispatch(row.message);
        EXPECT_EQ(LoginScreens::OfferedShards().size(), row.shards);
        for (const ShardChoice& choice : LoginScreens::OfferedShards())
            EXPECT_LE(choice.text.size(), kShardNameChars);
        if (row.serversDown) {
            EXPECT_EQ(boxText(),
                      "The Varenholt servers are currently down.  Please try again in a few moments.");
            EXPECT_EQ(LoginScreens::Shown(), LoginScreen::MainMenu);
        } else if (row.message.size() > 4 && row.shards == 0) {
            // Nothing to preselect: the reason, and back to the start without the connection.
            EXPECT_EQ(boxText(), "No shard is offered.");
            EXPECT_EQ(LoginScreens::Shown(), LoginScreen::MainMenu);
            EXPECT_FALSE(g_pClientSock->IsOpen());
        } else if (row.message.size() > 4) {
            EXPECT_EQ(boxText(), "");
            EXPECT_EQ(LoginScreens::Shown(), LoginScreen::ShardChoice);
            EXPECT_EQ(g_Login.shards.size(), row.shards);
        }
    }
}

TEST_F(LoginMalformedLists, CharacterListsAreClampedToTheirSlotsAndStarts) {
    struct Row {
        const char* what;
        std::vector<uint8_t> message;
        size_t starts;
        LoginScreen screen;
    };
    const Row rows[] = {
        {"start count above the entries", characterList({"Ayla"}, 40, 2), 2, LoginScreen::CharacterSelection},
        {"zero starts", characterList({"Ayla"}, 0, 3), 0, LoginScreen::CharacterSelection},
        // The message ends inside the second slot: the first stays, the rest are empty.
        {"cut inside the slots", characterList({"Ayla", "Bren"}, 2, 0, 80), 0,
         LoginScreen::CharacterSelection},
        {"no character at all", characterList({}, 1, 1), 1, LoginScreen::Profession},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        dispatch(row.message);
        EXPECT_EQ(g_Login.starts.size(), row.starts);
        EXPECT_EQ(LoginScreens::Shown(), row.screen);
        if (row.starts > 0) {
            EXPECT_EQ(g_Login.starts[0].text, "Solmarch: Gate 0");
        }
    }
    EXPECT_TRUE(g_Login.slots[0].name.empty());
}

TEST_F(LoginMalformedLists, OlderLoginReplyClampsItsCountsAndDropsStartsPlacedOutsideTheList) {
    std::vector<uint8_t> m(5 + 300 + 1 + 17 + 1 + 63 * 2);
    m[0] = 0x81;
    m[3] = 1;
    putText(m, 5, "Ayla");
    m[305] = 1;
    m[306] = 3;
    putText(m, 307, "Old Shard");
    m[323] = 200; // starts: two fit
    m[324] = 0;
    putText(m, 325, "Solmarch");
    putText(m, 356, "Inn");
    m[324 + 63] = 250; // placed outside the list
    putText(m, 325 + 63, "Tarn");
    dispatch(withLength(m));
    ASSERT_EQ(g_Login.shards.size(), 1u);
    EXPECT_EQ(g_Login.shards[0].name, "Old Shard");
    EXPECT_EQ(g_Login.slots[0].name, "Ayla");
    ASSERT_EQ(g_Login.starts.size(), 2u);
    int named = 0;
    for (const StartLocationEntry& start : g_Login.starts) named += start.text == "Solmarch: Inn" ? 1 : 0;
    EXPECT_EQ(named, 1);

    // A server count above what the message holds, and no start count left.
    m.resize(306 + 17);
    m[305] = 60;
    Login::Reset();
    dispatch(withLength(m));
    ASSERT_EQ(g_Login.shards.size(), 1u);
    EXPECT_TRUE(g_Login.starts.empty());
}

// The older reply's server names end in their time zone; the name is cut to what a shard shows
// first, and the zone is read from what the cut leaves.
TEST_F(LoginMalformedLists, OlderLoginReplyReadsTimeZonesFromTheCutNames) {
    // Each at most the field's 16 bytes.
    const std::vector<std::string> names = {"Atlantic Isle 10", "Bay 5", "Northshire -3", "Deep Harbour 12",
                                            "Plain"};
    std::vector<uint8_t> m(5 + 300 + 1 + 17 * names.size() + 1);
    m[0] = 0x81;
    m[305] = uint8_t(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        m[306 + 17 * k] = uint8_t(k + 1);
        putText(m, 307 + 17 * k, names[k]);
    }
    dispatch(withLength(m));
    struct Expected {
        std::string name;
        int8_t zone;
    };
    const Expected expected[] = {
        {"Atlantic Isle", 1}, {"Bay", 5}, {"Northshire", -3}, {"Deep Harbour", 12}, {"Plain", 0}};
    ASSERT_EQ(g_Login.shards.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(g_Login.shards[k].name, expected[k].name);
        EXPECT_EQ(g_Login.shards[k].timeZone, expected[k].zone);
    }
    EXPECT_EQ(LoginScreens::Shown(), LoginScreen::ShardChoice);
}

// A later shard's character list plays its first character at once. The play request may not fit
// the connection's send buffer: the loss logic then frees the record, and the handler must not
// touch it afterwards.
TEST_F(LoginMalformedLists, ACharacterListOnAShardConnectionSurvivesALostPlayRequest) {
    struct Row {
        const char* what;
        size_t queued; // bytes already in the send buffer
        bool lost;
    };
    const Row rows[] = {
        {"the request queued", 0, false},
        {"the send buffer full", CClientSock::kBufferSize - 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        // A log-in is under way: its loss shows the box.
        g_Login.active = true;
        auto connection = std::make_unique<CClientSock>();
        CClientSock* shard = connection.get();
        shard->m_shardConnection = 1;
        SetMainConnection(shard);
        if (row.queued > 0) shard->QueueSend(std::vector<uint8_t>(row.queued, 0));
        SetCurrentRecordForTest(AddShardRecord(std::move(connection), "Far shard"));
        dispatch(characterList({"Ayla"}, 0, 0));
        SetCurrentRecordForTest(nullptr);
        ASSERT_NE(g_pClientSock, nullptr);
        if (row.lost) {
            EXPECT_TRUE(ConnectionList().empty());
            EXPECT_EQ(boxText(), "Connection lost");
            EXPECT_FALSE(g_pClientSock->IsOpen());
        } else {
            ASSERT_EQ(ConnectionList().size(), 1u);
            // The record keeps the shard's name, by which the shard commands find it.
            EXPECT_EQ(ConnectionList()[0]->name, "Far shard");
            EXPECT_EQ(ConnectionList()[0]->characterName, "Ayla");
            EXPECT_EQ(g_pClientSock, shard);
            EXPECT_EQ(shard->SendCount(), 73u);
        }
    }
}

TEST(LoginShardOrder, NearestZoneFirstAndUnknownZonesLast) {
    std::vector<ShardListEntry> shards(3);
    shards[0].timeZone = -5;
    shards[1].timeZone = kUnknownTimeZone;
    shards[2].timeZone = 1;
    for (ShardListEntry& s : shards) s.distance = Login::TimeZoneDistance(s.timeZone, 0);
    EXPECT_EQ(Login::ShardOrder(shards), (std::vector<size_t>{2, 0, 1}));
}

} // namespace
