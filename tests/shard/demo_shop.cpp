// The villager's shop on the demo shard.
#include "shard/demo_shop.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace shard {

namespace {

constexpr size_t kSpeechTextOffset = 12;
constexpr uint8_t kStockLayer = 26, kResaleLayer = 27;
constexpr uint8_t kClose = 0, kClear = 1;

// The request's text as ASCII letters, whichever encoding it came in.
std::string spokenLetters(std::span<const uint8_t> request) {
    std::string text;
    // Dropping the zero bytes makes 16-bit text look like plain ASCII: 00 62 00 75 00 79 becomes
    // "buy". A request of 12 bytes or fewer gives an empty string.
    for (size_t i = kSpeechTextOffset; i < request.size(); ++i)
        if (request[i] != 0) text.push_back(static_cast<char>(std::tolower(request[i])));
    return text;
}

// The buy offer and DemoBuy both take their prices from here, so what is shown is what is charged.
// A graphic without a price gives 0, which would make such a good free.
uint32_t priceOf(uint16_t graphic) {
    if (graphic == kDemoAppleGraphic) return kDemoApplePrice;
    if (graphic == kDemoBreadGraphic) return kDemoBreadPrice;
    if (graphic == kDemoPotionGraphic) return kDemoPotionPrice;
    return 0;
}

// Finds the first pile only; gold in further piles is not counted. The pointer leads into
// moves.backpack and must not be used after an item is added or erased. It is null when there is
// no gold.
ContainedItemData* goldPile(DemoItemMoves& moves) {
    for (ContainedItemData& item : moves.backpack)
        if (item.graphic == kDemoGoldGraphic) return &item;
    return nullptr;
}

Message endOfDeal(uint8_t flag) {
    Message m(0x3B);
    m.U32(kDemoVendor).U8(flag);
    return m;
}

} // namespace

std::vector<Message> DemoShopBuyOffer() {
    std::vector<Message> out;
    // The vendor's two bags go out first, so the price list, which names kDemoVendorStock, follows
    // the container it speaks of.
    for (const auto& [serial, layer] :
         {std::pair{kDemoVendorStock, kStockLayer}, {kDemoVendorResale, kResaleLayer}}) {
        Message equip(0x2E);
        equip.U32(serial).U16(kDemoVendorBag).U8(0).U8(layer).U32(kDemoVendor).U16(0);
        out.push_back(equip);
    }
    out.push_back(ContainerContents(kDemoVendorGoods));
    // The prices in the order the client lists the goods: the last sent leads.
    Message prices(0x74);
    prices.U32(kDemoVendorStock).U8(static_cast<uint8_t>(kDemoVendorGoods.size()));
    for (auto it = kDemoVendorGoods.rbegin(); it != kDemoVendorGoods.rend(); ++it) {
        const std::string name = it->graphic == kDemoAppleGraphic ? "apple" : "bread";
        // A price entry carries no serial, so its place in the list is all that ties it to a good.
        // The name's length counts its terminator: "apple" is sent as 6.
        prices.U32(priceOf(it->graphic)).U8(static_cast<uint8_t>(name.size() + 1));
        prices.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.c_str()), name.size() + 1));
    }
    out.push_back(prices);
    out.push_back(OpenContainer(kDemoVendor, 48));
    return out;
}

std::vector<Message> DemoShopSellOffer(const DemoItemMoves& moves) {
    Message list(0x9E);
    list.U32(kDemoVendor);
    std::vector<const ContainedItemData*> potions;
    for (const ContainedItemData& item : moves.backpack)
        if (item.graphic == kDemoPotionGraphic) potions.push_back(&item);
    // With nothing to sell the list begun above is dropped and no message goes out.
    if (potions.empty()) return {};
    list.U16(static_cast<uint16_t>(potions.size()));
    const std::string name = "potion";
    for (const ContainedItemData* p : potions) {
        list.U32(p->serial).U16(p->graphic).U16(p->hue).U16(p->amount).U16(kDemoPotionPrice);
        // Unlike in the buy list, the name has no terminator and the length does not count one:
        // "potion" is sent as 6.
        list.U16(static_cast<uint16_t>(name.size()));
        list.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    }
    return {list};
}

