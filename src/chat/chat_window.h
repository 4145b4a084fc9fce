// What the family's top-level windows share: they have no look of their own but their children
// (their own frame shows only while minimised), and they are hit where a child is. The saved
// background already spans the children (CGump::SaveBackground).
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>

struct ChatPane;

class CChatWindowGump : public CGump, public ChatFamilyOps {
public:
    CChatWindowGump(int32_t x, int32_t y, int32_t width, int32_t height);

    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    // The pane's bar follows its box and drives it.
    void OnScrollPosChanged(int32_t pos, int32_t range, int32_t id) override;
    void OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) override;
    void OnScrollStep(bool down, CGump* scrollBar) override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    bool dragging = false;

protected:
    // Dragged by a press anywhere on it: the press point is kept, a drag moves by the offset.
    void beginDrag(int32_t x, int32_t y);
    void dragTo(int32_t x, int32_t y);
    // A press raises the window and starts the drag; a release ends it.
    void raiseAndDrag(int32_t x, int32_t y);
    void endDrag();
    // The pane the window scrolls, when it has one.
    ChatPane* scrollPane = nullptr;
};
