// The edit lists: where rows go, the "(new)" row of the player list, removal and where the focus
// goes, and the row that empties itself inside its own key handler.
#include "gump/gump_button.h"
#include "gump/gump_edit_list.h"
#include "gump_controls_sandbox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vhtest::TestWindow;

// The tests drive two edit lists, one with plain and one with Unicode text, by calling their
// handlers directly: a child reports a key or a selection, and the list adds, removes or
// highlights rows. Rows form a linked list from Head() through next, and the helpers turn it into
// vectors of positions and texts to compare. The parent window records what it is told, and take()
// hands that record to the test. Removal is the delicate part, since a row can vanish during its
// own OnChar call.
constexpr int32_t kBackspace = 8;
constexpr int32_t kDelete = 0xE02E;
constexpr uint32_t kListArt = 2433;
constexpr uint32_t kUnicodeListArt = 2431;

class EditList : public vhtest::ControlsSandbox {
protected:
    // The arts are registered before the window and the lists are made. They cover the two
    // backgrounds with their neighbouring ids and the small pictures from 2435 to 2438.
    void SetUp() override {
        ControlsSandbox::SetUp();
        std::map<uint32_t, vhtest::Art> arts;
        arts[kListArt] = vhtest::solidArt(150, 100, 0x0421);
        arts[kListArt + 1] = vhtest::solidArt(150, 100, 0x0842);
        arts[kUnicodeListArt] = vhtest::solidArt(150, 120, 0x0421);
        arts[kUnicodeListArt - 1] = vhtest::solidArt(150, 120, 0x0842);
        arts[5031] = vhtest::solidArt(10, 16, 0x0C63);
        for (uint32_t a = 2435; a <= 2438; ++a) arts[a] = vhtest::solidArt(10, 10, 0x1CE7);
        startWith(arts);
        window = new TestWindow(10, 10, 400, 300);
        CGumpManager::AddGump(window, nullptr, 0);
    }

    // A template, because the two list classes have entries of different types with the same
    // member names.
    template <class List> static std::vector<int32_t> rowYs(const List& list) {
        std::vector<int32_t> ys;
        for (auto* e = list.Head(); e != nullptr; e = e->next) ys.push_back(e->row->GetY());
        return ys;
    }
    template <class List> static std::vector<std::u16string> texts(const List& list) {
        std::vector<std::u16string> out;
        for (auto* e = list.Head(); e != nullptr; e = e->next) {
            std::u16string t;
            // Reads exactly TextLength() units and widens them to char16_t, so the rows of both
            // lists can be compared with the same kind of literal.
            for (int32_t i = 0; i < e->row->TextLength(); ++i)
                t.push_back(static_cast<char16_t>(e->row->text[i]));
            out.push_back(t);
        }
        return out;
    }
    template <class Row> static void typeInto(Row* row, const std::vector<int32_t>& keys) {
        CGumpManager::SetFocus(row);
        for (int32_t key : keys) row->OnChar(key);
    }

    TestWindow* window = nullptr;
};

TEST_F(EditList, PlayerListRowsTheNewRowAndDelete) {
    auto* list = new CEditListGump(5, 5, window, 0, kListArt, 20);
    CGumpManager::AddGump(list, window, 0);
    for (const char* name : {"Ann", "Bo", "Cy", "Di", "Ed", "(new)"}) list->AddItem(name, 0);
    // The steps between rows are not equal: 17, 18, 17, 18 and then 15 for the last.
    EXPECT_EQ(rowYs(*list), (std::vector<int32_t>{3, 20, 38, 55, 73, 88}));
    EXPECT_FALSE(list->Head()->row->focusable) << "picked rows are not typed into";
    EXPECT_TRUE(list->Head()->row->targetOnDoubleClick);

    // A pick filled the "(new)" row: a fresh one follows.
    auto* last = list->Head();
    while (last->next != nullptr) last = last->next;
    last->row->SetText("Fay");
    // SetText alone does not add the row; the list reacts when it is told of a key in its last
    // row.
    list->OnChildKey(last->row);
    EXPECT_EQ(texts(*list).back(), u"(new)");
    EXPECT_EQ(list->Count(), 7);
    EXPECT_EQ(window->take(), std::vector<std::string>{"key"});

    // Delete removes the highlighted row, never the last.
    list->OnChildSelect(list->Head()->next->row);
    ASSERT_EQ(list->Current(), list->Head()->next);
    EXPECT_EQ(list->Current()->row->hue, CEditListGump::kHighlightHue);
    list->OnChar(kDelete);
    EXPECT_EQ(texts(*list), (std::vector<std::u16string>{u"Ann", u"Cy", u"Di", u"Ed", u"Fay", u"(new)"}));
    // Cy moves from 38 to 21, not to the 20 where Bo stood, because the rows are shifted by a
    // fixed step and not laid out again.
    EXPECT_EQ(rowYs(*list)[1], 38 - 17) << "the rows below move up by one step";
    auto* tail = list->Head();
    while (tail->next != nullptr) tail = tail->next;
    // The last row can be selected like the others, but deleting it is refused, so the count stays
    // at the 6 left after Bo went.
    list->OnChildSelect(tail->row);
    list->OnChar(kDelete);
    EXPECT_EQ(list->Count(), 6) << "the (new) row stays";
    // Ending the edit gives the selected row its normal hue back.
    list->EndEdit();
    EXPECT_EQ(tail->row->hue, CEditListGump::kRowHue);
}

