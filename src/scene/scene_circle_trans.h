// The circle of transparency: tall statics above the player fade towards see-through inside a
// circle around a screen point, from the old picture at the centre to the new one at the rim.
#pragma once

#include "platform/window.h"
#include "render/render_art.h"
#include "render/render_spans.h"

#include <cstdint>

class CObj;

namespace CircleTrans {

struct State {
    // The bounding box, centre -/+ (radius + 1), in back-buffer pixels.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t radius = 64;
    int32_t radiusSquared = 64 * 64;
    // log2 of radiusSquared when that is a power of two, else 0 (the division form).
    int32_t shift = 0;
    int32_t centreX = 0, centreY = 0;
};
const State& Get();

// Radius 64 around the screen's centre.
void Init();
// 2 ... 256.
void SetRadius(int radius);
// Each clamped to the screen.
void SetPos(int x, int y);
// The object fades see-through under the circle (and is not picked there).
bool IsSeeThrough(const CObj& object);
// Each channel (old * (r² - d²) + new * d²) / r².
uint16_t Blend(uint16_t newPixel, uint16_t oldPixel, int32_t distanceSquared);
// The circle's box goes to the dirty list.
void DirtyBox();

// The real span for the pixels outside the circle, and blended inside it.
void CircleSpan(SpanFunction real, uint16_t* target, const uint16_t* source, int32_t count);

} // namespace CircleTrans

// DrawRleSprite with every span passed through the circle.
void DrawRleSpriteCircle(SpanFunction span, ArtRecord record, const plat::Rect& clip, int32_t x, int32_t y);
