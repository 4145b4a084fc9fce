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
    // Light masks: 100 entries of 12 bytes, all empty, and one byte of mask data because an empty
    // file cannot be mapped.
    {"lightidx.mul", 100 * 12},
    {"light.mul", 1},
};

} // namespace

void writePlaceholders(WorldWriter& out) {
    for (const Placeholder& file : kPlaceholders) out.write(file.name, std::vector<uint8_t>(file.length, 0));
}

} // namespace mkworld
