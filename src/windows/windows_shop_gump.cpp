// The shop window: the list of what the vendor has (or what it would buy), the selection, the
// quantity arithmetic of the shopping list, and the deal it sends.
#include "windows/windows_shop_gump.h"

#include "core/language_manager.h"
#include "core/pointer_registry.h"
#include "core/time_source.h"
#include "core/wide_string.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_art.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "render/render_text.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_journal.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace {

constexpr uint32_t kBuyArt = 2160, kSellArt = 2162, kThumbArt = 2088;
constexpr uint32_t kDividerLeft = 57, kDividerMiddle = 58, kDividerRight = 59;
constexpr int32_t kLeft = 30, kTop = 58, kRight = 228, kBottom = 236;
constexpr int32_t kFont = 9;
constexpr int32_t kSelectedHue = 33, kLineHue = 543;
// A row is at least kPictureRow high and kRowGap lies between rows. drawRows and the hit test in
// HandleLButtonDown must both use these, or clicks would select the wrong line.
constexpr int32_t kRowGap = 18, kPictureRow = 44;
constexpr int32_t kDragDistance = 5;
constexpr int32_t kTextWidth = 100;
constexpr int32_t kBillOffsetX = 170, kBillOffsetY = 214;
// The vendor's window slots that shop windows take; slot 0 is the status bar's.
constexpr int32_t kFirstShopSlot = 1, kShopSlots = 2;

CContainerObj* stockContainer(const CObj* vendor, uint8_t layer) {
    // Life is checked before the first call through the pointer, since a vendor can vanish while
    // its window is open. Callers must expect null for a missing vendor, an empty layer or a worn
    // item that is no container.
    if (vendor == nullptr || !CObjectManager::IsLiveObject(vendor) || !vendor->IsMobile()) return nullptr;
    CDynamicItem* const worn = static_cast<const CMobile*>(vendor)->GetLayer(layer);
    return worn != nullptr && worn->IsContainer() ? static_cast<CContainerObj*>(worn) : nullptr;
}

// The shop's 8-bit line: the name and the price.
std::string lineText(const std::string& name, uint32_t price) {
    // The longest price, 4294967295, makes 17 characters, so 64 leaves ample room. The name is
    // joined outside the buffer and may have any length.
    char text[64];
    std::snprintf(text, sizeof text, " at %u gp", price);
    return name + text;
}

std::u16string widened(const std::string& text) {
    // Widens character by character without decoding. It is used here for the digits of a price,
    // whose codes are the same in both forms.
    return std::u16string(text.begin(), text.end());
}

struct ShopRow {
    ArtRecord art;
    uint16_t hue = 0;
    ShopLineText text;
    int32_t pictureWidth = 0, pictureHeight = 0;
    // The larger of the picture (44 without one) and the text.
    int32_t height = 0;
};

// The caller passes the buy entries so they are not collected again for every row; sell mode
// ignores them. An index past the end gives an empty row of height 0.
ShopRow rowOf(const CShopGump& shop, size_t index, const std::vector<CDynamicItem*>& entries) {
    ShopRow row;
    if (shop.mode == CShopGump::kBuy) {
        if (index >= entries.size()) return row;
        const CDynamicItem* const item = entries[index];
        row.art = item->GetArtImage();
        row.hue = item->GetDrawHue();
        row.text = ShopLineTextOf(ShopItemName(*item), item->GetShopPrice());
    } else {
        if (index >= shop.sellEntries.size()) return row;
        const ShopSellEntry& e = shop.sellEntries[index];
        // Statics follow the land tiles in the art index, hence the 0x4000. In buy mode the item
        // supplies its own picture.
        row.art = GetArtGraphic(uint32_t{e.graphic} + 0x4000u);
        row.hue = e.hue;
        row.text = ShopLineTextOf(e.name, e.price);
    }
    GetStaticArtSize(row.art, &row.pictureWidth, &row.pictureHeight);
    int tw = 0, th = 0, tb = 0;
    if (row.text.IsWide())
        th = ShopWideTextHeight(row.text.wide, kTextWidth);
    else
        FontManager::CalcInfoWrap(kFont, lineText(row.text.name, row.text.price).c_str(), kTextWidth, 0, &tw,
                                  &th, &tb);
    row.height = std::max(row.pictureWidth > 0 ? row.pictureHeight : kPictureRow, th);
    return row;
}

