// The villager's side of a secure trade: an item dropped on her opens a trade (her trade container
// and the player's, the item in the player's offer, an apple in hers, 0x6F action 0) and she
// accepts at once (action 2). When the player accepts too, the trade is done: the window closes
// (action 1), the apple goes into the backpack and the item is hers. A cancel gives the item back.
#pragma once

#include "shard/demo.h"

#include <vector>

namespace shard {

constexpr uint32_t kDemoOwnTradeBox = 0x40000350, kDemoVillagerTradeBox = 0x40000351;
constexpr uint32_t kDemoTradedApple = 0x40000352;

struct DemoTrade {
    bool open = false;
    ContainedItemData offered;
};

// A drop (0x08): on the villager it opens the trade; anywhere else it is DemoDrop.
std::vector<Message> DemoDropOrTrade(DemoTrade& trade, DemoItemMoves& moves, const DemoWalker& walker,
                                     ClientMessage& drop);
// The player's 0x6F: an accept completes the trade, a cancel calls it off.
std::vector<Message> DemoTradeAnswer(DemoTrade& trade, DemoItemMoves& moves, ClientMessage& message);

} // namespace shard
