// The party-chat window: the party's messages in a bordered, wrapping text box of 128 lines with
// its scroll bar on the left, the title as the oldest line; dragged by its text, resized by its
// corner button, closed by a right click. One is open at a time.
#pragma once

#include "chat/chat_list_panel.h"
#include "chat/chat_window.h"

#include <cstdint>

class CButtonGump;

class CPartyChatGump : public CChatWindowGump {
public:
    static constexpr int32_t kKeptLines = 128;
    static constexpr uint32_t kArtResize = 2703;

    CPartyChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title);
    ~CPartyChatGump() override;

    // A party message in the party-message colour.
    void AddText(const char16_t* text);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;

    ChatPane pane;
    CButtonGump* resizeButton = nullptr;

private:
    void layout();
};

extern CPartyChatGump* g_pPartyChatGump;
// Brings the open window to the front, or opens one at 1, 1 when the player is in a party.
CPartyChatGump* OpenPartyChat();
