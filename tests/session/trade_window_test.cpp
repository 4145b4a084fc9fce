// Secure trade through the installed handler: 0x6F opens the window over the two trade containers,
// a click on the own accept box only proposes (0x6F action 2 out) and the server's action 2 ticks
// or clears the boxes, a changed offer's revert clears them again, and the trade ends by the
// server's action 1 or the partner's going. The messages are written here byte by byte.
#include "gump/gump_button.h"
#include "handlers_items_sandbox.h"
#include "session/session_services.h"
#include "windows/windows_trade_gump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::Wire;

constexpr uint32_t kPartner = 0x00000300;
const uint32_t kOwnBox = item(0x80), kPartnerBox = item(0x81);

Bytes trade(uint8_t action, uint32_t serial, uint32_t first, uint32_t second, const char* name = nullptr) {
    Wire w(0x6F, true);
    w.u8(action).u32(serial).u32(first).u32(second).u8(name != nullptr ? 1 : 0);
    if (name != nullptr)
        for (const char* c = name; *c != 0; ++c) w.u8(static_cast<uint8_t>(*c));
    if (name != nullptr) w.u8(0);
    return w.done();
}

class TradeWindow : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        dispatch(vhtest::mobileIncoming(kPartner, 400, vhtest::kX + 1, vhtest::kY + 1, {}));
        dispatch(vhtest::worldItem(kOwnBox, vhtest::kPack, vhtest::kX, vhtest::kY + 1));
        dispatch(vhtest::worldItem(kPartnerBox, vhtest::kPack, vhtest::kX, vhtest::kY + 2));
        dispatch(trade(0, kPartner, kOwnBox, kPartnerBox, "Edda the villager of the long name, too"));
        trade_ = FindTradeWindowOf(kOwnBox);
        ASSERT_NE(trade_, nullptr);
        sent();
    }
    Bytes proposal(uint32_t state) const {
        return Wire(0x6F, true).u8(2).u32(kOwnBox).u32(state).u32(0).u8(0).done();
    }
    void clickOwnBox() {
        trade_->ownCheck->HandleLButtonDown(2, 2);
        trade_->ownCheck->HandleLButtonUp(2, 2);
    }

    CTradeGump* trade_ = nullptr;
};

TEST_F(TradeWindow, OpensOverBothContainersWithThePartnersNameCut) {
    EXPECT_EQ(mobile(kPartner)->GetTradeWindow(), trade_);
    EXPECT_EQ(FindTradeWindowOf(kPartnerBox), trade_);
    ASSERT_NE(trade_->ownPane, nullptr);
    ASSERT_NE(trade_->partnerPane, nullptr);
    EXPECT_TRUE(trade_->ownPane->ownOfferPane);
    EXPECT_FALSE(trade_->partnerPane->ownOfferPane);
    EXPECT_EQ(trade_->partnerName, std::string("Edda the villager of the long n"));
    EXPECT_TRUE(trade_->partnerCheck->disabled);
    EXPECT_FALSE(trade_->IsDisposable());
}

TEST_F(TradeWindow, TheAcceptBoxProposesAndOnlyTheServerTicksItOrRevertsIt) {
    clickOwnBox();
    EXPECT_EQ(sent(), proposal(1));
    EXPECT_FALSE(trade_->ownCheck->isOn);

    dispatch(trade(2, kOwnBox, 1, 0));
    EXPECT_TRUE(trade_->ownCheck->isOn);
    EXPECT_FALSE(trade_->partnerCheck->isOn);
    dispatch(trade(2, kOwnBox, 1, 1));
    EXPECT_TRUE(trade_->partnerCheck->isOn);

    // An offer changed: the server clears both boxes.
    dispatch(vhtest::putIn({item(0x90), vhtest::kApple, 60, 60}, kPartnerBox));
    dispatch(trade(2, kOwnBox, 0, 0));
    EXPECT_FALSE(trade_->ownCheck->isOn);
    EXPECT_FALSE(trade_->partnerCheck->isOn);

    // The partner's box never answers the player.
    trade_->partnerCheck->HandleLButtonDown(2, 2);
    trade_->partnerCheck->HandleLButtonUp(2, 2);
    EXPECT_FALSE(trade_->partnerCheck->isOn);
    EXPECT_EQ(sent(), Bytes{});

    // Ticked by the server, a click proposes taking it back.
    dispatch(trade(2, kOwnBox, 1, 0));
    clickOwnBox();
    EXPECT_EQ(sent(), proposal(0));
    EXPECT_TRUE(trade_->ownCheck->isOn);
}

