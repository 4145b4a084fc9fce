// Bulletin boards through the 0x71 handler: the thread tree of the board's list, the one message
// request at a time (and its timeout), the received message's body, replies and posts with their
// bytes, and messages cut short or overlong.
#include "gump/gump_button.h"
#include "handlers_items_sandbox.h"
#include "platform/input.h"
#include "windows/windows_bb_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint32_t kBoard = 0x40000F01;
constexpr uint16_t kBoardGraphic = 7775;
constexpr uint32_t kFirst = 0x40000F10, kReply = 0x40000F11, kOther = 0x40000F12;

// The count byte includes the closing zero, so "Ann" goes out as 4, 'A', 'n', 'n', 0. Returning
// the Wire lets a caller chain the next field onto it.
Wire& counted(Wire& w, const std::string& s) {
    w.u8(static_cast<uint32_t>(s.size() + 1));
    for (char c : s) w.u8(static_cast<uint8_t>(c));
    return w.u8(0);
}

Bytes openBoard(const std::string& name) {
    Wire w(0x71, true);
    w.u8(0).u32(kBoard);
    for (char c : name) w.u8(static_cast<uint8_t>(c));
    return w.u8(0).done();
}

// A parent of 0 makes the message the start of a thread; another value names the message it
// answers. The date's count is 5 and leaves out its closing zero, where counted() would have
// written 6.
Bytes summary(uint32_t message, uint32_t parent, const std::string& subject) {
    Wire w(0x71, true);
    w.u8(1).u32(kBoard).u32(message).u32(parent);
    counted(w, "Ann");
    counted(w, subject);
    w.u8(5);
    for (char c : std::string("Day 1")) w.u8(static_cast<uint8_t>(c));
    return w.u8(0).done();
}

// The byte after the first two words counts the pairs of words that follow it: 1 here, with one
// pair, and 0 with none in the 81-line message further down. The line count takes in extraEmpty,
// whose lines are a bare 0 byte without even a closing zero, so two lines and one extra give a
// count of 3.
Bytes body(uint32_t message, std::initializer_list<std::string> lines, int extraEmpty = 0) {
    Wire w(0x71, true);
    w.u8(2).u32(kBoard).u32(message);
    counted(w, "Ann");
    counted(w, "Hello");
    counted(w, "Day 1");
    w.u16(0x0190).u16(0x0000).u8(1).u16(0x1517).u16(0x0021);
    w.u8(static_cast<uint32_t>(lines.size()) + static_cast<uint32_t>(extraEmpty));
    for (const std::string& line : lines) counted(w, line);
    for (int i = 0; i < extraEmpty; ++i) w.u8(0);
    return w.done();
}

Bytes request(uint8_t sub, uint32_t message) {
    return Wire(0x71, true).u8(sub).u32(kBoard).u32(message).done();
}

