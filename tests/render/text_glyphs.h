// A small readable alphabet for the golden pictures of text: seven rows on the drawing line, two
// more below it for the letters with descenders. The same art makes the bitmap and the unicode
// test fonts, so that a picture can be read.
#pragma once

#include "fixtures/fonts_writer.h"
#include "fixtures/unifont_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vhtest {

struct ArtGlyph {
    char code;
    std::vector<std::string_view> rows;
};

// Rows below the drawing line of a glyph of nine rows.
constexpr int kDescender = 2;

inline const std::vector<ArtGlyph>& textAlphabet() {
    static const std::vector<ArtGlyph> glyphs = {
        {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
        {'b', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "###."}},
        {'c', {"...", "...", ".##", "#..", "#..", "#..", ".##"}},
        {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},
        {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
        {'f', {"..#", ".#.", "###", ".#.", ".#.", ".#.", ".#."}},
        {'g', {"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."}},
        {'h', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"}},
        {'i', {".", "#", ".", "#", "#", "#", "#"}},
        {'j', {"..", ".#", "..", ".#", ".#", ".#", ".#", ".#", "#."}},
        {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
        {'l', {"#.", "#.", "#.", "#.", "#.", "#.", ".#"}},
        {'m', {".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
        {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
        {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
        {'p', {"....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."}},
        {'q', {"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", "...#"}},
        {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
        {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
        {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
        {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
        {'v', {"...", "...", "#.#", "#.#", "#.#", "#.#", ".#."}},
        {'w', {".....", ".....", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'x', {"....", "....", "#..#", "#..#", ".##.", "#..#", "#..#"}},
        {'y', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "...#", ".##."}},
        {'z', {"....", "....", "####", "...#", ".##.", "#...", "####"}},
        {'.', {".", ".", ".", ".", ".", ".", "#"}},
        {'^', {".#.", "#.#", "...", "...", "...", "...", "..."}},
        {'\xE9', {"..#.", ".#..", ".##.", "#..#", "####", "#...", ".###"}},
    };
    return glyphs;
}

// The alphabet as a bitmap font in the ink, one clear column after each letter; the space is three
// clear columns.
fixtures::BitmapFont textBitmapFont(uint16_t ink);
// The alphabet as a unicode font, the drawing line below row 12 of the text line.
fixtures::UnicodeFontDescription textUnicodeFont();

} // namespace vhtest
