// The bill beside the shop window: the shopping list with its quantity buttons, the total, and the
// signature that, once written out, sends the deal.
#include "windows/windows_shop_gump.h"

#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kBuyBillArt = 2161, kSellBillArt = 2163, kThumbArt = 2088;
constexpr uint32_t kPlusArt = 55, kMinusArt = 56;
// The list's rectangle in the bill's own pixels. Drawing keeps two pixels inside it, from 68 to
// 154, so with steps of 28 lines start at 68, 96, 124 and 152, the last showing only its top edge.
constexpr int32_t kLeft = 32, kTop = 66, kRight = 228, kBottom = 156;
constexpr int32_t kFont = 9, kSignatureFont = 5;
constexpr int32_t kLineHue = 543, kTotalHue = 902;
constexpr int32_t kLineStep = 28, kWideTextWidth = 100;
constexpr int32_t kSignatureX = 72, kSignatureY = 194, kSignatureMost = 124, kSignatureStep = 6;
constexpr int32_t kShopOffsetX = 170, kShopOffsetY = 214;

// Quantities, prices, the total and the gold all pass through ShownShopTotal here, so the bill
// shows large values by one and the same rule.
std::string decimal(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%u", ShownShopTotal(value));
    return text;
}

// Looks the name and price up afresh from the shop instead of keeping them in the line. A sell
// line is found by its index, a buy line by layer and serial; when the entry or item is gone the
// result is an empty ShopLineText, which callers use without a check.
ShopLineText factsOf(const CShopGump& shop, const BillLine& line) {
    if (shop.mode == CShopGump::kSell) {
        if (line.sellIndex >= shop.sellEntries.size()) return {};
        const ShopSellEntry& e = shop.sellEntries[line.sellIndex];
        return ShopLineTextOf(e.name, e.price);
    }
    const CDynamicItem* const item = shop.FindStockItem(line.layer, line.serial);
    if (item == nullptr) return {};
    return ShopLineTextOf(ShopItemName(*item), item->GetShopPrice());
}

// Falls back to a fixed word when there is no player or the name is empty, so the signature has
// text to write out.
std::string signatureName() {
    std::string name = g_pPlayerObject != nullptr ? g_pPlayerObject->GetName() : std::string();
    return name.empty() ? "NoName" : name;
}

// The serial stored as the button's id is what stepLine later reads from lastPressedButton to find
// the line. Plus and minus of one line carry the same id and differ only in art and callback.
CButtonGump* quantityButton(CGump* bill, int32_t x, int32_t y, uint32_t art, ButtonCallback callback,
                            uint32_t serial) {
    auto* button = new CButtonGump(x, y, bill, CButtonGump::kRepeat, 0, callback, art, art, 0);
    button->reportsId = true;
    button->id = serial;
    CGumpManager::AddGump(button, bill, 0);
    return button;
}

// Told apart by callback, so that PlaceQuantityButtons leaves the scroll, sign and clear buttons
// alone when it moves or deletes children.
bool isQuantityButton(const CGump* g) {
    if (!g->IsButtonGump()) return false;
    const auto* b = static_cast<const CButtonGump*>(g);
    return b->callback == BillPlusCallback || b->callback == BillMinusCallback;
}

} // namespace

CBillGump::CBillGump(int32_t x_, int32_t y_, CShopGump* shop_, int32_t mode_)
    : CGump(x_, y_, 0, shop_ != nullptr ? shop_->owner : nullptr, 1, 0, 0), mode(mode_), shop(shop_) {
    debugName = "bill gump";
    artId = static_cast<int32_t>(mode == CShopGump::kBuy ? kBuyBillArt : kSellBillArt);
    GumpArt::GetSize(static_cast<uint32_t>(artId), &width, &height);
    // Rounded up to a multiple of 8: a width of 261 gives a pitch of 264.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CBillGump");
    // Comes before RebuildList at the end, which draws the stored total and does not work it out
    // itself.
    ComputeTotal();
    thumb = new CThumbGump(236, 66, true, 154, this, kThumbArt);
    CGumpManager::AddGump(thumb, this, 0);
    thumb->SetValue(0, 1);
    CGumpManager::AddGump(
        new CButtonGump(232, 50, 251, 62, this, CButtonGump::kRepeat, 0, BillScrollUpCallback, 0), this, 0);
    CGumpManager::AddGump(
        new CButtonGump(232, 156, 251, 171, this, CButtonGump::kRepeat, 0, BillScrollDownCallback, 0), this,
        0);
    CGumpManager::AddGump(new CButtonGump(34, 196, 54, 218, this, CButtonGump::kPush, 0, BillSignCallback, 0),
                          this, 0);
    CGumpManager::AddGump(
        new CButtonGump(207, 200, 223, 215, this, CButtonGump::kPush, 0, BillClearCallback, 0), this, 0);
    RebuildList();
}

