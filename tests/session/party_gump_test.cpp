// The party window's buttons against a connection: what each sends, and what the window's list and
// buttons do as the party's member list changes.
#include "gump/gump_button.h"
#include "gump/gump_input_window.h"
#include "gump/gump_test_hooks.h"
#include "handlers_world_sandbox.h"
#include "windows/windows_party_gump.h"
#include "windows/windows_party_list.h"

#include <algorithm>

namespace vhtest {
namespace {

constexpr uint32_t kVillager = 0x00000200;

Bytes memberList(std::initializer_list<uint32_t> serials) {
    Wire w(0xBF, true);
    w.u16(6).u8(1).u8(serials.size());
    for (const uint32_t s : serials) w.u32(s);
    return w.done();
}

// The client's party messages (0xBF 6) among what it sent: action and the rest of each.
std::vector<Bytes> partyMessages(const Bytes& sent) {
    std::vector<Bytes> out;
    for (size_t i = 0; i + 3 <= sent.size();) {
        const size_t length = sent[i] == 0x34 ? 10 : (size_t(sent[i + 1]) << 8 | sent[i + 2]);
        if (length == 0 || i + length > sent.size()) break;
        if (sent[i] == 0xBF) out.emplace_back(sent.begin() + long(i) + 5, sent.begin() + long(i + length));
        i += length;
    }
    return out;
}

class PartyWindow : public WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        PartyList::Reset();
        SetInputWindowForTest(std::make_unique<CInputWindow>());
    }
    void TearDown() override {
        delete g_pPartyGump;
        g_pInputWindow.reset();
        PartyList::Reset();
        WorldHandlerSandbox::TearDown();
    }
    static int kickButtons() {
        return static_cast<int>(std::count_if(g_pPartyGump->kickButtons.begin(),
                                              g_pPartyGump->kickButtons.end(),
                                              [](const CButtonGump* b) { return b != nullptr; }));
    }
};

TEST_F(PartyWindow, WithoutAPartyThePlayerLeadsButHasNoOneToLeaveOrTell) {
    ASSERT_NE(OpenPartyGump(), nullptr);
    EXPECT_EQ(OpenPartyGump(), g_pPartyGump) << "one window at a time";
    EXPECT_EQ(kickButtons(), 10);
    EXPECT_NE(g_pPartyGump->inviteButton, nullptr);
    g_pPartyGump->HandleButtonPress(PartyGump::kLeave);
    g_pPartyGump->HandleButtonPress(PartyGump::kTellFirst + 2);
    g_pPartyGump->HandleButtonPress(PartyGump::kTellParty);
    EXPECT_TRUE(partyMessages(sent()).empty());
    EXPECT_EQ(g_pInputWindow->Text(), u"") << "an empty slot leaves the speech line alone";
    g_pPartyGump->HandleButtonPress(PartyGump::kInvite);
    EXPECT_EQ(partyMessages(sent()), (std::vector<Bytes>{{1, 0, 0, 0, 0}})) << "the server asks for a target";
}

TEST_F(PartyWindow, TheLeadersButtonsFollowTheMemberList) {
    OpenPartyGump();
    dispatch(memberList({kVillager, kPlayer}));
    EXPECT_EQ(kickButtons(), 0);
    EXPECT_EQ(g_pPartyGump->inviteButton, nullptr);
    dispatch(memberList({kPlayer, kVillager}));
    EXPECT_EQ(kickButtons(), 10);
    EXPECT_NE(g_pPartyGump->inviteButton, nullptr);
}

TEST_F(PartyWindow, TellKickAndLeave) {
    dispatch(memberList({kPlayer, kVillager}));
    sent();
    OpenPartyGump();
    g_pPartyGump->HandleButtonPress(PartyGump::kTellFirst + 1);
    EXPECT_EQ(g_pInputWindow->Text(), u"2 ");
    EXPECT_EQ(g_pInputWindow->Mode(), kSpeechModeParty);

    // A kicked member leaves every slot at once, before the server's list says so.
    PartyList::SetMember(5, kVillager, "again");
    g_pPartyGump->HandleButtonPress(PartyGump::kKickFirst + 1);
    EXPECT_FALSE(PartyList::IsMember(kVillager));
    g_pPartyGump->HandleButtonPress(PartyGump::kLeave);
    EXPECT_EQ(partyMessages(sent()), (std::vector<Bytes>{{2, 0, 0, 2, 0}, {2, 0, 0, 1, 0}}));
}

TEST_F(PartyWindow, CanLootIsSentOnlyByOkayAndOnlyInAParty) {
    // Not in a party: the choice is kept, nothing is sent.
    OpenPartyGump();
    g_pPartyGump->canLootSwitch->isOn = false;
    g_pPartyGump->HandleButtonPress(PartyGump::kCloseKeep);
    EXPECT_EQ(g_pPartyGump, nullptr);
    EXPECT_EQ(PartyList::CanLoot(), 0);
    EXPECT_TRUE(partyMessages(sent()).empty());

    dispatch(memberList({kPlayer, kVillager}));
    sent();
    // Cancel keeps the old choice and sends nothing.
    OpenPartyGump();
    g_pPartyGump->canLootSwitch->isOn = true;
    g_pPartyGump->HandleButtonPress(PartyGump::kCloseOnly);
    EXPECT_EQ(PartyList::CanLoot(), 0);
    EXPECT_TRUE(partyMessages(sent()).empty());
    // Okay with a changed choice in a party sends it.
    OpenPartyGump();
    g_pPartyGump->canLootSwitch->isOn = true;
    g_pPartyGump->HandleButtonPress(PartyGump::kCloseKeep);
    EXPECT_EQ(PartyList::CanLoot(), 1);
    EXPECT_EQ(partyMessages(sent()), (std::vector<Bytes>{{6, 1}}));
}

} // namespace
} // namespace vhtest
