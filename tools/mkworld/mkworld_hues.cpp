// The hue table: 3000 generated ramps, and named colours for the hues the client and the demo use.
// Every ramp runs from dark (colour 0) to bright (colour 31) with no colour 0, because fonts and
// the hued spans pick a colour by a pixel's 5-bit brightness.
#include "mkworld.h"
#include "mkworld_pixels.h"

#include "fixtures/hues_writer.h"

#include <cmath>
#include <string>

namespace mkworld {
namespace {

constexpr int kEntries = 3000;

struct NamedHue {
    int hue;
    uint8_t r, g, b;
    const char* name;
};

// Colour 31 of each; the ramp falls linearly from it.
constexpr NamedHue kNamed[] = {
    {8, 255, 80, 255, "magenta"},        {16, 60, 90, 255, "party blue"},
    {34, 255, 40, 40, "murderer red"},   {35, 255, 230, 60, "field yellow"},
    {38, 200, 40, 40, "red cloth"},      {53, 255, 255, 0, "bright yellow"},
    {54, 255, 255, 150, "pale yellow"},  {63, 60, 220, 60, "ally green"},
    {89, 80, 140, 255, "innocent blue"}, {90, 50, 80, 200, "blue cloth"},
    {144, 255, 150, 40, "orange"},       {368, 190, 100, 255, "violet"},
    {549, 255, 170, 90, "emote"},        {690, 255, 240, 200, "speech"},
    {696, 150, 230, 255, "light cyan"},  {846, 230, 200, 120, "gold"},
    {847, 255, 215, 120, "bright gold"}, {902, 245, 240, 225, "parchment white"},
    {946, 170, 170, 170, "grey"},        {960, 90, 90, 90, "dark grey"},
    {995, 128, 128, 128, "mid grey"},    {1109, 60, 160, 60, "green cloth"},
    {1153, 255, 255, 255, "white"},
};

uint16_t hsv(float hueDegrees, float saturation, float value) {
    const float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
    const float c = value * saturation;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    const float m = value - c;
    return flat({(r + m) * 31, (g + m) * 31, (b + m) * 31});
}

fixtures::HueRecord generated(int entry) {
    fixtures::HueRecord record;
    const auto angle = static_cast<float>(entry * 37 % 360);
    const float saturation = 0.25f + 0.7f * static_cast<float>(entry * 7 % 10) / 9.0f;
    for (int i = 0; i < 32; ++i)
        record.colours[static_cast<size_t>(i)] = hsv(angle, saturation, static_cast<float>(i + 1) / 32.0f);
    record.name = "hue " + std::to_string(entry + 1);
    return record;
}

fixtures::HueRecord named(const NamedHue& hue) {
    fixtures::HueRecord record;
    // The 8-bit channels shifted to 5 bits, as rgb8 takes them.
    const Colour top{static_cast<float>(hue.r >> 3), static_cast<float>(hue.g >> 3),
                     static_cast<float>(hue.b >> 3)};
    for (int i = 0; i < 32; ++i)
        record.colours[static_cast<size_t>(i)] = flat(times(top, static_cast<float>(i + 1) / 32.0f));
    record.name = hue.name;
    return record;
}

} // namespace

void writeHues(WorldWriter& out) {
    std::vector<fixtures::HueRecord> entries;
    for (int e = 0; e < kEntries; ++e) entries.push_back(generated(e));
    // Hue h is entry h - 1.
    for (const NamedHue& hue : kNamed) entries[static_cast<size_t>(hue.hue - 1)] = named(hue);
    for (fixtures::HueRecord& record : entries) {
        record.tableStart = record.colours.front();
        record.tableEnd = record.colours.back();
    }
    out.write("hues.mul", fixtures::buildHuesFile(entries));
}

} // namespace mkworld
