/*
 * Builds server-described windows from layout strings and checks the element tree, the visible
 * page, the size and the exact bytes of the reply. Most tests open a gump straight from a layout,
 * drive it with mouse and character events, then compare its reply with bytes put together by
 * hand. One test goes through the packet handlers instead, so the opening and closing messages are
 * covered too. The gumps sit in the manager's window list, and a test deletes those that nothing
 * has closed.
 */
#include "windows/windows_generic_gump.h"

#include "gump/gump_controls_sandbox.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// 10: a button's up art, 11 its down art (20 x 10); 20 and 21 a switch off and on (10 x 10).
class GenericGumps : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // Each art has one solid colour, so a single pixel of the drawn frame tells which art is
        // showing, and the sizes make the expected extents easy to add up.
        startWith({{10, vhtest::solidArt(20, 10, 0x1111)},
                   {11, vhtest::solidArt(20, 10, 0x2222)},
                   {20, vhtest::solidArt(10, 10, 0x3333)},
                   {21, vhtest::solidArt(10, 10, 0x4444)}});
    }

    // The ids 0x1234 and 0x77 are the ones expectedReply writes first; 0x77 is the type that the
    // server's close message names. The new gump is found in the manager's list without being
    // added here, and the caller deletes it unless the test closes it.
    static GenericGump* open(std::string_view layout, std::vector<std::u16string> lines = {}) {
        return new GenericGump(0, 0, layout, lines, 0x1234, 0x77);
    }
    static void click(GenericGump* gump, int32_t x, int32_t y) {
        gump->HandleLButtonDown(x, y);
        gump->HandleLButtonUp(x, y);
    }
    // Only compares addresses and never looks into the gump, so it can be asked about one that has
    // already been destroyed.
    static bool alive(const CGump* gump) {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g == gump) return true;
        return false;
    }
    // Counts each element and everything below it, so elements inside groups are included at any
    // depth.
    static size_t count(const std::vector<std::unique_ptr<GenericGumpElement>>& list) {
        size_t n = 0;
        for (const auto& e : list) n += 1 + count(e->children);
        return n;
    }
};

std::vector<uint8_t> replyBytes(const GenericGumpReply& reply) {
    MessageBuffer buffer;
    BuildGenericGumpReply(buffer, reply);
    EXPECT_TRUE(buffer.Complete());
    const auto bytes = buffer.Bytes();
    // Copied into a vector because the buffer ends with this function.
    return {bytes.begin(), bytes.end()};
}