CBillGump::~CBillGump() {
    MouseManager::ReleaseCaptureOf(this);
    // Bill and shop close together. Both links are cut before the delete, so the shop's destructor
    // finds no bill to reach back to.
    if (shop != nullptr) {
        CShopGump* const partner = shop;
        shop = nullptr;
        partner->bill = nullptr;
        delete partner;
    }
}

// Must run again after a quantity changes and before the bill is redrawn. The product is taken in
// 64 bits: 60000 pieces at 100000 make 6000000000, more than 32 bits hold. Without a shop the
// total is 0.
void CBillGump::ComputeTotal() {
    total = 0;
    if (shop == nullptr) return;
    for (const BillLine& line : shop->shoppingList)
        total += uint64_t{line.quantity} * factsOf(*shop, line).price;
}

// Paints the whole frame anew from the shop's list, starting at firstVisible, then puts the
// quantity buttons in step with it. Without a frame bitmap it returns at once and the buttons stay
// as they were.
void CBillGump::RebuildList() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    uint16_t* const pixels = bitmap.pixels.data();
    // Emptied first, so that nothing of the former text stays where the art writes no pixel.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(artId), 0, 0, pixels, bitmap.width, bitmap.height);
    int aw = 0, ah = 0, baseline = 0;
    // Only the baseline is used: text is placed by its baseline, so it is added to the top of a
    // row.
    FontManager::CalcInfo(kFont, "Aq", &aw, &ah, &baseline);
    const plat::Rect inner{kLeft + 2, kTop + 2, kRight - 2, kBottom - 2};
    const plat::Rect all{0, 0, bitmap.width, bitmap.height};
    int32_t y = inner.top;
    if (shop != nullptr) {
        for (size_t i = firstVisible; i < shop->shoppingList.size() && y < inner.bottom; ++i) {
            const BillLine& line = shop->shoppingList[i];
            const ShopLineText facts = factsOf(*shop, line);
            FontManager::DrawStringLine(inner.left, y + baseline + 4, kFont, kLineHue,
                                        decimal(line.quantity).c_str(), pixels, bitmap.width, inner);
            // Leaves 20 pixels on the left for the quantity and 40 on the right for the buttons:
            // the name is cut at 186, just where the plus button starts.
            const plat::Rect nameClip{inner.left + 20, inner.top, inner.right - 40, inner.bottom};
            if (facts.IsWide()) {
                DrawShopWideText(facts.wide, inner.left + 20, y, kWideTextWidth, kLineHue, pixels,
                                 bitmap.width, nameClip);
                // Wide text may wrap, so its row takes the text's height when that is more than
                // 28. It is drawn without the separate price line that the other rows get.
                y += std::max(kLineStep, ShopWideTextHeight(facts.wide, kWideTextWidth));
                continue;
            }
            FontManager::DrawStringBufEllips(inner.left + 20, y + baseline, kFont, kLineHue,
                                             facts.name.c_str(), pixels, bitmap.width, nameClip);
            const std::string price = "at " + decimal(facts.price) + " gp";
            FontManager::DrawStringLine(inner.left + 20, y + baseline + 13, kFont, kLineHue, price.c_str(),
                                        pixels, bitmap.width, nameClip);
            y += kLineStep;
        }
    }
    // A purchase shows the total on the left and the player's gold on the right; a sale shows only
    // the total, in the right place.
    if (mode == CShopGump::kBuy) {
        FontManager::DrawStringLine(70, baseline + 171, kFont, kTotalHue, decimal(total).c_str(), pixels,
                                    bitmap.width, all);
        // The whole of the status's gold: its low 16 bits alone would show 65536 as 0.
        const uint32_t gold = g_pPlayerObject != nullptr ? g_pPlayerObject->GetGold() : 0;
        FontManager::DrawStringLine(188, baseline + 171, kFont, kTotalHue, decimal(gold).c_str(), pixels,
                                    bitmap.width, all);
    } else {
        FontManager::DrawStringLine(188, baseline + 172, kFont, kTotalHue, decimal(total).c_str(), pixels,
                                    bitmap.width, all);
    }
    PlaceQuantityButtons();
}

