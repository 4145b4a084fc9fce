// The speech line's gump, as far as the frame drawing uses it.
#pragma once

#include <cstdint>

class CInputGump {
public:
    // Redraws the speech line into its gump in the hue; with the frame counter on it shows the frame
    // rate.
    static void Redraw(CInputGump* gump, uint16_t hue);
};

// Null until the speech line exists.
extern CInputGump* g_pInputGump;
