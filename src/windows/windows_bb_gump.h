// Bulletin boards: the board window lists its messages as one-line summaries, replies grouped under
// the message that started their thread, which opens and closes; a double click asks the server for
// a message, which arrives in a message window with a reply button. The same window, opened empty,
// is where a new message or a reply is written and posted. Every message is an object inside the
// board; its line is linked to it through the object's window slot.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>
#include <vector>

class CContainerObj;
class CThumbGump;
class CDynamicItem;
class CUnicodeInputControlGump;

constexpr uint32_t kBoardArt = 2170;
constexpr uint32_t kBoardMessageArt = 2080;
constexpr int32_t kBBLineHeight = 18;
constexpr size_t kBBMaxBodyLines = 80;
constexpr size_t kBBLineUnits = 80;
// Lines a new post may hold.
constexpr size_t kBBMaxPostLines = 79;
// A message asked for and never answered frees the request after this long.
constexpr uint32_t kBBRequestTimeout = 10000;
constexpr uint16_t kBBInk = 0x8842;

// At most one message request is outstanding: the flag, the thread serial remembered for the
// answer, and when it was asked.
struct BBRequestState {
    bool pending = false;
    uint32_t threadSerial = 0;
    uint32_t since = 0;
};
BBRequestState& BBRequest();
// The request, when pending, is given up once the timeout has passed since it was made.
void BBExpireRequest(uint32_t now);

class CBBLineGump : public CGump {
public:
    // parentSerial: the thread's first message, 0 for a thread start.
    CBBLineGump(int32_t x, int32_t y, int32_t width, CDynamicItem* message, uint32_t parentSerial,
                const std::u16string& author, const std::u16string& subject, const std::u16string& time);
    ~CBBLineGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool IsBBLineGump() const override { return true; }

    // The line's picture: the arrow of its thread state, the summary text.
    void Redraw();
    CDynamicItem* Message() const;
    // The message's serial, 0 when it is gone.
    uint32_t Serial() const;

    uint32_t parentSerial = 0;
    // -1 no replies, 0 replies hidden, 1 replies shown.
    int32_t threadState = -1;
    bool dragging = false;
    bool buttonHeld = false;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;
    std::u16string text;

private:
    void requestMessage();
};

class CBBGump : public CGump {
public:
    CBBGump(CContainerObj* board, const std::u16string& name);
    ~CBBGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    bool IsBBGump() const override { return true; }

    void AddMessage(CDynamicItem* message, uint32_t parentSerial, const std::u16string& author,
                    const std::u16string& subject, const std::u16string& time);
    void RemoveMessage(CBBLineGump* line);
    // The thread arrow's click: the replies shown or hidden.
    void ToggleThread(CBBLineGump* start);
    // One shown line up or down.
    void Scroll(int32_t by);
    // The lines in list order, and those of them the list shows (threads open or starts).
    const std::vector<CBBLineGump*>& Lines() const { return lines; }
    std::vector<CBBLineGump*> ShownLines() const;
    CContainerObj* Board() const;
    static CBBGump* FindForBoard(const CObj* board);

    plat::Rect list{109, 159, 354, 324};
    bool buttonHeld = false;
    bool closing = false;
    CBBLineGump* firstVisible = nullptr;
    int32_t messageCount = 0;
    CThumbGump* thumb = nullptr;

private:
    bool shown(const CBBLineGump* line) const;
    // The thumb at the first visible line among the shown ones.
    void updateThumb();
    // Every line placed from the first visible one down, a line visible only whole inside the list.
    void layout();
    std::vector<CBBLineGump*> lines;
};

class CBBMsgGump : public CGump {
public:
    CBBMsgGump(uint32_t board, uint32_t message, uint32_t threadSerial, const std::u16string& author,
               const std::u16string& subject, const std::u16string& time, bool newPost);
    ~CBBMsgGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    // Children past the middle follow the moved edge; the body grows with the window.
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    bool IsBBMsgGump() const override { return true; }

    // A line of at most 80 characters; none past the 80th line.
    void AddBodyLine(const std::u16string& text);
    void RedrawBody();
    // The subject typed into a new post, or the received one.
    std::u16string Subject() const;
    // Sends the post and closes the window.
    void Post();
    // A new message window answering this one.
    CBBMsgGump* Reply() const;
    // The first visible body line, kept within the lines, with the thumb following.
    void ScrollBodyTo(int32_t line);

    uint32_t boardSerial = 0;
    uint32_t messageSerial = 0;
    uint32_t threadSerial = 0;
    bool newPost = false;
    bool buttonHeld = false;
    bool bodyFull = false;
    int32_t firstVisibleLine = 0;
    int32_t caretLine = 0;
    int32_t caretColumn = 0;
    int32_t lineHeight = 16;
    plat::Rect body{30, 120, 245, 0};
    std::u16string author;
    std::u16string subject;
    std::u16string time;
    std::vector<std::u16string> lines;
    CUnicodeInputControlGump* subjectControl = nullptr;
    CThumbGump* thumb = nullptr;

private:
    void paintBackground();
    void wrap(int32_t line);
    void insertUnit(char16_t unit);
    void splitLine();
    void backspace();
    void navigate(uint32_t key);
};

// The new post window of the board; the author is the player's character name.
CBBMsgGump* OpenNewBoardPost(uint32_t board, uint32_t threadSerial, const std::u16string& subject);

// The message window's part in the keyboard focus: losing it takes the caret away.
void InstallBoardFocusHook();