class Boards : public vhtest::ItemsSandbox {
protected:
    void SetUp() override {
        ItemsSandbox::SetUp();
        fixtures::IndexDataDescription gumps;
        gumps.items = {
            fixtures::gumpArtItem(kBoardArt, 400, 350, std::vector<uint16_t>(400 * 350, 0x1111)),
            fixtures::gumpArtItem(kBoardMessageArt, 280, 60, std::vector<uint16_t>(280 * 60, 0x2222))};
        reinstallWith(kBoardGraphic, gumps);
        dispatch(vhtest::worldItem(kBoard, kBoardGraphic, vhtest::kX + 1, vhtest::kY));
        ASSERT_NE(find(kBoard), nullptr);
        // The outstanding request is state outside the fixture, so one left by an earlier test
        // would block the first double click here.
        BBRequest() = {};
        plat::setDoubleClickTime(500);
        // Taking the sent bytes also empties the record, so a test compares just what it caused
        // itself.
        sent();
    }
    void TearDown() override {
        BBRequest() = {};
        ItemsSandbox::TearDown();
    }
    static CBBGump* board() { return CBBGump::FindForBoard(find(kBoard)); }
    void post(uint32_t message) {
        dispatch(vhtest::putIn({message, 0x0EB0, 0, 0}, kBoard));
        ASSERT_NE(find(message), nullptr);
    }
    // The type check must come before the cast, because an object's gump need not be a board line.
    // A deleted message gives nullptr too.
    static CBBLineGump* line(uint32_t message) {
        CDynamicItem* const object = find(message);
        return object != nullptr && object->gump != nullptr && object->gump->IsBBLineGump()
                   ? static_cast<CBBLineGump*>(object->gump)
                   : nullptr;
    }
    // Hidden replies are listed as well, so this is the list's order and not what is on screen.
    static std::vector<uint32_t> order() {
        std::vector<uint32_t> serials;
        for (const CBBLineGump* l : board()->Lines()) serials.push_back(l->Serial());
        return serials;
    }
    // The test clock stands still between the four events, which puts the second press within the
    // double-click time.
    static void doubleClick(CGump& g) {
        g.HandleLButtonDown(40, 5);
        g.HandleLButtonUp(40, 5);
        g.HandleLButtonDown(40, 5);
        g.HandleLButtonUp(40, 5);
    }
    static CBBMsgGump* messageWindow() {
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsBBMsgGump()) return static_cast<CBBMsgGump*>(g);
        return nullptr;
    }
};

TEST_F(Boards, RepliesGatherUnderTheirThreadWhichOpensAndCloses) {
    dispatch(openBoard("Village board"));
    ASSERT_NE(board(), nullptr);
    dispatch(openBoard("Village board"));
    size_t boards = 0;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) boards += g->IsBBGump();
    EXPECT_EQ(boards, 1u) << "a second open raises the window";

    post(kFirst);
    EXPECT_EQ(sent(), request(4, kFirst)) << "a message on the board asks for its summary";
    post(kReply);
    post(kOther);
    sent();
    dispatch(summary(kFirst, 0, "Lost cat"));
    dispatch(summary(kOther, 0, "Apples"));
    // The reply's summary arrives after kOther's, so merely appending it would give kFirst,
    // kOther, kReply and fail the order check.
    dispatch(summary(kReply, kFirst, "RE: Lost cat"));
    // The first shown line sits at list.top and each further shown line kBBLineHeight lower. The
    // hidden reply takes no room, so kOther is one line down although it is third in the list.
    const int32_t top = board()->list.top;
    EXPECT_EQ(order(), (std::vector<uint32_t>{kFirst, kReply, kOther})) << "the reply goes after its thread";
    EXPECT_EQ(line(kFirst)->threadState, 0) << "a closed thread shows its arrow";
    EXPECT_EQ(line(kReply)->IsVisible(), 0) << "a reply to a closed thread is not shown";
    EXPECT_EQ(line(kOther)->GetY(), top + kBBLineHeight);
    EXPECT_EQ(board()->messageCount, 3);

    board()->ToggleThread(line(kFirst));
    EXPECT_EQ(line(kReply)->IsVisible(), 1);
    EXPECT_EQ(line(kReply)->GetY(), top + kBBLineHeight);
    EXPECT_EQ(line(kReply)->GetX(), board()->list.left + 20);
    EXPECT_EQ(line(kOther)->GetY(), top + 2 * kBBLineHeight);

    // The only reply goes: the thread loses its arrow, the lines below move up.
    dispatch(vhtest::deleteObject(kReply));
    EXPECT_EQ(order(), (std::vector<uint32_t>{kFirst, kOther}));
    // -1 means a line without replies, as against 0 for a closed thread that has some.
    EXPECT_EQ(line(kFirst)->threadState, -1);
    EXPECT_EQ(line(kOther)->GetY(), top + kBBLineHeight);
    EXPECT_EQ(board()->messageCount, 2);
    // The first visible line goes: the next takes its place.
    dispatch(vhtest::deleteObject(kFirst));
    // firstVisible pointed at the line just deleted, so it has to move on before anything reads it
    // again.
    EXPECT_EQ(board()->firstVisible, line(kOther));
    EXPECT_EQ(line(kOther)->GetY(), top);
    // The board goes with its object, and nothing is left pointing at it.
    dispatch(vhtest::deleteObject(kBoard));
    EXPECT_EQ(board(), nullptr);
}

