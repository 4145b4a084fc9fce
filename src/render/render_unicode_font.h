// The three 1-bit unicode fonts ("unifont.mul", "unifont1.mul", "unifont2.mul"), mapped whole and
// read in place, and the text style state that picks the font and adds italic, bold and underline.
// Font, style, compact flag and space width are shared by every caller: whoever changes them
// restores them before the frame goes on, and measures and draws a text with the same settings.
#pragma once

#include <cstdint>

constexpr int kUnicodeFontCount = 3;
// Every unicode line is this high; its baseline is always 0.
constexpr int kUnicodeLineHeight = 18;

// Style bits as the markup reader sets them.
constexpr uint32_t kUnicodeStyleSmall = 0x2;
constexpr uint32_t kUnicodeStyleBig = 0x4;
constexpr uint32_t kUnicodeStyleI = 0x8;
constexpr uint32_t kUnicodeStyleB = 0x10;
constexpr uint32_t kUnicodeStyleU = 0x20;
constexpr uint32_t kUnicodeStyleEm = 0x40;
constexpr uint32_t kUnicodeStyleStrong = 0x80;
constexpr uint32_t kUnicodeStyleH1 = 0x100;
constexpr uint32_t kUnicodeStyleH2 = 0x200;
constexpr uint32_t kUnicodeStyleH3 = 0x400;
constexpr uint32_t kUnicodeStyleH4 = 0x800;
constexpr uint32_t kUnicodeStyleH5 = 0x1000;
constexpr uint32_t kUnicodeStyleH6 = 0x2000;
constexpr uint32_t kUnicodeStyleRight = 0x4000;
constexpr uint32_t kUnicodeStyleCenter = 0x8000;
constexpr uint32_t kUnicodeStyleLink = 0x10000;

constexpr uint32_t kUnicodeItalicBits = 0x1048;
constexpr uint32_t kUnicodeBoldBits = 0xB90;
constexpr uint32_t kUnicodeUnderlineBits = 0x10120;
constexpr uint32_t kUnicodeFont0Bits = 0x704;

// Maps the three fonts from the data folder; a file the file manager cannot find ends the client.
// Does nothing once they were tried.
void LoadUnicodeFont();
bool UnicodeFontsLoaded();
// Unmaps the fonts and puts the style state back as at start (font 0, style 0, space width 8).
void ResetUnicodeFonts();

// An absent font selects font 0.
void UnicodeSetFont(int font);
int UnicodeGetFont();
// Saves font and style (one level), then chooses the font: 0x2 font 2, 0x704 font 0, else font 1.
void UnicodeSetFontByStyle(uint32_t style);
void UnicodeRestoreFont();
uint32_t UnicodeGetStyle();
bool UnicodeStyleIsRight();
bool UnicodeStyleIsCenter();
bool UnicodeStyleIsItalic();
bool UnicodeStyleIsBold();
bool UnicodeStyleIsUnderline();
// Compact text has no gap between glyphs and a softened left edge.
void UnicodeSetCompact(uint8_t compact);
uint8_t UnicodeGetCompact();
// Widths outside 1 to 20 are reported in a box, and kept.
void UnicodeSetSpaceWidth(int width);
int UnicodeGetSpaceWidth();

// The glyph's offsets and size (each header byte sign-extended) and its first row: height rows of
// (width + 7) / 8 bytes, bit 7 of a row's first byte its leftmost pixel. Null for U+0020 (which only
// advances, by the space width), for units without a glyph, and for glyphs the file does not hold
// whole.
const uint8_t* UnicodeGetGlyph(char16_t unit, int* xOffset, int* yOffset, int* width, int* height);
bool UnicodeHasGlyph(char16_t unit);
// xOffset + width + 1, less 1 when compact, plus 1 each for italic and bold; units without a glyph
// count 1 (0 when compact) plus the style's extras.
int UnicodeGetCharWidth(char16_t unit);
int UnicodeGetStringWidth(const char16_t* text);
// The first count units; count must not exceed the text's length.
int UnicodeGetStringWidthN(int count, const char16_t* text);
int UnicodeGetWordWidth(const char16_t* text);
// One line as it draws: units other than U+0020 without a glyph add nothing.
void UnicodeCalcInfo(const char16_t* text, int* width, int* height, int* baseline);
