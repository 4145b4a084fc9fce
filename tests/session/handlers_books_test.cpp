// The book messages and the book window: which pages a window keeps, what it asks for, how typed text
// flows over lines and pages, and which bytes the commit sends.
#include "fixtures/gump_art_writer.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "handlers_world_sandbox.h"
#include "platform/input.h"
#include "windows/windows_book_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

// The serial every builder below puts in its message. SetUp gives it to a world item, so headers
// and pages for it find an object.
constexpr uint32_t kBook = 0x40000B00;
constexpr uint16_t kBookGraphic = 0x0FF0;

// Appends one byte per character with no length in front. With terminated false the end stays
// open, which the fixed-width fields of the short header need, since they come here already
// padded.
Wire& text(Wire& w, const std::string& s, bool terminated = true) {
    for (char c : s) w.u8(static_cast<uint8_t>(c));
    if (terminated) w.u8(0);
    return w;
}

// Builds the short header, 0x93, which has no length word: id, serial, two flags, page count, then
// 60 bytes of title and 30 of author, 99 bytes in all. resize pads with zeros and would also cut a
// longer title.
Bytes header(uint8_t allPages, uint8_t editable, uint16_t pages, const std::string& title = "Tale") {
    Wire w(0x93);
    w.u32(kBook).u8(allPages).u8(editable).u16(pages);
    std::string t = title, a = "Ann";
    t.resize(60, '\0');
    a.resize(30, '\0');
    text(w, t, false);
    return text(w, a, false).done();
}

// Builds the long-form header, 0xD4, whose strings carry their own sizes. Each size counts the
// closing zero, so "Tale" goes out as 5. Both flags are fixed at 1.
Bytes headerNew(uint16_t pages, const std::string& title, const std::string& author) {
    Wire w(0xD4, true);
    w.u32(kBook).u8(1).u8(1).u16(pages).u16(static_cast<uint32_t>(title.size() + 1));
    text(w, title).u16(static_cast<uint32_t>(author.size() + 1));
    return text(w, author).done();
}

struct WirePage {
    uint16_t number;
    std::vector<std::string> lines;
};

// Builds the shard's page message: the serial, a page count, then each page's number, line count
// and zero-terminated lines. Nothing is checked here, so a test can pass page 0, 25 lines or a
// line of 100 characters.
Bytes pages(std::initializer_list<WirePage> list) {
    Wire w(0x66, true);
    w.u32(kBook).u16(static_cast<uint32_t>(list.size()));
    for (const WirePage& p : list) {
        w.u16(p.number).u16(static_cast<uint32_t>(p.lines.size()));
        for (const std::string& line : p.lines) text(w, line);
    }
    return w.done();
}

// The client's page as the shard reads it, built apart from the client's writer.
Bytes sentPage(uint16_t number, std::initializer_list<std::string> lines) {
    Wire w(0x66, true);
    w.u32(kBook).u16(1).u16(number).u16(static_cast<uint32_t>(lines.size()));
    for (const std::string& line : lines) text(w, line);
    return w.done();
}

// A request has the shape of a one-page message, but the line count 0xFFFF stands where a count of
// lines would be and no text follows.
Bytes request(uint16_t number) {
    return Wire(0x66, true).u32(kBook).u16(1).u16(number).u16(0xFFFF).done();
}

// Drops bytes from the end and rewrites the length word to match, so the message still looks whole
// from outside and only its inner counts or strings run past the end. 0x93 is left alone because
// its bytes 1 and 2 belong to the serial. The drop must not exceed the size.
Bytes cut(Bytes bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    if (bytes[0] != 0x93) {
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        bytes[2] = static_cast<uint8_t>(bytes.size());
    }
    return bytes;
}

std::u16string u16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Six pixels a unit: 26 units fill a line.
int32_t fixedWidth(std::u16string_view s) {
    // No font is involved, so wrap points can be counted by hand: 26 units give 156 pixels, 27
    // give 162.
    return static_cast<int32_t>(s.size()) * 6;
}

