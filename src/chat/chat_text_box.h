// The chat family's scrolling text box: a history of at most maxLines lines, newest at the bottom,
// each in its colour with a highlighted range; selectable boxes report the clicked line to their
// parent. Its newest line doubles as the edit line of every chat window, with a caret and keys.
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <deque>
#include <string>

// The chat font (or the help text's) for the life of the scope; the settings before it come back.
class ChatFontScope {
public:
    ChatFontScope(bool helpTextFont, bool gmSettings);
    ~ChatFontScope();
    ChatFontScope(const ChatFontScope&) = delete;
    ChatFontScope& operator=(const ChatFontScope&) = delete;

private:
    int font_;
    int space_;
    uint8_t compact_;
};

class CChatTextBox : public CGump, public ChatFamilyOps {
public:
    static constexpr int32_t kMinLineHeight = 18;
    static constexpr int32_t kStep = 18;
    static constexpr int32_t kMaxEditLength = 1023;

    struct Line {
        std::u16string text;
        int32_t colour = 0;
        int32_t highlightColour = 0;
        int32_t highlightStart = -1;
        int32_t highlightEnd = -1;
        int32_t height = kMinLineHeight;
        // The speaker's language code, at most three characters.
        std::u16string tag;
    };

    // background: a 15-bit colour when 0 or more, else the negated gump art tiled behind the text.
    CChatTextBox(CGump* parent, bool wrap, bool selectable, int32_t maxLines, int32_t id, int32_t background);

    void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height);
    void AddText(const char16_t* text, int32_t colour, int32_t highlightColour, int32_t highlightStart,
                 int32_t highlightEnd, const char16_t* tag);
    void UpdateText(const char16_t* text, int32_t colour, int32_t highlightColour, int32_t highlightStart,
                    int32_t highlightEnd, const char16_t* tag);
    void RemoveText(const char16_t* text);
    void Clear();
    void ScrollTo(int32_t pos);
    void ScrollToThumb(int32_t pos, int32_t max);
    void ScrollStep(bool down);
    // A text ending in "$" is submitted without it, as if Enter were typed.
    void SetText(const char16_t* text);
    void AppendText(const char16_t* text);
    // The newest line's; empty, 0 and 0 while there is none.
    const char16_t* GetText() const;
    int32_t GetLineHeight() const;
    int32_t GetTextWidth();
    void ShowCaretAtEnd();
    void Render();

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnChar(int32_t key) override;
    void OnFocusLost() override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    // The line under the pointer, or null.
    const Line* LineUnderPointer() const;
    const std::deque<Line>& Lines() const { return lines; }

    int32_t id = 0;
    bool wrap = false;
    bool selectable = false;
    int32_t maxLines = 1;
    int32_t range = 0;
    int32_t pos = 0;
    int32_t caret = -1;
    int32_t background = 0;
    // The help-text window's own font in place of the chat font.
    bool helpTextFont = false;

protected:
    // The GM chat's box measures and draws with space width 6 and compact off.
    bool gmSettings = false;

private:
    // Oldest first.
    std::deque<Line> lines;

    int32_t measure(const std::u16string& text) const;
    void remeasureNewest();
    void tellParent();
    void editKey(int32_t key);
    void forwardToParent(void (CGump::*handler)(int32_t, int32_t), int32_t x, int32_t y);
};

class CGMChatTextBox : public CChatTextBox {
public:
    CGMChatTextBox(CGump* parent, bool wrap, bool selectable, int32_t maxLines, int32_t id,
                   int32_t background)
        : CChatTextBox(parent, wrap, selectable, maxLines, id, background) {
        gmSettings = true;
    }
    bool IsChatControl() const override { return false; }
    bool IsGMChatControl() const override { return true; }
};
