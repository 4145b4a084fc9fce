// The small tables whose content is already the demo's: the palette, the walk and run delays of
// every body, and the list of languages.
#include "mkworld.h"

#include "fixtures/graphic_tables_writer.h"
#include "fixtures/langcode_writer.h"

#include <array>

namespace mkworld {

void writeTables(WorldWriter& out, const WorldOptions&) {
    // Unused at 16 bits per pixel; a grey ramp.
    std::array<fixtures::PaletteColour, fixtures::kPaletteColours> palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<uint8_t>(i);
        palette[i] = {level, level, level};
    }
    out.write("palette.mul", fixtures::buildPalette(palette));

    // A delay of 0 is refused, so every body has one.
    std::array<fixtures::AnimInfoEntry, fixtures::kAnimInfoBodies> delays;
    delays.fill({4, 2});
    out.write("animinfo.mul", fixtures::buildAnimInfo(delays));

    const fixtures::LanguageCodeEntry english{"enu", 'e', "English", "United States"};
    out.write("langcode.iff", fixtures::writeLanguageCodes(std::span(&english, 1)));
}

} // namespace mkworld
