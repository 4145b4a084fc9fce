// The spellbook as the player meets it: what the server's container messages put in it, which pages
// it shows, the bytes a cast sends, and spells dragged out as icons that cast with a double click.
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_spell_names.h"
#include "handlers_items_sandbox.h"
#include "platform/input.h"
#include "render/render_font_manager.h"
#include "windows/windows_spell_icon_gump.h"
#include "windows/windows_spellbook_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Contained;
using vhtest::Wire;

constexpr uint32_t kBook = 0x40000B01;
constexpr uint16_t kBookGraphic = 3834;
// Each kind of art has a flat colour of its own, so a single pixel tells which piece was drawn on
// top at that point.
constexpr uint16_t kPageColour = 0x2222, kCornerColour = 0x3333, kTabColour = 0x4444, kMarkColour = 0x5555,
                   kPictureColour = 0x6666;

uint32_t spellItem(int32_t spell) {
    return 0x40000C00 + static_cast<uint32_t>(spell);
}

// The item's amount names the spell, counted from one: spell 0 has amount 1 and spell 50 has
// amount 51. The graphic is the same for each spell, so it cannot tell them apart.
Contained spell(int32_t number) {
    return {spellItem(number), 0x1F2D, 0, 0, static_cast<uint16_t>(number + 1)};
}

// 0x12 as the shard reads it: the type, then the text and its terminator.
Bytes textCommand(uint8_t type, const std::string& text) {
    Wire w(0x12, true);
    w.u8(type);
    // The text goes out without its own terminator, so the zero byte is added by hand, also for an
    // empty text.
    for (char c : text) w.u8(static_cast<uint8_t>(c));
    return w.u8(0).done();
}

// Puts a spellbook into a backpack beside the player and drives it with the server's messages.
// Spells are numbered from zero here and in the window, but from one in item amounts and cast
// commands.
class Spellbook : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        fixtures::IndexDataDescription gumps;
        auto flat = [&gumps](uint32_t id, int w, int h, uint16_t colour) {
            gumps.items.push_back(fixtures::gumpArtItem(
                id, w, h, std::vector<uint16_t>(static_cast<size_t>(w) * static_cast<size_t>(h), colour)));
        };
        flat(kSpellbookArt, 380, 200, kPageColour);
        flat(kSpellbookMinimizedArt, 40, 30, kPageColour);
        flat(2235, 16, 16, kCornerColour);
        flat(2236, 16, 16, kCornerColour);
        for (uint32_t tab = 2225; tab <= 2232; ++tab) flat(tab, 20, 12, kTabColour);
        for (uint32_t mark = 2221; mark <= 2224; ++mark) flat(mark, 6, 6, kMarkColour);
        flat(2101, 10, 2, kCornerColour);
        // Pictures exist for these three spells, the ones the tests open from the book.
        for (int32_t s : {0, 1, 50})
            flat(kSpellPictureArt + static_cast<uint32_t>(s), 44, 44, kPictureColour);
        reinstallWith(kBookGraphic, gumps);
        dispatch(vhtest::worldItem(kBackpack, vhtest::kPack, vhtest::kX + 1, vhtest::kY));
        dispatch(vhtest::putIn({kBook, kBookGraphic, 50, 50}, kBackpack));
        ASSERT_NE(find(kBook), nullptr);
        ASSERT_TRUE(find(kBook)->IsContainer());
        // Spell 0 is a real spell, so -1 stands for none. The value is a global and decides which
        // spread a book opens on, so it is reset before and after each test.
        LastSpellCast = -1;
        // The helpers depend on this number: click moves the clock by 600, past the limit, while
        // doubleClick leaves the clock alone.
        plat::setDoubleClickTime(500);
        sent();
    }
    void TearDown() override {
        LastSpellCast = -1;
        ItemsSandbox::TearDown();
    }

    // The window is made by the first message, before its spells are known, and the contents
    // message then fills it. The order matters to a test that expects a spread chosen by the
    // book's spells.
    CSpellbookGump* open(std::initializer_list<Contained> spells) {
        dispatch(vhtest::openContainer(kBook, 0xFFFF));
        dispatch(vhtest::containerContents(kBook, spells));
        return book();
    }
    // Null means that the book is gone, is no container, has no window, or has a window of another
    // kind.
    static CSpellbookGump* book() {
        CDynamicItem* const object = find(kBook);
        if (object == nullptr || !object->IsContainer()) return nullptr;
        CGump* const gump = static_cast<CContainerObj*>(object)->GetOpenGump();
        return gump != nullptr && gump->IsSpellbookGump() ? static_cast<CSpellbookGump*>(gump) : nullptr;
    }
    // Reads frame 0, the open book. Rows are pitch pixels apart, which need not equal the window's
    // width.
    static uint16_t pixel(CGump& w, int32_t x, int32_t y) {
        return FramePixels(w.frames[0])[static_cast<size_t>(y) * static_cast<size_t>(w.pitch) + x];
    }
    // The middle of the index line at row on a page side (0 left, 1 right).
    static void indexLine(int32_t side, int32_t row, int32_t* x, int32_t* y) {
        int width = 0, height = 0, baseline = 0;
        // The row height is measured from the font, so the point follows the glyphs in use. With a
        // height of 12, row 1 gives y = 48 + 12 + 6 = 66. The floor of 1 keeps rows apart should
        // the font report no height.
        FontManager::CalcInfo(9, "Aq", &width, &height, &baseline);
        *x = side == 0 ? 70 : 233;
        *y = 48 + row * std::max(height, 1) + std::max(height, 1) / 2;
    }
    static void click(CGump& w, int32_t x, int32_t y) {
        w.HandleLButtonDown(x, y);
        w.HandleLButtonUp(x, y);
        // A single click takes effect once the double-click time has passed without a second
        // press, so the clock has to move on and Tick has to run.
        vhtest::g_ItemsTestNow += 600;
        w.Tick();
    }
    static void doubleClick(CGump& w, int32_t x, int32_t y) {
        w.HandleLButtonDown(x, y);
        w.HandleLButtonUp(x, y);
        w.HandleLButtonDown(x, y);
        w.HandleLButtonUp(x, y);
    }
    static size_t iconCount() {
        size_t n = 0;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) n += g->IsSpellIconGump();
        return n;
    }
};