void drawDivider(uint16_t* pixels, int32_t pitch, int32_t height, int32_t left, int32_t right, int32_t y) {
    int32_t lw = 0, lh = 0, mw = 0, mh = 0, rw = 0, rh = 0;
    GumpArt::GetSize(kDividerLeft, &lw, &lh);
    GumpArt::GetSize(kDividerMiddle, &mw, &mh);
    GumpArt::GetSize(kDividerRight, &rw, &rh);
    GumpArt::Draw(SpanCopyTrans, kDividerLeft, left, y, pixels, pitch, height);
    // A middle piece without width would keep x from advancing and the loop would never end.
    if (mw > 0)
        for (int32_t x = left + lw; x < right - rw; x += mw)
            GumpArt::Draw(SpanCopyTrans, kDividerMiddle, x, y, pixels, pitch, height);
    // Drawn last so it covers the end of a middle piece that ran past its start.
    GumpArt::Draw(SpanCopyTrans, kDividerRight, right - rw, y, pixels, pitch, height);
}

void drawPicture(const ArtRecord& record, uint16_t hue, uint16_t* pixels, int32_t pitch,
                 const plat::Rect& clip, int32_t x, int32_t y) {
    SpanFunction span = SpanCopy;
    if (hue != 0) {
        // Hues count from 1 and rows from 0. Values above 60000 are sent to row 1 instead of being
        // used as an index.
        g_CurrentHueRow = hue > 60000 ? 1 : hue - 1;
        span = SpanHue;
    }
    SetDrawTarget(pixels, pitch);
    DrawRleSprite(span, record, clip, x, y);
    // The target and span settings are shared by all drawing, so they are put back before anything
    // else draws.
    ResetSpanState();
}

} // namespace

std::string ShopItemName(const CDynamicItem& item) {
    return item.GetShopName().empty() ? item.GetName() : item.GetShopName();
}

int32_t ShopLocalisedId(const std::string& name) {
    // Reads the leading digits: "1044" gives 1044, "apple" and an empty name give 0, which
    // ShopLineTextOf takes as plain text. The limit is tested after each digit, so the 64-bit sum
    // cannot overflow; 2147483648 gives 0.
    int64_t id = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') break;
        id = id * 10 + (c - '0');
        if (id > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(id);
}

std::u16string ShopLocalisedLine(std::u16string_view text, uint32_t price, const char* languageCode) {
    // The second letter is read only when the first is 'e', so an empty code is not read past its
    // end. For "bread" at 5, a code starting with "en" in either case gives "bread at 5 gp",
    // others "bread : 5".
    const bool english = languageCode != nullptr &&
                         std::tolower(static_cast<unsigned char>(languageCode[0])) == 'e' &&
                         std::tolower(static_cast<unsigned char>(languageCode[1])) == 'n';
    std::u16string line(text);
    line += english ? u" at " : u" : ";
    line += widened(std::to_string(price));
    if (english) line += u" gp";
    return line;
}

ShopLineText ShopLineTextOf(const std::string& name, uint32_t price) {
    ShopLineText line{name, price, {}};
    const int32_t id = ShopLocalisedId(name);
    // Without a number the wide text stays empty and the line is drawn in the 8-bit font.
    if (id == 0) return line;
    WideString text;
    LanguageManager::GetString(text, id);
    // A string that was not found may have no buffer; the line then holds just the price part.
    line.wide =
        ShopLocalisedLine(text.c_str() != nullptr ? std::u16string_view(text.c_str()) : std::u16string_view(),
                          price, LanguageManager::getUserLanguageCodeString());
    return line;
}

int32_t ShopWideTextHeight(const std::u16string& text, int32_t width) {
    int w = 0, h = 0, b = 0;
    UnicodeCalcInfoWrap(text.c_str(), width, &w, &h, &b);
    return h;
}

void DrawShopWideText(const std::u16string& text, int32_t x, int32_t y, int32_t width, int32_t hue,
                      uint16_t* pixels, int32_t pitch, const plat::Rect& clip) {
    // Takes the first colour of the hue's row. The hue must be at least 1, as both text hues of
    // this window are.
    const uint16_t colour = HueManager::HueRow(hue - 1)[0];
    UnicodeDrawStringWrap(pixels, width, pitch, text.c_str(), x, y, colour, clip, 0);
}

int32_t ShopQuantityStep(int32_t repeatCount) {
    // AddSelectedToBill passes the presses before the current one, so presses 1 to 10 add 1 each,
    // 11 to 20 add 2, 21 to 50 add 5 and later ones 10.
    if (repeatCount < 10) return 1;
    if (repeatCount < 20) return 2;
    if (repeatCount < 50) return 5;
    return 10;
}

uint16_t NextShopQuantity(int32_t quantity, int32_t delta, int32_t stock) {
    // Added in 64 bits so extreme values cannot overflow, then held between 0 and the smaller of
    // the stock and the most allowed. With 10 in stock, 8 + 5 gives 10 and 1 - 5 gives 0. A
    // negative stock counts as none.
    int64_t next = int64_t{quantity} + delta;
    next = std::min<int64_t>(next, std::max(stock, 0));
    next = std::min<int64_t>(next, CShopGump::kMostQuantity);
    return static_cast<uint16_t>(std::max<int64_t>(next, 0));
}

uint32_t ShownShopTotal(uint64_t total) {
    // A total too large for 32 bits shows as the largest value instead of wrapping to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max()));
}

std::vector<CShopGump*> ShopWindowsOf(const CObj* vendor) {
    std::vector<CShopGump*> out;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsShopGump() && g->owner == vendor) out.push_back(static_cast<CShopGump*>(g));
    return out;
}