std::vector<Message> DemoSpeechAndShop(const DemoItemMoves& moves, std::span<const uint8_t> request) {
    std::vector<Message> out = DemoSpeechEcho(request);
    const std::string said = spokenLetters(request);
    // This matches anywhere in the text, even inside a longer word, and "buy" wins when both words
    // are said.
    if (said.find("buy") != std::string::npos) {
        for (Message& m : DemoShopBuyOffer()) out.push_back(std::move(m));
    } else if (said.find("sell") != std::string::npos) {
        for (Message& m : DemoShopSellOffer(moves)) out.push_back(std::move(m));
    }
    return out;
}

// Works in two passes: the first collects the valid entries and their total, and the second takes
// the gold and hands out the goods. Until the total is known to be covered nothing changes, so a
// purchase too dear leaves the backpack as it was.
std::vector<Message> DemoBuy(DemoShop& shop, DemoItemMoves& moves, ClientMessage& deal) {
    const std::span<const uint8_t> bytes = deal.Bytes();
    if (bytes.size() < 8 || deal.U32(3) != kDemoVendor) return {};
    struct Bought {
        uint16_t graphic;
        uint16_t amount;
    };
    std::vector<Bought> bought;
    uint64_t total = 0;
    // Entries are 7 bytes long from offset 8: one byte passed over, a serial of four and an amount
    // of two. A cut-off entry at the end is ignored, so 22 bytes hold two entries and 20 hold one.
    for (size_t at = 8; at + 7 <= bytes.size(); at += 7) {
        const uint32_t serial = deal.U32(at + 1);
        const uint16_t amount = deal.U16(at + 5);
        const auto good = std::find_if(kDemoVendorGoods.begin(), kDemoVendorGoods.end(),
                                       [serial](const ContainedItemData& g) { return g.serial == serial; });
        // An unknown good, a zero amount or more than the stock drops that entry alone; the others
        // still go through.
        if (good == kDemoVendorGoods.end() || amount == 0 || amount > good->amount) continue;
        bought.push_back({good->graphic, amount});
        total += uint64_t{amount} * priceOf(good->graphic);
    }
    ContainedItemData* const gold = goldPile(moves);
    if (bought.empty() || gold == nullptr || total > gold->amount) return {endOfDeal(kClear)};
    // The total is at most the pile's amount here, so the subtraction cannot go below zero. Finish
    // with this pointer before the loop below, whose push_back may move the backpack's items.
    gold->amount = static_cast<uint16_t>(gold->amount - total);
    std::vector<Message> out{AddToContainer(*gold), DemoPlayerStatus(gold->amount)};
    // The goods are laid out in a row, 30 apart: the first at 70, the third at 130.
    uint16_t x = 70;
    for (const Bought& b : bought) {
        const ContainedItemData item{shop.nextSerial++, b.graphic, 0, b.amount, x, 120, kDemoBackpack, 0};
        x = static_cast<uint16_t>(x + 30);
        moves.backpack.push_back(item);
        out.push_back(AddToContainer(item));
    }
    out.push_back(endOfDeal(kClose));
    return out;
}

std::vector<Message> DemoSell(DemoItemMoves& moves, ClientMessage& deal) {
    const std::span<const uint8_t> bytes = deal.Bytes();
    if (bytes.size() < 9 || deal.U32(3) != kDemoVendor) return {};
    std::vector<Message> out;
    uint32_t earned = 0;
    for (size_t at = 9; at + 6 <= bytes.size(); at += 6) {
        const uint32_t serial = deal.U32(at);
        const auto sold =
            std::find_if(moves.backpack.begin(), moves.backpack.end(), [serial](const ContainedItemData& i) {
                return i.serial == serial && i.graphic == kDemoPotionGraphic;
            });
        // A sold pile is erased at once, so a serial listed twice is paid once and its second
        // entry ends here.
        if (sold == moves.backpack.end()) continue;
        // The whole pile is paid for, and its amount has to be read before the erase below makes
        // the iterator invalid.
        earned += kDemoPotionPrice * sold->amount;
        Message gone(0x1D);
        gone.U32(serial);
        out.push_back(gone);
        moves.backpack.erase(sold);
    }
    // Looked up after the loop because erasing potions shifts the items behind them, and an
    // earlier pointer could lead to the wrong one.
    ContainedItemData* const gold = goldPile(moves);
    if (gold != nullptr && earned > 0) {
        // The cap keeps the sum within 16 bits: 59900 and 300 earned give 60000, not 60200.
        gold->amount = static_cast<uint16_t>(std::min<uint32_t>(gold->amount + earned, 60000));
        out.push_back(AddToContainer(*gold));
        out.push_back(DemoPlayerStatus(gold->amount));
    }
    out.push_back(endOfDeal(kClose));
    return out;
}

} // namespace shard
