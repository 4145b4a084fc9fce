// The help-text window: a server's help text for an object (message 0xB7), shown in a read-only
// HTML box with its scroll bar that fills the window; the window is dragged by its text. One is open at a
// time.
#pragma once

#include "chat/chat_window.h"
#include "gump/gump.h"

#include <cstdint>

class CHTMLBox;

class CHelpTextGump : public CChatWindowGump {
public:
    CHelpTextGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text);
    ~CHelpTextGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;

    CHTMLBox* textBox = nullptr;
};

extern CHelpTextGump* g_pHelpTextGump;
// Where the last help-text window was left, kept for the sticky setting.
void GetLastHelpTextPosition(int32_t* x, int32_t* y);
// The window for a help text under the pointer: replaces an open one unless the persistent setting
// keeps it; centred on the pointer unless the sticky setting places it where the last one was.
void OpenHelpText(const char16_t* text);
