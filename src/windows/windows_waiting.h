// The waiting box: the modal message box of the log-in steps and of system messages, with one
// button that dismisses it.
#pragma once

#include "gump/gump.h"

#include <string>

class CButtonGump;

class CWaitingGump : public CGump {
public:
    // x and y are not used: the box is centred.
    // With unicode set, the 8-bit text is widened unit by unit.
    CWaitingGump(int32_t x, int32_t y, const char* text, CGump* owner, int busy, int large, int logOutOnClose,
                 int unicode);
    // A UTF-16 text.
    CWaitingGump(int32_t x, int32_t y, const char16_t* text, CGump* owner, int busy, int large,
                 int logOutOnClose);
    ~CWaitingGump() override;

    // Frame 0 anew from the empty box, then the text.
    void Redraw();

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }
    bool IsWaitingGump() const override { return true; }

    // A gump that goes is no longer the one the box covers, nor the focus it gives back.
    void ForgetGump(const CGump* gump) {
        if (coveredGump == gump) coveredGump = nullptr;
        if (previousFocus == gump) previousFocus = nullptr;
    }

    // At most 511 bytes.
    std::string text;
    // With unicode set: at most 255 units.
    std::u16string wideText;
    // Shown again when the box is dismissed.
    CGump* coveredGump = nullptr;
    CGump* previousFocus = nullptr;
    CButtonGump* button = nullptr;
    int busy = 0;
    int large = 0;
    int logOutOnClose = 0;
    int unicode = 0;
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;

private:
    void build();
};

extern CWaitingGump* WaitingGumpPtr;
