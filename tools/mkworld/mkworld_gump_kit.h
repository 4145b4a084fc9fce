// What the gump pictures are made of: textured fills, plaques with labels, three-state buttons and
// nine-piece frames.
#pragma once

#include "mkworld_glyphs.h"
#include "mkworld_pixels.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace mkworld {

// The materials the windows share.
inline constexpr Colour kBronzeDark{12, 8, 3};
inline constexpr Colour kBronzeLight{22, 16, 7};
inline constexpr Colour kParchment{27, 24, 17};
inline constexpr Colour kSlate{5, 6, 8};
inline constexpr Colour kDarkSlate{3, 4, 6};
inline constexpr Colour kGranite{12, 12, 12};
inline constexpr Colour kIvory{29, 28, 24};

struct GumpPicture {
    uint32_t id = 0;
    Image16 image;
};
using GumpPictures = std::vector<GumpPicture>;

// A fill of base plus value noise of the given amplitude (per channel) and feature size. Small
// pictures are dithered; large ones take one rounded colour per pixel so their runs stay long.
Image16 noiseFill(int width, int height, Colour base, float amplitude, float scale, uint32_t seed,
                  bool dither);

// Text in the alphabet, glyphs one pixel apart, with its top left at (x, y): coloured from top to
// bottom down the glyph rows, with a dark shadow one pixel right and down, or a black outline of
// the given width.
struct TextStyle {
    GlyphScale scale = GlyphScale::Small;
    Colour top = kIvory;
    Colour bottom = kIvory;
    bool shadow = true;
    int outlineWidth = 0;
};
int textWidth(std::string_view text, GlyphScale scale);
int textHeight(GlyphScale scale);
void drawText(Image16& image, int x, int y, std::string_view text, const TextStyle& style);
// The text centred on the rectangle.
void drawTextCentred(Image16& image, int x0, int y0, int x1, int y1, std::string_view text,
                     const TextStyle& style);

enum class ButtonState { Up, Over, Down };
// Over is 3 brighter per channel, down 3 darker with its content a pixel lower and further right.
using ButtonDrawer = std::function<Image16(ButtonState state, int shift)>;
void addButton(GumpPictures& out, uint32_t up, uint32_t over, uint32_t down, const ButtonDrawer& draw);
// Each picture brightened (or darkened) by delta per channel.
Image16 brightened(Image16 image, int delta);

// A rounded bronze plaque with a bevel, an outline and its label centred.
Image16 plaque(int width, int height, std::string_view label, int shift);
// The three states of a plaque under their ids.
void addPlaque(GumpPictures& out, uint32_t up, uint32_t over, uint32_t down, int width, int height,
               std::string_view label);

// Nine pieces from first on, each of its own size, each drawn on its own.
struct PieceSize {
    int width;
    int height;
};
void addPieces(GumpPictures& out, uint32_t first, const PieceSize (&sizes)[9],
               const std::function<Image16(int piece, int width, int height)>& draw);
// The nine pieces of a frame from first on (top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right), cut from one picture of the frame: corners of corner x
// corner, edges corner thick and middle long, a centre of middle x middle.
void addFrame(GumpPictures& out, uint32_t first, int corner, int middle,
              const std::function<Image16(int width, int height)>& drawWhole);
// A piece of a picture.
Image16 cut(const Image16& image, int x, int y, int width, int height);

} // namespace mkworld
