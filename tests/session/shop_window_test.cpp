// Buying and selling through the installed handlers: a vendor wearing its two stock containers,
// the buy form opened by 0x24 with type 48, priced by 0x74; the shopping list's quantity steps and
// caps, the bill's total, the deal's bytes (0x3B out), the server's answer (0x3B in) and the sell
// list (0x9E). The messages are written here byte by byte.
#include "fixtures/minimal_install.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_targeting.h"
#include "handlers_items_sandbox.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "windows/windows_journal.h"
#include "windows/windows_shop_gump.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::Wire;

constexpr uint32_t kVendor = 0x00000200;
// The vendor wears kStock on layer 26 and kResale on layer 27. The buy calls below name those
// layers together with the item.
const uint32_t kStock = item(0x50), kResale = item(0x51);
const uint32_t kApples = item(0x60), kBread = item(0x61), kUsedShield = item(0x62);

struct Price {
    uint32_t price;
    std::string name;
};

// Builds 0x74 and can make it lie. A count of -1 writes the true number of entries, any other
// value is written as given. The cut removes bytes from the end, so a name can announce 4
// characters and bring only 2.
Bytes buyList(uint32_t container, std::initializer_list<Price> prices, int count = -1, int cut = 0) {
    Wire w(0x74, true);
    w.u32(container).u8(count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(prices.size()));
    for (const Price& p : prices) {
        w.u32(p.price).u8(static_cast<uint32_t>(p.name.size()));
        for (char c : p.name) w.u8(static_cast<uint8_t>(c));
    }
    Bytes bytes = w.done();
    bytes.resize(bytes.size() - static_cast<size_t>(cut));
    // The length is written again after the cut, so the header agrees with the bytes and only the
    // contents are short.
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

class ShopWindow : public vhtest::ItemsSandbox {
protected:
    // The order follows the server's: the vendor arrives wearing both containers, 0x24 opens the
    // form, then the contents come. The form is already open when its goods arrive and must take
    // them in, which the count of 3 entries confirms.
    void SetUp() override {
        ItemsSandbox::SetUp();
        prepare();
        dispatch(vhtest::mobileIncoming(kVendor, 400, vhtest::kX + 1, vhtest::kY + 1,
                                        {{kStock, vhtest::kPack, 26, 0}, {kResale, vhtest::kPack, 27, 0}}));
        dispatch(vhtest::openContainer(kVendor, 48));
        // The stock container lists the bread first: the newest child leads its list.
        dispatch(vhtest::containerContents(
            kStock, {{kApples, vhtest::kApple, 10, 10, 5}, {kBread, vhtest::kApple, 30, 10, 20}}));
        dispatch(vhtest::containerContents(kResale, {{kUsedShield, vhtest::kApple, 10, 10, 1}}));
        shop_ = shop();
        ASSERT_NE(shop_, nullptr);
        ASSERT_NE(shop_->Bill(), nullptr);
        ASSERT_EQ(shop_->EntryCount(), 3u);
        // Serials are taken from the form's own order, so first_ is the bread with a stock of 20
        // and second_ the apples with 5.
        first_ = shop_->BuyEntries()[0]->GetSerial();
        second_ = shop_->BuyEntries()[1]->GetSerial();
        // Throws away what opening the shop sent, so each test compares only its own messages.
        sent();
    }
    // Data the windows need before they open.
    virtual void prepare() {}
    // Looks the window up by its vendor each time and gives null when there is none. Tests use it
    // to see whether the window is still open, since shop_ would not notice it closing.
    static CShopGump* shop() {
        const std::vector<CShopGump*> open = ShopWindowsOf(find(kVendor));
        return open.empty() ? nullptr : open.front();
    }
    // Prices are read from the item itself, not from the form, so this checks what the message
    // stored.
    static uint32_t price(uint32_t serial) { return find(serial)->GetShopPrice(); }

    CShopGump* shop_ = nullptr;
    uint32_t first_ = 0, second_ = 0;
};

TEST(ShopQuantities, StepsGrowWithTheHoldAndQuantitiesStayWithinStockAnd999) {
    const struct {
        int32_t repeat, step;
    } steps[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 5}, {49, 5}, {50, 10}, {100, 10}};
    // The pairs stand on both sides of each change: 9 and 10, 19 and 20, 49 and 50.
    for (const auto& s : steps) EXPECT_EQ(ShopQuantityStep(s.repeat), s.step) << s.repeat;

    const struct {
        const char* name;
        int32_t quantity, delta, stock;
        uint16_t want;
    } cases[] = {
        {"a first step", 0, 1, 5, 1},
        {"up to the stock", 4, 5, 5, 5},
        {"a resale item is one", 1, 1, 1, 1},
        {"never past 999", 990, 10, 5000, 999},
        {"a huge stock still stops at 999", 998, 10, 65535, 999},
        {"minus to nothing removes", 1, -1, 5, 0},
        {"minus past nothing removes", 2, -10, 5, 0},
        {"no stock, no line", 0, 1, 0, 0},
        {"a stock that fell caps the line", 8, 0, 3, 3},
        {"a server's negative stock is none", 0, 1, -4, 0},
    };
    // The new quantity is the sum held between 0 and the smaller of the stock and 999. So 990 + 10
    // becomes 999, 2 - 10 becomes 0, and a line of 8 with a stock of 3 falls to 3 even without a
    // step. Zero means the line goes.
    for (const auto& c : cases) EXPECT_EQ(NextShopQuantity(c.quantity, c.delta, c.stock), c.want) << c.name;

    // Totals are summed in 64 bits; what is shown stops at the largest 32-bit value.
    EXPECT_EQ(ShownShopTotal(999ull * 0xFFFFFFFFull), std::numeric_limits<uint32_t>::max());
    // A total that fits into 32 bits is shown as it is.
    EXPECT_EQ(ShownShopTotal(1234), 1234u);
}

