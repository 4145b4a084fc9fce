/*
 * Blits one static art graphic centred in a rectangle, choosing the blit by three questions:
 * turned or not, hued or not, opaque or blended. The blend table is selected before any blending
 * blit, and art without a size draws nothing.
 */
#include "render/render_art.h"
#include "render/render_blend.h"
#include "render/render_effects.h"
#include "render/render_rotate.h"
#include "render/render_sprites.h"

void DrawEffectGraphic(uint16_t graphic, uint8_t angle, const plat::Rect& rect, const plat::Rect& clip,
                       uint32_t hue, uint32_t renderMode) {
    const ArtRecord art = GetArtGraphic(kStaticArtBase + graphic);
    int32_t width = 0, height = 0;
    GetStaticArtSize(art, &width, &height);
    if (width <= 0 || height <= 0) return;
    // Half the art's width is taken from the middle of the rectangle: edges 100 and 144 with art
    // 20 wide give 122 - 10 = 112.
    const int32_t left = ((rect.left + rect.right) >> 1) - (width >> 1);
    const int32_t top = ((rect.top + rect.bottom) >> 1) - (height >> 1);
    const uint8_t mode = static_cast<uint8_t>(renderMode);
    const bool opaque = IsOpaqueRenderMode(mode);
    if (!opaque) SelectBlendTable(mode);
    const int32_t row = static_cast<int32_t>(hue);
    if (angle != 0) {
        plat::Rect box = {0, 0, width, height};
        RotateRect(angle, &box);
        const int32_t x = left + box.left, y = top + box.top;
        if (hue == 0) {
            opaque ? DrawRotated(art, box, x, y, angle, clip) : DrawRotatedBlend(art, box, x, y, angle, clip);
        } else {
            opaque ? DrawRotatedHue(art, box, x, y, angle, clip, row)
                   : DrawRotatedHueBlend(art, box, x, y, angle, clip, row);
        }
        return;
    }
    if (hue == 0) return DrawRleSprite(opaque ? SpanCopy : SpanBlend, art, clip, left, top);
    // The unrotated hue spans take no row argument, so the row is set here first; the rotated
    // blits get it passed.
    g_CurrentHueRow = row;
    DrawRleSprite(opaque ? SpanHueByGreen : SpanHueBlend, art, clip, left, top);
}