CShopGump::CShopGump(int32_t x_, int32_t y_, CObj* vendor) : CGump(x_, y_, 0, vendor, 1, 0, 0) {
    // The mode must be set before construct, which picks the art, the row source and the kind of
    // bill from it.
    mode = kBuy;
    construct();
}

CShopGump::CShopGump(int32_t x_, int32_t y_, CObj* vendor, std::vector<ShopSellEntry> entries)
    : CGump(x_, y_, 0, vendor, 1, 0, 0), sellEntries(std::move(entries)) {
    mode = kSell;
    construct();
}

void CShopGump::construct() {
    debugName = "shop gump";
    artId = static_cast<int32_t>(mode == kBuy ? kBuyArt : kSellArt);
    GumpArt::GetSize(static_cast<uint32_t>(artId), &width, &height);
    // Rounds the row length up to a multiple of 8: a width of 261 gives 264.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CShopGump");
    if (owner != nullptr && owner->IsDynamic()) {
        auto* vendor = static_cast<CDynamicItem*>(owner);
        for (int32_t slot = kFirstShopSlot; slot < kFirstShopSlot + kShopSlots; ++slot) {
            // Takes the first free slot and leaves an occupied one alone. If both are taken, the
            // window still opens but is entered in neither.
            if (vendor->GetWindow(slot) == nullptr) {
                vendor->SetWindow(slot, this);
                break;
            }
        }
    }
    thumb = new CThumbGump(236, 66, true, 188, this, kThumbArt);
    CGumpManager::AddGump(thumb, this, 0);
    thumb->SetValue(0, 1);
    CGumpManager::AddGump(
        new CButtonGump(232, 48, 251, 61, this, CButtonGump::kRepeat, 0, ShopScrollUpCallback, 0), this, 0);
    CGumpManager::AddGump(
        new CButtonGump(234, 192, 252, 206, this, CButtonGump::kRepeat, 0, ShopScrollDownCallback, 0), this,
        0);
    // Draws the rows before the bill exists, so nothing on this path may need the bill.
    RebuildList();
    bill = new CBillGump(x + kBillOffsetX, y + kBillOffsetY, this, mode);
    // Added without a parent, so the bill is a window of its own. The destructor has to delete it
    // explicitly.
    CGumpManager::AddGump(bill, nullptr, 0);
}

