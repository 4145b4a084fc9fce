/*
 * Builds chat controls, most of them inside a recording parent window, and checks scrolling, line
 * editing, clicks and drawing by calling their handlers directly. Most of the arithmetic rests on
 * one rule: a line is 18 high, and a text box's range is its line count times 18 minus its height,
 * with pos kept between 0 and that range. Input given to a child control comes back through the
 * parent's ChatFamilyOps callbacks, which FamilyWindow stores for the tests to compare. The
 * fixture loads art of known sizes before a test creates its controls.
 */
#include "chat/chat_list_panel.h"
#include "chat/chat_party_chat.h"
#include "chat/chat_text_box.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_chat_family.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_html_box.h"
#include "gump/gump_mouse_manager.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A chat-family window that records what its controls tell it.
class FamilyWindow : public CGump, public ChatFamilyOps {
public:
    // Registers with the gump manager itself, so a test only has to create the window with new and
    // delete it at the end.
    FamilyWindow() : CGump(10, 20, 0, nullptr, 1, 300, 300) { CGumpManager::AddGump(this, nullptr, 0); }
    void ChildNotify(const char16_t* text, CGump*) override { clicked.emplace_back(text); }
    void OnScrollPosChanged(int32_t pos, int32_t range, int32_t) override {
        lastPos = pos;
        lastRange = range;
    }
    // False refuses the text, and the box then keeps it in its edit line.
    bool OnTextEntered(const char16_t* text, CGump*) override {
        entered.emplace_back(text);
        return accept;
    }
    void OnScrollStep(bool down, CGump*) override { steps.push_back(down); }
    bool accept = true;
    int32_t lastPos = -1, lastRange = -1;
    std::vector<std::u16string> clicked, entered;
    std::vector<bool> steps;
};

class ChatControls : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // These sizes return in the expected positions below: 10 is the scroll bar's width, 8 an
        // arrow's height, 3 the edge and 6 the resize button.
        startWith(std::map<uint32_t, vhtest::Art>{
            {250, vhtest::solidArt(10, 8, 0x001F)},
            {251, vhtest::solidArt(10, 8, 0x001F)},
            {252, vhtest::solidArt(10, 8, 0x03E0)},
            {253, vhtest::solidArt(10, 8, 0x03E0)},
            {254, vhtest::solidArt(10, 6, 0x7C00)},
            {256, vhtest::solidArt(10, 4, 0x4210)},
            {257, vhtest::solidArt(10, 4, 0x4210)},
            {255, vhtest::solidArt(10, 4, 0x4210)},
            {2700, vhtest::solidArt(8, 3, 0x2108)},
            {2701, vhtest::solidArt(3, 8, 0x2108)},
            {2703, vhtest::solidArt(6, 6, 0x7FFF)},
        });
        // Tests change the global options, so they are kept here and put back in TearDown.
        saved_ = g_ConfigOptions;
    }
    void TearDown() override {
        g_ConfigOptions = saved_;
        ControlsSandbox::TearDown();
    }
    // A history of kept lines, 100 wide and two lines high.
    CChatTextBox* makeBox(FamilyWindow* window, int32_t kept) {
        auto* box = new CChatTextBox(window, false, false, kept, 2, 0);
        box->SetGeometry(0, 0, 100, 36);
        return box;
    }

private:
    ConfigOptions saved_;
};

TEST_F(ChatControls, HistoryFollowsAtTheEndKeepsItsViewScrolledUpAndDropsTheOldest) {
    auto* window = new FamilyWindow;
    CChatTextBox* box = makeBox(window, 3);
    EXPECT_EQ(box->range, -36);
    box->AddText(u"one", 0x7FFF, 0, -1, -1, u"ENUX");
    box->AddText(u"two", 0x7FFF, 0, -1, -1, nullptr);
    box->AddText(u"three", 0x7FFF, 0, -1, -1, nullptr);
    EXPECT_EQ(box->range, 18) << "three lines of 18 in a box of 36";
    EXPECT_EQ(box->pos, box->range) << "at the end the view follows";
    EXPECT_EQ(window->lastPos, 18);
    EXPECT_EQ(window->lastRange, 18);
    EXPECT_EQ(box->Lines().front().tag, u"ENU") << "a tag keeps three characters";

    // False steps up by one line, from 18 to 0; the second call has nowhere left to go.
    box->ScrollStep(false);
    EXPECT_EQ(box->pos, 0);
    box->ScrollStep(false);
    EXPECT_EQ(box->pos, 0) << "clamped at the oldest line";
    delete window;

    // Scrolled up, a new line leaves the view alone until the history is full; then the view moves
    // up by the dropped line.
    window = new FamilyWindow;
    box = makeBox(window, 4);
    for (const char16_t* t : {u"a", u"b", u"c"}) box->AddText(t, 0x7FFF, 0, -1, -1, nullptr);
    // Away from the end, so the next line must not pull the view down: four lines of 18 give a
    // range of 36, and pos stays 0.
    box->ScrollTo(0);
    box->AddText(u"d", 0x7FFF, 0, -1, -1, nullptr);
    EXPECT_EQ(box->range, 36);
    EXPECT_EQ(box->pos, 0);
    // Here b is the top line in view. The fifth line drops a, so pos goes from 18 to 0 and b is
    // still on top; the range stays at 36 because four lines remain.
    box->ScrollTo(18);
    box->AddText(u"e", 0x7FFF, 0, -1, -1, nullptr);
    EXPECT_EQ(box->Lines().front().text, u"b");
    EXPECT_EQ(box->range, 36);
    EXPECT_EQ(box->pos, 0);
    box->AddText(u"f", 0x7FFF, 0, -1, -1, nullptr);
    EXPECT_EQ(box->pos, 0) << "not below 0";

    box->ScrollTo(box->range);
    // Removing d leaves three lines, 54 - 36 = 18, and pos comes down with the range.
    box->RemoveText(u"d");
    EXPECT_EQ(box->range, 18);
    EXPECT_EQ(box->pos, 18) << "at the end the view stays at the end";
    box->Clear();
    EXPECT_EQ(box->Lines().size(), 0u);
    EXPECT_EQ(box->pos, 0);
    EXPECT_EQ(box->range, -36);
    delete window;
}