TEST(ShopLines, ANameThatBeginsWithANumberIsLocalisedAndPricedInTheUsersWay) {
    const struct {
        const char* name;
        int32_t id;
    } ids[] = {{"1041234", 1041234},
               {"1041234 apples", 1041234},
               {"012", 12},
               {"apple", 0},
               {"0", 0},
               {"", 0},
               {"99999999999", 0},
               {"-5", 0}};
    // Only leading digits count, and 0 means the name is plain text. "012" gives 12, "-5" does not
    // begin with a digit, and 99999999999 does not fit the 32-bit id, so both give 0.
    for (const auto& c : ids) EXPECT_EQ(ShopLocalisedId(c.name), c.id) << c.name;
    // A plain name stays narrow text, without going through the localised wide form.
    EXPECT_FALSE(ShopLineTextOf("apple", 10).IsWide());

    const struct {
        const char* code;
        std::u16string want;
    } lines[] = {
        {"enu", u"apple at 10 gp"}, {"ENU", u"apple at 10 gp"}, {"en", u"apple at 10 gp"},
        {"deu", u"apple : 10"},     {"e", u"apple : 10"},       {"", u"apple : 10"},
    };
    // The first two letters of the language code decide, in either case: "en" is enough for the
    // English wording, while "e" and an empty code get the general one.
    for (const auto& c : lines) EXPECT_EQ(ShopLocalisedLine(u"apple", 10, c.code), c.want) << c.code;
    // This price is above 2147483647, the largest signed value, so it must be printed as unsigned.
    EXPECT_EQ(ShopLocalisedLine(u"gem", 4000000000u, "enu"), u"gem at 4000000000 gp");
}

TEST_F(ShopWindow, AClickOnALineWhileATargetIsUpHandsThatItemToIt) {
    // Static because the cursor's callbacks capture nothing and still have to reach them. They are
    // set again below, as statics keep their values between runs.
    static uint32_t picked;
    static bool up;
    picked = 0;
    up = true;
    TargetCursor cursor;
    cursor.active = [] { return up; };
    // A null target is recorded as 0xFFFFFFFF, so it cannot be mistaken for 0, which means that no
    // pick came.
    cursor.pickInWorld = [](const WorldTarget* t) { picked = t != nullptr ? t->serial : 0xFFFFFFFFu; };
    SetTargetCursor(cursor);
    // One press on the list, released either before or after the tick. The pick comes once the
    // double-click time has passed, so the test clock is moved just beyond it before Tick runs. A
    // button still down at that moment is a drag and picks nothing.
    const auto click = [&](int32_t y, bool release) {
        shop_->HandleLButtonDown(60, y);
        if (release) shop_->HandleLButtonUp(60, y);
        vhtest::g_ItemsTestNow += plat::doubleClickTime() + 1;
        shop_->Tick();
        if (!release) shop_->HandleLButtonUp(60, y);
    };
    // Rows are 44 high and 18 apart from the list's top at 64.
    const struct {
        const char* name;
        bool targeting;
        int32_t y;
        bool release;
        uint32_t want;
    } cases[] = {
        {"the first line", true, 70, true, first_},  {"the second line", true, 64 + 62 + 5, true, second_},
        {"no target cursor up", false, 70, true, 0}, {"held: a drag, not a pick", true, 70, false, 0},
        {"above the list", true, 20, true, 0},
    };
    // The second row starts at 64 + 44 + 18 = 126, so the click at 131 is 5 pixels into it. The
    // click at 70 is 6 pixels into the first row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picked = 0;
        up = c.targeting;
        click(c.y, c.release);
        EXPECT_EQ(picked, c.want);
        // The held case can leave a drag behind, which would spoil the next case's click.
        shop_->dragging = false;
    }
    // Takes the test's callbacks out of the global cursor, so later tests do not call them.
    SetTargetCursor({});
    EXPECT_EQ(sent(), Bytes{});
}