CShopGump::~CShopGump() {
    dealPending = true;
    MouseManager::ReleaseCaptureOf(this);
    // The vendor may have gone before the window, in which case neither its slots nor its
    // containers are touched.
    if (owner != nullptr && CObjectManager::IsLiveObject(owner) && owner->IsDynamic()) {
        auto* vendor = static_cast<CDynamicItem*>(owner);
        for (int32_t slot = kFirstShopSlot; slot < kFirstShopSlot + kShopSlots; ++slot)
            if (vendor->GetWindow(slot) == this) vendor->SetWindow(slot, nullptr);
        CContainerObj* const stock = stockContainer(owner, kStockLayer);
        CContainerObj* const resale = stockContainer(owner, kResaleLayer);
        // The contents are given up only by a buy window, and only when both containers are
        // present.
        if (mode == kBuy && stock != nullptr && resale != nullptr) {
            stock->ReleaseContents();
            resale->ReleaseContents();
        }
    }
    // A bill that someone else already deleted is no longer registered.
    if (bill != nullptr && PointerRegistry::IsLivePtr(bill)) {
        CGump* const partner = bill;
        // Both links are cut before the delete, so the bill cannot reach back into a shop that is
        // half destroyed, nor the shop into the bill.
        bill = nullptr;
        if (partner->IsBillGump()) static_cast<CBillGump*>(partner)->shop = nullptr;
        delete partner;
    }
}

CBillGump* CShopGump::Bill() const {
    // Gives null for no bill or a gump of another kind, so callers test this result instead of the
    // raw pointer. It does not check that the bill is still alive.
    return bill != nullptr && bill->IsBillGump() ? static_cast<CBillGump*>(bill) : nullptr;
}

std::vector<CDynamicItem*> CShopGump::BuyEntries() const {
    std::vector<CDynamicItem*> out;
    if (mode != kBuy) return out;
    // Stock comes before resale goods, and this order gives the indices held in selected and
    // firstVisible. The list is collected anew on each call; its pointers should not be kept, as
    // the containers can change.
    for (uint8_t layer : {kStockLayer, kResaleLayer}) {
        const CContainerObj* const container = stockContainer(owner, layer);
        if (container == nullptr) continue;
        for (CDynamicItem* item = container->GetFirstChild(); item != nullptr; item = item->sibling.next)
            out.push_back(item);
    }
    return out;
}

size_t CShopGump::EntryCount() const {
    return mode == kBuy ? BuyEntries().size() : sellEntries.size();
}

CDynamicItem* CShopGump::FindStockItem(uint8_t layer, uint32_t serial) const {
    const CContainerObj* const container = stockContainer(owner, layer);
    if (container == nullptr) return nullptr;
    for (CDynamicItem* item = container->GetFirstChild(); item != nullptr; item = item->sibling.next)
        if (item->GetSerial() == serial) return item;
    return nullptr;
}

BillLine* CShopGump::FindLine(uint32_t serial) {
    // The pointer leads into the vector and becomes invalid once a line is added or removed.
    for (BillLine& line : shoppingList)
        if (line.serial == serial) return &line;
    return nullptr;
}

void CShopGump::RemoveLine(size_t index) {
    if (index >= shoppingList.size()) return;
    shoppingList.erase(shoppingList.begin() + static_cast<ptrdiff_t>(index));
    // The bill's first visible line: the next takes its place, or the one before at the end.
    if (Bill() != nullptr && Bill()->firstVisible >= shoppingList.size() && Bill()->firstVisible > 0)
        Bill()->firstVisible = shoppingList.empty() ? 0 : shoppingList.size() - 1;
}

bool CShopGump::entryFacts(size_t index, uint32_t* price, int32_t* stock, uint32_t* serial,
                           uint8_t* layer) const {
    // On false the outputs are left as they were, so callers set them beforehand and stop at
    // false. Sell entries have no layer and report 0.
    if (mode == kSell) {
        if (index >= sellEntries.size()) return false;
        const ShopSellEntry& e = sellEntries[index];
        *price = e.price;
        *stock = e.amount;
        *serial = e.serial;
        *layer = 0;
        return true;
    }
    const std::vector<CDynamicItem*> entries = BuyEntries();
    if (index >= entries.size()) return false;
    // The container an item lies in tells its layer. Stock items offer their full amount, while a
    // resale item counts as a single piece.
    const CDynamicItem* const item = entries[index];
    *layer = item->GetOwner() == stockContainer(owner, kStockLayer) ? kStockLayer : kResaleLayer;
    *price = item->GetShopPrice();
    *stock = *layer == kStockLayer ? item->GetAmount() : 1;
    *serial = item->GetSerial();
    return true;
}

