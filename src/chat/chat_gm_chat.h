// The game master's private chat over the second service: the lines that arrive as "/m" in a
// wrapping message box with its scroll bar, an edit line whose lines go out as command 12, and a
// title. One is open at a time; it opens only over a connected second service.
#pragma once

#include "chat/chat_conference.h"
#include "chat/chat_list_panel.h"
#include "chat/chat_minimised_look.h"
#include "chat/chat_window.h"

#include <cstdint>
#include <string>

class CButtonGump;
class CGMChatTextBox;
class CGMChatBorder;

class CGMChatGump : public CChatWindowGump {
public:
    static constexpr int32_t kBottomPanel = 120;
    static constexpr uint32_t kArtResize = 2703;
    static constexpr uint32_t kArtClose = 2708;
    static constexpr uint32_t kArtCloseDown = 2709;
    static constexpr uint32_t kArtMinimise = 2710;
    static constexpr uint32_t kArtMinimiseDown = 2711;
    static constexpr uint32_t kArtScrollBar = 252;
    static constexpr uint32_t kArtShortPiece = 256;
    static constexpr uint32_t kArtMinimised = 2642;

    // Builds and shows the window, then tells the service that the chat is accepted (command 10).
    CGMChatGump(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t gmId,
                std::u16string_view gmName);
    // Tells the service that the chat ends (command 11).
    ~CGMChatGump() override;

    // A line in the status colours; the line protocol passes status 0.
    void AddText(const char16_t* text, int32_t status, int32_t highlightStart, int32_t highlightEnd,
                 const char16_t* tag);

    bool OnTextEntered(const char16_t* text, CGump* source) override;
    void OnFocusLost() override;
    void OnChar(int32_t key) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void HandleButtonPress(int32_t) override {}
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    bool IsGMChatGump() const override { return true; }
    bool IsGMChatControl() const override { return true; }
    bool IsChatControl() const override { return false; }

    CButtonGump* minimiseButton = nullptr;
    CButtonGump* resizeButton = nullptr;
    CButtonGump* closeButton = nullptr;
    CGMChatTextBox* titleBox = nullptr;
    CGMChatTextBox* editLine = nullptr;
    CGMChatTextBox* messageBox = nullptr;
    CGMChatScrollBar* scrollBar = nullptr;
    CGMChatBorder* borders[7] = {};
    uint32_t gmId = 0;
    std::u16string gmName;
    bool newMessage = false;

private:
    void layout();
    MinimisedLook look_;
    // The GM's id and name as the service's commands carry them.
    std::u16string who() const;
    // The message box and its bar, so that the bar follows the box and drives it.
    ChatPane pane_;
};

extern CGMChatGump* g_pGMChatGump;
// Where the next GM chat window opens: the last one's place, or the desktop's; x = -1 while none.
extern ChatWindowPlace g_GMChatPlace;

namespace GMS {
struct GMSServices;
}
// A translation of a clicked line arrived: the speaker's name, ": " and the text, tagged with the
// user's language.
void AddTranslatedGMChatLine(const char16_t* name, const char16_t* text);

// The GM chat's part of the line protocol's services: "/i" asks the player, "/m" adds a line, "/e" ends.
void InstallGMChatServices(GMS::GMSServices& services);

namespace CGumpManager {
// Raises the open GM chat; else, over a connected second service only, opens one for the game master
// of the last request and sends command 10.
void OpenGMChat();
} // namespace CGumpManager
