// Files whose writers have not landed yet, each at a valid length with the least content: zeros, or
// nothing at all. As a file's writer lands, its line here goes and the world writes it through that
// writer with the demo's content.
#include "mkworld.h"

#include <vector>

namespace mkworld {
namespace {

struct Placeholder {
    const char* name;
    size_t length;
};

constexpr Placeholder kPlaceholders[] = {
    // Hues: 375 groups of {u32, 8 x 88 bytes}.
    {"hues.mul", 375 * (4 + 8 * 88)},
    // Fonts: 25 slots, none present.
    {"fonts.mul", 25},
    // Light masks: 100 entries of 12 bytes, all empty, and one byte of mask data because an empty
    // file cannot be mapped.
    {"lightidx.mul", 100 * 12},
    {"light.mul", 1},
    // Unicode fonts, opened at the first glyph: 65536 offsets, no glyph.
    {"unifont.mul", 65536 * 4},
    {"unifont1.mul", 65536 * 4},
    {"unifont2.mul", 65536 * 4},
};

} // namespace

void writePlaceholders(WorldWriter& out) {
    for (const Placeholder& file : kPlaceholders) out.write(file.name, std::vector<uint8_t>(file.length, 0));
}

} // namespace mkworld