TEST_F(Boards, OneRequestAtATimeUntilTheBodyComesOrTheRequestTimesOut) {
    dispatch(openBoard("Board"));
    post(kFirst);
    post(kOther);
    dispatch(summary(kFirst, 0, "Lost cat"));
    dispatch(summary(kOther, 0, "Apples"));
    sent();
    doubleClick(*line(kFirst));
    EXPECT_EQ(sent(), request(3, kFirst));
    doubleClick(*line(kOther));
    EXPECT_TRUE(sent().empty()) << "a request is outstanding";
    // Nothing else runs when the limit passes: it is the next double click that finds the old
    // request expired and replaces it.
    vhtest::g_ItemsTestNow += kBBRequestTimeout + 1;
    doubleClick(*line(kOther));
    EXPECT_EQ(sent(), request(3, kOther)) << "the unanswered request was given up";

    dispatch(body(kOther, {"Fresh apples", "by the well"}, 1));
    EXPECT_FALSE(BBRequest().pending) << "the body answers the request";
    CBBMsgGump* shown = messageWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines, (std::vector<std::u16string>{u"Fresh apples", u"by the well", u""}))
        << "a line of length 0 is empty";
    EXPECT_EQ(shown->subject, u"Hello");
    EXPECT_EQ(shown->threadSerial, 0u);

    // A reply answers the thread the message started; its reply keeps that thread.
    CBBMsgGump* reply = shown->Reply();
    ASSERT_NE(reply, nullptr);
    // kOther had parent 0, so the reply takes the message's own serial as its thread. Copying
    // threadSerial would give 0 and start a new thread instead.
    EXPECT_EQ(reply->threadSerial, kOther);
    EXPECT_EQ(reply->Subject(), u"RE: Hello");
    EXPECT_TRUE(reply->newPost);
    reply->lines = {u"Two please"};
    reply->Post();
    Wire w(0x71, true);
    w.u8(5).u32(kBoard).u32(kOther);
    counted(w, "RE: Hello").u8(1);
    counted(w, "Two please");
    EXPECT_EQ(sent(), w.done());
}

TEST_F(Boards, MessagesCutShortOrOverlongAreRefusedOrCut) {
    dispatch(openBoard("Board"));
    post(kFirst);
    dispatch(summary(kFirst, 0, "Lost cat"));
    // Rewrites the length, high byte first in bytes 1 and 2, after dropping the tail. The
    // shortened message is then consistent in itself, and the handler has to notice the absent
    // fields while reading them.
    auto cut = [](Bytes b, size_t drop) {
        b.erase(b.end() - static_cast<ptrdiff_t>(drop), b.end());
        b[1] = static_cast<uint8_t>(b.size() >> 8);
        b[2] = static_cast<uint8_t>(b.size());
        return b;
    };
    // The drops follow the field sizes. Taking 3 from the 9-byte open leaves two bytes of the
    // serial; 10 from the summary removes the 7-byte date and the 3-byte subject; 2 from the body
    // removes the 'o' and the zero of "two", whose count still says 4; 1 from the empty body
    // removes the line count itself.
    const struct {
        const char* name;
        Bytes message;
    } refused[] = {
        {"no sub-command", Wire(0x71, true).done()},
        {"open without its serial", cut(openBoard(""), 3)},
        {"summary without its subject", cut(summary(kOther, 0, "x"), 10)},
        {"body cut inside a line", cut(body(kFirst, {"one", "two"}), 2)},
        {"body without its line count", cut(body(kFirst, {}), 1)},
        {"unknown sub-command", Wire(0x71, true).u8(9).u32(kBoard).done()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        dispatch(c.message);
        EXPECT_EQ(messageWindow(), nullptr);
        EXPECT_EQ(board()->messageCount, 1);
    }
    // A body of 81 lines of 90 characters keeps 80 lines of 80.
    Wire w(0x71, true);
    // No request was made for this message, yet its body is expected to open a window: a pending
    // request is not a condition.
    w.u8(2).u32(kBoard).u32(kFirst);
    counted(w, "Ann");
    counted(w, "Long");
    counted(w, "Day 1");
    w.u16(0).u16(0).u8(0).u8(81);
    // Each line is 92 bytes on the wire, with a count of 91. The handler has to step over the full
    // count even though it keeps 80 characters, or the next line would start inside this one.
    for (int i = 0; i < 81; ++i) counted(w, std::string(90, 'a'));
    dispatch(w.done());
    CBBMsgGump* shown = messageWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->lines.size(), kBBMaxBodyLines);
    EXPECT_EQ(shown->lines.back().size(), kBBLineUnits);
}