TEST(SpellNames, TheShownNameIsThePartBeforeTheParenthesis) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"Clumsy (circle 1)", "Clumsy"}, {"Heal", "Heal"}, {"A (b (c", "A"}, {"(x)", "(x)"},
        {"Two words (x)", "Two words"},  {"", ""},
    };
    // The cut is made at the first parenthesis, so "A (b (c" gives "A", and the space before it
    // goes too. A text that starts with one is kept whole, since nothing would be left.
    for (const auto& c : cases) EXPECT_STREQ(StripParenthesizedSuffix(c.text), c.want) << c.text;
    EXPECT_STREQ(StripParenthesizedSuffix(nullptr), "");
    EXPECT_STREQ(SpellName(0), "Clumsy");
    EXPECT_STREQ(SpellName(63), "Water Elemental");
    EXPECT_STREQ(SpellName(64), "");
    EXPECT_STREQ(SpellName(-1), "");
    // Circles count from zero, so 6 is the seventh and 8 is one past the end. Reagents are given
    // as the characters '1' to '8'.
    EXPECT_STREQ(CircleName(6), "Seventh Circle");
    EXPECT_STREQ(CircleName(8), "Bad Circle");
    EXPECT_STREQ(CircleName(-1), "Bad Circle");
    EXPECT_STREQ(ReagentName('1'), "Bloodmoss");
    EXPECT_STREQ(ReagentName('8'), "Black pearl");
    EXPECT_STREQ(ReagentName('9'), "Bad reagent");
    EXPECT_STREQ(ReagentName('0'), "Bad reagent");
}

TEST_F(Spellbook, OpensOnTheFirstSpreadAndAnIndexLineTurnsToTheSpellsPage) {
    CSpellbookGump* w = open({spell(0)});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Spells(), std::vector<int32_t>{0});
    EXPECT_EQ(w->currentPage, 1);
    // Eight index pages, one per circle, are followed by a page for each spell in the book, here a
    // single one, page 9.
    EXPECT_EQ(w->pageCount, 9);
    EXPECT_EQ(pixel(*w, 51, 9), kPageColour) << "no previous corner on the first spread";
    EXPECT_EQ(pixel(*w, 322, 9), kCornerColour) << "the next corner";
    EXPECT_EQ(pixel(*w, 59, 176), kTabColour);
    int32_t x = 0, y = 0;
    indexLine(0, 0, &x, &y);
    // The result is a position in Spells(), not a spell number, and -1 where no line is.
    EXPECT_EQ(w->IndexLineAt(x, y), 0);
    indexLine(0, 1, &x, &y);
    EXPECT_EQ(w->IndexLineAt(x, y), -1) << "a row below the last spell";
    indexLine(1, 0, &x, &y);
    EXPECT_EQ(w->IndexLineAt(x, y), -1) << "the second circle holds nothing";
    indexLine(0, 0, &x, &y);
    click(*w, x, y);
    EXPECT_EQ(w->currentPage, 9);
    EXPECT_EQ(pixel(*w, 63, 41), kPictureColour) << "the spell's picture";
    EXPECT_EQ(pixel(*w, 51, 9), kCornerColour) << "the previous corner";
    EXPECT_EQ(pixel(*w, 322, 9), kPageColour) << "no next corner on the last spread";
    // A tab goes back to its circle's spread, an even circle to the odd page before it.
    click(*w, 95, 180);
    EXPECT_EQ(w->currentPage, 1);
    click(*w, 228, 180);
    // currentPage is the left page of a spread, so it is odd; page 5 also shows circle 6.
    EXPECT_EQ(w->currentPage, 5);
    EXPECT_TRUE(sent().empty()) << "turning pages sends nothing";
}