// Gives each test a world with one book item in it, a text measure that doesn't depend on fonts,
// and an empty list of sent bytes.
class Books : public vhtest::WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        // The measure is shared by all book windows, so the old one is kept for TearDown before
        // the fixed one goes in.
        saved_ = CBookGump::measure;
        CBookGump::measure = fixedWidth;
        // The item has to exist before any header: a header for an unknown object opens no window.
        dispatch(vhtest::worldItem(kBook, kBookGraphic, vhtest::kX + 1, vhtest::kY));
        // sent() hands over the bytes collected so far and empties the list, so what setting up
        // caused does not show up in a test's first comparison.
        sent();
    }
    void TearDown() override {
        // Windows close first, so none of them is left to measure text with the restored function
        // or to outlive the world.
        ResetGump();
        CBookGump::measure = saved_;
        WorldHandlerSandbox::TearDown();
    }
    // Looks the window up afresh on each call, so it gives null once the window is closed. The
    // tests read that as "the header was refused".
    static CBookGump* window() { return CBookGump::FindForBook(CObjectManager::FindObject(kBook)); }
    // Copies the lines of a page. A page without a record and a page with no lines both come back
    // empty, and a window must be open.
    static std::vector<std::u16string> lines(int32_t page) {
        BookPage* record = window()->Page(page);
        return record != nullptr ? record->lines : std::vector<std::u16string>{};
    }
    static void type(const std::string& s) {
        // The cast keeps a character above 127 from turning into a negative code.
        for (char c : s) window()->OnChar(static_cast<unsigned char>(c));
    }
    // An editable book of three pages with the focus on page 1, line 0.
    void openEditable() {
        dispatch(header(1, 1, 3));
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(window(), nullptr);
        CGumpManager::SetFocus(window());
        window()->caretPage = 1;
    }

    int32_t (*saved_)(std::u16string_view) = nullptr;
};

TEST_F(Books, MessagesOutOfBoundsAreRefusedAndLongPagesCut) {
    const std::string longLine(100, 'x');
    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i) many.push_back("line " + std::to_string(i));
    struct Case {
        const char* name;
        Bytes message;
        bool opens;
        int32_t page;
        size_t lineCount;
        size_t firstLineUnits;
    };
    // A refused page leaves no lines, so its row expects 0 and its first line is not looked at.
    // Cutting 1 byte takes the zero that ends "open". Cutting 4 takes all of page 2, number and
    // line count, while the page count still says 2.
    const Case cases[] = {
        {"a page of the book", pages({{2, {"two", "lines"}}}), true, 2, 2, 3},
        {"page 0 is not a page", pages({{0, {"zero"}}}), true, 0, 0, 0},
        {"a page past the count", pages({{4, {"four"}}}), true, 4, 0, 0},
        {"25 lines keep the first 20", pages({{1, many}}), true, 1, 20, 6},
        {"a line of 100 characters keeps 79", pages({{3, {longLine}}}), true, 3, 1, 79},
        {"a line without its end", cut(pages({{1, {"open"}}}), 1), true, 1, 0, 0},
        {"a page count past the message", cut(pages({{1, {}}, {2, {}}}), 4), true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a freshly opened three-page book, so lines kept from the row before
        // cannot satisfy it.
        dispatch(header(1, 0, 3));
        ASSERT_NE(window(), nullptr);
        dispatch(c.message);
        EXPECT_EQ(lines(c.page).size(), c.lineCount);
        if (c.lineCount > 0) {
            EXPECT_EQ(lines(c.page)[0].size(), c.firstLineUnits);
        }
        ResetGump();
        sent();
    }
    Bytes unknown = header(1, 0, 3);
    // Byte 4 is the low byte of the serial, so the message names 0x40000B01, for which no item was
    // made.
    unknown[4] ^= 0x01;
    // The lengths are wrong in different places: the short header is one byte under its 99, the
    // long author size says 4 with 2 bytes left, and the title size says 40 with nothing after it.
    const struct {
        const char* name;
        Bytes message;
        bool opens;
    } headers[] = {
        {"a header", header(1, 0, 3), true},
        {"a header cut in its author", cut(header(1, 0, 3), 1), false},
        {"a long-form header", headerNew(3, "Tale", "Ann"), true},
        {"a long-form header whose author runs past the message", cut(headerNew(3, "Tale", "Ann"), 2), false},
        {"a long-form title length past the message",
         Wire(0xD4, true).u32(kBook).u8(1).u8(1).u16(3).u16(40).done(), false},
        {"a header for an unknown object", unknown, false},
    };
    for (const auto& c : headers) {
        SCOPED_TRACE(c.name);
        dispatch(c.message);
        EXPECT_EQ(window() != nullptr, c.opens);
        ResetGump();
        sent();
    }
}

TEST_F(Books, ASecondHeaderRenamesTheOpenWindow) {
    dispatch(header(1, 0, 3, "Old"));
    CBookGump* first = window();
    dispatch(headerNew(3, "New title", "Bea"));
    // The same window object must survive, so a pointer held to it stays good while its title and
    // author change. The first header was the short form and the second the long one, which
    // headerKind follows.
    EXPECT_EQ(window(), first);
    EXPECT_EQ(first->title, u"New title");
    EXPECT_EQ(first->author, u"Bea");
    EXPECT_EQ(first->headerKind, 1);
}

