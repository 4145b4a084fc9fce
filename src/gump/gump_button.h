// The button control, as far as hit testing needs it: a window's button is shown either while the
// window is normal or while it is minimised.
#pragma once

#include "gump/gump.h"

class CButtonGump : public CGump {
public:
    bool IsButtonGump() const override { return true; }

    // 1: shown (and hit) only while the parent is minimised; 0: only while it is not.
    int32_t shownWhileMinimized = 0;
};
