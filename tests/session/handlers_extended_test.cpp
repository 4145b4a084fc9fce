// The extended message 0xBF through the installed handler: each sub-command whole, cut short and
// with bytes to spare; then the party's list, messages and invitation as the server sends them.
#include "chat/chat_party_chat.h"
#include "handlers_world_sandbox.h"
#include "windows/windows_party_list.h"
#include "world/world_map_manager.h"
#include "world/world_player_mobile.h"

#include <functional>
#include <string>

namespace vhtest {
namespace {

constexpr uint32_t kVillager = 0x00000200;
constexpr uint32_t kStranger = 0x00000300;

Wire extended(uint16_t sub) {
    Wire w(0xBF, true);
    w.u16(sub);
    return w;
}

Bytes memberList(std::initializer_list<uint32_t> serials, int claimed = -1) {
    Wire w = extended(6);
    w.u8(1).u8(claimed < 0 ? serials.size() : static_cast<size_t>(claimed));
    for (const uint32_t s : serials) w.u32(s);
    return w.done();
}

Bytes memberRemoved(uint32_t removed, std::initializer_list<uint32_t> remaining) {
    Wire w = extended(6);
    w.u8(2).u8(remaining.size()).u32(removed);
    for (const uint32_t s : remaining) w.u32(s);
    return w.done();
}

Bytes partyText(uint32_t sender, std::u16string_view text, bool terminated = true) {
    Wire w = extended(6);
    w.u8(4).u32(sender);
    for (const char16_t u : text) w.u16(u);
    if (terminated) w.u16(0);
    return w.done();
}

// The same message with its length word fixed after cutting or growing it.
Bytes resized(Bytes message, size_t size) {
    message.resize(size, 0xAB);
    message[1] = static_cast<uint8_t>(message.size() >> 8);
    message[2] = static_cast<uint8_t>(message.size());
    return message;
}

std::vector<uint32_t> members() {
    std::vector<uint32_t> out;
    for (int i = 0; i < PartyList::kMaxMembers; ++i) out.push_back(PartyList::GetMember(i)->serial);
    return out;
}

// The 0x34 status queries among what the client sent, by serial.
std::vector<uint32_t> statusQueries(const Bytes& sent) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 10 <= sent.size();) {
        if (sent[i] != 0x34) break;
        out.push_back(uint32_t(sent[i + 6]) << 24 | uint32_t(sent[i + 7]) << 16 | uint32_t(sent[i + 8]) << 8 |
                      sent[i + 9]);
        i += 10;
    }
    return out;
}

class ExtendedMessage : public WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        PartyList::Reset();
    }
    void TearDown() override {
        delete g_pPartyChatGump;
        PartyList::Reset();
        WorldHandlerSandbox::TearDown();
    }
    static std::vector<uint32_t> takeKeys() {
        std::vector<uint32_t> keys;
        for (int i = 0; i < CPlayerMobile::kWalkKeys; ++i) keys.push_back(g_pPlayerObject->TakeWalkKey());
        return keys;
    }
};

TEST_F(ExtendedMessage, EverySubCommandWholeShortAndOverLong) {
    struct Row {
        const char* what;
        Bytes message;
        // True when the message took effect.
        std::function<bool()> applied;
    };
    const std::vector<Row> rows = {
        {"1 walk keys", extended(1).u32(11).u32(12).u32(13).u32(14).u32(15).done(),
         [] {
             return takeKeys() == std::vector<uint32_t>{11, 12, 13, 14, 15};
         }},
        {"2 add walk key", extended(2).u32(77).done(), [] { return takeKeys()[0] == 77; }},
        {"6/1 member list", memberList({kPlayer, kVillager}), [] { return PartyList::IsMember(kVillager); }},
        {"6/7 invitation", extended(6).u8(7).u32(kVillager).done(),
         [] {
             return PartyList::GetInvitation().pending && PartyList::GetInvitation().inviter == kVillager;
         }},
        {"8 facet", extended(8).u8(1).done(),
         [] { return g_CurrentFacet == 1 && MapManager::GetFacet() == 1; }},
        {"3 help e-mail", extended(3).done(), nullptr},
        {"4 close server gump", extended(4).u32(0x1234).u32(1).done(), nullptr},
        {"17 difference lists", extended(17).u32(0).u32(0).u32(0).u32(0).done(), nullptr},
        {"16 properties of an unknown object",
         extended(16).u32(0x40000999).u32(500000).u32(0xFFFFFFFF).done(), nullptr},
        {"0 ignored", extended(0).u32(1).done(), nullptr},
        {"18 ignored", extended(18).u32(1).done(), nullptr},
    };
    for (const Row& row : rows) {
        Bytes whole = row.message;
        if (row.what[0] == '3') whole = resized(whole, whole.size() + 32 * 3 + 128);
        const struct {
            const char* form;
            Bytes bytes;
            bool takes;
        } forms[] = {{"whole", whole, true},
                     {"over-long", resized(whole, whole.size() + 7), true},
                     {"short", resized(whole, whole.size() - 1), false},
                     {"sub-command cut", resized(whole, 4), false}};
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(row.what) + ", " + form.form);
            PartyList::Reset();
            g_CurrentFacet = 0;
            MapManager::SetFacet(0);
            takeKeys();
            dispatch(form.bytes);
            if (row.applied) {
                EXPECT_EQ(row.applied(), form.takes);
            }
        }
    }
}