TEST_F(Spellbook, TheLastSpellCastChoosesTheSpreadAndCarriesTheBookmark) {
    LastSpellCast = 50;
    CSpellbookGump* w = open({spell(0), spell(50)});
    ASSERT_NE(w, nullptr);
    // The contents came after the window: the next open of the same book only redraws.
    delete w;
    // The book's items are still known, so this time the spells are there when the window is made.
    // Spell 50 lies in circle 50 / 8 + 1 = 7, hence page 7.
    dispatch(vhtest::openContainer(kBook, 0xFFFF));
    w = book();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->currentPage, 7);
    int32_t x = 0, y = 0;
    indexLine(0, 0, &x, &y);
    EXPECT_EQ(w->IndexLineAt(x, y), 1) << "the seventh circle's line is the book's second spell";
    EXPECT_EQ(pixel(*w, 185, 3), kMarkColour);
    dispatch(vhtest::openContainer(kBook, 0xFFFF));
    EXPECT_EQ(book(), w) << "an open book is redrawn, not opened twice";
}

TEST_F(Spellbook, ADoubleClickCastsFromTheBookAndFoldsIt) {
    CSpellbookGump* w = open({spell(0), spell(1)});
    ASSERT_NE(w, nullptr);
    int32_t x = 0, y = 0;
    indexLine(0, 1, &x, &y);
    doubleClick(*w, x, y);
    // The text is the spell counted from one and the book's serial in decimal, so spell 1 gives "2
    // 1073744641". LastSpellCast keeps the number counted from zero.
    EXPECT_EQ(sent(), textCommand(0x27, "2 " + std::to_string(kBook)));
    EXPECT_EQ(LastSpellCast, 1);
    EXPECT_EQ(w->minimized, 1);
    // Frame 1 is the folded book.
    EXPECT_EQ(w->currentFrame, 1);
    // A double click on the folded book opens it again and casts nothing.
    doubleClick(*w, 5, 5);
    EXPECT_EQ(w->minimized, 0);
    EXPECT_TRUE(sent().empty());
    // On a spell page the picture casts.
    click(*w, x, y);
    // Spell 1 is the book's second spell and stands on page 10, the right half of the spread at
    // page 9, so its picture is hit at x 262.
    ASSERT_EQ(w->currentPage, 9);
    doubleClick(*w, 262, 60);
    EXPECT_EQ(sent(), textCommand(0x27, "2 " + std::to_string(kBook)));
}