void CShopGump::changeLine(uint32_t serial, uint8_t layer, uint16_t sellIndex, int32_t delta, int32_t stock) {
    // Lines are matched by serial, so adding an item again raises its line instead of making a
    // second one.
    auto at = std::find_if(shoppingList.begin(), shoppingList.end(),
                           [&](const BillLine& l) { return l.serial == serial; });
    if (at != shoppingList.end()) {
        const uint16_t next = NextShopQuantity(at->quantity, delta, stock);
        if (next == 0)
            RemoveLine(static_cast<size_t>(at - shoppingList.begin()));
        else
            at->quantity = next;
    } else if (delta > 0 && stock > 0) {
        shoppingList.push_back({layer, serial, sellIndex, NextShopQuantity(0, delta, stock)});
    }
    // The total is computed before the bill is redrawn. There may be no bill yet, or none any
    // more.
    if (Bill() != nullptr) {
        Bill()->ComputeTotal();
        Bill()->RebuildList();
    }
}

void CShopGump::AddBuyQuantity(uint8_t layer, uint32_t serial, int32_t delta) {
    const CDynamicItem* const item = FindStockItem(layer, serial);
    if (item == nullptr) return;
    // The stock is read from the item at this moment, so the limit follows changes since the
    // window was drawn.
    changeLine(serial, layer, 0, delta, layer == kStockLayer ? item->GetAmount() : 1);
}

void CShopGump::AddSellQuantity(uint16_t index, int32_t delta) {
    if (index >= sellEntries.size()) return;
    changeLine(sellEntries[index].serial, 0, index, delta, sellEntries[index].amount);
}

void CShopGump::UpdateShoppingListItem(uint32_t serial) {
    if (mode != kBuy) return;
    for (size_t i = 0; i < shoppingList.size(); ++i) {
        BillLine& line = shoppingList[i];
        // Serials are unique in the list, so the work ends with the first match. That also matters
        // because RemoveLine leaves the line reference and the index unusable.
        if (line.serial != serial) continue;
        const CDynamicItem* const item = FindStockItem(line.layer, serial);
        if (item == nullptr) {
            RemoveLine(i);
            ShowSystemText(0, 0, "Item removed from shopping list.");
        } else if (line.layer == kStockLayer && item->GetAmount() < line.quantity) {
            // A line of 10 with 4 left becomes 4. At 0 the message still goes out first, and then
            // the line is removed. An item that still covers its line needs no redraw.
            line.quantity = item->GetAmount();
            char text[160];
            std::snprintf(text, sizeof text, "%s dropped to quantity (%d).", item->GetName().c_str(),
                          int{line.quantity});
            ShowSystemText(0, 0, text);
            if (line.quantity == 0) RemoveLine(i);
        } else {
            return;
        }
        if (Bill() != nullptr) {
            Bill()->ComputeTotal();
            Bill()->RebuildList();
        }
        return;
    }
}

void CShopGump::AddSelectedToBill() {
    // While the bill is being signed, its lines must not change.
    if (Bill() != nullptr && Bill()->signing) return;
    // The cap keeps the count from growing without end; the step has long reached its largest
    // value by then.
    pressRepeatCount = std::min(pressRepeatCount + 1, 100);
    const int32_t step = ShopQuantityStep(pressRepeatCount - 1);
    uint32_t price = 0, serial = 0;
    int32_t stock = 0;
    uint8_t layer = 0;
    if (!entryFacts(selected, &price, &stock, &serial, &layer)) return;
    if (mode == kBuy)
        AddBuyQuantity(layer, serial, step);
    else
        AddSellQuantity(static_cast<uint16_t>(selected), step);
    // The row shows what is left after the bill, so it has to be redrawn once the quantity
    // changes.
    RebuildList();
}

