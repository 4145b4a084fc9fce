// The circle of transparency around the player, as far as the options, the configuration, picking
// and the item drawing use it.
#pragma once

#include "platform/window.h"
#include "render/render_art.h"
#include "render/render_spans.h"

#include <cstdint>

class CObj;

namespace CircleTrans {

void SetRadius(int radius);
// The circle's centre, in screen pixels.
void SetPos(int x, int y);
// The object fades see-through under the circle (and is not picked there).
bool IsSeeThrough(const CObj& object);

} // namespace CircleTrans

// The clipped art blitter with every span passed through the circle, which fades what it draws
// towards the back buffer's old pixels near the centre.
void DrawRleSpriteCircle(SpanFunction span, ArtRecord art, const plat::Rect& clip, int32_t x, int32_t y);
