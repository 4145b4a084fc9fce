// The 8-bit fonts, as far as start-up, the journal and the system texts use them.
#pragma once

namespace FontManager {

void startup();
void shutdown();
bool IsFontLoaded(int font);
// Measures one line of text; false when the font has no glyphs.
bool CalcInfo(int font, const char* text, int* width, int* height, int* baseline);

} // namespace FontManager
