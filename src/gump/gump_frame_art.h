// Painting window backgrounds into a gump's own bitmap from gump art: one art tiled, the nine-piece
// box with its random edge decorations, the three-piece strip, and the darkened band between two
// end caps; with them the hit test of gumps that are exactly their bitmap, and the pixel inversion
// of selections. Arts are copied with colour 0 left out unless said otherwise; a missing art (size
// 0) draws nothing, and nothing is drawn outside the bitmap.
#pragma once

#include "platform/window.h"
#include "render/render_font_manager.h"
#include "render/render_spans.h"

#include <cstdint>

class CGump;

// A frame as gumps keep it, {u16 width, u16 height, width x height pixels}, as a bitmap; an empty
// one for null.
BitmapBuf FrameBitmap(uint16_t* frame);
// The gump's first frame as a bitmap.
BitmapBuf GumpFrameBitmap(const CGump* gump);
// The frame the gump shows now, as wide as its pitch; empty when it has none.
BitmapBuf GumpCurrentFrameBitmap(CGump* gump);

// Rows of pitch pixels, height of them, onto the back buffer at the client rectangle onScreen, cut
// to it and to the clip, through the span; nothing for null pixels or no back buffer.
void DrawPixelsOnScreen(SpanFunction span, const uint16_t* pixels, int32_t pitch, int32_t height,
                        const plat::Rect& onScreen, const plat::Rect& clip);

// Inside the first frame's width and height; visibility and transparency are not looked at.
bool IsPointInOwnFrame(const CGump* gump, int32_t x, int32_t y);

void TileGumpArt(uint32_t art, const BitmapBuf& bitmap);

// The pieces of a nine-piece set by their offset from its base art; the decoration pairs follow
// the edges they lie on.
enum NinePiece : uint32_t {
    kPieceTopLeft = 0,
    kPieceTop = 1,
    kPieceTopRight = 2,
    kPieceLeft = 3,
    kPieceCentre = 4,
    kPieceRight = 5,
    kPieceBottomLeft = 6,
    kPieceBottom = 7,
    kPieceBottomRight = 8,
    kDecorationTop = 11,
    kDecorationLeft = 13,
    kDecorationRight = 15,
    kDecorationBottom = 17,
};

// The box over the whole bitmap, or in a rectangle of it. Decorations take their places from the
// program's random generator, so each drawing places them anew.
void FillFrameWithGumpArtBox(uint32_t baseArt, const BitmapBuf& bitmap, bool noDecorations);
void DrawGumpArtBoxInFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t baseArt,
                           const BitmapBuf& bitmap, bool noDecorations);

// Art, art + 1 repeated and art + 2 along the top, across the full width; nothing unless all three
// exist.
void DrawGumpArtStrip(uint32_t art, const BitmapBuf& bitmap);

// Half way to mid grey: the pixels under art's opaque pixels at (x, y), every pixel of the middle,
// and those under art + 1's opaque pixels at the right end; the band is as high as art.
void ShadeGumpArtStrip(int32_t x, int32_t y, int32_t width, uint32_t art, const BitmapBuf& bitmap);

// A selection shows its pixels inverted. Transparent 0 becomes 1, and so does a pixel whose inverse
// would be 0 (white), which would otherwise turn transparent.
uint16_t InvertPixel(uint16_t pixel);
// Left and top inclusive, right and bottom exclusive, cut to the bitmap.
void InvertBitmapRect(const BitmapBuf& bitmap, const plat::Rect& rect);
