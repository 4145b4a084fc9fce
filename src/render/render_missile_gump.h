// A running graphical effect, as far as the gump manager moves and deletes it: a gump that never
// draws and is never hit, with its exact position and its target on the screen.
#pragma once

#include "gump/gump.h"

class CMissileGump : public CGump {
public:
    void SaveBackground(const plat::Rect&) override {}
    void Draw(const plat::Rect&) override {}
    bool IsPointInGump(int32_t, int32_t) override { return false; }
    bool IsDisposable() const override { return false; }
    bool IsMissileGump() const override { return true; }

    double exactX = 0;
    double exactY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
};
