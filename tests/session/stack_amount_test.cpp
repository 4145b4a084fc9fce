// The stack amount box: lifting a pile asks how many, the slider and the typed number agree, a
// number above the pile or with a leading zero is refused, and accepting lifts exactly that many.
#include "gump/gump_button.h"
#include "gump/gump_mouse_manager.h"
#include "handlers_items_sandbox.h"
#include "windows/windows_stack_gump.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

using vhtest::Bytes;
using vhtest::item;
using vhtest::Wire;

// Fixture that drives the box through the ordinary route: a server message puts the pile in the
// pack, then GetObject lifts it. liftPile returns null if the pack did not open or another window
// is on top, so callers assert the result first.
class StackAmount : public vhtest::ItemsSandbox {
protected:
    // The box that a lift of a pile of amount pieces opened.
    CStackGump* liftPile(uint16_t amount) {
        if (openPack() == nullptr) return nullptr;
        dispatch(vhtest::putIn({item(6), vhtest::kLogs, 100, 100, amount}, kBackpack));
        // Drains what has been sent so far, so that a later comparison sees just the traffic of
        // the lift.
        sent();
        CObjectManager::GetObject(find(item(6)), 0);
        CGump* const top = CGumpManager::GetTopGump();
        return top != nullptr && top->IsStackGump() ? static_cast<CStackGump*>(top) : nullptr;
    }
    static void type(CStackGump& box, const char* keys) {
        // '<' becomes character 8; other characters, '\r' included, pass unchanged.
        for (const char* k = keys; *k != '\0'; ++k) box.OnChar(*k == '<' ? 8 : *k);
    }
};

TEST_F(StackAmount, LiftingAPileOpensTheBoxInsteadOfLifting) {
    CStackGump* box = liftPile(5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_NE(find(item(6)), nullptr);
    EXPECT_EQ(box->amount, 5u);
    EXPECT_EQ(box->maximum, 5u);
    EXPECT_EQ(box->amountText, "5");
    EXPECT_TRUE(box->dragging);
    EXPECT_EQ(MouseManager::GetCapture(), box);
    EXPECT_EQ(find(item(6))->stackGump, box);
    // One piece is lifted at once.
    dispatch(vhtest::putIn({item(7), vhtest::kLogs, 120, 120, 1}, kBackpack));
    sent();
    CObjectManager::GetObject(find(item(7)), 0);
    EXPECT_EQ(sent(), vhtest::pickUp(item(7), 1));
}

// The amount is position * pile / range, rounded down: 1 * 100 / 108 gives 0 and 107 * 100 / 108
// gives 99.
TEST_F(StackAmount, TheSliderRunsFromNoneToTheWholePile) {
    CStackGump* box = liftPile(100);
    ASSERT_NE(box, nullptr);
    const struct {
        int32_t position, range;
        uint32_t amount;
    } cases[] = {{108, 108, 100}, {0, 108, 0}, {54, 108, 50}, {1, 108, 0}, {107, 108, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        box->OnThumbDrag(c.position, c.range, box->thumb);
        EXPECT_EQ(box->amount, c.amount);
        EXPECT_EQ(box->amountText, std::to_string(c.amount));
    }
}

// The first digit or Backspace drops the preset number even when the digit is refused: "7" on a
// pile of 5 leaves an empty text, not "5". A letter leaves it alone. Later refusals keep what was
// typed: "19" on 15 stays at "1".
TEST_F(StackAmount, TypingReplacesTheNumberAndRefusesWhatThePileCannotGive) {
    const struct {
        const char* keys; // '<' is Backspace
        uint16_t pile;
        const char* text;
        uint32_t amount;
    } cases[] = {
        {"3", 5, "3", 3},         {"0", 5, "", 0},           {"7", 5, "", 0},
        {"12", 15, "12", 12},     {"19", 15, "1", 1},        {"1<", 15, "", 0},
        {"<", 15, "", 0},         {"a", 15, "15", 15},       {"10", 100, "10", 10},
        {"100", 100, "100", 100}, {"1000", 100, "100", 100}, {"99999", 65535, "9999", 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CStackGump* box = liftPile(c.pile);
        ASSERT_NE(box, nullptr);
        type(*box, c.keys);
        EXPECT_EQ(box->amountText, c.text);
        EXPECT_EQ(box->amount, c.amount);
        // The next row lifts the same serial with another amount, so both the box and the pile
        // must go first.
        closeWindows();
        dispatch(vhtest::deleteObject(item(6)));
    }
}

TEST_F(StackAmount, AcceptingLiftsTheChosenAmountAndNothingForNoneOrAGoneItem) {
    CStackGump* box = liftPile(100);
    ASSERT_NE(box, nullptr);
    type(*box, "30\r");
    EXPECT_EQ(sent(), vhtest::pickUp(item(6), 30));
    EXPECT_NE(CObjectManager::Drag().dragGump, nullptr);
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsStackGump());
    // 70 is what 30 taken from 100 leaves. The drag begun above must be over before the next part,
    // which expects a null dragGump.
    dispatch(vhtest::worldItem(item(6), vhtest::kLogs, vhtest::kX, vhtest::kY, 70));
    dispatch(Wire(0x29).done());
    closeWindows();

    box = liftPile(5);
    ASSERT_NE(box, nullptr);
    // Backspace empties the number to 0, and accepting 0 must neither send a message nor start a
    // drag.
    type(*box, "<");
    StackAcceptCallback(box);
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_EQ(CObjectManager::Drag().dragGump, nullptr);

    // The pile leaves the world while the box is open: the box goes with it.
    box = liftPile(5);
    ASSERT_NE(box, nullptr);
    dispatch(vhtest::deleteObject(item(6)));
    // Searches the window list instead of reading box, whose window is expected to be gone.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsStackGump());
    EXPECT_EQ(sent(), Bytes{});

    // The right button closes it without a lift.
    box = liftPile(5);
    ASSERT_NE(box, nullptr);
    box->HandleRButtonUp(1, 1);
    EXPECT_EQ(sent(), Bytes{});
    // The item's link back to the box must be cleared, or it would point to a closed window.
    EXPECT_EQ(find(item(6))->stackGump, nullptr);
}

} // namespace