TEST_F(Books, AReadOnlyBookAsksForEachSpreadAndShowsWhatArrives) {
    // The first flag is 0, so the pages are not held and must be asked for as they come into view.
    // The cover's spread shows page 1 only; the next shows 2 and 3 and sends two separate
    // requests, lower page first.
    dispatch(header(0, 0, 4));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(sent(), request(1));
    window()->NextSpread();
    Bytes both = request(2);
    const Bytes three = request(3);
    both.insert(both.end(), three.begin(), three.end());
    EXPECT_EQ(sent(), both);
    // Pages may arrive in any order and need not match the spread in view. Page 3 is taken, and
    // page 2, still unanswered, stays empty.
    dispatch(pages({{3, {"third"}}, {1, {"before the spread"}}}));
    EXPECT_EQ(lines(3), std::vector<std::u16string>{u"third"});
    EXPECT_TRUE(lines(2).empty());
    ResetGump();
    EXPECT_TRUE(sent().empty()) << "a book not held whole sends no pages";
}

TEST_F(Books, TypedTextWrapsAndFlowsOverLinesAndPages) {
    const std::string word26(26, 'a');
    struct Case {
        const char* name;
        int32_t startLine;
        std::string typed;
        int32_t page;
        std::vector<std::u16string> expected;
    };
    // "the quick brown fox jumps " is exactly 26 units with its last blank, 156 pixels, so "high"
    // moves down whole. The word of 28 letters has no blank to break at and is cut after 26.
    const Case cases[] = {
        {"a short line stays", 0, "hello", 1, {u"hello"}},
        {"the last word moves to the next line",
         0,
         "the quick brown fox jumps high",
         1,
         {u"the quick brown fox jumps ", u"high"}},
        {"a word without blanks is cut at the edge", 0, word26 + "bb", 1, {u16(word26), u"bb"}},
        {"the last fitting line flows onto the next page", 8, "the quick brown fox jumps high", 2, {u"high"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditable();
        if (c.startLine > 0) {
            for (int i = 0; i < c.startLine; ++i) window()->OnChar(13);
        }
        type(c.typed);
        std::vector<std::u16string> got = lines(c.page);
        EXPECT_EQ(got, c.expected);
        ResetGump();
        sent();
    }
}

TEST_F(Books, OnTheLastPageOverflowIsLost) {
    openEditable();
    // Page 3 is the last of the book, so the wrapped word has no page to go to. The page keeps
    // nine lines and "high" is dropped, not squeezed in.
    window()->caretPage = 3;
    for (int i = 0; i < 8; ++i) window()->OnChar(13);
    type("the quick brown fox jumps high");
    EXPECT_EQ(lines(3).size(), 9u);
    EXPECT_EQ(lines(3).back(), u"the quick brown fox jumps ");
}

TEST_F(Books, ClosingSendsOnlyTheChangedPagesWithTheirBytes) {
    openEditable();
    // Text that arrives from the shard does not count as a change: page 1 gets its line here and
    // is missing from the bytes expected below.
    dispatch(pages({{1, {"one"}}, {2, {"two"}}, {3, {"three"}}}));
    window()->caretPage = 2;
    // Column 3 is just after "two" and column 5 just after "three", so the typed mark is appended
    // and the backspace, code 8, takes the last letter.
    window()->caretColumn = 3;
    type("!");
    window()->caretPage = 3;
    window()->caretColumn = 5;
    window()->OnChar(8);
    // Closing does the commit. Each changed page goes out as its own message, in page order.
    delete window();
    Bytes expected = sentPage(2, {"two!"});
    const Bytes third = sentPage(3, {"thre"});
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(sent(), expected);
}

TEST_F(Books, TurningAPageCommitsAndAnUnchangedBookSendsNothing) {
    openEditable();
    type("hi");
    // Leaving the spread commits page 1 and clears its change, which is why closing the window
    // afterwards sends nothing more. No request appears either, since this book was opened as held
    // whole.
    window()->NextSpread();
    EXPECT_EQ(sent(), sentPage(1, {"hi"}));
    ResetGump();
    EXPECT_TRUE(sent().empty());
}

} // namespace

namespace {

TEST_F(Books, NavigationKeysMoveTheCaretAcrossLinesPagesAndSpreads) {
    struct Caret {
        int32_t page, line, column;
    };
    const struct {
        const char* name;
        Caret from;
        uint32_t key;
        Caret to;
        std::vector<std::u16string> page1 = {u"ab", u"cd"}, page2 = {u"ef"};
    } cases[] = {
        {"Home", {1, 1, 2}, plat::VK_HOME, {1, 1, 0}},
        {"End", {1, 0, 0}, plat::VK_END, {1, 0, 2}},
        {"Left at a line's start goes to the end of the line above", {1, 1, 0}, plat::VK_LEFT, {1, 0, 2}},
        {"Right at a line's end goes to the start of the next", {1, 0, 2}, plat::VK_RIGHT, {1, 1, 0}},
        {"Up from a right page's first line goes after the left page's last",
         {3, 0, 1},
         plat::VK_UP,
         {2, 1, 0}},
        {"Down past a left page's last line goes to the right page", {2, 1, 0}, plat::VK_DOWN, {3, 0, 0}},
        {"Page Up goes to line 0", {1, 1, 1}, plat::VK_PRIOR, {1, 0, 1}},
        {"Page Up at line 0 of a left page goes to the spread before", {2, 0, 0}, plat::VK_PRIOR, {1, 0, 0}},
        {"Page Down at the last line goes to the next spread", {1, 2, 0}, plat::VK_NEXT, {2, 1, 0}},
        {"Delete takes the character after the caret", {1, 0, 0}, plat::VK_DELETE, {1, 0, 0}, {u"b", u"cd"}},
        {"Backspace at a page's start joins it to the page before",
         {2, 0, 0},
         8,
         {1, 1, 2},
         {u"ab", u"cdef"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openEditable();
        dispatch(pages({{1, {"ab", "cd"}}, {2, {"ef"}}, {3, {"gh"}}}));
        CBookGump* w = window();
        // A spread is named by its even left page: page 3 gives 3 - 1 = 2, and page 1 gives 0, the
        // cover's spread. The caret must start inside the spread in view.
        w->currentPage = static_cast<uint16_t>(c.from.page - c.from.page % 2);
        w->caretPage = c.from.page;
        w->caretLine = c.from.line;
        w->caretColumn = c.from.column;
        // Keys that type no character reach OnChar as 0xE000 plus the key code, which keeps them
        // apart from text. Backspace comes as the plain character 8.
        w->OnChar(c.key == 8 ? 8 : static_cast<int32_t>(0xE000 + c.key));
        EXPECT_EQ(w->caretPage, c.to.page);
        EXPECT_EQ(w->caretLine, c.to.line);
        EXPECT_EQ(w->caretColumn, c.to.column);
        EXPECT_EQ(w->currentPage, c.to.page - c.to.page % 2) << "the spread shows the caret";
        EXPECT_EQ(lines(1), c.page1);
        EXPECT_EQ(lines(2), c.page2);
        ResetGump();
        sent();
    }
}

TEST_F(Books, ADoubleClickOnACornerGoesToTheCoverOrTheLastSpread) {
    // The art must be written before restartDataFiles reads the folder again, and both must come
    // before the header opens the window.
    fixtures::IndexDataDescription gumps;
    for (const auto& [id, w, h] :
         {std::tuple{510u, 380, 230}, std::tuple{511u, 20, 20}, std::tuple{512u, 20, 20}})
        gumps.items.push_back(
            fixtures::gumpArtItem(id, w, h, std::vector<uint16_t>(size_t(w) * size_t(h), 0x1234)));
    gumps.leadingBytes = 4;
    ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
    restartDataFiles();
    // Seven pages make the spreads 0, 2, 4 and 6, so a single step and a jump to either end give
    // different numbers.
    dispatch(header(1, 0, 7));
    CBookGump* w = window();
    ASSERT_NE(w, nullptr);
    const int32_t right = w->GetWidth() - 2;
    w->HandleLButtonDown(right, 2);
    EXPECT_EQ(w->currentPage, 2);
    // The first press already turned one spread, from 0 to 2. The second at the same place makes a
    // double click and jumps to the end.
    w->HandleLButtonDown(right, 2);
    EXPECT_EQ(w->currentPage, 6) << "the last spread";
    // A press on the other corner starts a new click, so it steps only from 6 to 4; the one after
    // it jumps to 0.
    w->HandleLButtonDown(2, 2);
    EXPECT_EQ(w->currentPage, 4);
    w->HandleLButtonDown(2, 2);
    EXPECT_EQ(w->currentPage, 0) << "the cover";
}

} // namespace
