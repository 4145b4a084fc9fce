// The radar window, as far as the gump manager updates it.
#pragma once

#include "gump/gump.h"

class CRadarGump : public CGump {
public:
    bool IsRadarGump() const override { return true; }
    // Rebuilds the map when 500 ms or more have passed since the last rebuild.
    void Update() override;

    // The player's mark toggles every fifth call.
    void BlinkCenter();
};