TEST_F(ChatControls, TextBoxDrawsItsNewestLinesAtTheFootWithHighlightAndCaret) {
    auto* window = new FamilyWindow;
    auto* box = new CChatTextBox(window, true, false, 4, 0, 0x0842);
    box->SetGeometry(0, 0, 40, 40);
    box->AddText(u"old", 0x03E0, 0x7C00, -1, -1, nullptr);
    box->AddText(u"abcd", 0x03E0, 0x7C00, 1, 2, nullptr);
    box->AddText(u"xy", 0x03E0, 0x7C00, -1, -1, nullptr);
    box->caret = 1;
    box->Render();
    // Two of the three lines fit, "old" lies above the top; "b" and "c" are red, and the caret (a white
    // block in the test font) stands before "y".
    vhtest::expectGolden(
        "chat_text_box",
        vhtest::picture(GumpFrameBitmap(box), {{0x0842, '-'}, {0x03E0, 'g'}, {0x7C00, 'r'}, {0x7FFF, 'w'}}));
    delete window;
}

TEST_F(ChatControls, ThumbScrollsInProportion) {
    auto* window = new FamilyWindow;
    CChatTextBox* box = makeBox(window, 10);
    for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e", u"f"})
        box->AddText(t, 0x7FFF, 0, -1, -1, nullptr);
    ASSERT_EQ(box->range, 72);
    // The thumb's position over its maximum scales the range: 72 * 1 / 4 is 18.
    box->ScrollToThumb(1, 4);
    EXPECT_EQ(box->pos, 18);
    // With a maximum of 0 the proportion would divide by zero, so pos stays where it was.
    box->ScrollToThumb(3, 0);
    EXPECT_EQ(box->pos, 18) << "a max of 0 is ignored";
    delete window;
}

// The editing keys arrive as Windows virtual-key codes with 0xE0 in the high byte, so Left (0x25)
// and Delete (0x2E) can't be mistaken for the characters '%' and '.', which have the same low
// bytes.
TEST_F(ChatControls, EditLineKeys) {
    const struct {
        const char* name;
        const char16_t* text;
        int32_t caret;
        int32_t key;
        const char16_t* wantText;
        int32_t wantCaret;
    } cases[] = {
        {"backspace", u"abc", 2, 8, u"ac", 1},
        {"backspace at 0 does nothing", u"abc", 0, 8, u"abc", 0},
        {"delete", u"abc", 1, 0xE02E, u"ac", 1},
        {"delete at the end does nothing", u"abc", 3, 0xE02E, u"abc", 3},
        {"left", u"abc", 2, 0xE025, u"abc", 1},
        {"left at 0", u"abc", 0, 0xE025, u"abc", 0},
        {"right", u"abc", 2, 0xE027, u"abc", 3},
        {"right at the end", u"abc", 3, 0xE027, u"abc", 3},
        {"home", u"abc", 2, 0xE024, u"abc", 0},
        {"up is home", u"abc", 2, 0xE026, u"abc", 0},
        {"end", u"abc", 0, 0xE023, u"abc", 3},
        {"down is end", u"abc", 0, 0xE028, u"abc", 3},
        {"tab is ignored", u"abc", 1, 9, u"abc", 1},
        {"a character at the caret", u"abc", 1, 'x', u"axbc", 2},
        {"a space", u"ab", 1, ' ', u"a b", 2},
        {"a unit without a glyph", u"ab", 1, 0x4E00, u"ab", 1},
    };
    for (const auto& c : cases) {
        auto* window = new FamilyWindow;
        CChatTextBox* box = makeBox(window, 1);
        // An empty line is added first to serve as the edit line that SetText fills. The caret is
        // set last, to give OnChar the case's own position.
        box->AddText(u"", 0x7FFF, 0, -1, -1, nullptr);
        box->SetText(c.text);
        box->caret = c.caret;
        box->OnChar(c.key);
        EXPECT_EQ(std::u16string(box->GetText()), c.wantText) << c.name;
        EXPECT_EQ(box->caret, c.wantCaret) << c.name;
        delete window;
    }
}

