// Graphical effects, as far as the mobiles they cling to draw them: the picture of each attached
// effect, and the blit of an effect's art centred in a rectangle.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <span>

class CMobile;

struct AttachedEffect {
    // Static art graphic + 0x4000 is drawn.
    uint16_t graphic = 0;
    // 256 steps a turn; 0 is unrotated.
    uint8_t angle = 0;
    uint32_t hue = 0;
    uint32_t renderMode = 0;
};

// The effects that cling to the mobile, oldest first, as many as fit; returns how many.
int32_t GetAttachedEffects(const CMobile& mobile, std::span<AttachedEffect> out);

// The static art of graphic + 0x4000 with its centre at the centre of rect (back-buffer pixels),
// inside clip: rotated when the angle is not 0; a hue is a row of the hue table (by the green
// channel), blended through the render mode's table unless the mode is opaque.
void DrawEffectGraphic(uint16_t graphic, uint8_t angle, const plat::Rect& rect, const plat::Rect& clip,
                       uint32_t hue, uint32_t renderMode);