// Big-endian words as the server would read them.
void putLong(std::vector<uint8_t>& out, uint32_t v) {
    // Highest byte first: 0x1234 goes out as 00 00 12 34.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putShort(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Writes the reply by hand, without MessageBuffer, so a mistake in the code under test cannot
// repeat itself in the expected bytes.
std::vector<uint8_t> expectedReply(uint32_t button, const std::vector<uint32_t>& switches,
                                   const std::vector<std::pair<uint16_t, std::u16string>>& texts) {
    std::vector<uint8_t> body;
    putLong(body, 0x1234);
    putLong(body, 0x77);
    putLong(body, button);
    putLong(body, static_cast<uint32_t>(switches.size()));
    for (uint32_t s : switches) putLong(body, s);
    putLong(body, static_cast<uint32_t>(texts.size()));
    for (const auto& [id, text] : texts) {
        putShort(body, id);
        // The length counts 16-bit units, not bytes.
        putShort(body, static_cast<uint16_t>(text.size()));
        for (char16_t c : text) putShort(body, c);
    }
    std::vector<uint8_t> out{0xB1};
    // The length covers the whole message, including the id byte and the two length bytes. A reply
    // with no switches and no texts has five longs, 20 bytes, and so states 23.
    putShort(out, static_cast<uint16_t>(body.size() + 3));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// One user action. The characters of text are sent for every kind of step, so the click steps
// leave it empty.
struct Step {
    enum Kind { Click, Type, PressOutside } kind;
    int32_t x = 0, y = 0;
    std::u16string text;
};

// A layout with the actions to perform, then the state expected afterwards. The switches are the
// ids of those that are on, in the order the reply lists them.
struct ReplyCase {
    const char* name;
    const char* layout;
    std::vector<std::u16string> lines;
    std::vector<Step> steps;
    int32_t page;
    int32_t width, height;
    std::vector<uint32_t> switches;
    std::vector<std::pair<uint16_t, std::u16string>> texts;
};

TEST_F(GenericGumps, LayoutToTreeToReplyBytes) {
    const std::u16string long240(240, u'a');
    // Page 0 shows together with the current page. On page 1 the second radio sets the size, 20 +
    // 10 by 40 + 10, so 30 x 50. On page 2 the entry measures 2 more than its stated width, giving
    // 102, and the checkbox ends at 90 + 10 = 100.
    const char* pages = "{page 0}{gumppic 0 0 10}"
                        "{page 1}{button 0 20 10 11 0 2 0}{radio 0 40 20 21 1 7}{radio 20 40 20 21 0 8}"
                        "{page 2}{textentry 0 60 100 20 0 3 0}{checkbox 0 90 20 21 0 9}";
    // Replies carry switches and texts from hidden pages as well: entry 3 is reported while page 1
    // is up. A text holds at most 239 units, so 240 lose one, and 238 typed on with "cde" keep
    // only the c. In the group case the page 1 checkbox, which reached x 40, is hidden, leaving
    // the entry's 10 + 2 by 60 + 10 + 2.
    const std::vector<ReplyCase> cases = {
        {"first page as it opens", pages, {long240}, {}, 1, 30, 50, {7}, {{3, long240.substr(0, 239)}}},
        {"the second radio turns the first off",
         pages,
         {u"x"},
         {{Step::Click, 25, 45, u""}},
         1,
         30,
         50,
         {8},
         {{3, u"x"}}},
        {"a page button switches the page and the size",
         pages,
         {u"x"},
         {{Step::Click, 5, 25, u""}, {Step::Click, 5, 95, u""}},
         2,
         102,
         100,
         {7, 9},
         {{3, u"x"}}},
        {"a typed entry stops at its limit",
         pages,
         {std::u16string(238, u'b')},
         {{Step::Click, 5, 25, u""}, {Step::Click, 5, 65, u""}, {Step::Type, 0, 0, u"cde"}},
         2,
         102,
         100,
         {7},
         {{3, std::u16string(238, u'b') + u"c"}}},
        {"a press released outside changes nothing",
         pages,
         {u""},
         {{Step::PressOutside, 5, 25, u""}},
         1,
         30,
         50,
         {7},
         {{3, u""}}},
        {"a group's button switches only the group's page; the tree lists children first",
         "{checkbox 0 0 20 21 1 1}{group 5}{page 1}{button 0 20 10 11 0 2 0}{checkbox 30 20 20 21 1 2}"
         "{page 2}{checkbox 0 40 20 21 1 3}{textentry 0 60 10 10 0 4 0}",
         {u"t"},
         {{Step::Click, 5, 25, u""}},
         1,
         12,
         72,
         {1, 2, 3},
         {{4, u"t"}}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GenericGump* gump = open(c.layout, c.lines);
        for (const Step& step : c.steps) {
            if (step.kind == Step::Click) click(gump, step.x, step.y);
            if (step.kind == Step::PressOutside) {
                gump->HandleLButtonDown(step.x, step.y);
                // 300 pixels to the right is beyond any width in these cases, so the release
                // misses the button that was pressed.
                gump->HandleLButtonUp(step.x + 300, step.y);
            }
            // Typing goes to the entry that an earlier click step selected, one unit at a time, as
            // the keyboard would deliver it.
            for (char16_t unit : step.text) gump->OnChar(unit);
        }
        EXPECT_EQ(gump->currentPage, c.page);
        EXPECT_EQ(gump->GetWidth(), c.width);
        EXPECT_EQ(gump->GetHeight(), c.height);
        // The 5 is simply passed as the pressed button's id, so the reply can be examined without
        // a reply button that would close the gump.
        EXPECT_EQ(replyBytes(gump->Reply(5)), expectedReply(5, c.switches, c.texts));
        delete gump;
    }
}

TEST_F(GenericGumps, TheGroupPageShowsAndHidesItsElements) {
    GenericGump* gump = open("{group 5}{page 1}{button 0 0 10 11 0 2 0}{page 2}{checkbox 0 40 20 21 0 3}");
    // The checkbox stands on the group's page 2 while page 1 is up, so its place does not count as
    // part of the gump yet.
    EXPECT_FALSE(gump->IsPointInGump(5, 45));
    click(gump, 5, 5);
    // The button belongs to the group, so it turns groupPage and leaves the gump's own page at 1.
    EXPECT_EQ(gump->currentPage, 1);
    EXPECT_EQ(gump->FindGroup(5)->groupPage, 2);
    EXPECT_TRUE(gump->IsPointInGump(5, 45));
    // A group that was never opened places nothing.
    EXPECT_EQ(gump->AddGumpPic(0, 0, 10, 0, 99), nullptr);
    delete gump;
}

TEST_F(GenericGumps, ClosingByButtonRightButtonAndServer) {
    // The reply button closes the gump; without a connection nothing is sent, and it still closes.
    GenericGump* gump = open("{page 1}{button 0 0 10 11 1 0 5}");
    // The button's fifth number is 1, which makes it a reply button; the buttons with 0 there turn
    // to the page given next.
    click(gump, 5, 5);
    EXPECT_FALSE(alive(gump));

    gump = open("{noclose}{nomove}{gumppic 0 0 10}");
    // The noclose command makes the gump ignore the right button, and the drag below shows the
    // same for nomove. Neither affects IsDisposable, which only nodispose turns off.
    gump->HandleRButtonUp(1, 1);
    ASSERT_TRUE(alive(gump));
    gump->HandleLButtonDown(1, 1);
    gump->HandleMouseDrag(50, 50);
    EXPECT_EQ(gump->GetX(), 0);
    EXPECT_TRUE(gump->IsDisposable());
    delete gump;

    gump = open("{nodispose}{gumppic 0 0 10}");
    EXPECT_FALSE(gump->IsDisposable());
    gump->HandleLButtonDown(1, 1);
    // Grabbed at (1, 1) and dragged to (11, 21), the gump moves by the difference, 10 and 20.
    gump->HandleMouseDrag(11, 21);
    EXPECT_EQ(gump->GetX(), 10);
    EXPECT_EQ(gump->GetY(), 20);
    gump->HandleRButtonUp(1, 1);
    EXPECT_FALSE(alive(gump));

    // The server's close names the type: another type stays.
    gump = open("{gumppic 0 0 10}");
    CGumpManager::CloseGenericGumps(0x76, 3);
    ASSERT_TRUE(alive(gump));
    CGumpManager::CloseGenericGumps(0x77, 3);
    EXPECT_FALSE(alive(gump));
}

TEST_F(GenericGumps, MalformedLayoutsAreSkippedWithoutHarm) {
    std::string many;
    // Far more elements than the bound allows, all at the top level, while the nested string below
    // tries the same bound with groups.
    for (int i = 0; i < 5000; ++i) many += "{gumppic 0 0 10}";
    std::string nested;
    // Every group has a different id, so none can be taken for one that is already open.
    for (int i = 1; i <= 3000; ++i) nested += "{group " + std::to_string(i) + "}";
    // The 3000 spaces push the last number past the part of a command that is kept. With only two
    // numbers left, gumppic has too few and places nothing.
    std::string longCommand = "{gumppic 1 2" + std::string(3000, ' ') + "10}";
    // Each case gives the number of elements that must survive. The zero-byte layout states its
    // length, 16 + 1 + 16 = 33, since the literal would otherwise end at the zero and the second
    // command would never reach the parser.
    const struct {
        const char* name;
        std::string layout;
        size_t elements;
    } cases[] = {
        {"an unterminated command runs to the end", "{gumppic 0 0 10", 1},
        {"an unterminated brace after a good one", "{gumppic 0 0 10}{", 1},
        {"a number beyond 32 bits", "{gumppic 99999999999 0 10}", 0},
        {"a number at the 32-bit edge", "{gumppic -2147483648 0 10}", 0},
        {"negative sizes", "{resizepic 0 0 10 -5 -5}{croppedtext 0 0 -1 10 0 0}", 0},
        {"a size that would overflow", "{textentry 0 0 2147483647 10 0 1 0}", 0},
        {"a place far away", "{gumppic 5000 0 10}{gumppic 0 -5000 10}", 0},
        {"unknown and upper-case keywords", "{frobnicate 1 2 3}{GUMPPIC 0 0 10}", 0},
        {"too few numbers", "{text 0 0 0}{button 0 0 10}{page}{group}", 0},
        {"letters where numbers go", "{gumppic a b c}", 0},
        {"text indexes out of range give empty texts",
         "{text 0 0 0 99}{text 0 0 0 -1}{htmlgump 0 0 9 9 7 0 0}", 3},
        {"a zero byte ends the layout", std::string("{gumppic 0 0 10}\0{gumppic 0 0 10}", 33), 1},
        {"thousands of elements stop at the bound", many, kGenericGumpMaxElements},
        {"deep groups stop at the bound", nested, kGenericGumpMaxElements},
        {"a long command is cut before its last number", longCommand, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only one text line is supplied, so index 0 is the single valid one, and 99, -1 and 7 are
        // out of range.
        GenericGump* gump = open(c.layout, {u"zero"});
        EXPECT_EQ(count(gump->elements), c.elements);
        // Even a layout that places nothing must give a width of at least 1.
        EXPECT_GE(gump->GetWidth(), 1);
        EXPECT_LE(gump->GetWidth(), kGenericGumpMaxExtent);
        delete gump;
    }
}

TEST_F(GenericGumps, TheOpeningMessageIsReadThroughTheBoundedReader) {
    // The body holds the two ids, the position, the layout's length and bytes, then the line count
    // and each line as a length with its units. Text indexes start at 0, so the entry's last
    // number, 1, picks the second line, "hi".
    const std::string layout = "{gumppic 0 0 10}{textentry 0 20 50 10 0 4 1}";
    std::vector<uint8_t> body;
    putLong(body, 0x1234);
    putLong(body, 0x77);
    putLong(body, 30);
    putLong(body, 40);
    putShort(body, static_cast<uint16_t>(layout.size()));
    body.insert(body.end(), layout.begin(), layout.end());
    putShort(body, 2);
    putShort(body, 1);
    putShort(body, u'a');
    putShort(body, 2);
    putShort(body, u'h');
    putShort(body, u'i');
    // The length field is made to fit the shortened body, so a cut message is consistent in itself
    // and fails only because its contents run out.
    const auto message = [&](size_t bodyBytes) {
        std::vector<uint8_t> m{0xB0};
        putShort(m, static_cast<uint16_t>(bodyBytes + 3));
        m.insert(m.end(), body.begin(), body.begin() + static_cast<ptrdiff_t>(bodyBytes));
        return m;
    };
    // Every cut of the message, the last line's units included, opens nothing.
    for (size_t cut = 0; cut < body.size(); ++cut) {
        PacketManager::HandleGenericGump(message(cut));
        // Stops at the first cut that opens a gump, since a window left in the list would make
        // every later cut fail too.
        ASSERT_EQ(CGumpManager::GetTopGump(), nullptr) << cut;
    }
    PacketManager::HandleGenericGump(message(body.size()));
    auto* gump = static_cast<GenericGump*>(CGumpManager::GetTopGump());
    ASSERT_NE(gump, nullptr);
    ASSERT_TRUE(gump->IsGenericGump());
    EXPECT_EQ(gump->GetX(), 30);
    EXPECT_EQ(gump->GetY(), 40);
    EXPECT_EQ(replyBytes(gump->Reply(0)), expectedReply(0, {}, {{4, u"hi"}}));

    // Extended sub-command 4 closes it by its type id.
    std::vector<uint8_t> close{0xBF, 0, 13, 0, 4};
    // The message length of 13 is the 5 bytes already written plus these two longs.
    putLong(close, 0x77);
    putLong(close, 9);
    PacketManager::HandleExtended(close);
    EXPECT_EQ(CGumpManager::GetTopGump(), nullptr);
}

TEST_F(GenericGumps, TheFrameShowsTheVisiblePageOnly) {
    GenericGump* gump = open("{page 1}{gumppic 0 0 10}{page 2}{gumppic 0 0 21}");
    const BitmapBuf frame = gump->Canvas();
    EXPECT_EQ(frame.pixels[0], 0x1111);
    // Setting the page directly does not redraw anything, so Rebuild has to follow before the
    // canvas and the size match it.
    gump->currentPage = 2;
    gump->Rebuild();
    // The art of page 2 is 0x4444 and 10 wide, against 20 on page 1, so both colour and width show
    // that page 1 is gone.
    EXPECT_EQ(gump->Canvas().pixels[0], 0x4444);
    EXPECT_EQ(gump->GetWidth(), 10);
    delete gump;
}

} // namespace