// Buttons of lines that stay shown are moved, not made anew, so a button keeps its state while the
// list is rebuilt around it. Missing pairs are added, and pairs whose line is no longer shown are
// deleted.
void CBillGump::PlaceQuantityButtons() {
    std::vector<uint32_t> shown;
    if (shop != nullptr) {
        // Ten pixels below the list's top: pairs stand at 76, 104 and 132, and the next, at 160,
        // is past the foot and ends the loop.
        int32_t y = kTop + 10;
        for (size_t i = firstVisible; i < shop->shoppingList.size(); ++i, y += kLineStep) {
            const uint32_t serial = shop->shoppingList[i].serial;
            if (y >= kBottom - 2) break;
            shown.push_back(serial);
            bool has = false;
            // The search goes on after a match, because the plus and the minus button share the
            // serial and both have to move.
            for (CGump* g = firstChild; g != nullptr; g = g->next) {
                if (!isQuantityButton(g) || static_cast<CButtonGump*>(g)->id != serial) continue;
                has = true;
                g->y = y;
                g->height = std::min(g->height, std::max(0, std::min(17, kBottom - y - 2)));
            }
            if (!has) {
                quantityButton(this, kRight - 42, y, kPlusArt, BillPlusCallback, serial);
                quantityButton(this, kRight - 22, y, kMinusArt, BillMinusCallback, serial);
            }
        }
    }
    // The next pointer is taken before the delete, since the deleted button can no longer be asked
    // for it.
    for (CGump* g = firstChild; g != nullptr;) {
        CGump* const next = g->next;
        if (isQuantityButton(g) &&
            std::find(shown.begin(), shown.end(), static_cast<CButtonGump*>(g)->id) == shown.end())
            delete g;
        g = next;
    }
}

void CBillGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    DrawFrame(CurrentFrame(), clip);
    // The quantity buttons of lines scrolled half out are cut at the list; the thumb is not.
    plat::Rect list{kLeft, kTop, kRight, kBottom};
    GumpToScreenCoords(&list.left, &list.top);
    GumpToScreenCoords(&list.right, &list.bottom);
    plat::Rect listClip{};
    ClampRectToRect(list, clip, &listClip);
    // From the last child to the first, so the first child ends up on top. An invalid child ends
    // the drawing, as the chain cannot be followed through it.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!VH_GUMP_VALID(child)) return;
        child->Draw(child == thumb ? clip : listClip);
    }
}

bool CBillGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

// The shop is raised first and the bill after it, so the bill lies over the shop. The press point
// is kept for HandleMouseDrag to measure from.
void CBillGump::HandleLButtonDown(int32_t px, int32_t py) {
    if (shop != nullptr) shop->BringToFront(0);
    BringToFront(0);
    pressX = px;
    pressY = py;
    dragging = true;
}

void CBillGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CBillGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    // The destructor closes the shop as well. No member may be touched after this line.
    delete this;
}

void CBillGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!dragging) return;
    Move(px - pressX, py - pressY, 1, nullptr, 1);
    // Read after Move, so the shop follows the bill's new place: a bill at 400, 300 puts the shop
    // at 230, 86.
    if (shop != nullptr) shop->SetPosition(x - kShopOffsetX, y - kShopOffsetY);
}

void CBillGump::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    if (shop == nullptr || range <= 0 || shop->shoppingList.empty()) return;
    const size_t count = shop->shoppingList.size();
    const int64_t at = int64_t{std::clamp(position, 0, range)} * static_cast<int64_t>(count) / range;
    firstVisible = std::min(static_cast<size_t>(at), count - 1);
    RebuildList();
}

// Writes the signature out a little further on each call while signing, and accepts the deal when
// it is complete. The name is drawn from its start each time with a wider clip, so a RebuildList
// in between does not lose the part already written.
void CBillGump::Update() {
    if (!signing) return;
    const std::string name = signatureName();
    int nw = 0, nh = 0, nb = 0;
    FontManager::CalcInfo(kSignatureFont, name.c_str(), &nw, &nh, &nb);
    // A name 80 pixels wide has the limit 82 and is done on the 14th call, at 6 pixels a call;
    // longer names stop at 124.
    const int32_t limit = std::min(nw + 2, kSignatureMost);
    signatureWidth = std::min(signatureWidth + kSignatureStep, limit);
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty() && nh > 0) {
        const plat::Rect clip{kSignatureX, kSignatureY, kSignatureX + signatureWidth, kSignatureY + nh};
        FontManager::DrawStringLine(kSignatureX, kSignatureY + nb, kSignatureFont, kTotalHue, name.c_str(),
                                    bitmap.pixels.data(), bitmap.width, clip);
    }
    if (signatureWidth >= limit) {
        // Cleared before Accept, so a later Update does not accept the same signature twice.
        // Nothing of the bill is used after the call.
        signing = false;
        if (shop != nullptr) shop->Accept();
    }
}

