// The status window, as far as the gump framework moves and redraws it: its snap group, whose head
// knows the group's extreme bars.
#pragma once

#include "gump/gump.h"

class CStatusGump : public CGump {
public:
    bool IsStatusGump() const override { return true; }

    // Repaints all three frames from the status record.
    void Redraw();

    // Null for a bar alone; the head names itself.
    CStatusGump* groupHead = nullptr;
    // In the head only: the bars with the smallest x, the largest x, the smallest y, the largest y.
    CStatusGump* leftmost = nullptr;
    CStatusGump* rightmost = nullptr;
    CStatusGump* topmost = nullptr;
    CStatusGump* bottommost = nullptr;
};