TEST_F(TradeWindow, BadMessagesChangeNothingAndTheServerOrThePartnersGoingEndsTheTrade) {
    const Bytes ignored[] = {
        Wire(0x6F, true).u8(2).u32(kOwnBox).u32(1).done(),
        Wire(0x6F, true).u8(1).done(),
        trade(1, item(0x999), 0, 0),
        trade(2, item(0x999), 1, 1),
        trade(9, kOwnBox, 1, 1),
        trade(0, item(0x999), kOwnBox, kPartnerBox),
    };
    for (const Bytes& m : ignored) dispatch(m);
    ASSERT_EQ(FindTradeWindowOf(kOwnBox), trade_);
    EXPECT_FALSE(trade_->ownCheck->isOn);

    // A right click asks; the window stays until the server closes it.
    trade_->HandleRButtonUp(5, 5);
    EXPECT_EQ(sent(), Wire(0x6F, true).u8(1).u32(kOwnBox).u32(0).u32(0).u8(0).done());
    ASSERT_EQ(FindTradeWindowOf(kOwnBox), trade_);
    dispatch(trade(1, kOwnBox, 0, 0));
    EXPECT_EQ(FindTradeWindowOf(kOwnBox), nullptr);
    EXPECT_EQ(mobile(kPartner)->GetTradeWindow(), nullptr);

    // Opened again, then the partner goes: the window goes and the trade is called off.
    dispatch(vhtest::worldItem(kOwnBox, vhtest::kPack, vhtest::kX, vhtest::kY + 1));
    dispatch(vhtest::worldItem(kPartnerBox, vhtest::kPack, vhtest::kX, vhtest::kY + 2));
    dispatch(trade(0, kPartner, kOwnBox, kPartnerBox));
    ASSERT_NE(FindTradeWindowOf(kOwnBox), nullptr);
    sent();
    dispatch(vhtest::deleteObject(kPartner));
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsTradeGump());
    EXPECT_EQ(sent(), Wire(0x6F, true).u8(1).u32(kOwnBox).u32(0).u32(0).u8(0).done());
}

TEST_F(TradeWindow, AnIgnoredPartnerIsRefusedAtOnceAndGetsNoWindow) {
    dispatch(trade(1, kOwnBox, 0, 0));
    ASSERT_EQ(FindTradeWindowOf(kOwnBox), nullptr);
    dispatch(vhtest::worldItem(kOwnBox, vhtest::kPack, vhtest::kX, vhtest::kY + 1));
    dispatch(vhtest::worldItem(kPartnerBox, vhtest::kPack, vhtest::kX, vhtest::kY + 2));
    sent();

    SessionAppServices services;
    services.isSerialIgnored = [](uint32_t serial) { return serial == kPartner; };
    SetSessionAppServices(services);
    dispatch(trade(0, kPartner, kOwnBox, kPartnerBox, "Edda"));
    SetSessionAppServices({});
    EXPECT_EQ(sent(), Wire(0x6F, true).u8(1).u32(kOwnBox).u32(0).u32(0).u8(0).done());
    EXPECT_EQ(FindTradeWindowOf(kOwnBox), nullptr);
    EXPECT_EQ(mobile(kPartner)->GetTradeWindow(), nullptr);
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsTradeGump());

    // Taken off the list, the same partner trades again.
    dispatch(trade(0, kPartner, kOwnBox, kPartnerBox, "Edda"));
    EXPECT_NE(FindTradeWindowOf(kOwnBox), nullptr);
    EXPECT_EQ(sent(), Bytes{});
}

} // namespace