namespace {

// Shared by both quantity buttons, with sign giving the direction. Nothing changes while the
// signature is being written, so the list stays what is being signed for.
void stepLine(CGump* window, int32_t sign) {
    auto* bill = static_cast<CBillGump*>(window);
    CShopGump* const shop = bill->shop;
    if (bill->signing || shop == nullptr) return;
    const uint32_t serial = static_cast<uint32_t>(bill->lastPressedButton);
    const BillLine* const line = shop->FindLine(serial);
    if (line == nullptr) return;
    // Counts the repeats of a held button up to 100. ShopQuantityStep is given the count less one,
    // so a count starting at 0 passes 0 for the first press and 99 at most.
    bill->pressRepeatCount = std::min(bill->pressRepeatCount + 1, 100);
    const int32_t step = sign * ShopQuantityStep(bill->pressRepeatCount - 1);
    if (shop->mode == CShopGump::kSell)
        shop->AddSellQuantity(line->sellIndex, step);
    else
        shop->AddBuyQuantity(line->layer, line->serial, step);
    shop->RebuildList();
}

void scrollBill(CGump* window, int32_t delta) {
    auto* bill = static_cast<CBillGump*>(window);
    if (bill->signing || bill->shop == nullptr) return;
    const size_t count = bill->shop->shoppingList.size();
    // Stops with the last line at the top: of 3 lines, firstVisible reaches 2. An empty list does
    // not move.
    if (delta > 0 && bill->firstVisible + 1 < count) ++bill->firstVisible;
    if (delta < 0 && bill->firstVisible > 0) --bill->firstVisible;
    bill->RebuildList();
    // The thumb's range is at least 1 even when the list is empty.
    if (bill->thumb != nullptr)
        bill->thumb->SetValue(static_cast<int32_t>(bill->firstVisible),
                              static_cast<int32_t>(std::max<size_t>(count, 1)));
}

} // namespace

void BillPlusCallback(CGump* window) {
    stepLine(window, 1);
}
void BillMinusCallback(CGump* window) {
    stepLine(window, -1);
}

// Only starts the signature; Update writes it and accepts the deal. A second click while it runs
// is ignored, so it does not start over.
void BillSignCallback(CGump* window) {
    auto* bill = static_cast<CBillGump*>(window);
    if (bill->signing) return;
    bill->signing = true;
    bill->signatureWidth = 0;
}

void BillClearCallback(CGump* window) {
    auto* bill = static_cast<CBillGump*>(window);
    CShopGump* const shop = bill->shop;
    if (shop == nullptr) return;
    // Takes the front line away by its full quantity until none is left. The line is copied
    // because the calls change the list it lies in.
    while (!shop->shoppingList.empty()) {
        const BillLine line = shop->shoppingList.front();
        if (shop->mode == CShopGump::kSell)
            shop->AddSellQuantity(line.sellIndex, -int32_t{line.quantity});
        else
            shop->AddBuyQuantity(line.layer, line.serial, -int32_t{line.quantity});
        // A line whose item is gone cannot be stepped away: it is dropped.
        if (!shop->shoppingList.empty() && shop->shoppingList.front().serial == line.serial)
            shop->RemoveLine(0);
    }
    // The total comes first, as RebuildList draws the stored value.
    bill->ComputeTotal();
    bill->RebuildList();
    shop->RebuildList();
    if (bill->thumb != nullptr) bill->thumb->SetValue(0, 1);
}

void BillScrollUpCallback(CGump* window) {
    scrollBill(window, -1);
}
void BillScrollDownCallback(CGump* window) {
    scrollBill(window, 1);
}

// Redraws the open bills with their stored totals. RebuildList adds and deletes only children of a
// bill, so the top-level chain walked here stays intact.
void RebuildBills() {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsBillGump()) static_cast<CBillGump*>(g)->RebuildList();
}
