// The chat family: the operations through which the chat windows, their controls and the HTML box
// talk to one another without knowing each other's classes, and the family's scroll bar, which the
// HTML box of this room uses as well. A class joins the family by deriving from ChatFamilyOps beside
// its gump base; a child reaches its parent through ChatFamilyOf.
#pragma once

#include "gump/gump.h"
#include "gump/gump_helpers.h"

#include <cstdint>

class ChatFamilyOps {
public:
    virtual ~ChatFamilyOps() = default;

    // A child reports a click on one of its lines; passed up with this gump as the source.
    virtual void ChildNotify(const char16_t* lineText, CGump* source);
    // A text box's scroll position or range changed; id is the one the box was made with.
    virtual void OnScrollPosChanged(int32_t /*pos*/, int32_t /*range*/, int32_t /*id*/) {}
    // Enter on an edit line; true tells it to clear itself.
    virtual bool OnTextEntered(const char16_t* /*text*/, CGump* /*source*/) { return true; }
    virtual void OnThumbMoved(int32_t /*pos*/, int32_t /*max*/, CGump* /*scrollBar*/) {}
    virtual void OnScrollStep(bool /*down*/, CGump* /*scrollBar*/) {}
    virtual void OnDialogCancelled(CGump* /*dialog*/) {}
    virtual void OnDialogResult(CGump* /*dialog*/, const char16_t* /*text*/, const char16_t* /*text2*/) {}
    // The gump lost the keyboard focus.
    virtual void OnFocusLost() {}
    virtual bool OnSubDialogResult(int32_t /*action*/, const char16_t* /*text*/, int32_t /*index*/) {
        return true;
    }
    virtual void UpdateButtons() {}

protected:
    // Losing the focus reaches OnFocusLost from the gump manager's commit of chat controls.
    ChatFamilyOps();
};

// The family face of a gump; null for a gump outside the family and for null.
ChatFamilyOps* ChatFamilyOf(CGump* gump);

// The family's vertical scroll bar: the arrows step its parent, the thumb drags it.
class CChatScrollBar : public OptScrollBar, public ChatFamilyOps {
public:
    explicit CChatScrollBar(CGump* parent);

    // At (x, y), height tall, one column of track art tiled down it; the thumb is made anew.
    void MoveAndResize(int32_t x, int32_t y, int32_t height);

    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void HandleButtonPress(int32_t id) override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

protected:
    // The GM chat's bar is this much wider than its track art.
    int32_t extraWidth = 0;
};

class CGMChatScrollBar : public CChatScrollBar {
public:
    explicit CGMChatScrollBar(CGump* parent) : CChatScrollBar(parent) { extraWidth = 2; }
    bool IsChatControl() const override { return false; }
    bool IsGMChatControl() const override { return true; }
};