TEST_F(Spellbook, DraggingAPictureMakesOneIconThatCastsOnADoubleClickOnly) {
    CSpellbookGump* w = open({spell(0)});
    ASSERT_NE(w, nullptr);
    w->currentPage = 9;
    // Setting the page alone draws nothing, so the redraw has to follow.
    w->RedrawPages();
    w->HandleLButtonDown(70, 50);
    // The distance is taken per axis: 4 across and 4 down is no drag although the diagonal is
    // longer than 5, while 5 across alone starts one.
    w->HandleMouseDrag(74, 54);
    EXPECT_EQ(iconCount(), 0u) << "four pixels are not a drag";
    w->HandleMouseDrag(75, 50);
    ASSERT_EQ(iconCount(), 1u);
    CSpellIconGump* icon = CSpellIconGump::Find(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->buttonDown);
    // The new icon takes over the held button and the mouse capture, so the same drag goes on
    // moving it, and the release goes to the icon and not to the book.
    EXPECT_EQ(MouseManager::GetCapture(), icon);
    icon->HandleLButtonUp(20, 20);
    EXPECT_EQ(MouseManager::GetCapture(), nullptr);
    // The same spell again raises the icon that is there.
    w->HandleLButtonUp(75, 50);
    w->HandleLButtonDown(70, 50);
    w->HandleMouseDrag(70, 60);
    EXPECT_EQ(iconCount(), 1u);
    icon->HandleLButtonUp(20, 20);

    sent();
    click(*icon, 10, 10);
    EXPECT_TRUE(sent().empty()) << "a single click casts nothing";
    // A press held past the double-click time is no click at all.
    icon->HandleLButtonDown(10, 10);
    vhtest::g_ItemsTestNow += 600;
    icon->Tick();
    icon->HandleLButtonUp(10, 10);
    EXPECT_TRUE(sent().empty());
    doubleClick(*icon, 10, 10);
    // An icon casts with a command type of its own and names just the spell, counted from one,
    // with no book serial.
    EXPECT_EQ(sent(), textCommand(0x56, "1"));
    EXPECT_EQ(LastSpellCast, 0);
    EXPECT_FALSE(icon->IsDisposable());
}

// Icons on the screen are written with the desktop and come back where they stood; a record of a
// spell the table does not know brings nothing back.
TEST_F(Spellbook, SpellIconsAreKeptWithTheDesktop) {
    CGumpManager::AddGump(new CSpellIconGump(40, -6, 2), nullptr, 0);
    // The record is 10 bytes: tag 1, x 4, y 4 and spell 1. The position is signed, so -6 is stored
    // as FA FF FF FF and an icon partly above the screen keeps its place.
    const std::string bytes = WriteDesktop(CollectDesktop());
    // Tag 8, x 40, y -6, spell 2.
    const std::string icon("\x08\x28\0\0\0\xFA\xFF\xFF\xFF\x02", 10);
    ASSERT_NE(bytes.find(icon), std::string::npos);
    delete CSpellIconGump::Find(2);
    ASSERT_EQ(iconCount(), 0u);

    std::string unknown = bytes.substr(0, 4) + icon;
    unknown.back() = '\xFF';
    // The text is one four-byte serial, the good record, then the same record with spell 255. The
    // serial may stand there once, so it is cut from the second part.
    CGumpManager::LoadDesktop(bytes.substr(0, 4) + icon + unknown.substr(4), "desktop.vhs");
    ASSERT_EQ(iconCount(), 1u);
    const CSpellIconGump* back = CSpellIconGump::Find(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetX(), 40);
    EXPECT_EQ(back->GetY(), -6);
}

TEST_F(Spellbook, AmountsThatNameNoSpellAreRefused) {
    const struct {
        const char* name;
        uint16_t amount;
        bool kept;
    } cases[] = {
        {"zero", 0, false},      {"the first spell", 1, true},   {"the last spell", 64, true},
        {"one past", 65, false}, {"the largest", 0xFFFF, false},
    };
    ASSERT_NE(open({}), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Contained put{0x40000D00, 0x1F2D, 0, 0, c.amount};
        dispatch(vhtest::putIn(put, kBook));
        EXPECT_EQ(find(put.serial) != nullptr, c.kept) << "0x25";
        // Removes the item, so the check after 0x3C cannot pass on what 0x25 left behind.
        dispatch(vhtest::deleteObject(put.serial));
        dispatch(vhtest::containerContents(kBook, {put, spell(3)}));
        EXPECT_EQ(find(put.serial) != nullptr, c.kept) << "0x3C";
        EXPECT_NE(find(spellItem(3)), nullptr) << "the message's other records stay";
        // Spell 3 is sent again in each round and still counts once; the tested item adds one when
        // it is kept.
        EXPECT_EQ(book()->spellCount, c.kept ? 2 : 1);
        dispatch(vhtest::deleteObject(put.serial));
    }
}

TEST_F(Spellbook, TheWindowGoesWithItsBook) {
    ASSERT_NE(open({spell(0)}), nullptr);
    dispatch(vhtest::deleteObject(spellItem(0)));
    EXPECT_EQ(book()->spellCount, 0) << "a spell that leaves the book leaves its pages";
    dispatch(vhtest::deleteObject(kBook));
    // book() returns null once the object is gone, even if its window had stayed, so the desktop's
    // own list is searched.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsSpellbookGump());
    // A spellbook message for an object that is no container opens nothing.
    dispatch(vhtest::openContainer(0x40000E00, 0xFFFF));
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsSpellbookGump());
}

} // namespace