TEST_F(ShopWindow, TheBuyListPricesTheStockInListOrderWithinTheMessage) {
    const struct {
        const char* name;
        Bytes message;
        uint32_t first, second;
        std::string firstName;
    } cases[] = {
        {"both priced", buyList(kStock, {{3, "bread"}, {7, "apples"}}), 3, 7, "bread"},
        {"a name of length 0 is empty", buyList(kStock, {{3, ""}, {7, "apples"}}), 3, 7, ""},
        {"more entries than items price the items", buyList(kStock, {{3, "a"}, {7, "b"}, {9, "c"}}), 3, 7,
         "a"},
        {"a count past the message stops at the last whole entry", buyList(kStock, {{3, "a"}, {7, "b"}}, 200),
         3, 7, "a"},
        {"a name cut short drops its entry", buyList(kStock, {{3, "a"}, {7, "bbbb"}}, -1, 2), 3, 0, "a"},
        {"a name with a zero inside ends there", buyList(kStock, {{3, std::string("ab\0cd", 5)}}), 3, 0,
         "ab"},
        {"count 0 clears", buyList(kStock, {}), 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from old prices on both items. A 0 afterwards therefore means that the
        // new list cleared the price, not that it was never set.
        dispatch(buyList(kStock, {{50, "old"}, {60, "old"}}));
        dispatch(c.message);
        // Entries carry no serial: the first entry prices the first item in the list and so on. An
        // entry that is missing or cut short leaves its item at 0.
        EXPECT_EQ(price(first_), c.first);
        EXPECT_EQ(price(second_), c.second);
        EXPECT_EQ(find(first_)->GetShopName(), c.firstName);
    }
    // Too short for its count, or for a serial on no container: nothing changes and nothing breaks.
    dispatch(buyList(kStock, {{5, "x"}}));
    // This message ends after the serial, without even a count, so it must not clear the price of
    // 5 set just before.
    dispatch(Wire(0x74, true).u32(kStock).done());
    dispatch(buyList(0x40009999, {{9, "x"}}));
    EXPECT_EQ(price(first_), 5u);
}

TEST_F(ShopWindow, QuantitiesStepByButtonsWithinTheStockAndTheBillSumsThem) {
    dispatch(buyList(kStock, {{4000000000u, "gems"}, {2, "apples"}}));
    dispatch(buyList(kResale, {{30, "a used shield"}}));
    CBillGump* const bill = shop_->Bill();
    // The second entry has 5 (the apples): six presses stop at 5.
    for (int i = 0; i < 6; ++i) shop_->AddBuyQuantity(26, second_, 1);
    ASSERT_EQ(shop_->shoppingList.size(), 1u);
    EXPECT_EQ(shop_->shoppingList[0].quantity, 5);
    // 5 apples at 2 each. The total is up to date after each change, without a draw in between.
    EXPECT_EQ(bill->total, 10u);
    // The resale item is one of a kind.
    shop_->AddBuyQuantity(27, kUsedShield, 1);
    shop_->AddBuyQuantity(27, kUsedShield, 1);
    // Its stock is 1, so the second press changes nothing.
    EXPECT_EQ(shop_->FindLine(kUsedShield)->quantity, 1);
    // 20 gems at 4 000 000 000 each: the sum does not wrap.
    shop_->AddBuyQuantity(26, first_, 20);
    // 80 000 000 000 for the gems is far past 32 bits, so the bill must keep its total in 64.
    EXPECT_EQ(bill->total, 20ull * 4000000000ull + 10 + 30);
    // Minus on a line of 1 removes it; an item not on that layer changes nothing.
    shop_->AddBuyQuantity(27, kUsedShield, -1);
    EXPECT_EQ(shop_->FindLine(kUsedShield), nullptr);
    // The apples are in the container on layer 26, so asking for them on 27 is ignored and the
    // list keeps its two lines.
    shop_->AddBuyQuantity(27, second_, 1);
    EXPECT_EQ(shop_->shoppingList.size(), 2u);

    // A held plus button: the step grows with the window's repeat count.
    shop_->AddBuyQuantity(26, first_, -20);
    shop_->selected = 1;
    for (int i = 0; i < 3; ++i) shop_->AddSelectedToBill();
    // The apples already stand at their stock of 5, so further presses leave them there whatever
    // the step.
    EXPECT_EQ(shop_->FindLine(second_)->quantity, 5);

    BillClearCallback(bill);
    EXPECT_TRUE(shop_->shoppingList.empty());
    EXPECT_EQ(bill->total, 0u);
}

TEST_F(ShopWindow, TheSignedBillSendsTheDealAndTheServersAnswerClearsOrCloses) {
    dispatch(buyList(kStock, {{3, "bread"}, {7, "apples"}}));
    // The apples are added first although they stand second in the form; the deal lists the lines
    // in the order they were added.
    shop_->AddBuyQuantity(26, second_, 2);
    shop_->AddBuyQuantity(26, first_, 1);
    shop_->Accept();
    // The deal is 22 bytes: 3 of header, the vendor's 4, a count of 1 byte, then 7 for each line
    // with its layer, serial and quantity.
    const Bytes want =
        Wire(0x3B, true).u32(kVendor).u8(2).u8(26).u32(second_).u16(2).u8(26).u32(first_).u16(1).done();
    EXPECT_EQ(sent(), want);
    // The list is kept and the deal stays pending until the server answers.
    EXPECT_TRUE(shop_->dealPending);

    // Short or of another vendor: nothing.
    dispatch(Wire(0x3B, true).u32(kVendor).done());
    dispatch(Wire(0x3B, true).u32(0x999).u8(0).done());
    ASSERT_EQ(shop(), shop_);
    // An answer of 1 empties the list and the total but leaves the window open for more shopping.
    dispatch(Wire(0x3B, true).u32(kVendor).u8(1).done());
    EXPECT_FALSE(shop_->dealPending);
    EXPECT_TRUE(shop_->shoppingList.empty());
    EXPECT_EQ(shop_->Bill()->total, 0u);
    // An answer of 0 closes the shop. The window is gone after this, so the checks look it up and
    // no longer use shop_.
    dispatch(Wire(0x3B, true).u32(kVendor).u8(0).done());
    EXPECT_EQ(shop(), nullptr);
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsBillGump());
}