TEST_F(Boards, ANewPostTakesAtMost79LinesOf80Characters) {
    CBBMsgGump* post = OpenNewBoardPost(kBoard, 0, u"");
    ASSERT_NE(post, nullptr);
    CGumpManager::SetFocus(post);
    for (int i = 0; i < 100; ++i) post->OnChar(13);
    EXPECT_EQ(post->lines.size(), kBBMaxPostLines);
    // Typing starts on the first of a full set of lines, so 100 characters exceed its 80 while no
    // line can be added below. The checks fix the limits but not where the surplus goes.
    post->caretLine = 0;
    post->caretColumn = 0;
    for (int i = 0; i < 100; ++i) post->OnChar('a');
    for (const std::u16string& l : post->lines) EXPECT_LE(l.size(), kBBLineUnits);
    EXPECT_EQ(post->lines.size(), kBBMaxPostLines);
}

TEST_F(Boards, ThePostsCaretKeysStayInsideTheBody) {
    CBBMsgGump* post = OpenNewBoardPost(kBoard, 0, u"");
    ASSERT_NE(post, nullptr);
    CGumpManager::SetFocus(post);
    post->lines = {u"abc", u"de"};
    // Columns are caret places between characters, so "abc" has 0 to 3. Moving down from column 3
    // of "abc" lands on column 2 of "de", its end. With just two lines the page keys do the same
    // as Up and Down.
    const struct {
        const char* name;
        int32_t line, column;
        uint32_t key;
        int32_t wantLine, wantColumn;
    } cases[] = {
        {"Home", 0, 2, plat::VK_HOME, 0, 0},
        {"End", 1, 0, plat::VK_END, 1, 2},
        {"Left at a line's start goes to the end of the line above", 1, 0, plat::VK_LEFT, 0, 3},
        {"Right at a line's end goes to the next line", 0, 3, plat::VK_RIGHT, 1, 0},
        {"Right at the body's end stays", 1, 2, plat::VK_RIGHT, 1, 2},
        {"Down keeps the column inside the shorter line", 0, 3, plat::VK_DOWN, 1, 2},
        {"Up at the first line stays", 0, 1, plat::VK_UP, 0, 1},
        {"Page Up", 1, 1, plat::VK_PRIOR, 0, 1},
        {"Page Down", 0, 3, plat::VK_NEXT, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        post->caretLine = c.line;
        post->caretColumn = c.column;
        // Keys without a character reach OnChar as 0xE000 plus the key code, which keeps them
        // apart from typed characters such as 'a' and 13.
        post->OnChar(static_cast<int32_t>(0xE000 + c.key));
        EXPECT_EQ(post->caretLine, c.wantLine);
        EXPECT_EQ(post->caretColumn, c.wantColumn);
    }
    EXPECT_EQ(post->lines, (std::vector<std::u16string>{u"abc", u"de"}));
}

} // namespace

