/*
 * Turns the shared letter art into a bitmap font and a unicode font description for the picture
 * tests.
 */
#include "text_glyphs.h"

#include <string>

namespace vhtest {

namespace {

int baselineOf(const ArtGlyph& g) {
    return g.rows.size() > 7 ? kDescender : 0;
}

} // namespace

fixtures::BitmapFont textBitmapFont(uint16_t ink) {
    fixtures::BitmapFont font;
    for (const ArtGlyph& g : textAlphabet()) {
        std::vector<std::string> spaced;
        for (std::string_view row : g.rows) spaced.push_back(std::string(row) + ".");
        // The views point into the strings of spaced, so they are taken only once it has stopped
        // growing; a later push_back could move the strings and leave them dangling.
        const std::vector<std::string_view> rows(spaced.begin(), spaced.end());
        font.glyphs[static_cast<unsigned char>(g.code)] =
            fixtures::glyphFromRows(rows, static_cast<uint8_t>(baselineOf(g)), ink);
    }
    font.glyphs[' '] = fixtures::glyphFromRows({"...", "...", "...", "...", "...", "...", "..."}, 0, ink);
    return font;
}

fixtures::UnicodeFontDescription textUnicodeFont() {
    fixtures::UnicodeFontDescription font;
    for (const ArtGlyph& g : textAlphabet()) {
        // Starting at row 6, seven rows of art fill rows 6 to 12 and a descender's two extra rows
        // fall on 13 and 14.
        font.glyphs[static_cast<unsigned char>(g.code)] =
            fixtures::unicodeGlyphFromRows(g.rows, 0, static_cast<int8_t>(6));
    }
    return font;
}

} // namespace vhtest
