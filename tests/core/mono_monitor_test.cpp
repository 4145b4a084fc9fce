/*
 * Feeds characters to an in-memory screen and then inspects its cells and cursor. The screen is
 * state shared by all calls, so the scrolling test resets it before each mode. TickDiff is checked
 * here too, without touching the screen.
 */
#include "core/mono_monitor.h"

#include "core/debug_util.h"
#include "support/report_sandbox.h"

#include <gtest/gtest.h>

namespace {

using MonoMonitor = vhtest::ReportSandbox;
namespace mm = MonochromeMonitor;

uint8_t cellChar(int row, int column) {
    // Cells lie row by row, two bytes each, character first and attribute second: row 24, column
    // 79 starts at byte 3998.
    return mm::image()[(row * mm::SCREEN_WIDTH + column) * 2];
}
uint8_t cellAttribute(int row, int column) {
    return mm::image()[(row * mm::SCREEN_WIDTH + column) * 2 + 1];
}

TEST_F(MonoMonitor, LastCellScrollsOrWraps) {
    struct Row {
        int mode;
        bool scrolls;
    } rows[] = {{2, true}, {1, false}};
    for (const auto& r : rows) {
        mm::resetForTests();
        mm::clear();
        mm::setMode(r.mode);
        mm::setMode(7); // ignored
        mm::putchar('A');
        mm::putchar('\n');
        mm::putchar('B');
        // B stands on row 1, so 23 more newlines reach row 24, and 79 x's bring the cursor to the
        // last cell without filling it.
        for (int i = 1; i < mm::SCREEN_HEIGHT - 1; ++i) mm::putchar('\n');
        for (int i = 0; i < mm::SCREEN_WIDTH - 1; ++i) mm::putchar('x');
        ASSERT_EQ(mm::cursorRow(), 24);
        ASSERT_EQ(mm::cursorColumn(), 79);
        mm::putchar('Z');

        EXPECT_EQ(mm::cursorColumn(), 0) << r.mode;
        if (r.scrolls) {
            EXPECT_EQ(mm::cursorRow(), 24);
            EXPECT_EQ(cellChar(0, 0), 'B');
            EXPECT_EQ(cellChar(23, 0), 'x');
            EXPECT_EQ(cellChar(23, 79), 'Z');
            EXPECT_EQ(cellAttribute(23, 79), 7);
            // The row scrolled in is zeroed, unlike the space and attribute 7 that clear writes.
            for (int c = 0; c < mm::SCREEN_WIDTH; ++c) {
                EXPECT_EQ(cellChar(24, c), 0);
                EXPECT_EQ(cellAttribute(24, c), 0);
            }
        } else {
            EXPECT_EQ(mm::cursorRow(), 0);
            EXPECT_EQ(cellChar(0, 0), 'A');
            EXPECT_EQ(cellChar(1, 0), 'B');
            EXPECT_EQ(cellChar(24, 79), 'Z');
            EXPECT_EQ(cellChar(23, 0), ' ');
        }
    }
}

TEST_F(MonoMonitor, ClearFillsSpacesOnlyOnce) {
    mm::clear();
    EXPECT_EQ(cellChar(24, 79), ' ');
    EXPECT_EQ(cellAttribute(0, 0), 7);
    mm::putchar('Q');
    mm::clear();
    EXPECT_EQ(cellChar(0, 0), 'Q');
    EXPECT_EQ(mm::cursorColumn(), 1);
}

// With a below b the result is a + (0xFFFFFFFF - b), one less than unsigned subtraction: 5 and 10
// give 0xFFFFFFFA, not 0xFFFFFFFB.
TEST(TickDiffTest, KeepsTheProgramsOwnArithmetic) {
    struct Row {
        uint32_t a, b, diff;
    } rows[] = {{5, 10, 0xFFFFFFFA}, {10, 5, 5}, {7, 7, 0}, {0, 0xFFFFFFFF, 0}};
    for (const auto& r : rows) EXPECT_EQ(TickDiff(r.a, r.b), r.diff) << r.a << " - " << r.b;
}

} // namespace
