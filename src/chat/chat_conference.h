// Conference chat over the game connection: the chat window (one registered at a time), its small
// prompt dialog, the texts of the "chat" section, the matching of typed commands to action codes,
// and what the server's chat control (0xB2) and chat text (0xB3) do to the window.
#pragma once

#include "chat/chat_list_panel.h"
#include "chat/chat_minimised_look.h"
#include "chat/chat_text_box.h"
#include "chat/chat_window.h"
#include "gump/gump_helpers.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CButtonGump;

// What the chat reaches outside its room; installed at start-up, harmless until then.
struct ConferenceChatServices {
    // Onto the game connection; nothing is sent without one.
    void (*send)(std::span<const uint8_t> message) = nullptr;
    // Hands a user line to the translation client; true when the translated line will come back
    // through AddTranslatedChatLine instead.
    bool (*requestTranslation)(const char16_t* name, const char16_t* text, const char* language) = nullptr;
    // The game connection exists and chat may be asked for.
    bool (*canOpenChat)() = nullptr;
};
void SetConferenceChatServices(const ConferenceChatServices& services);

// The text of an entry of the "chat" section in the user's language; empty when there is none.
std::u16string GetChatText(int32_t entry);

// A pattern with "%1" replaced by first (its place returned in start and end) and any other
// "%" with a character by second.
std::u16string FormatChatText(std::u16string_view pattern, std::u16string_view first,
                              std::u16string_view second, int32_t* start = nullptr, int32_t* end = nullptr);

// The action code of typed text and its argument: the first command of the table whose word
// (its entry less the last character) starts the text, ignoring case; else 'a' and the whole text.
struct ChatCommand {
    char16_t action = u'a';
    std::u16string argument;
};
ChatCommand MatchChatCommand(std::u16string_view typed);

// 0xB3 with the client's language code; nothing without a game connection.
void SendChatCommand(char16_t action, std::u16string_view argument);
// 0xB5 with the name (cut at 30 units).
void SendOpenChat(std::u16string_view name);
// Through the installed translation client; false, the line shown as it came, without one.
bool RequestChatTranslation(const char16_t* name, const char16_t* text, const char* language);

// The window's place for the desktop file; x is -1 while none is saved.
struct ChatWindowPlace {
    int32_t x = -1;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool minimized = false;
    int32_t bottomPanelHeight = 120;
    int32_t sidePanelWidth = 200;
};
extern ChatWindowPlace g_ChatWindowPlace;

class CChatGump;
// The chat window that the server's messages reach; null while none is open.
extern CChatGump* g_pChatGump;

class CChatGump : public CChatWindowGump, public ChatTextArea {
public:
    static constexpr int32_t kEditLines = 12;
    static constexpr int32_t kUserLines = 3000;
    static constexpr int32_t kMessageLines = 256;
    static constexpr uint32_t kArtMinimised = 2642;
    static constexpr uint32_t kArtNewMessage = 2643;

    struct Channel {
        std::u16string name;
        std::u16string command;
    };
    struct Command {
        std::u16string label;
        std::u16string command;
    };

    CChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title);
    ~CChatGump() override;

    void AddChannel(const char16_t* name, bool passworded);
    void RemoveChannel(const char16_t* name);

    // A server line for the message box: a user line carries the speaker's status, name and text.
    void AddSystemLine(const std::u16string& text);
    void AddUserLine(int32_t type, const char* language, std::u16string_view s1, std::u16string_view s2);
    void AddStatusLine(int32_t status, std::u16string_view text);

    int32_t GetTextAreaWidth() const override;
    int32_t GetTextAreaHeight() const override;

    void ChildNotify(const char16_t* lineText, CGump* source) override;
    void OnScrollPosChanged(int32_t pos, int32_t range, int32_t id) override;
    void OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) override;
    void OnScrollStep(bool down, CGump* scrollBar) override;
    bool OnTextEntered(const char16_t* text, CGump* source) override;
    void OnDialogResult(CGump* dialog, const char16_t* text, const char16_t* text2) override;
    void OnFocusLost() override;
    void OnChar(int32_t key) override;
    void HandleButtonPress(int32_t id) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Resize(int32_t width, int32_t height, int32_t split) override;
    void Draw(const plat::Rect& clip) override;
    bool IsChatGump() const override { return true; }

    // Back from the minimised look: the window's size, children and layout, the mark cleared.
    void RestoreWindow();

    // The panel a release at (x, y) toggles: 0 on the channel header's left part (the menu arrow's
    // width less 10, over its height), 1 on the user header, else -1.
    int32_t HeaderToggleAt(int32_t x, int32_t y) const;
    // The drop-down lists: the channel panel (id 0) or the user panel (id 1) opens or closes.
    void TogglePanel(int32_t id);
    // The panel's destruction forgets it.
    void PanelGone(CChatListPanel* panel);

    CButtonGump* minimiseButton = nullptr;
    CButtonGump* resizeButton = nullptr;
    CButtonGump* splitButton = nullptr;
    CButtonGump* closeButton = nullptr;
    CButtonGump* channelMenuButton = nullptr;
    CButtonGump* userMenuButton = nullptr;
    CChatTextBox* channelHeader = nullptr;
    CChatTextBox* userHeader = nullptr;
    CChatTextBox* editLine = nullptr;
    CChatTextBox* userList = nullptr;
    CChatTextBox* messageBox = nullptr;
    CChatScrollBar* messageBar = nullptr;
    CChatScrollBar* userBar = nullptr;
    CChatBorder* borders[9] = {};
    CChatListPanel* channelPanel = nullptr;
    CChatListPanel* userPanel = nullptr;
    int32_t bottomPanelHeight = 120;
    int32_t sidePanelWidth = 200;
    std::vector<Channel> channels;
    std::vector<Command> commands;
    std::u16string chatName;
    bool newMessage = false;

private:
    MinimisedLook look_;

    void layout();
    int32_t splitX() const;
    int32_t splitY() const;
    void focusEdit();
    void savePlace() const;
};

// Opens the window titled name (0xB2 type 1005). An open window is raised and restored instead, so
// that only one ever takes the server's lines.
CChatGump* OpenChatWindow(const char16_t* title);
// The paperdoll's and speech line's way in: the open window comes up, else 0xB5 asks for chat.
void RequestConferenceChat(const char16_t* chatName);

// The server's chat control (0xB2) and chat text (0xB3) once read.
void ApplyChatControl(uint16_t type, const char* language, std::u16string_view s1, std::u16string_view s2);
void ApplyChatText(const char* language, uint16_t type, std::u16string_view text);
// A translated user line, from the translation client.
void AddTranslatedChatLine(const char16_t* name, const char16_t* text);

// The small prompt of the chat: one or two labelled edit lines, confirm and cancel.
class CChatDialog : public CGump, public ChatFamilyOps {
public:
    static constexpr int32_t kWidth = 200;

    CChatDialog(CGump* parent, int32_t action, const char16_t* prompt, const char16_t* label,
                const char16_t* secondLabel);
    ~CChatDialog() override;

    bool OnTextEntered(const char16_t* text, CGump* source) override;
    void HandleButtonPress(int32_t id) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    int32_t action = -1;
    bool cancelled = true;
    CChatTextBox* promptBox = nullptr;
    CChatTextBox* labelBox = nullptr;
    CChatTextBox* edit = nullptr;
    CChatTextBox* secondLabelBox = nullptr;
    CChatTextBox* secondEdit = nullptr;
    CChatTextBox* focusedEdit = nullptr;
    CButtonGump* cancelButton = nullptr;
    CButtonGump* confirmButton = nullptr;

private:
    CGump* owner = nullptr;
};
