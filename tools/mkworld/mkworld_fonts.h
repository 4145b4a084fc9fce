// Glyphs of the alphabet as the font files hold them.
#pragma once

#include "mkworld_glyphs.h"

#include "fixtures/fonts_writer.h"
#include "fixtures/unifont_writer.h"

namespace mkworld {

// A bitmap font's glyph: a grey body (which the hue colours) with a black outline one pixel
// round it, or with a dark grey shadow one pixel right and down and a clear column after it.
enum class GlyphEdge { Outline, Shadow };
fixtures::GlyphRecord fontGlyph(const GlyphBits& bits, GlyphEdge edge);

// A unicode font's glyph, placed so that its baseline lies on row 13 of the 18-pixel line.
fixtures::UnicodeGlyph unicodeGlyph(const GlyphBits& bits);

} // namespace mkworld
