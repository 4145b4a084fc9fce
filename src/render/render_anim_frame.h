// The animation frame blitters: a frame's runs go straight from the cached record into the draw
// target (SetDrawTarget, the back buffer while the world is drawn), run by run, each pixel through
// the record's palette, clipped per run. Positions are world pixels; the scroll offset is
// subtracted inside.
#pragma once

#include "platform/window.h"
#include "render/render_anim.h"

#include <array>
#include <cstdint>

// The hue word as the frame blitter reads it.
constexpr uint16_t kHueNumberMask = 0x3FFF;
constexpr uint16_t kHuePartial = 0x8000;
constexpr uint16_t kHueShadowMode = 0x4000;

// Each pixel's palette colour c, by the hue word: hue number 0 writes c; a hue number alone the
// hue's colour for c's red channel (row number - 1); with 0x8000 only grey colours are hued; with
// 0x4000 the target is darkened by the shade level 23 - red of c (only under grey colours when
// 0x8000 is set too, the others written as c). Mirrored, a run starts at x - run x - length and its
// pixels are taken from its end backwards.
void DrawAnimFrame(bool mirrored, uint16_t hue, int32_t x, int32_t y, const plat::Rect& clip,
                   AnimPalette palette, const AnimFrame& frame);

// The frame's shadow on the ground: every other row of it (runs with an even y), squashed to half
// height and leaning left, halves each channel of the target under it.
void DrawFrameShadow(bool mirrored, int32_t x, int32_t y, const plat::Rect& clip, const AnimFrame& frame);
