// The shop window and its bill: buying from a vendor's two stock containers (worn on layers 26 and
// 27) or selling from the server's sell list. The shop lists what can be had, the bill holds the
// shopping list with its quantities and total, and signing the bill sends the deal.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBillGump;
class CDynamicItem;
class CThumbGump;

// One line of the server's sell list.
struct ShopSellEntry {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 0;
    uint16_t price = 0;
    std::string name;
};

// One line of the shopping list.
struct BillLine {
    uint8_t layer = 0;
    uint32_t serial = 0;
    uint16_t sellIndex = 0;
    uint16_t quantity = 0;
};

// The shown text of a line. A name that begins with a non-zero number names a localised text: the
// line is then wide text; else it is the 8-bit name.
struct ShopLineText {
    std::string name;
    uint32_t price = 0;
    std::u16string wide;
    bool IsWide() const { return !wide.empty(); }
};
ShopLineText ShopLineTextOf(const std::string& name, uint32_t price);
// The number a name begins with, or 0 when it begins with none (or with one too large).
int32_t ShopLocalisedId(const std::string& name);
// A localised line: the text, then " at <price> gp" for a language whose code begins with "en",
// else " : <price>".
std::u16string ShopLocalisedLine(std::u16string_view text, uint32_t price, const char* languageCode);

// The server's shop name of a vendor's item, else the item's own.
std::string ShopItemName(const CDynamicItem& item);
// Wide text word-wrapped at width in the first colour of the hue, and the height it takes.
void DrawShopWideText(const std::u16string& text, int32_t x, int32_t y, int32_t width, int32_t hue,
                      uint16_t* pixels, int32_t pitch, const plat::Rect& clip);
int32_t ShopWideTextHeight(const std::u16string& text, int32_t width);

// The step a held button or a double click adds: 1, 2, 5 or 10 as the repeat count grows.
int32_t ShopQuantityStep(int32_t repeatCount);
// A line's quantity after a change of delta: never above the stock nor 999; 0 removes the line.
uint16_t NextShopQuantity(int32_t quantity, int32_t delta, int32_t stock);
// The total a bill shows: sums are 64-bit, what is shown stops at the largest 32-bit value.
uint32_t ShownShopTotal(uint64_t total);

class CShopGump : public CGump {
public:
    static constexpr int32_t kBuy = 0, kSell = 1;
    static constexpr uint8_t kStockLayer = 26, kResaleLayer = 27;
    static constexpr uint16_t kMostQuantity = 999;

    // An empty window that lists nothing, without a bill of its own.
    CShopGump() = default;
    // The buy form over the vendor's stock containers.
    CShopGump(int32_t x, int32_t y, CObj* vendor);
    // The sell form over a copy of the server's list.
    CShopGump(int32_t x, int32_t y, CObj* vendor, std::vector<ShopSellEntry> entries);
    ~CShopGump() override;

    void RebuildList();
    void RebuildSellList();
    void AddBuyQuantity(uint8_t layer, uint32_t serial, int32_t delta);
    void AddSellQuantity(uint16_t index, int32_t delta);
    void UpdateShoppingListItem(uint32_t serial);
    void AddSelectedToBill();
    void Accept();

    // What the buy form lists, layer 26 first; empty in the sell form.
    std::vector<CDynamicItem*> BuyEntries() const;
    // The item of that serial in the vendor's container on that layer; null when gone.
    CDynamicItem* FindStockItem(uint8_t layer, uint32_t serial) const;
    size_t EntryCount() const;
    // The line of that serial (sell form: of that index); null when none.
    BillLine* FindLine(uint32_t serial);
    void RemoveLine(size_t index);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    bool AcceptsDrop() const override { return true; }
    bool IsShopGump() const override { return true; }

    int32_t mode = kBuy;
    // First visible and selected entries count across both containers (or the sell list).
    size_t firstVisible = 0;
    size_t selected = 0;
    bool pressHitEntry = false;
    bool dealPending = false;
    std::vector<ShopSellEntry> sellEntries;
    std::vector<BillLine> shoppingList;
    CThumbGump* thumb = nullptr;
    // The bill window of this shop, or null; Bill() when it is the shop's own.
    CGump* bill = nullptr;
    CBillGump* Bill() const;
    bool dragging = false;
    bool buttonHeld = false;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;

private:
    void construct();
    void drawRows();
    // The price and the stock of an entry; false when the entry is gone.
    bool entryFacts(size_t index, uint32_t* price, int32_t* stock, uint32_t* serial, uint8_t* layer) const;
    void changeLine(uint32_t serial, uint8_t layer, uint16_t sellIndex, int32_t delta, int32_t stock);
};

class CBillGump : public CGump {
public:
    CBillGump(int32_t x, int32_t y, CShopGump* shop, int32_t mode);
    ~CBillGump() override;

    void ComputeTotal();
    void RebuildList();
    void PlaceQuantityButtons();

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void Update() override;
    bool AcceptsDrop() const override { return true; }
    bool IsBillGump() const override { return true; }

    int32_t mode = CShopGump::kBuy;
    bool signing = false;
    CShopGump* shop = nullptr;
    size_t firstVisible = 0;
    uint64_t total = 0;
    int32_t signatureWidth = 0;
    CThumbGump* thumb = nullptr;
    bool dragging = false;
};

// The bill's buttons; each is called with the bill.
void BillPlusCallback(CGump* window);
void BillMinusCallback(CGump* window);
void BillSignCallback(CGump* window);
void BillClearCallback(CGump* window);
void BillScrollUpCallback(CGump* window);
void BillScrollDownCallback(CGump* window);
// The shop's scroll buttons; each is called with the shop.
void ShopScrollUpCallback(CGump* window);
void ShopScrollDownCallback(CGump* window);

// Every shop window of the vendor.
std::vector<CShopGump*> ShopWindowsOf(const CObj* vendor);
// The player's gold changed: every bill shows it again.
void RebuildBills();
// Registers the buy form with the gump factory.
void InstallShopWindows();
