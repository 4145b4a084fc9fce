/*
 * Draws the text, fills, plaques and frames that gump art is built from, and appends finished
 * pictures with their ids to the caller's list. Measuring and drawing text share one glyph lookup
 * and one gap rule, so centred text lands where it was measured. A labelled button goes from
 * addPlaque through addButton to plaque, once per state. Nothing is kept between calls.
 */
#include "mkworld_gump_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mkworld {
namespace {

// The gap grows with the glyph, so enlarged text keeps the spacing of the small alphabet.
int glyphGap(GlyphScale scale) {
    switch (scale) {
    case GlyphScale::Small:
    case GlyphScale::Widened:
    case GlyphScale::Bold:
        return 1;
    case GlyphScale::Epx2:
        return 2;
    case GlyphScale::Epx6:
        return 6;
    }
    return 1;
}

} // namespace

Image16 noiseFill(int width, int height, Colour base, float amplitude, float scale, uint32_t seed,
                  bool dither) {
    Image16 image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Centring the noise on 0 lets it darken as well as lighten: a value of 0.75 with
            // amplitude 1.5 adds 2 * 1.5 * 0.25 = 0.75. A larger scale stretches the features; it
            // must not be 0.
            const float n = fbm(static_cast<float>(x) / scale, static_cast<float>(y) / scale, seed) - 0.5f;
            const Colour c = plus(base, 2 * amplitude * n);
            image.set(x, y, dither ? dithered(c, x, y) : flat(c));
        }
    }
    return image;
}

int textWidth(std::string_view text, GlyphScale scale) {
    int width = 0;
    for (char c : text) {
        // The cast keeps Latin-1 codes above 127 from turning negative where char is signed.
        if (const std::optional<GlyphBits> g = scaledGlyph(static_cast<unsigned char>(c), scale))
            width += g->width() + glyphGap(scale);
    }
    // Each glyph added a gap after it, so the last one comes off: two glyphs 5 wide in Small give
    // 12 - 1 = 11. The clamp keeps empty text at 0.
    return std::max(0, width - glyphGap(scale));
}

int textHeight(GlyphScale scale) {
    // The optional is read unchecked, so the table must keep its 'A'.
    return scaledGlyph('A', scale)->height();
}

// Ink and shadow get layers of their own, so the outline rings only the letters and no glyph's
// shadow falls on its neighbour's ink.
void drawText(Image16& image, int x, int y, std::string_view text, const TextStyle& style) {
    Image16 ink(image.width, image.height);
    Image16 shade(image.width, image.height);
    const int capital = textHeight(style.scale);
    for (char c : text) {
        const std::optional<GlyphBits> g = scaledGlyph(static_cast<unsigned char>(c), style.scale);
        if (!g) continue;
        // Glyphs stand on one line; descenders hang below it.
        const int top = y + capital - (g->height() - g->baseline);
        for (int gy = 0; gy < g->height(); ++gy) {
            // The gradient spans each glyph's own rows; the max avoids dividing by zero for a
            // glyph one row high.
            const float t = static_cast<float>(gy) / static_cast<float>(std::max(1, g->height() - 1));
            for (int gx = 0; gx < g->width(); ++gx) {
                if (!g->at(gx, gy)) continue;
                ink.set(x + gx, top + gy, flat(mix(style.top, style.bottom, t)));
                if (style.shadow) shade.set(x + gx + 1, top + gy + 1, rgb5(3, 2, 1));
            }
        }
        x += g->width() + glyphGap(style.scale);
    }
    for (int k = 0; k < style.outlineWidth; ++k) outline(ink);
    image.blend(shade, 0, 0);
    image.blend(ink, 0, 0);
}

// Centres by capital height, so descenders do not lift the line. In a box 56 wide, text 23 wide
// starts 33 / 2 = 16 in, the odd pixel going right.
void drawTextCentred(Image16& image, int x0, int y0, int x1, int y1, std::string_view text,
                     const TextStyle& style) {
    const int x = x0 + (x1 - x0 - textWidth(text, style.scale)) / 2;
    const int y = y0 + (y1 - y0 - textHeight(style.scale)) / 2;
    drawText(image, x, y, text, style);
}

Image16 brightened(Image16 image, int delta) {
    for (uint16_t& p : image.pixels) p = shift(p, delta);
    return image;
}

// The drawer need not vary its colours by state, as the brightness is changed here afterwards.
void addButton(GumpPictures& out, uint32_t up, uint32_t over, uint32_t down, const ButtonDrawer& draw) {
    out.push_back({up, draw(ButtonState::Up, 0)});
    out.push_back({over, brightened(draw(ButtonState::Over, 0), 3)});
    out.push_back({down, brightened(draw(ButtonState::Down, 1), -3)});
}

Image16 plaque(int width, int height, std::string_view label, int shift) {
    Image16 image(width, height);
    Mask body(width, height);
    fillRoundedRect(body, 0, 0, width, height, 3);
    paint(image, body, [&](int x, int y) {
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        return dithered(mix(kBronzeLight, kBronzeDark, t), x, y);
    });
    bevel(image, 1, 1, width - 1, height - 1, 3);
    // The outline is the plaque's own edge, so the picture keeps its size.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (body.at(x, y) &&
                (!body.at(x - 1, y) || !body.at(x + 1, y) || !body.at(x, y - 1) || !body.at(x, y + 1)))
                image.set(x, y, 0x0001);
        }
    }
    // Only the label's rectangle moves with shift; the body stays put.
    drawTextCentred(image, shift, shift, width + shift, height + shift, label, TextStyle{});
    return image;
}

void addPlaque(GumpPictures& out, uint32_t up, uint32_t over, uint32_t down, int width, int height,
               std::string_view label) {
    // The drawer captures this copy, so it owns its text.
    const std::string text(label);
    addButton(out, up, over, down,
              [=](ButtonState, int shift) { return plaque(width, height, text, shift); });
}

Image16 cut(const Image16& image, int x, int y, int width, int height) {
    Image16 piece(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) piece.set(px, py, image.at(x + px, y + py));
    }
    return piece;
}

void addPieces(GumpPictures& out, uint32_t first, const PieceSize (&sizes)[9],
               const std::function<Image16(int piece, int width, int height)>& draw) {
    for (int piece = 0; piece < 9; ++piece)
        out.push_back(
            {first + static_cast<uint32_t>(piece), draw(piece, sizes[piece].width, sizes[piece].height)});
}

// With corner 12 and middle 24 the whole is 48 x 48 and the cuts start at 0, 12 and 36; the right
// edge is first + 5, 12 x 24 from (36, 12). Cutting one picture keeps texture and bevel continuous
// across the seams.
void addFrame(GumpPictures& out, uint32_t first, int corner, int middle,
              const std::function<Image16(int width, int height)>& drawWhole) {
    const int size = 2 * corner + middle;
    const Image16 whole = drawWhole(size, size);
    const int at[3] = {0, corner, corner + middle};
    const int length[3] = {corner, middle, corner};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            out.push_back({first + static_cast<uint32_t>(row * 3 + column),
                           cut(whole, at[column], at[row], length[column], length[row])});
        }
    }
}

} // namespace mkworld