TEST_F(ChatControls, EnterSubmitsAndKeepsHistoryOrTheTextWhenRefused) {
    auto* window = new FamilyWindow;
    CChatTextBox* box = makeBox(window, 2);
    box->AddText(u"", 0x03E0, 0x7C00, 1, 2, nullptr);
    box->SetText(u"hello");
    box->caret = 5;
    window->accept = false;
    // The parent's answer decides: while accept is false Enter changes nothing, and the same key
    // submits once it is true.
    box->OnChar(13);
    EXPECT_EQ(std::u16string(box->GetText()), u"hello") << "a refusing parent keeps the text";
    window->accept = true;
    box->OnChar(13);
    ASSERT_EQ(box->Lines().size(), 2u);
    EXPECT_EQ(box->Lines().front().text, u"hello") << "the entered line stays above as history";
    EXPECT_EQ(std::u16string(box->GetText()), u"");
    EXPECT_EQ(box->Lines().back().colour, 0x03E0) << "the new line takes the old one's colours";
    EXPECT_EQ(box->Lines().back().highlightStart, 1);
    EXPECT_EQ(box->caret, 0);

    // The box keeps two lines, so submitting "go" pushes "hello" out and "go" becomes the history
    // line.
    box->AppendText(u"go$");
    EXPECT_EQ(window->entered.back(), u"go") << "a closing $ submits without it";
    EXPECT_EQ(std::u16string(box->GetText()), u"");
    ASSERT_EQ(box->Lines().size(), 2u);
    EXPECT_EQ(box->Lines().front().text, u"go");

    // One line kept: the entered text goes, and the new line's colours are the old record's.
    CChatTextBox* dialog = makeBox(window, 1);
    dialog->AddText(u"x", 0x001F, 0, -1, -1, nullptr);
    dialog->caret = 1;
    dialog->OnChar(13);
    ASSERT_EQ(dialog->Lines().size(), 1u);
    EXPECT_EQ(std::u16string(dialog->GetText()), u"");
    EXPECT_EQ(dialog->Lines().back().colour, 0x001F);
    delete window;
}

TEST_F(ChatControls, EditLineStopsAt1023Units) {
    auto* window = new FamilyWindow;
    CChatTextBox* box = makeBox(window, 1);
    box->AddText(u"", 0x7FFF, 0, -1, -1, nullptr);
    box->SetText(std::u16string(1022, u'a').c_str());
    box->ShowCaretAtEnd();
    // 1022 units and b make 1023; c finds the line full and is dropped.
    box->OnChar('b');
    box->OnChar('c');
    const std::u16string text = box->GetText();
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.back(), u'b');
    box->SetText(std::u16string(5000, u'z').c_str());
    EXPECT_EQ(std::u16string(box->GetText()).size(), 1023u) << "a set text is cut to the edit line's limit";
    CGumpManager::SetFocus(box);
    box->OnChar(27);
    EXPECT_EQ(box->caret, -1) << "Escape gives up the focus, and the caret goes with it";
    delete window;
}

TEST_F(ChatControls, ListPanelShowsElevenRowsAndReportsTheClickedEntry) {
    std::vector<std::u16string> names;
    for (int k = 0; k < 30; ++k)
        names.push_back(u"entry " + std::u16string(1, static_cast<char16_t>(u'A' + k % 26)));
    std::vector<ChatListEntry> entries;
    // Entries are built from c_str() pointers, so names is filled completely first; growing it
    // afterwards could move the strings and invalidate them.
    for (const auto& n : names) entries.push_back({n.c_str(), 0});
    auto* window = new FamilyWindow;
    auto* panel = new CChatListPanel(window, entries, 0);
    EXPECT_EQ(panel->GetHeight(), 18 * 11 + 2 * 3);
    ASSERT_NE(panel->pane.scrollBar, nullptr);
    EXPECT_EQ(panel->pane.scrollBar->GetX(), 3) << "the bar stands on the left, inside the edge";
    EXPECT_EQ(panel->pane.textBox->GetX(), 3 + 10);
    EXPECT_EQ(panel->pane.textBox->pos, 0) << "the first entries show";
    // 30 entries of 18 are 540, less the 198 shown: a range of 342.
    EXPECT_EQ(panel->pane.textBox->range, 30 * 18 - (18 * 11));

    // The third row's middle, in screen coordinates.
    int32_t sx = 5, sy = 2 * 18 + 9;
    panel->pane.textBox->GumpToScreenCoords(&sx, &sy);
    MouseManager::SetMousePos(sx, sy);
    panel->pane.textBox->HandleLButtonUp(5, 2 * 18 + 9);
    ASSERT_EQ(window->clicked.size(), 1u);
    EXPECT_EQ(window->clicked[0], names[2]);

    panel->pane.scrollBar->HandleButtonPress(1);
    EXPECT_EQ(panel->pane.textBox->pos, 18) << "the down arrow steps the list";
    // The same point now falls at 45 + 18 = 63 in the list, which is the fourth entry.
    panel->pane.textBox->HandleLButtonUp(5, 2 * 18 + 9);
    EXPECT_EQ(window->clicked.back(), names[3]);
    delete window;
}

