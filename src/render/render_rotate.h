// Rotation of moving effects: the 256-step sine and cosine tables (16.16 fixed point, angle 0 along
// +x, 256 steps a turn), the grey table, the rotated bounding box, and the four clipped rotated
// blitters of static art. The blitters write into the draw target (SetDrawTarget), like
// DrawRleSprite.
#pragma once

#include "platform/window.h"
#include "render/render_art.h"

#include <array>
#include <cstdint>

struct TrigTables {
    std::array<int32_t, 256> cos{};
    std::array<int32_t, 256> sin{};
};
// Built on first use, and never changed.
const TrigTables& GetTrigTables();

// (((p >> 5) & 31) + ((p >> 11) & 15) + (p & 31)) / 3 for every 16-bit pixel p.
uint8_t GreyOf(uint16_t p);

// a * 128 / 3.14152, truncated toward zero.
int32_t RadiansToAngle256(float a);
// The direction from (x0, y0) to (x1, y1) in 256 steps a turn, 0 up the screen's y axis and
// growing clockwise: from -63 to 192. The quest arrow turns its picture by it.
int32_t DirectionFromDelta(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The box of the rectangle's four corners rotated about its centre (left + width / 2, top +
// height / 2), with y counted upward from the centre as the rotation reads it.
void RotateRect(int32_t angle, plat::Rect* rect);

// The rotated blitters. box is a rectangle in image coordinates (it may reach outside the image),
// placed with its top-left at (x, y) of the target and clipped to clip. Each box pixel (column,
// row) takes the source pixel at u = column - width / 2, v = height / 2 - row rotated by angle;
// sources outside the image or transparent leave the target as it is. Each source row is decoded
// once. Hues are rows of the hue table, as the effects give them.
//
// Blend: the source mixed with the target through the selected blend table.
void DrawRotatedBlend(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                      const plat::Rect& clip);
// The hue's colour for the source's green channel, mixed through the blend table.
void DrawRotatedHueBlend(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                         const plat::Rect& clip, int32_t hue);
// The hue's colour for the source's grey value, written as it is.
void DrawRotatedHue(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                    const plat::Rect& clip, int32_t hue);
// The source written as it is.
void DrawRotated(ArtRecord art, const plat::Rect& box, int32_t x, int32_t y, int32_t angle,
                 const plat::Rect& clip);

// Larger images are not drawn rotated (the decoded copy would be too large).
constexpr int64_t kMaxRotatedPixels = int64_t{1} << 20;
