// The escalation window of the help queue: the game master types why the call goes up, and the
// text goes to the server with the escalation code; confirming also closes the queue box.
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <string>

class CButtonGump;
class CHTMLBox;
class CThumbGump;

class CEscalateGump : public CGump, public ChatFamilyOps {
public:
    static constexpr int32_t kMaxText = 255;
    static constexpr int32_t kConfirm = 21;
    static constexpr int32_t kCancel = 20;
    static constexpr uint32_t kArtBackground = 2080;
    static constexpr int32_t kBackgroundMiddles = 2;
    static constexpr uint32_t kArtThumb = 31;
    static constexpr uint32_t kArtRuleLeft = 92, kArtRule = 93, kArtRuleRight = 94;
    static constexpr uint32_t kArtResize = 2094, kArtResizeOver = 2095;
    static constexpr uint32_t kArtMinimised = 2516;
    static constexpr int32_t kMinHeight = 260;
    static constexpr uint16_t kInk = 0x0860;
    static constexpr int32_t kFont = 1;

    CEscalateGump(int32_t action, CHTMLBox* queueBox);

    void HandleButtonPress(int32_t id) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    void OnFocusLost() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    bool IsEscalateGump() const override { return true; }
    bool HasTransparentKey() const override { return true; }

    // What confirming sends: the text typed so far, at most kMaxText units.
    std::u16string Text() const { return text; }
    // Where the text starts and the lowest row it may reach, in the window.
    int32_t TextTop() const;
    int32_t TextBottom() const { return height - 80; }

    CThumbGump* thumb = nullptr;
    CHTMLBox* queueBox = nullptr;
    bool dragging = false;
    // 0, 1 = one press pending, 2 = a double click; a pending press lapses at clickDeadline.
    int32_t clickState = 0;
    uint32_t clickDeadline = 0;
    int32_t scrollPos = 0;
    int32_t scrollRange = 0;
    bool editing = false;
    std::u16string prompt = u"Enter call escalation text to be passed to the GQ menu.";
    std::u16string text;
    int32_t caret = 0;
    // While set, the view keeps the caret in sight; moving the thumb clears it.
    bool follow = true;
    int32_t action = 14;
    CButtonGump* confirmButton = nullptr;
    CButtonGump* cancelButton = nullptr;
    CButtonGump* resizeButton = nullptr;

private:
    // The controls at the window's size, and the minimised picture.
    void layout();
    void render();
    void thumbTo(bool bottom);
    bool dirty_ = true;
};
