// The escalation window of the help queue: the game master types why the call goes up, and the
// text goes to the server with the escalation code; confirming also closes the queue box.
#pragma once

#include "chat/chat_text_box.h"
#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <string>

class CButtonGump;
class CHTMLBox;

class CEscalateGump : public CGump, public ChatFamilyOps {
public:
    static constexpr int32_t kMaxText = 255;
    static constexpr int32_t kConfirm = 21;
    static constexpr int32_t kCancel = 20;

    CEscalateGump(int32_t action, CHTMLBox* queueBox);

    void HandleButtonPress(int32_t id) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    bool OnTextEntered(const char16_t* text, CGump* source) override;
    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    bool IsEscalateGump() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    // What confirming sends: the text typed so far, at most kMaxText units.
    std::u16string Text() const;

    int32_t action = 14;
    CHTMLBox* queueBox = nullptr;
    CChatTextBox* prompt = nullptr;
    CChatTextBox* edit = nullptr;
    CButtonGump* confirmButton = nullptr;
    CButtonGump* cancelButton = nullptr;
    bool dragging = false;
};