// The typed forms: emptying a middle row moves the caret to the end of the row above, emptying
// the first to the row below; the emptied row goes while its own key handler is still running.
template <class List> void typedRowsGo(TestWindow* window, List* list) {
    CGumpManager::AddGump(list, window, 0);
    using Char = typename List::View::value_type;
    // The rows become "ab", "cd" and "ef", two units each, so two backspaces empty one.
    for (int i = 0; i < 3; ++i) {
        const auto unit = static_cast<Char>('a' + 2 * i);
        list->AddItem(std::basic_string<Char>{unit, static_cast<Char>(unit + 1)}, 0);
    }
    // The last of the three got text: an empty fourth row follows when it is told.
    auto* third = list->Head()->next->next;
    list->OnChildKey(third->row);
    ASSERT_EQ(list->Count(), 4);
    // Takes the messages of the setup away, so the later check sees those of the backspaces.
    window->take();

    // Both rows are remembered before any key, because the links between the entries change when
    // one is removed.
    auto* middle = list->Head()->next->row;
    auto* above = list->Head()->row;
    CGumpManager::SetFocus(middle);
    middle->OnChar(kBackspace);
    // This second backspace empties the row and takes it out of the list while its handler runs.
    // The row object must outlast the call, and its visibility is still read below.
    middle->OnChar(kBackspace);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(CGumpManager::GetFocusGump(), above);
    EXPECT_EQ(above->caret, 2) << "the caret at the end of the row above";
    EXPECT_FALSE(middle->IsVisible()) << "the emptied row is out of sight at once";
    EXPECT_EQ(window->take().back(), "key");
    // The removed row is not touched again after this draw.
    list->Draw({0, 0, 0, 0});

    // The list now holds "ab", "ef" and the empty row. Emptying the first leaves nothing above it
    // to take the focus, so "ef" gets it and becomes the head.
    auto* first = list->Head()->row;
    auto* below = list->Head()->next->row;
    CGumpManager::SetFocus(first);
    first->OnChar(kBackspace);
    first->OnChar(kBackspace);
    EXPECT_EQ(CGumpManager::GetFocusGump(), below);
    EXPECT_EQ(list->Head()->row, below);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(below->GetY(), list->Head()->row->GetY());
}

TEST_F(EditList, TypedRowsGoWhenEmptied) {
    auto* list = new CEditListGump(5, 5, window, 0, kListArt, 20);
    // Turns the list from the picked form into the typed one before any row is added, so that its
    // rows accept keys.
    list->playerList = false;
    typedRowsGo(window, list);
}

TEST_F(EditList, UnicodeRowsGoWhenEmptied) {
    auto* list = new CUnicodeEditListGump(5, 5, 0, 0, kUnicodeListArt, 80, 30);
    typedRowsGo(window, list);
    // The two rows left stand where the first two rows of a list belong, 29 apart, so the
    // remaining ones have closed up.
    EXPECT_EQ(rowYs(*list), (std::vector<int32_t>{7, 36}));
}

TEST_F(EditList, AFullListTakesNoMoreAndScrollsByRows) {
    auto* list = new CUnicodeEditListGump(5, 5, 0, 0, kUnicodeListArt, 5, 30);
    CGumpManager::AddGump(list, window, 0);
    // The list is made for at most 5 rows; the sixth and seventh are turned away without
    // disturbing the others.
    for (int i = 0; i < 7; ++i) list->AddItemAscii("w", 0);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_TRUE(list->downButton->IsVisible());
    const std::vector<int32_t> before = rowYs(*list);
    CUnicodeEditListGump::ScrollDownCallback(list);
    // Scrolling down moves the rows up by one step. The first leaves the visible part and is
    // hidden, and from then on there is something to scroll back to.
    EXPECT_EQ(rowYs(*list)[0], before[0] - CUnicodeEditListGump::kRowStep);
    EXPECT_FALSE(list->Head()->row->IsVisible());
    EXPECT_TRUE(list->upButton->IsVisible());
    CUnicodeEditListGump::ScrollUpCallback(list);
    // Scrolling back must restore the exact positions, without a pixel of drift.
    EXPECT_EQ(rowYs(*list), before);
    EXPECT_FALSE(list->upButton->IsVisible());
}

} // namespace
