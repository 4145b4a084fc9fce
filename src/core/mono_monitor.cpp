/*
 * Keeps a text screen as character and attribute byte pairs, with a cursor that putchar moves.
 * Text enters through putchar, which clear also uses to write its blanks; the mode decides what
 * happens below the last row. Between calls the cursor stays inside the screen, because putchar
 * settles line and screen ends before it returns.
 */
#include "core/mono_monitor.h"

#include "core/core_test_hooks.h"
#include "core/report_log.h"

#include <cstring>

namespace MonochromeMonitor {
namespace {

constexpr int kRowBytes = SCREEN_WIDTH * 2;
constexpr uint8_t kAttribute = 7;

uint8_t g_image[kImageBytes] = {};
int g_row = 0;
int g_column = 0;
bool g_cleared = false;
bool g_scroll = false;
int g_mode = 0;

} // namespace

void clear() {
    if (g_cleared) return;
    // While wrapping, the 2000 blanks reach every cell wherever the cursor starts.
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) putchar(' ');
    g_row = 0;
    g_column = 0;
    g_cleared = true;
}

// Only modes 1 and 2 touch g_scroll; mode 0 keeps the last choice.
void setMode(int mode) {
    switch (mode) {
    case 0:
        g_mode = 0;
        break;
    case 1:
        g_scroll = false;
        g_mode = 1;
        break;
    case 2:
        g_scroll = true;
        g_mode = 2;
        break;
    default:
        break;
    }
}

void putchar(char c) {
    if (c == '\n') {
        g_column = 0;
        ++g_row;
    } else {
        // Two bytes per cell: row 2, column 5 gives (2 * 80 + 5) * 2 = 330, with the attribute at
        // 331.
        int offset = (g_row * SCREEN_WIDTH + g_column) * 2;
        if (offset >= kImageBytes) {
            VHReport::error("MonochromeMonitor::putchar: offset >= SCREEN_WIDTH * SCREEN_HEIGHT * 2\n");
            g_row = 0;
            g_column = 0;
            offset = 0;
        }
        g_image[offset] = static_cast<uint8_t>(c);
        g_image[offset + 1] = kAttribute;
        // The 80th character already moves to the next row, so a '\n' right after it leaves an
        // empty row.
        if (++g_column == SCREEN_WIDTH) {
            g_column = 0;
            ++g_row;
        }
    }
    if (g_row == SCREEN_HEIGHT) {
        if (g_scroll) {
            // memmove, because the source and target rows overlap. The freed last row gets zero
            // bytes, not blanks with the attribute.
            std::memmove(g_image, g_image + kRowBytes, kImageBytes - kRowBytes);
            std::memset(g_image + kImageBytes - kRowBytes, 0, kRowBytes);
            g_row = SCREEN_HEIGHT - 1;
        } else {
            g_row = 0;
        }
        g_column = 0;
    }
}

std::span<const uint8_t, kImageBytes> image() {
    return std::span<const uint8_t, kImageBytes>(g_image);
}
int cursorRow() {
    return g_row;
}
int cursorColumn() {
    return g_column;
}

void resetForTests() {
    std::memset(g_image, 0, sizeof(g_image));
    g_row = g_column = 0;
    g_cleared = g_scroll = false;
    g_mode = 0;
}

} // namespace MonochromeMonitor