TEST_F(ChatControls, ScrollBarArrowsReachTheFamilyParent) {
    auto* window = new FamilyWindow;
    auto* bar = new CChatScrollBar(window);
    bar->MoveAndResize(0, 0, 60);
    EXPECT_EQ(bar->GetWidth(), 10);
    EXPECT_EQ(bar->downArrow->GetY(), 60 - 8);
    // Button 0 is the up arrow and reports false, button 1 the down arrow and reports true.
    bar->HandleButtonPress(0);
    bar->HandleButtonPress(1);
    EXPECT_EQ(window->steps, (std::vector<bool>{false, true}));
    auto* gm = new CGMChatScrollBar(window);
    gm->MoveAndResize(0, 0, 60);
    EXPECT_EQ(gm->GetWidth(), 12) << "the GM chat's bar is two wider";
    EXPECT_FALSE(gm->IsChatControl());
    EXPECT_TRUE(gm->IsGMChatControl());
    delete window;
}

TEST_F(ChatControls, HtmlBoxBarFollowsTheCaretAndDrivesTheBox) {
    auto* box = new CHTMLBox(nullptr, 1, kHtmlBoxNoBorder, 0, true);
    box->SetText(u"a b c d e f g h i j", 0x7FFF);
    box->SetRect(0, 0, 30, 36);
    box->placeholder = false;
    ASSERT_NE(box->scrollBar, nullptr);
    EXPECT_EQ(box->scrollBar->GetX(), 20) << "the bar stands at the right edge";
    EXPECT_EQ(box->textRect.right, 20);
    // With a range of 18 or less, one step up would already reach the start, and the check on the
    // arrow would prove little.
    ASSERT_GT(box->scrollRange, 18);
    const int32_t top = box->scrollBar->thumb->GetY();
    box->selStart = box->selEnd = 0;
    box->OnChar(0xE023);
    EXPECT_EQ(box->scrollPos, box->scrollRange) << "End scrolls to the caret";
    EXPECT_EQ(box->scrollBar->thumb->GetY(), box->scrollBar->thumb->maxY) << "and the thumb follows";
    box->scrollBar->HandleButtonPress(0);
    EXPECT_EQ(box->scrollPos, box->scrollRange - 18) << "the up arrow steps 18";
    box->scrollBar->OnThumbDrag(0, 10, box->scrollBar->thumb);
    // The drag returns the text to its start, and the thumb must stand at the y noted before any
    // scrolling.
    EXPECT_EQ(box->scrollPos, 0);
    EXPECT_EQ(box->scrollBar->thumb->GetY(), top);
    delete box;
}

TEST_F(ChatControls, PartyChatKeepsTheTitleOldestAnd128Lines) {
    g_ConfigOptions.partyMessageColor = 0x1234;
    auto* party = new CPartyChatGump(1, 1, 200, 100, u"Party Chat");
    const auto& lines = party->pane.textBox->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().text, u"Party Chat");
    EXPECT_EQ(lines.front().colour, 0x1234);
    // The title and 128 messages make 129 lines, one over the limit, so exactly the title goes.
    for (int k = 0; k < 128; ++k) party->AddText(u"[Ann]: hi");
    EXPECT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines.front().text, u"[Ann]: hi") << "the title scrolls out first";
    ASSERT_NE(party->resizeButton, nullptr);
    EXPECT_EQ(party->resizeButton->GetX(), 200 - 6 - 3);
    EXPECT_EQ(party->resizeButton->GetY(), 100 - 6 - 3);
    party->Resize(150, 120, 0);
    // The text box gets the width that the two edges and the bar leave: 150 - 6 - 10 = 134.
    EXPECT_EQ(party->pane.textBox->GetWidth(), 150 - 2 * 3 - 10);
    delete party;
}

} // namespace
