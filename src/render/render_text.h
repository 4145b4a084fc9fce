// Drawing and laying out UTF-16 text with the unicode fonts, in one solid colour straight into
// 16-bit pixel buffers: single lines, lines with a selected range, lines cut with an ellipsis,
// word-wrapped blocks, and the caret questions of text fields. Everything uses the current font,
// style, compact flag and space width (render/render_unicode_font.h). Lines are 18 pixels apart; a line
// drawn at y has its underline on row y + 14.
#pragma once

#include "platform/window.h"
#include "render/render_unicode_font.h"

#include <cstdint>

// While not 0, UnicodeDrawString reads "^" and a letter as a colour code: F, L, M, R a colour of
// their own, n the colour given to the call.
extern int32_t UnicodeColorCodes;

// The index of the last unit of the first line, -1 for an empty first line (the text starts with a
// line end), or -2 when the text is one line.
int UnicodeFindWrapPoint(const char16_t* text, int width);
// The widest line, 18 pixels per line, baseline 0.
void UnicodeCalcInfoWrap(const char16_t* text, int width, int* outWidth, int* outHeight, int* outBaseline);

void UnicodeDrawString(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                       const plat::Rect& clip);
// Units first to last (indices of the text, spaces included) in the selection colour.
void UnicodeDrawStringSel(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                          const plat::Rect& clip, uint16_t selectionColour, int first, int last);
// Ends with up to three dots where the text would pass the clip's right edge.
void UnicodeDrawStringEllips(uint16_t* buffer, int pitch, const char16_t* text, int x, int y, uint16_t colour,
                             const plat::Rect& clip);
void UnicodeDrawStringWrap(uint16_t* buffer, int width, int pitch, const char16_t* text, int x, int y,
                           uint16_t colour, const plat::Rect& clip, uint8_t centre);
void UnicodeDrawStringWrapSel(uint16_t* buffer, int width, int pitch, const char16_t* text, int x, int y,
                              uint16_t colour, const plat::Rect& clip, uint16_t selectionColour, int first,
                              int last);

// The first unit whose right edge lies at or right of x; the length when x lies beyond the text.
int UnicodeGetCharIndexAtX(const char16_t* text, int x);
// The position before the unit at index of the wrapped text, relative to its top left. A line end or
// space dropped at a wrap belongs to no line and gives (0, 0).
void UnicodeGetStringWrapEndXY(int index, const char16_t* text, int width, int* x, int* y);
// Where a text field draws its caret before the unit at index: as above, except that a dropped line end
// or space has its caret at the end of the line it ended, so that every index has its own place.
void UnicodeGetCaretWrapXY(int index, const char16_t* text, int width, int* x, int* y);
// The last index whose caret (by UnicodeGetCaretWrapXY) lies at or above and left of (x, y); 0 when
// none does.
int UnicodeGetCharIndexAtXY(const char16_t* text, int width, int x, int y);