void CShopGump::Accept() {
    // The message needs the vendor's serial, so without a living vendor nothing is sent.
    if (owner == nullptr || !CObjectManager::IsLiveObject(owner) || !owner->IsDynamic()) return;
    dealPending = true;
    const uint32_t vendor = static_cast<CDynamicItem*>(owner)->GetSerial();
    MessageBuffer message;
    if (mode == kBuy) {
        std::vector<PacketManager::BuyEntry> items;
        // Buy lines carry the layer that tells stock from resale goods; sell lines need just the
        // serial and quantity.
        for (const BillLine& line : shoppingList) items.push_back({line.layer, line.serial, line.quantity});
        PacketManager::SendBuyItems(message, vendor, 2, items);
    } else {
        std::vector<PacketManager::SellEntry> items;
        for (const BillLine& line : shoppingList) items.push_back({line.serial, line.quantity});
        PacketManager::SendSellItems(message, vendor, items);
    }
    SendOnMainConnection(message);
}

void CShopGump::RebuildList() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // Cleared first, so pixels the background art leaves out do not keep old rows.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artId), 0, 0, bitmap.pixels.data(), bitmap.width,
                  bitmap.height);
    drawRows();
}

void CShopGump::RebuildSellList() {
    RebuildList();
}

void CShopGump::drawRows() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    uint16_t* const pixels = bitmap.pixels.data();
    const plat::Rect inner{kLeft + 2, kTop + 2, kRight - 2, kBottom - 2};
    const std::vector<CDynamicItem*> entries = BuyEntries();
    const size_t count = EntryCount();
    int32_t y = inner.top + 8;
    // A row that starts inside the list is drawn even when it does not fit; the clip rectangle
    // cuts it off at the bottom.
    for (size_t i = firstVisible; i < count && y < inner.bottom; ++i) {
        if (i != firstVisible) {
            // The divider is left out when the next row would begin below the list, but y still
            // moves on so the loop ends.
            if (y + kRowGap < inner.bottom)
                drawDivider(pixels, bitmap.width, bitmap.height, inner.left, inner.right, y);
            y += kRowGap;
        }
        uint32_t price = 0, serial = 0;
        int32_t stock = 0;
        uint8_t layer = 0;
        if (!entryFacts(i, &price, &stock, &serial, &layer)) break;
        const ShopRow row = rowOf(*this, i, entries);
        const int32_t hueOfText = i == selected ? kSelectedHue : kLineHue;
        const plat::Rect clip{inner.left, inner.top, inner.right, inner.bottom};
        if (row.text.IsWide())
            DrawShopWideText(row.text.wide, inner.left + 60, y + 2, kTextWidth, hueOfText, pixels,
                             bitmap.width, clip);
        else
            FontManager::DrawstringBuf(inner.left + 50, y + 2, kFont, hueOfText,
                                       lineText(row.text.name, row.text.price).c_str(), kTextWidth, pixels,
                                       bitmap.width, clip, 0, 0, false);
        const BillLine* const line = FindLine(serial);
        // The number shown is what can still be added: 20 in stock with 5 on the bill shows 15.
        const int32_t available = stock - (line != nullptr ? line->quantity : 0);
        char number[16];
        std::snprintf(number, sizeof number, "%d", available);
        int nw = 0, nh = 0, nb = 0;
        FontManager::CalcInfo(kFont, number, &nw, &nh, &nb);
        FontManager::DrawStringLine(inner.right - nw, y + std::max(kPictureRow, row.height) - 29 + nb, kFont,
                                    kLineHue, number, pixels, bitmap.width, clip);
        // In a row lower than 44 the picture is centred: one 20 high starts (44 - 20) / 2 = 12
        // below the row's top. Higher rows start it at the top.
        if (row.pictureWidth > 0)
            drawPicture(row.art, row.hue, pixels, bitmap.width, clip, inner.left,
                        row.height < kPictureRow ? y + (kPictureRow - row.pictureHeight) / 2 : y);
        y += std::max(kPictureRow, row.height);
    }
    if (y < inner.bottom) drawDivider(pixels, bitmap.width, bitmap.height, inner.left, inner.right, y);
}

