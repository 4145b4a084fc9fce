// The chat window's drop-down list of channels or users: a bordered, selectable text box with its
// scroll bar on the left; a click on an entry reaches the window through ChildNotify, a right
// release closes the list.
#pragma once

#include "chat/chat_border.h"
#include "chat/chat_text_box.h"
#include "chat/chat_window.h"
#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <span>

// A bordered text box with its scroll bar on the left, as the list panel and the small chat
// windows are built: the box scrolls the bar, the bar drives the box.
struct ChatPane {
    static constexpr uint32_t kArtEdge = 2700;
    static constexpr uint32_t kArtSide = 2701;

    // The box first, then the bar and the four borders, all under owner.
    void Create(CGump* owner, bool wrap, bool selectable, int32_t maxLines, int32_t background);
    // Over w x h of the owner; the box then shows its first lines.
    void Layout(int32_t w, int32_t h);
    void ScrollPosChanged(int32_t pos, int32_t range);
    void ThumbMoved(int32_t pos, int32_t max);
    void ScrollStep(bool down);

    CChatBorder* top = nullptr;
    CChatBorder* bottom = nullptr;
    CChatBorder* left = nullptr;
    CChatBorder* right = nullptr;
    CChatTextBox* textBox = nullptr;
    CChatScrollBar* scrollBar = nullptr;
};

// Any child of the gump is hit at the point, gump-local; shared by the family's windows.
bool ChatAnyChildHit(CGump* gump, int32_t x, int32_t y);

struct ChatListEntry {
    const char16_t* text = nullptr;
    int32_t flag = 0;
};

class CChatListPanel : public CChatWindowGump {
public:
    static constexpr int32_t kVisibleRows = 11;

    CChatListPanel(CGump* parent, std::span<const ChatListEntry> entries, int32_t background);

    // Keeps the panel inside its parent after the parent changed size.
    void FitToParent();

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;

    ChatPane pane;

private:
    // The parent's room: its width, and its height less an edge and an arrow.
    void clampToParent(int32_t* w, int32_t* h) const;
};
