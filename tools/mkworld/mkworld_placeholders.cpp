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
    // Tile data: 512 land groups of {u32, 32 x 26 bytes}, then 512 item groups of {u32, 32 x 37 bytes};
    // every row zero.
    {"tiledata.mul", 512 * (4 + 32 * 26) + 512 * (4 + 32 * 37)},
    // Animated items: 2048 groups of {u32, 8 x 68 bytes}; nothing animates.
    {"animdata.mul", 2048 * (4 + 8 * 68)},
    // Regions: no record.
    {"regions.mul", 0},
    // The nine remap tables: no line, so every id stands for itself.
    {"sound.def", 0},
    {"music.def", 0},
    {"anim1.def", 0},
    {"anim2.def", 0},
    {"anim3.def", 0},
    {"anim4.def", 0},
    {"art.def", 0},
    {"body.def", 0},
    {"corpse.def", 0},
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
