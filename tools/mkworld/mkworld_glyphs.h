// The one hand-drawn alphabet behind every letter of the demo: a proportional 5 x 7 table of the
// printable ASCII codes, Latin-1 letters composed from their base letter and an accent mark, and
// the ways a glyph is grown for the larger fonts and the titles in art.
#pragma once

#include "mkworld_pixels.h"

#include <optional>

namespace mkworld {

// A glyph's lit pixels; baseline rows of it lie below the line the text stands on.
struct GlyphBits {
    Mask lit;
    int baseline = 0;

    int width() const { return lit.width; }
    int height() const { return lit.height; }
    bool at(int x, int y) const { return lit.at(x, y); }
};

// The glyph of a Latin-1 code (32-126 and 160-255), cut to its lit columns; the space (and the
// no-break space) is 3 columns of nothing. None for the codes without one.
std::optional<GlyphBits> baseGlyph(int code);

// Each pixel grown to factor x factor.
GlyphBits scaleNearest(const GlyphBits& glyph, int factor);
// Twice the size by the EPX rule, which keeps diagonals smooth.
GlyphBits scaleEpx(const GlyphBits& glyph);
// 6 x 9 from 5 x 7: the middle column and the second and sixth rows doubled.
GlyphBits widen(const GlyphBits& glyph);
// Bold: the glyph OR itself one pixel to the right.
GlyphBits embolden(const GlyphBits& glyph);

// How a font's glyphs grow from the table.
enum class GlyphScale { Small, Widened, Bold, Epx2, Epx6 };
std::optional<GlyphBits> scaledGlyph(int code, GlyphScale scale);

} // namespace mkworld
