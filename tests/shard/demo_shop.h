// The villager's shop: "buy" in the player's speech opens her buy list of apples and bread (her two
// stock containers on layers 26 and 27, their goods by 0x3C, the prices by 0x74, the window by
// 0x24 with type 48); "sell" opens her sell list for the player's potions (0x9E). The player's deal
// (0x3B bought, 0x9F sold) is paid from or into the backpack's gold, the goods put in or taken out
// of the backpack, and the windows closed (0x3B with flag 0); a deal the gold cannot pay is refused
// with the list cleared (flag 1).
#pragma once

#include "shard/demo.h"

#include <span>
#include <vector>

namespace shard {

constexpr uint32_t kDemoVendor = 0x00000200;
constexpr uint32_t kDemoVendorStock = 0x40000311, kDemoVendorResale = 0x40000312;
constexpr uint16_t kDemoVendorBag = 3701;
constexpr uint16_t kDemoAppleGraphic = 1100, kDemoBreadGraphic = 1106, kDemoPotionGraphic = 1101;
constexpr uint16_t kDemoGoldGraphic = 3821;
// What she has, in the order she lists them: apples first.
inline const std::array<ContainedItemData, 2> kDemoVendorGoods = {{
    {0x40000322, kDemoBreadGraphic, 0, 10, 60, 60, kDemoVendorStock, 0},
    {0x40000321, kDemoAppleGraphic, 0, 20, 40, 60, kDemoVendorStock, 0},
}};
constexpr uint32_t kDemoApplePrice = 3, kDemoBreadPrice = 5, kDemoPotionPrice = 15;

// What the shard hands out next.
struct DemoShop {
    uint32_t nextSerial = 0x40000340;
};

// The messages that open the buy list.
std::vector<Message> DemoShopBuyOffer();
// The sell list of the backpack's potions; nothing when there are none.
std::vector<Message> DemoShopSellOffer(const DemoItemMoves& moves);
// The player's speech said back, then the buy or sell list when it asks for one.
std::vector<Message> DemoSpeechAndShop(const DemoItemMoves& moves, std::span<const uint8_t> request);
// The player's purchase (0x3B) and sale (0x9F).
std::vector<Message> DemoBuy(DemoShop& shop, DemoItemMoves& moves, ClientMessage& deal);
std::vector<Message> DemoSell(DemoItemMoves& moves, ClientMessage& deal);

} // namespace shard
