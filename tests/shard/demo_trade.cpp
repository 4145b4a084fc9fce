// The villager's secure trade on the demo shard.
#include "shard/demo_trade.h"

#include "shard/demo_shop.h"

namespace shard {

namespace {

constexpr uint16_t kTradeBoxGraphic = 3701;
constexpr uint8_t kOpen = 0, kClose = 1, kAccept = 2;

Message tradeMessage(uint8_t action, uint32_t serial, uint32_t first, uint32_t second, const char* name) {
    Message m(0x6F);
    // The flag byte is 1 only when a name follows. The width of length plus one makes Text add the
    // closing zero.
    m.U8(action).U32(serial).U32(first).U32(second).U8(name != nullptr ? 1 : 0);
    if (name != nullptr) m.Text(name, std::char_traits<char>::length(name) + 1);
    return m;
}

Message removal(uint32_t serial) {
    Message m(0x1D);
    m.U32(serial);
    return m;
}

} // namespace

std::vector<Message> DemoDropOrTrade(DemoTrade& trade, DemoItemMoves& moves, const DemoWalker& walker,
                                     ClientMessage& drop) {
    // Offset 10 holds the drop's destination. While a trade is open, a further drop on the
    // villager goes to DemoDrop too.
    if (drop.U32(10) != kDemoVendor || trade.open) return DemoDrop(moves, walker, drop);
    // The dropped serial must be the item in hand; otherwise neither the trade nor the hand
    // changes.
    if (!moves.holding || moves.lifted.serial != drop.U32(1)) return {RejectMoveItem(0)};
    moves.holding = false;
    trade.open = true;
    // Kept as lifted; only the copy below is moved into the trade box, so a cancel returns the
    // item with its own x and y.
    trade.offered = moves.lifted;
    ContainedItemData offered = moves.lifted;
    offered.x = 20;
    offered.y = 20;
    offered.container = kDemoOwnTradeBox;
    const ContainedItemData apple{
        kDemoTradedApple, kDemoAppleGraphic, 0, 1, 40, 20, kDemoVillagerTradeBox, 0};
    // The boxes go out before the items that name them as container, and the window opens after
    // both are filled.
    return {AddToContainer({kDemoOwnTradeBox, kTradeBoxGraphic, 0, 1, 0, 0, kDemoPlayer.serial, 0}),
            AddToContainer({kDemoVillagerTradeBox, kTradeBoxGraphic, 0, 1, 0, 0, kDemoVendor, 0}),
            AddToContainer(offered),
            AddToContainer(apple),
            PickUpDone(),
            tradeMessage(kOpen, kDemoVendor, kDemoOwnTradeBox, kDemoVillagerTradeBox, kDemoMobiles[0].name),
            tradeMessage(kAccept, kDemoOwnTradeBox, 0, 1, nullptr)};
}

std::vector<Message> DemoTradeAnswer(DemoTrade& trade, DemoItemMoves& moves, ClientMessage& message) {
    if (!trade.open || message.Bytes().size() < 16) return {};
    const uint8_t action = message.U8(3);
    // An accept of 0 is the player's tick withdrawn: the trade stays open and the villager's
    // accept is repeated.
    if (action == kAccept && message.U32(8) == 0)
        return {tradeMessage(kAccept, kDemoOwnTradeBox, 0, 1, nullptr)};
    if (action != kAccept && action != kClose) return {};
    trade.open = false;
    std::vector<Message> out{tradeMessage(kClose, kDemoOwnTradeBox, 0, 0, nullptr)};
    ContainedItemData back = trade.offered;
    back.container = kDemoBackpack;
    if (action == kAccept) {
        // On an accept the apple replaces the offered item, which is removed from the client; on a
        // close the item itself goes back.
        back = {kDemoTradedApple, kDemoAppleGraphic, 0, 1, 120, 130, kDemoBackpack, 0};
        out.push_back(removal(trade.offered.serial));
    }
    moves.backpack.push_back(back);
    out.push_back(AddToContainer(back));
    return out;
}

} // namespace shard
