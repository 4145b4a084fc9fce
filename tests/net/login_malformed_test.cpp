// Server and character lists whose counts promise more than the message holds, or nothing: each is
// read only as far as its bytes go (the sanitizer build sees any read past them).
#include "support/login_sandbox.h"

#include <gtest/gtest.h>

namespace {

using vhtest::putText;
using vhtest::withLength;

class LoginMalformedLists : public vhtest::LoginSandbox {};

// Builds a 0xA8 message with a 6-byte head and 40 bytes per entry. The count is written as given,
// independent of the entries present, so serverList(9, 2) claims nine and holds 86 bytes. In an
// entry the index's low byte is at 1, the name starts at 2 and the time zone is at 35.
std::vector<uint8_t> serverList(uint16_t count, size_t entries) {
    std::vector<uint8_t> m(6 + 40 * entries);
    m[0] = 0xA8;
    m[3] = 0x05;
    m[4] = uint8_t(count >> 8);
    m[5] = uint8_t(count);
    for (size_t i = 0; i < entries; ++i) {
        m[6 + 40 * i + 1] = uint8_t(i);
        putText(m, 8 + 40 * i, "Shard number twenty" + std::to_string(i));
        m[6 + 40 * i + 35] = uint8_t(i); // time zone
    }
    return withLength(m);
}

TEST_F(LoginMalformedLists, ServerListsAreClampedToTheirEntries) {
    struct Row {
        const char* what;
        std::vector<uint8_t> message;
        size_t shards;
    };
    // The high byte of the count does not matter: 0x0300 over three entries offers none, where
    // clamping 768 would offer three. The low byte is signed: 0xF0 is -16 and offers none, where
    // 240 would also clamp to three.
    const Row rows[] = {
        {"count above the entries", serverList(9, 2), 2},
        {"count in the high byte only", serverList(0x0300, 3), 0},
        {"negative low byte", serverList(0x00F0, 3), 0},
        {"zero count", serverList(0, 2), 0},
        {"no count at all", withLength({0xA8, 0, 0, 0x05}), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        g_pClientSock = new CClientSock();
        dispatch(row.message);
        EXPECT_EQ(LoginScreens::OfferedShards().size(), row.shards);
        for (const ShardChoice& choice : LoginScreens::OfferedShards())
            EXPECT_LE(choice.text.size(), kShardNameChars);
        // The row without a count is only 4 bytes long, so the box text is checked just for
        // messages that reach past the fourth byte.
        if (row.shards == 0 && row.message.size() > 4) {
            EXPECT_EQ(boxText(),
                      "The Varenholt servers are currently down.  Please try again in a few moments.");
        }
    }
}

// Builds a 0xA9 message: name count at 3, five 60-byte slots from 4 to 303, start count at 304,
// then 63 bytes per start (index, two texts of 31). A sixth name would land on the start count, so
// pass at most five. A nonzero size cuts the message before withLength sees it; size 80 ends 16
// bytes into the second slot, which begins at 64.
std::vector<uint8_t> characterList(std::vector<std::string> names, uint8_t startCount, size_t starts,
                                   size_t size = 0) {
    std::vector<uint8_t> m(305 + 63 * starts);
    m[0] = 0xA9;
    m[3] = uint8_t(names.size());
    for (size_t i = 0; i < names.size(); ++i) putText(m, 4 + 60 * i, names[i]);
    m[304] = startCount;
    for (size_t j = 0; j < starts; ++j) {
        m[305 + 63 * j] = uint8_t(j);
        putText(m, 306 + 63 * j, "Solmarch");
        putText(m, 337 + 63 * j, "Gate " + std::to_string(j));
    }
    if (size != 0) m.resize(size);
    return withLength(m);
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
        // The two texts of a start entry are joined with a colon and a space.
        if (row.starts > 0) {
            EXPECT_EQ(g_Login.starts[0].text, "Solmarch: Gate 0");
        }
    }
    // The state left here is that of the last row, whose list has no names, so the first slot has
    // to be empty.
    EXPECT_TRUE(g_Login.slots[0].name.empty());
}

TEST_F(LoginMalformedLists, OlderLoginReplyClampsItsCountsAndDropsStartsPlacedOutsideTheList) {
    // Five head bytes, 300 bytes of slots, the shard count at 305, one 17-byte shard entry from
    // 306, the start count at 323 and two 63-byte starts from 324 make 450 bytes.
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
    // The list keeps room for both entries that fit, but the one placed at 250 fills neither, so a
    // single element carries a text.
    ASSERT_EQ(g_Login.starts.size(), 2u);
    int named = 0;
    for (const StartLocationEntry& start : g_Login.starts) named += start.text == "Solmarch: Inn" ? 1 : 0;
    EXPECT_EQ(named, 1);

    // A server count above what the message holds, and no start count left.
    m.resize(306 + 17);
    // The message now stops at byte 323, right after its single shard entry, so the byte that held
    // the start count is gone.
    m[305] = 60;
    Login::Reset();
    dispatch(withLength(m));
    ASSERT_EQ(g_Login.shards.size(), 1u);
    EXPECT_TRUE(g_Login.starts.empty());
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
    // The play request takes 73 bytes. With 8 bytes free it cannot be queued, which is the case
    // that loses the connection.
    const Row rows[] = {
        {"the request queued", 0, false},
        {"the send buffer full", CClientSock::kBufferSize - 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Login::Reset();
        auto connection = std::make_unique<CClientSock>();
        // Ownership moves into the record below, so this plain pointer is usable only while the
        // record lives. The lost branch therefore checks through g_pClientSock and leaves shard
        // alone.
        CClientSock* shard = connection.get();
        shard->m_shardConnection = 1;
        g_pClientSock = shard;
        if (row.queued > 0) shard->QueueSend(std::vector<uint8_t>(row.queued, 0));
        g_pCurrentRecord = AddShardRecord(std::move(connection), "Far shard");
        dispatch(characterList({"Ayla"}, 0, 0));
        g_pCurrentRecord = nullptr;
        ASSERT_NE(g_pClientSock, nullptr);
        if (row.lost) {
            EXPECT_TRUE(ConnectionList().empty());
            EXPECT_EQ(boxText(), "Connection lost");
            EXPECT_FALSE(g_pClientSock->IsOpen());
        } else {
            ASSERT_EQ(ConnectionList().size(), 1u);
            EXPECT_EQ(ConnectionList()[0]->name, "Ayla");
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
    // The distances are filled in first because ShardOrder receives only the entries, not the zone
    // to measure from. It returns indices into the list: zone 1 is nearer to 0 than -5 is, so
    // index 2 comes before 0.
    for (ShardListEntry& s : shards) s.distance = Login::TimeZoneDistance(s.timeZone, 0);
    EXPECT_EQ(Login::ShardOrder(shards), (std::vector<size_t>{2, 0, 1}));
}

} // namespace
