// Modal message boxes. SDL's box on the sdl backend; headless (or when SDL fails) the text goes to
// stderr as "caption: text", is recorded for tests, and the call returns IDOK at once.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace plat {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// text and caption are Windows-1252; a null caption shows "Error", as the original system does.
int messageBox(HWND owner, const char* text, const char* caption, UINT flags);

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT flags = 0;
};

// Test hooks: every box shown so far in this process (both backends record).
std::vector<MessageBoxRecord> recordedMessageBoxes();
void clearRecordedMessageBoxes();

} // namespace plat
