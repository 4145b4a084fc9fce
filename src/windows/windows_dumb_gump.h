// The plain picture gump: a frame filled from given pixels and a gump art, or a world art graphic
// drawn in its place. Option screens, the resize frame and the weather particles build on it; it is
// never hit.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CDumbGump : public CGump {
public:
    // pixels may be null, else width x height pixels fill the frame; gumpArt -1 draws no gump art.
    CDumbGump(int32_t x, int32_t y, int32_t unused, int32_t width, int32_t height, uint32_t artGraphic,
              const uint16_t* pixels, int32_t gumpArt);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t px, int32_t py) override { return HitTestNever(px, py); }
    bool IsDisposable() const override { return false; }

    int32_t drawAsArt = 0;
    int32_t translucent = 0;
    // Land tiles below 0x4000, statics from there on.
    uint32_t artGraphic = 0;
};
