// The light masks: a small one, the campfire's and the lamp's, each a square of twice its radius,
// bright over a wide middle and fading smoothly to nothing at the rim. The coloured lights only
// start to tint from intensity 16 on, so a mask that fell off faster would leave the campfire's
// glow a few pixels wide.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/light_writer.h"

#include <cmath>

namespace mkworld {
namespace {

struct Light {
    uint16_t id;
    int radius;
};

constexpr Light kLights[] = {
    {ids::kLightSmall, 24},
    {ids::kLightCampfire, 72},
    {ids::kLightLamp, 56},
};

fixtures::LightMask radialMask(const Light& light) {
    const int size = 2 * light.radius;
    fixtures::LightMask mask;
    mask.id = light.id;
    mask.width = static_cast<uint16_t>(size);
    mask.height = static_cast<uint16_t>(size);
    mask.intensities.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
    const double r = light.radius;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            const double m = d < 1.0 ? std::lround(31.0 * (1.0 - d * d) * (1.0 - d * d)) : 0.0;
            mask.intensities[static_cast<size_t>(y * size + x)] = static_cast<int8_t>(m);
        }
    }
    return mask;
}

} // namespace

void writeLights(WorldWriter& out) {
    fixtures::LightDescription lights;
    for (const Light& light : kLights) lights.masks.push_back(radialMask(light));
    out.check(fixtures::writeLightFiles(out.folder(), lights), "lightidx.mul");
}

} // namespace mkworld
