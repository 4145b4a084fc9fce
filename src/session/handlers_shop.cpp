// Handlers of the vendor's lists, the end of a deal and secure trade: 0x74 prices the stock
// container's items, 0x9E opens the sell form, 0x3B goes on with or ends a deal, 0x6F opens,
// confirms and closes a trade. Counts and lengths from the server
// are bounded by the message and by the lists they index.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "platform/app.h"
#include "session/handlers_catalogue.h"
#include "session/session_services.h"
#include "windows/windows_shop_gump.h"
#include "windows/windows_trade_gump.h"
#include "world/world_defs.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <string>
#include <vector>

namespace {

// Up to the first zero: a server's name field need not end in one.
std::string nameFrom(std::span<const uint8_t> bytes) {
    std::string name;
    for (const uint8_t b : bytes) {
        if (b == 0) break;
        name.push_back(static_cast<char>(b));
    }
    return name;
}

struct BuyPrice {
    uint32_t price = 0;
    std::string name;
};

void rebuildShopsOf(const CObj* vendor) {
    for (CShopGump* shop : ShopWindowsOf(vendor)) shop->RebuildList();
}

} // namespace

void PacketManager::HandleBuyList(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint8_t count = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBuyList");
    // A count larger than the message holds stops at the last whole entry.
    std::vector<BuyPrice> prices;
    for (uint32_t i = 0; i < count; ++i) {
        BuyPrice entry;
        entry.price = fields.ReadU32BE();
        const uint8_t length = fields.ReadU8();
        entry.name = nameFrom(fields.ReadBytes(length));
        if (!fields.Ok()) {
            VHReport::warning("PacketManager::HandleBuyList: %u of %u entries fit the message.",
                              static_cast<unsigned>(prices.size()), unsigned{count});
            break;
        }
        prices.push_back(std::move(entry));
    }
    if (serial == 0) return;
    CObj* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsContainer()) return;
    auto* container = static_cast<CContainerObj*>(object);
    size_t i = 0;
    for (CDynamicItem* item = container->GetFirstChild(); item != nullptr; item = item->sibling.next, ++i) {
        item->SetShopName({});
        item->SetShopPrice(0);
        if (i >= prices.size()) continue;
        item->SetShopPrice(prices[i].price);
        if (!prices[i].name.empty()) item->SetShopName(prices[i].name);
    }
    rebuildShopsOf(container->GetOwner());
}

void PacketManager::HandleSellList(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t vendorSerial = fields.ReadU32BE();
    const uint16_t count = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSellList");
    std::vector<ShopSellEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        ShopSellEntry e;
        e.serial = fields.ReadU32BE();
        e.graphic = fields.ReadU16BE();
        e.hue = fields.ReadU16BE();
        e.amount = fields.ReadU16BE();
        e.price = fields.ReadU16BE();
        const uint16_t length = fields.ReadU16BE();
        e.name = nameFrom(fields.ReadBytes(length));
        if (!fields.Ok()) {
            VHReport::warning("PacketManager::HandleSellList: %u of %u entries fit the message.",
                              static_cast<unsigned>(entries.size()), unsigned{count});
            break;
        }
        // An art.def substitute shows instead, with its hue for an unhued item.
        const uint32_t art = uint32_t{e.graphic} + 0x4000u;
        const DefTable* const remaps = DefManager::Table(kDefArt);
        if (remaps != nullptr && art <= 0xFFFF && remaps->Contains(static_cast<uint16_t>(art))) {
            if (e.hue == 0) e.hue = static_cast<uint16_t>(remaps->GetValue(static_cast<uint16_t>(art)));
            e.graphic = static_cast<uint16_t>(remaps->Lookup(static_cast<uint16_t>(art), 0) - 0x4000u);
        }
        entries.push_back(std::move(e));
    }
    if (vendorSerial == 0 || entries.empty()) return;
    CObj* const vendor = CObjectManager::FindObject(vendorSerial);
    if (vendor == nullptr || !vendor->IsMobile()) return;
    for (CShopGump* open : ShopWindowsOf(vendor)) delete open;
    auto* shop = new CShopGump(100, 0, vendor, std::move(entries));
    CGumpManager::AddGump(shop, nullptr, 0);
    if (shop->Bill() != nullptr) shop->Bill()->BringToFront(0);
}

void PacketManager::HandleEndBuy(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t vendorSerial = fields.ReadU32BE();
    const uint8_t flag = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleEndBuy");
    CObj* const vendor = CObjectManager::FindObject(vendorSerial);
    if (vendor == nullptr) return;
    if (flag == 1) {
        for (CShopGump* shop : ShopWindowsOf(vendor)) {
            shop->dealPending = false;
            shop->shoppingList.clear();
            if (shop->Bill() != nullptr) shop->Bill()->firstVisible = 0;
            shop->RebuildList();
            if (shop->Bill() != nullptr) {
                shop->Bill()->ComputeTotal();
                shop->Bill()->RebuildList();
            }
        }
    } else if (flag == 0) {
        for (CShopGump* shop : ShopWindowsOf(vendor)) {
            if (!VH_GUMP_VALID(shop)) continue;
            const int was = g_Quitting;
            g_Quitting = 1;
            delete shop;
            g_Quitting = was;
        }
    }
}

void PacketManager::HandleSecureTrade(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t action = fields.ReadU8();
    const uint32_t serial = fields.ReadU32BE();
    const uint32_t first = fields.ReadU32BE();
    const uint32_t second = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSecureTrade");
    // The name is optional and may lack its terminator: it ends with the message.
    const uint8_t hasName = fields.Remaining() > 0 ? fields.ReadU8() : 0;
    const std::string name = hasName != 0 ? nameFrom(fields.ReadBytes(fields.Remaining())) : std::string();
    switch (action) {
    case 0: {
        CObj* const partner = CObjectManager::FindObject(serial);
        if (partner == nullptr || !partner->IsMobile()) return;
        // An ignored mobile gets no window: its trade is called off at once.
        if (SessionApp().isSerialIgnored(serial)) return SendTradeCancel(first);
        // One trade per partner: a second opening replaces the first.
        if (CGump* open = static_cast<CMobile*>(partner)->GetTradeWindow();
            open != nullptr && VH_GUMP_VALID(open))
            delete open;
        CGumpManager::AddGump(new CTradeGump(partner, first, second, hasName != 0 ? name.c_str() : nullptr),
                              nullptr, 0);
        return;
    }
    case 1:
        if (CTradeGump* trade = FindTradeWindowOf(serial)) delete trade;
        return;
    case 2:
        if (CTradeGump* trade = FindTradeWindowOf(serial)) trade->SetAcceptState(first != 0, second != 0);
        return;
    default:
        return;
    }
}