bool CShopGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CShopGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    // The bill is a separate window and would otherwise stay behind others when the shop comes
    // forward.
    if (Bill() != nullptr) Bill()->BringToFront(0);
    pressHitEntry = false;
    buttonHeld = true;
    pressX = px;
    pressY = py;
    // State 1 is a first press, 2 a second one before Tick cleared the first. It is set before the
    // area test, so presses on the frame count too.
    if (clickState != 1) {
        clickState = 1;
        firstClickTime = SystemTickCount();
    } else {
        clickState = 2;
    }
    // A press outside the list leaves pressHitEntry false, which is what later lets the drag move
    // the window.
    if (px < kLeft || px > kRight || py < kTop + 6 || py > kBottom) return;
    int32_t offset = py - (kTop + 6);
    const std::vector<CDynamicItem*> entries = BuyEntries();
    const size_t count = EntryCount();
    for (size_t i = firstVisible; i < count; ++i) {
        // Must give the same height as drawRows. With plain rows of 44 + 18 = 62, a press at py =
        // 140 has offset 76, and 76 - 62 = 14 falls in the second row.
        const int32_t rowHeight = std::max(kPictureRow, rowOf(*this, i, entries).height) + kRowGap;
        if (offset > rowHeight) {
            offset -= rowHeight;
            continue;
        }
        pressHitEntry = true;
        selected = i;
        RebuildList();
        return;
    }
}

void CShopGump::HandleLButtonUp(int32_t, int32_t) {
    buttonHeld = false;
    if (dragging) {
        dragging = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        // Only the release of a second press on a line adds to the bill. After a single press the
        // state is left for Tick to judge.
        if (pressHitEntry) AddSelectedToBill();
    }
    MouseManager::ReleaseCaptureOf(this);
}

void CShopGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    // Deleting the shop also takes its bill along. No member may be used afterwards.
    delete this;
}

void CShopGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!buttonHeld) return;
    if (clickState != 0 &&
        (std::abs(px - pressX) >= kDragDistance || std::abs(py - pressY) >= kDragDistance)) {
        dragging = true;
        clickState = 0;
    }
    // A drag that began on a list line does not move the window.
    if (!pressHitEntry && dragging) {
        Move(px - pressX, py - pressY, 1, nullptr, 1);
        // The bill does not move with the shop by itself, so it is set back to its fixed offset
        // after each move.
        if (Bill() != nullptr) Bill()->SetPosition(x + kBillOffsetX, y + kBillOffsetY);
    }
}

void CShopGump::Tick() {
    // A first press counts as single only after the system's double-click time has passed. Still
    // held by then, it becomes a drag.
    if (clickState != 1 || SystemTickCount() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonHeld) {
        dragging = true;
        return;
    }
    // A single click on a line while a target cursor is up picks that item.
    if (!pressHitEntry || mode != kBuy) return;
    const std::vector<CDynamicItem*> entries = BuyEntries();
    if (selected < entries.size()) PickForTarget(entries[selected]);
}

void CShopGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    const size_t count = EntryCount();
    if (range <= 0 || count == 0) return;
    // Multiplied in 64 bits before dividing, so precision is kept without overflow. With range 188
    // and 10 entries, position 94 gives 5; position 188 gives 10, which the next line lowers to 9,
    // the last entry.
    const int64_t at = int64_t{std::clamp(position, 0, range)} * static_cast<int64_t>(count) / range;
    firstVisible = std::min(static_cast<size_t>(at), count - 1);
    RebuildList();
}

namespace {

void scrollShop(CGump* window, int32_t delta) {
    auto* shop = static_cast<CShopGump*>(window);
    // Scrolling is held while the bill is being signed, as adding is.
    if (shop->Bill() != nullptr && shop->Bill()->signing) return;
    const size_t count = shop->EntryCount();
    // Written as a sum because count - 1 would wrap for an empty list. The last entry can become
    // the top line, but no further.
    if (delta > 0 && shop->firstVisible + 1 < count) ++shop->firstVisible;
    if (delta < 0 && shop->firstVisible > 0) --shop->firstVisible;
    shop->RebuildList();
    // The thumb is set from the list here; OnThumbDrag works the other way round.
    if (shop->thumb != nullptr)
        shop->thumb->SetValue(static_cast<int32_t>(shop->firstVisible), static_cast<int32_t>(count));
}

CGump* makeShopWindow(const CGumpManager::GumpOpenRequest& request) {
    // Opens the buying form, with the request's object as the vendor. The selling form needs its
    // entries and has its own constructor.
    return new CShopGump(request.x, request.y, request.object);
}

} // namespace

void ShopScrollUpCallback(CGump* window) {
    scrollShop(window, -1);
}
void ShopScrollDownCallback(CGump* window) {
    scrollShop(window, 1);
}

void InstallShopWindows() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Shop, makeShopWindow);
}