TEST_F(ShopWindow, TheVendorLeavingClosesItsShopAndBill) {
    dispatch(vhtest::deleteObject(kVendor));
    EXPECT_EQ(CGumpManager::GetTopGump() == nullptr || !CGumpManager::GetTopGump()->IsBillGump(), true);
    // Neither window may outlive the vendor, since both belong to its shop.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        EXPECT_FALSE(g->IsShopGump());
        EXPECT_FALSE(g->IsBillGump());
    }
}

// Builds 0x9E for items numbered from 0x70 upwards. Each entry has an amount of 4 at a price of
// 12. The count is written as given and may disagree with the names, and a cut shortens the last
// name as in buyList.
Bytes sellList(uint32_t vendor, uint16_t count, std::initializer_list<std::string> names, int cut = 0) {
    Wire w(0x9E, true);
    w.u32(vendor).u16(count);
    uint32_t n = 0;
    for (const std::string& name : names) {
        w.u32(item(0x70 + n++))
            .u16(vhtest::kApple)
            .u16(0)
            .u16(4)
            .u16(12)
            .u16(static_cast<uint32_t>(name.size()));
        for (char c : name) w.u8(static_cast<uint8_t>(c));
    }
    Bytes bytes = w.done();
    bytes.resize(bytes.size() - static_cast<size_t>(cut));
    // Rewritten so that the length matches the shortened message.
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

TEST_F(ShopWindow, TheSellListOpensTheSellFormWithTheEntriesTheMessageHolds) {
    const struct {
        const char* name;
        Bytes message;
        size_t entries; // 0: no sell form opens
    } cases[] = {
        {"two potions", sellList(kVendor, 2, {"potion", "elixir"}), 2},
        {"a count past the message", sellList(kVendor, 60000, {"potion", "elixir"}), 2},
        {"a name cut short", sellList(kVendor, 2, {"potion", "elixir"}, 3), 1},
        {"vendor 0", sellList(0, 2, {"potion", "elixir"}), 0},
        {"count 0", sellList(kVendor, 0, {}), 0},
        {"too short for its count", Wire(0x9E, true).u32(kVendor).done(), 0},
        {"no such vendor", sellList(0x777, 1, {"potion"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the buy form opened in SetUp; otherwise shop() would find it and the cases that
        // open nothing would fail. From here on the test uses the window it looks up, not shop_.
        closeWindows();
        dispatch(c.message);
        CShopGump* const sell = shop();
        if (c.entries == 0) {
            EXPECT_EQ(sell, nullptr);
            continue;
        }
        ASSERT_NE(sell, nullptr);
        EXPECT_EQ(sell->mode, CShopGump::kSell);
        // A count of 60000 stops at the two entries that are there. With 3 bytes cut, "elixir" has
        // 3 of its 6 characters, so that entry is dropped and one remains.
        EXPECT_EQ(sell->sellEntries.size(), c.entries);
        // Asks for 10 and gets 4, the amount the player has; 4 at 12 each make the 48 below.
        sell->AddSellQuantity(0, 10);
        EXPECT_EQ(sell->shoppingList[0].quantity, 4);
        EXPECT_EQ(sell->Bill()->total, 48u);
        sell->Accept();
        // The sale names one item by serial and quantity. Unlike the buying deal, its count takes
        // two bytes and no layer is sent.
        EXPECT_EQ(sent(), Wire(0x9F, true).u32(kVendor).u16(1).u32(item(0x70)).u16(4).done());
    }
}

// The bill drawn: a bill background of one colour and fonts whose every glyph is a block, so the
// pixels of a number tell how many digits it has.
class ShopBillDrawn : public ShopWindow {
protected:
    static constexpr uint16_t kBillColour = 0x1111;
    static constexpr int32_t kBillW = 250, kBillH = 230;
    static constexpr uint16_t kButtonColour = 0x2222, kThumbColour = 0x3333;
    static constexpr int32_t kButtonH = 30;

    // Called from SetUp before any window opens, so the shop and its bill are built with this art
    // and these fonts.
    void prepare() override {
        fixtures::IndexDataDescription gumps;
        // Four background ids share one picture, so the background colour is the same whichever of
        // them the bill uses.
        for (uint32_t id : {2160u, 2161u, 2162u, 2163u})
            gumps.items.push_back(fixtures::gumpArtItem(
                id, kBillW, kBillH, std::vector<uint16_t>(size_t{kBillW} * kBillH, kBillColour)));
        // Quantity buttons taller than a line, and the thumb.
        for (uint32_t id : {55u, 56u})
            gumps.items.push_back(
                fixtures::gumpArtItem(id, 16, kButtonH, std::vector<uint16_t>(16 * kButtonH, kButtonColour)));
        gumps.items.push_back(
            fixtures::gumpArtItem(2088, 14, 14, std::vector<uint16_t>(14 * 14, kThumbColour)));
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        ASSERT_TRUE(fixtures::writeMinimalFonts(hd()));
        restartDataFiles();
        // Started after the font files are written and the data files reopened, as the fonts come
        // from there.
        FontManager::startup();
        TextManager::startup();
    }
    void TearDown() override {
        // Windows go first, while the text and font managers they draw with are still up. The
        // managers then stop in the reverse of their starting order.
        closeWindows();
        TextManager::shutdown();
        FontManager::shutdown();
        ShopWindow::TearDown();
    }
    // Pixels other than the background within the rectangle of the bill's frame.
    static size_t inked(CGump* window, const plat::Rect& r) {
        const BitmapBuf bitmap = GumpCurrentFrameBitmap(window);
        size_t n = 0;
        for (int32_t y = r.top; y < r.bottom && y < bitmap.height; ++y)
            for (int32_t x = r.left; x < r.right && x < bitmap.width; ++x)
                n += bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] != kBillColour;
        return n;
    }
    // A status message with an empty 30-byte name and fixed small values; only the serial and the
    // 32-bit gold vary.
    static Bytes playerStatus(uint32_t serial, uint32_t gold) {
        Wire w(0x11, true);
        w.u32(serial);
        for (int i = 0; i < 30; ++i) w.u8(0);
        w.u16(10).u16(10).u8(0).u8(1);
        w.u8(0).u16(1).u16(1).u16(1).u16(1).u16(1).u16(1).u16(1).u32(gold).u16(0).u16(0);
        return w.done();
    }
};

TEST_F(ShopBillDrawn, TheBillShowsTheWholeOfThePlayersGoldFromItsStatus) {
    // Right of the total: where the player's gold stands.
    const plat::Rect gold{180, 160, kBillW, 190};
    CBillGump* const bill = shop_->Bill();
    // The gold reads 0 at first, so this is the ink of one digit. Every glyph is the same block,
    // so a number of n digits has n times as much.
    const size_t oneDigit = inked(bill, gold);
    ASSERT_GT(oneDigit, 0u) << "before any status the gold reads 0";

    const struct {
        const char* name;
        uint32_t serial, gold;
        size_t digits;
    } cases[] = {
        {"the player's 1234", vhtest::kPlayer, 1234, 4},
        {"another mobile's gold is not the player's", kVendor, 99, 4},
        {"65536 is not its low 16 bits", vhtest::kPlayer, 65536, 5},
        {"the largest 32-bit gold", vhtest::kPlayer, 4294967295u, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(playerStatus(c.serial, c.gold));
        // The cases build on each other: the vendor's status must leave the 4 digits of 1234
        // standing. Cut to 16 bits, 65536 would read 0 and show one digit instead of 5.
        EXPECT_EQ(inked(bill, gold), c.digits * oneDigit);
    }
    // A bill opened later shows the gold already known.
    closeWindows();
    // The new bill gets no status of its own and must take the 10 digits from the player.
    dispatch(vhtest::openContainer(kVendor, 48));
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(inked(shop()->Bill(), gold), 10 * oneDigit);
}

TEST_F(ShopBillDrawn, TheBillCutsItsQuantityButtonsAtTheListButNotItsThumb) {
    // The back buffer is shared, so it is created only if no earlier test did.
    if (BackBufferPixels() == nullptr) CreateBackBuffer();
    ASSERT_NE(BackBufferPixels(), nullptr);
    // The last entry is the used shield from the resale container, so it goes in on layer 27 and
    // the others on 26. One of each makes the three lines needed to reach the list's foot.
    for (const CDynamicItem* entry : shop_->BuyEntries())
        shop_->AddBuyQuantity(entry == shop_->BuyEntries().back() ? 27 : 26, entry->GetSerial(), 1);
    CBillGump* const bill = shop_->Bill();
    ASSERT_EQ(shop_->shoppingList.size(), 3u);
    const int32_t w = BackBufferWidth();
    // Cleared first, so a pixel read below can only come from this draw.
    std::fill_n(BackBufferPixels(), size_t(w) * size_t(BackBufferHeight()), uint16_t{0});
    bill->Draw({0, 0, w, BackBufferHeight()});
    // Reads the back buffer at a point given in the bill's own coordinates.
    const auto at = [&](int32_t x, int32_t y) {
        return BackBufferPixels()[size_t(bill->y + y) * size_t(w) + size_t(bill->x + x)];
    };
    // The third line's plus button starts at 132 and its art would reach 162; the list ends at 156.
    const int32_t plusX = 228 - 42 + 4;
    // Rows 133 and 155 are inside both the button and the list. Rows 156 and 161 would still be
    // button, but they are past the list, so the background must show there.
    EXPECT_EQ(at(plusX, 133), kButtonColour);
    EXPECT_EQ(at(plusX, 155), kButtonColour);
    EXPECT_EQ(at(plusX, 156), kBillColour) << "cut at the list's foot";
    EXPECT_EQ(at(plusX, 161), kBillColour);
    EXPECT_EQ(at(240, 70), kThumbColour) << "the thumb stands right of the list and is drawn whole";
}

} // namespace
