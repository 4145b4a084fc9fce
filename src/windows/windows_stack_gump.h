// The stack amount box: lifting a pile of two or more asks how many pieces to take, with a slider,
// a number that can be typed and an OK button; accepting lifts that many.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>

class CObj;
class CThumbGump;

class CStackGump : public CGump {
public:
    static constexpr uint32_t kArt = 2140;

    // The item's amount is the most that can be taken; the item keeps the box as its stack box.
    CStackGump(int32_t x, int32_t y, CObj* item);
    ~CStackGump() override;

    // Repaints the frame: the art, the amount and, with the keyboard focus, the caret.
    void Redraw();

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void OnChar(int32_t key) override;
    bool IsStackGump() const override { return true; }

    bool dragging = false;
    bool typed = false;
    uint32_t amount = 0;
    uint32_t maximum = 0;
    std::string amountText;
    CThumbGump* thumb = nullptr;
    int32_t pressX = 0;
    int32_t pressY = 0;

private:
    void setAmount(uint32_t value);
};

// The OK button and Enter: the box closes and, while its item is still a server item, the chosen
// amount (when not 0) is lifted.
void StackAcceptCallback(CGump* box);

// Registers the box with the gump factory (type 49).
void InstallStackWindows();
