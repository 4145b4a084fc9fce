// The land blitters: flat ground is a 44 x 44 art diamond copied row by row through a span table;
// sloped ground is two texture-mapped, Gouraud-shaded triangles in 12-bit fixed point, several
// pixels at a time. Both draw into the draw target (render_sprites.h) inside a clip rectangle that
// lies inside it; pixels are 5-5-5.
#pragma once

#include "platform/window.h"
#include "render/render_sprites.h"

#include <array>
#include <cstdint>
#include <span>

// The rows of a flat diamond: the upper half whole, the lower half one pixel narrower on each side,
// and the last art row never, so that neighbouring diamonds never paint one pixel twice.
struct LandSpan {
    int32_t start = 0;
    int32_t length = 0;
    // The row's first pixel among the 1012 of the land art.
    int32_t source = 0;
};
constexpr int32_t kLandRows = 44;
std::span<const LandSpan, kLandRows> LandSpanTable();

// The land art of landId with its top-left at (left, top) of the draw target, clipped; nothing when
// the art is missing. The grey form is the ghost's.
void DrawFlatLand(uint16_t landId, int32_t left, int32_t top, const plat::Rect& clip);
void DrawFlatLandGrey(uint16_t landId, int32_t left, int32_t top, const plat::Rect& clip);

// A texture of the texture files: size x size 5-5-5 pixels, size 64 (selector 0) or 128 (selector 1).
struct LandTexture {
    const uint16_t* texels = nullptr;
    int32_t selector = 0;
    int32_t size = 0;
    // There is a record, but its selector is unknown or it is shorter than its selector says.
    bool refused = false;
    explicit operator bool() const { return texels != nullptr; }
};
constexpr int32_t kLastTextureId = 4095;
// No texture for ids outside 1 ... 4095, a missing record or a refused one. Valid until the next
// data-cache request that needs space.
LandTexture GetLandTexture(uint16_t textureId);
// Whether a texture's record of length bytes and index extra word would be taken: the selector alone
// does not vouch for the bytes.
bool IsUsableTexture(uint32_t length, uint32_t extra);

// A vertex in back-buffer pixels, with its corner number 1 ... 4 (top, right, bottom, left), which
// picks its texture coordinates.
struct LandVertex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t corner = 1;
};
// shades: the darkness 0 ... 31 of each vertex (ShadeTable levels). The grey filler passes every
// texel through the graphic manager's grey table first.
void DrawTexturedTriangle(const DrawTarget& target, const LandTexture& texture,
                          std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                          const plat::Rect& clip);
void DrawTexturedTriangleGrey(const DrawTarget& target, const LandTexture& texture,
                              std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                              const plat::Rect& clip);
// Every row through the clamped per-pixel loop, eight pixels at a time nowhere: what the two above
// must draw, pixel for pixel.
void DrawTexturedTrianglePlain(const DrawTarget& target, const LandTexture& texture,
                               std::span<const LandVertex, 3> vertices, std::span<const int32_t, 3> shades,
                               const plat::Rect& clip, bool grey);
// Whether the rows may go sixteen pixels at a time where the processor can (at start: yes); the
// answer is whether they now do. Eight at a time is the rest's path.
bool AllowWideLandRows(bool allowed);
