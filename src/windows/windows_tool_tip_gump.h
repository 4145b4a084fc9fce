// The tool tip of a window element: a framed box of wrapped text that the gump manager shows while
// the pointer rests on the element and deletes after the frame.
#pragma once

#include "gump/gump.h"

class ToolTipGump : public CGump {
public:
    // The text is UTF-16; the tip is sized to it and added as the topmost gump.
    ToolTipGump(int32_t x, int32_t y, const char16_t* text);

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    bool IsToolTipGump() const override { return true; }
};
