// The fonts: ten bitmap fonts in "fonts.mul" and the three unicode fonts, all grown from the one
// alphabet. Bitmap glyphs are grey, so that the hue colours them: fonts whose hue mode colours only
// grey pixels keep a black outline, the others carry a dark grey shadow that takes the hue too.
#include "mkworld_fonts.h"
#include "mkworld.h"
#include "mkworld_pixels.h"

#include <string>

namespace mkworld {
namespace {

constexpr int kFontSlots = 25;

struct FontRecipe {
    GlyphScale scale;
    GlyphEdge edge;
};

// Slots 0-9; the hue mode the client gives each slot decides its edge: 1 for slots 0-3 and 7.
constexpr FontRecipe kFonts[] = {
    {GlyphScale::Small, GlyphEdge::Outline},  {GlyphScale::Widened, GlyphEdge::Outline},
    {GlyphScale::Epx2, GlyphEdge::Outline},   {GlyphScale::Bold, GlyphEdge::Outline},
    {GlyphScale::Widened, GlyphEdge::Shadow}, {GlyphScale::Widened, GlyphEdge::Shadow},
    {GlyphScale::Widened, GlyphEdge::Shadow}, {GlyphScale::Widened, GlyphEdge::Outline},
    {GlyphScale::Widened, GlyphEdge::Shadow}, {GlyphScale::Small, GlyphEdge::Shadow},
};

const uint16_t kBody = rgb5(28, 28, 28);
const uint16_t kShadow = rgb5(9, 9, 9);

bool isSpace(int code) {
    return code == ' ' || code == 0xA0;
}

// The space is a clear glyph as tall as the capitals.
int spaceWidth(GlyphScale scale) {
    return scale == GlyphScale::Small ? 3 : 4;
}

fixtures::GlyphRecord record(const Image16& image, int baseline) {
    return {static_cast<uint8_t>(image.width), static_cast<uint8_t>(image.height),
            static_cast<uint8_t>(baseline), image.pixels};
}

} // namespace

fixtures::GlyphRecord fontGlyph(const GlyphBits& bits, GlyphEdge edge) {
    // An outline grows the glyph by a pixel on every side; a shadow falls a pixel right and down,
    // with a clear column after it between letters.
    const bool outlined = edge == GlyphEdge::Outline;
    const int margin = outlined ? 1 : 0;
    Image16 image(bits.width() + 2, bits.height() + (outlined ? 2 : 1));
    if (!outlined) {
        for (int y = 0; y < bits.height(); ++y) {
            for (int x = 0; x < bits.width(); ++x) {
                if (bits.at(x, y)) image.set(x + 1, y + 1, kShadow);
            }
        }
    }
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.at(x, y)) image.set(x + margin, y + margin, kBody);
        }
    }
    if (outlined) outline(image);
    return record(image, bits.baseline + 1);
}

namespace {

fixtures::BitmapFont bitmapFont(const FontRecipe& recipe) {
    fixtures::BitmapFont font;
    const fixtures::GlyphRecord capital = fontGlyph(*scaledGlyph('A', recipe.scale), recipe.edge);
    for (int code = 32; code <= 255; ++code) {
        if (isSpace(code)) {
            const Image16 clear(spaceWidth(recipe.scale), capital.height);
            font.glyphs[code] = record(clear, capital.baseline);
            continue;
        }
        if (const std::optional<GlyphBits> bits = scaledGlyph(code, recipe.scale))
            font.glyphs[code] = fontGlyph(*bits, recipe.edge);
    }
    return font;
}

} // namespace

fixtures::UnicodeGlyph unicodeGlyph(const GlyphBits& bits) {
    // Lit pixels as rows of '#', the form the unicode glyph writer packs into bits.
    std::vector<std::string> rows(static_cast<size_t>(bits.height()),
                                  std::string(static_cast<size_t>(bits.width()), '.'));
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.at(x, y)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        }
    }
    const std::vector<std::string_view> views(rows.begin(), rows.end());
    // The line is 18 pixels high with its baseline on row 13.
    const int ascent = bits.height() - bits.baseline;
    return fixtures::unicodeGlyphFromRows(views, 0, static_cast<int8_t>(14 - ascent));
}

namespace {

fixtures::UnicodeFontDescription unicodeFont(GlyphScale scale) {
    fixtures::UnicodeFontDescription font;
    const auto add = [&](int first, int last) {
        for (int code = first; code <= last; ++code) {
            if (const std::optional<GlyphBits> bits = scaledGlyph(code, scale))
                font.glyphs[static_cast<char16_t>(code)] = unicodeGlyph(*bits);
        }
    };
    // The space is never a glyph.
    add(0x21, 0x7E);
    add(0xA1, 0xFF);
    return font;
}

} // namespace

void writeFonts(WorldWriter& out) {
    fixtures::FontsDescription fonts;
    for (const FontRecipe& recipe : kFonts) fonts.slots.push_back(bitmapFont(recipe));
    fonts.slots.resize(kFontSlots);
    out.write("fonts.mul", fixtures::buildFonts(fonts));

    // Big, normal, small: the styles pick fonts 0, 1 and 2.
    const fixtures::UnicodeFontDescription unicode[] = {
        unicodeFont(GlyphScale::Epx2), unicodeFont(GlyphScale::Widened), unicodeFont(GlyphScale::Small)};
    out.check(fixtures::writeUnicodeFonts(out.folder(), unicode), "unifont.mul");
}

} // namespace mkworld