namespace {

// The board's thumb follows the first shown line and drags the list; the message body's thumb does
// the same for the body, and a taller message window grows its body, its thumb's track and grip.
TEST_F(Boards, TheThumbsFollowAndDragTheListsAndTheMessageWindowResizes) {
    dispatch(openBoard("Board"));
    std::vector<uint32_t> serials;
    for (uint32_t i = 0; i < 12; ++i) {
        serials.push_back(kFirst + 0x20 + i);
        post(serials.back());
        dispatch(summary(serials.back(), 0, "Note " + std::to_string(i)));
    }
    CThumbGump* thumb = board()->thumb;
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetY(), 162);
    board()->Scroll(1);
    const int32_t afterOne = thumb->GetY();
    EXPECT_GT(afterOne, 162);
    board()->OnThumbDrag(100, 100, thumb);
    EXPECT_EQ(board()->firstVisible, line(serials.back())) << "the end of the track is the last line";
    EXPECT_EQ(thumb->GetY(), thumb->maxY);
    board()->OnThumbDrag(1, 12, thumb);
    EXPECT_EQ(board()->firstVisible, line(serials[1]));
    EXPECT_EQ(thumb->GetY(), afterOne);
    board()->OnThumbDrag(-5, 100, thumb);
    EXPECT_EQ(board()->firstVisible, line(serials[0]));
    EXPECT_EQ(line(serials[0])->GetY(), board()->list.top);

    std::vector<std::string> text;
    for (int i = 0; i < 20; ++i) text.push_back("line " + std::to_string(i));
    Wire w(0x71, true);
    w.u8(2).u32(kBoard).u32(serials[0]);
    counted(w, "Ann");
    counted(w, "Hello");
    counted(w, "Day 1");
    w.u16(0x0190).u16(0x0000).u8(1).u16(0x1517).u16(0x0021).u8(20);
    for (const std::string& t : text) counted(w, t);
    dispatch(w.done());
    CBBMsgGump* shown = messageWindow();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->lines.size(), 20u);
    ASSERT_NE(shown->thumb, nullptr);
    EXPECT_EQ(shown->thumb->GetY(), shown->body.top);
    shown->OnThumbDrag(50, 100, shown->thumb);
    EXPECT_EQ(shown->firstVisibleLine, 10);
    shown->OnThumbDrag(100, 100, shown->thumb);
    EXPECT_EQ(shown->firstVisibleLine, 19) << "at most the last line";
    // The product is formed before the division, since 19 / 20 on integers is 0. A track of 100
    // rows would put the thumb 95 rows below minY.
    EXPECT_EQ(shown->thumb->GetY(),
              shown->thumb->minY + (shown->thumb->maxY - shown->thumb->minY + 1) * 19 / 20);

    // The grip is the child past the middle at x 139; it and the post button follow the foot.
    CGump* grip = nullptr;
    for (CGump* c = shown->firstChild; c != nullptr; c = c->next)
        if (c->IsButtonGump() && c->GetX() == 139) grip = c;
    ASSERT_NE(grip, nullptr);
    const int32_t gripY = grip->GetY(), bottom = shown->body.bottom, track = shown->thumb->maxY;
    const int32_t oldHeight = shown->height;
    shown->Resize(shown->width, oldHeight + 100, 0);
    EXPECT_EQ(shown->height, oldHeight + 100);
    EXPECT_EQ(shown->body.bottom, bottom + 100);
    EXPECT_EQ(grip->GetY(), gripY + 100);
    EXPECT_EQ(shown->thumb->maxY, track + 100);
    ASSERT_NE(shown->frames[0], nullptr);
    EXPECT_EQ(shown->frames[0][1], oldHeight + 100) << "the frames are made anew at the new size";
    EXPECT_EQ(shown->frames[1][1], oldHeight + 100);
    // 10 is below the least height, so the window stops at 260 and the body keeps a positive
    // height.
    shown->Resize(shown->width, 10, 0);
    EXPECT_EQ(shown->height, 260) << "no shorter than the resize frame allows";
    EXPECT_GT(shown->body.bottom, shown->body.top);
}

} // namespace