TEST_F(ExtendedMessage, WalkKeysOfASecondaryConnectionStayInItsRecord) {
    ShardRecord* const record = g_pCurrentRecord;
    CClientSock* const main = g_pClientSock;
    SetMainConnection(nullptr);
    dispatch(extended(1).u32(1).u32(2).u32(3).u32(4).u32(5).done());
    dispatch(extended(8).u8(2).done());
    SetMainConnection(main);
    EXPECT_EQ(takeKeys(), std::vector<uint32_t>(5, 0));
    EXPECT_EQ((std::vector<uint32_t>(record->walkKeys.begin(), record->walkKeys.end())),
              (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(record->facet, 2);
    EXPECT_EQ(MapManager::GetFacet(), 0);
}

TEST_F(ExtendedMessage, PartyListUpdates) {
    // Add: the leader first; an unknown mobile shows as not online and is still asked about.
    dispatch(mobileIncoming(kVillager, 400, kX + 1, kY, {}));
    sent();
    dispatch(memberList({kPlayer, kVillager, kStranger}));
    EXPECT_EQ(members(), (std::vector<uint32_t>{kPlayer, kVillager, kStranger, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PartyList::GetMember(2)->name, "<Not Online>");
    EXPECT_EQ(statusQueries(sent()), (std::vector<uint32_t>{kPlayer, kVillager, kStranger}));
    EXPECT_TRUE(PartyList::IsLeader());
    EXPECT_FALSE(PartyList::IsMember(0)) << "an empty slot makes no one a member";

    // Remove one member: the rest are stored again.
    dispatch(memberRemoved(kStranger, {kPlayer, kVillager}));
    EXPECT_EQ(members(), (std::vector<uint32_t>{kPlayer, kVillager, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(statusQueries(sent()), (std::vector<uint32_t>{kPlayer, kVillager}));

    // Down to one member: the player left, so the party is over and the player may lead a new one.
    dispatch(memberRemoved(kPlayer, {kVillager}));
    EXPECT_EQ(members(), std::vector<uint32_t>(10, 0));
    EXPECT_TRUE(PartyList::IsLeader());

    // Another leads: the player may not kick; the leader's leaving disbands the party.
    dispatch(memberList({kVillager, kPlayer}));
    EXPECT_FALSE(PartyList::IsLeader());
    dispatch(memberRemoved(kVillager, {kPlayer}));
    EXPECT_EQ(members(), std::vector<uint32_t>(10, 0));
    EXPECT_TRUE(PartyList::IsLeader());

    // Twelve claimed: ten kept.
    dispatch(memberList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(members(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A count the message does not hold: only what it holds.
    dispatch(memberList({kPlayer, kVillager}, 200));
    EXPECT_EQ(members(), (std::vector<uint32_t>{kPlayer, kVillager, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ExtendedMessage, PartyMessagesReachThePartyChat) {
    dispatch(mobileIncoming(kVillager, 400, kX + 1, kY, {}));
    dispatch(memberList({kPlayer, kVillager}));
    PartyList::SetMember(1, kVillager, "Villager");
    ASSERT_NE(OpenPartyChat(), nullptr);
    const size_t before = g_pPartyChatGump->pane.textBox->Lines().size();

    dispatch(partyText(kVillager, u"well met"));
    // A text without its zero ends at the message's end, and nothing past it is read.
    dispatch(partyText(kVillager, u"cut", false));
    // A stranger's line is not shown as the party's.
    dispatch(partyText(kStranger, u"hello"));

    const auto& lines = g_pPartyChatGump->pane.textBox->Lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].text, u"[Villager]: well met");
    EXPECT_EQ(lines[before + 1].text, u"[Villager]: cut");
}

} // namespace
} // namespace vhtest
