// A text-screen debug monitor: an 80 x 25 image of character and attribute bytes kept in memory.
#pragma once

#include <cstdint>
#include <span>

namespace MonochromeMonitor {

constexpr int SCREEN_WIDTH = 80;
constexpr int SCREEN_HEIGHT = 25;
constexpr int kImageBytes = SCREEN_WIDTH * SCREEN_HEIGHT * 2;

// Fills the screen with spaces on the first call only.
void clear();
// 0 plain, 1 wrap to the top, 2 scroll; other values change nothing.
void setMode(int mode);
void putchar(char c);

std::span<const uint8_t, kImageBytes> image();
int cursorRow();
int cursorColumn();

} // namespace MonochromeMonitor
