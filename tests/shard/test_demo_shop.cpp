// The villager's deals on the demo shard: a purchase the backpack's gold pays, one it cannot, and a
// trade accepted or called off.
#include "shard/demo_shop.h"
#include "shard/demo_trade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A purchase of one item: nine fixed bytes, the serial in four and the amount in two, both most
// significant byte first, which makes the 15 written in the length word.
Bytes purchase(uint32_t serial, uint16_t amount) {
    Bytes m = {0x3B, 0, 15, 0, 0, 2, 0, 2, 26};
    for (int s = 24; s >= 0; s -= 8) m.push_back(uint8_t(serial >> s));
    m.insert(m.end(), {uint8_t(amount >> 8), uint8_t(amount)});
    return m;
}

// Gives the amount of the first gold stack only; 0 can mean an empty stack or none.
uint16_t gold(const shard::DemoItemMoves& moves) {
    for (const shard::ContainedItemData& i : moves.backpack)
        if (i.graphic == shard::kDemoGoldGraphic) return i.amount;
    return 0;
}

// Two apples at 3 gold take the 100 down to 94. Twenty-one would cost 63, which the gold covers,
// so that refusal comes from her stock and not from the price.
TEST(DemoShop, ThePurchaseIsPaidFromTheBackpackOrRefusedWhenTheGoldIsShort) {
    const uint32_t apples = shard::kDemoVendorGoods[1].serial;
    const struct {
        const char* name;
        uint16_t amount;
        uint16_t goldAfter;
        uint8_t lastId, lastFlag;
    } cases[] = {
        {"two apples", 2, 94, 0x3B, 0},
        {"more than she has", 21, 100, 0x3B, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh state for each case, so one purchase cannot change the gold or stock of the next.
        shard::DemoShop shop;
        shard::DemoItemMoves moves;
        std::vector<std::string> failures;
        const Bytes bytes = purchase(apples, c.amount);
        shard::ClientMessage deal(bytes, failures);
        const std::vector<shard::Message> out = shard::DemoBuy(shop, moves, deal);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().Wire()[0], c.lastId);
        EXPECT_EQ(out.back().Wire()[7], c.lastFlag);
        EXPECT_EQ(gold(moves), c.goldAfter);
    }
    // With 5 gold, two apples at 3 gp are refused and the gold stays.
    shard::DemoShop shop;
    shard::DemoItemMoves moves;
    // Relies on the gold being the first item in the backpack; 5 is one short of the 6 that two
    // apples cost.
    moves.backpack[0].amount = 5;
    std::vector<std::string> failures;
    const Bytes bytes = purchase(apples, 2);
    shard::ClientMessage deal(bytes, failures);
    EXPECT_EQ(shard::DemoBuy(shop, moves, deal).back().Wire()[7], 1);
    EXPECT_EQ(gold(moves), 5);
}

TEST(DemoShop, AGivenItemOpensATradeThatEndsWithTheAppleOrTheItemBack) {
    // Action 2 accepts the trade and leaves the apple last in the backpack; action 1 calls it off
    // and brings the given item back.
    for (const uint8_t action : {uint8_t{2}, uint8_t{1}}) {
        shard::DemoTrade trade;
        shard::DemoItemMoves moves;
        shard::DemoWalker walker;
        // Sets up by hand what lifting the last item leaves behind: it is out of the backpack and
        // held.
        moves.lifted = moves.backpack.back();
        moves.backpack.pop_back();
        moves.holding = true;
        std::vector<std::string> failures;
        // Kept now, because the trade may change the lifted item before the final comparison.
        const uint32_t s = moves.lifted.serial;
        const Bytes drop = {
            0x08, uint8_t(s >> 24), uint8_t(s >> 16), uint8_t(s >> 8), uint8_t(s), 0, 0, 0, 0, 0, 0, 0, 0x02,
            0x00};
        shard::ClientMessage dropped(drop, failures);
        const std::vector<shard::Message> opened = shard::DemoDropOrTrade(trade, moves, walker, dropped);
        ASSERT_TRUE(trade.open);
        // Byte 3 of the message before the last is 0 for the opening; the first message of the
        // closing has 1 there.
        EXPECT_EQ(opened[opened.size() - 2].Wire()[3], 0);
        const Bytes answer = {0x6F, 0, 17, action, 0x40, 0, 3, 0x50, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        shard::ClientMessage said(answer, failures);
        const std::vector<shard::Message> closed = shard::DemoTradeAnswer(trade, moves, said);
        EXPECT_FALSE(trade.open);
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(closed.front().Wire()[3], 1);
        EXPECT_EQ(moves.backpack.back().serial, action == 2 ? shard::kDemoTradedApple : s);
        EXPECT_TRUE(failures.empty());
    }
}

} // namespace
