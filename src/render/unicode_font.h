// The unicode fonts, as far as the journal uses them.
#pragma once

// Measures one line of UTF-16 text; every unicode line is 18 pixels high with baseline 0.
void UnicodeCalcInfo(const char16_t* text, int* width, int* height, int* baseline);
