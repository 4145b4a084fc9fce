// The arithmetic of light: the darkness of the hour, the colours of light sources and their
// kernels, and the shading of one pixel.
#include "core/config_file.h"
#include "render/render_graphic_manager.h"
#include "render/render_lighting.h"
#include "world/world_object_manager.h"

#include <algorithm>

// CurrentDarkness reads both levels afresh on each call. The global one darkens, the personal one
// is taken off it.
int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;

const ShadeRows ShadeTable = BuildShadeTables();
const ChannelShadeTables g_ChannelShade = BuildChannelShadeTables();

ChannelShadeTables BuildChannelShadeTables() {
    ChannelShadeTables t;
    for (size_t v = 0; v < 32; ++v) {
        for (size_t j = 0; j < 32; ++j) {
            // v is the channel's value, j the darkness. Darkness 0 keeps v, 16 turns 31 into 15,
            // and 31 gives 0 for each v, because the division rounds down.
            const auto shaded = static_cast<uint16_t>(v * (32 - j) / 32);
            t.blue[v][j] = shaded;
            // Green and red are stored already shifted to their place in the pixel, so the
            // looked-up channels can be joined without further shifts.
            t.green[v][j] = static_cast<uint16_t>(shaded << GraphicManager::kGreenShift);
            t.red[v][j] = static_cast<uint16_t>(shaded << GraphicManager::kRedShift);
        }
    }
    return t;
}

namespace {

// The four curves are indexed by the mask's intensity and give the darkness to take off a channel.
// This one climbs fastest and stays at 31 from index 14 on.
constexpr std::array<uint8_t, 32> kC1{0,  1,  2,  4,  6,  8,  11, 14, 17, 20, 23, 26, 29, 30, 31, 31,
                                      31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31};
// Nothing below index 8, then a slow climb to 27: only the brighter part of a mask has an effect.
constexpr std::array<uint8_t, 32> kC2{0, 0, 0, 0, 0, 0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                                      5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 19, 21, 23, 25, 27};
// Nothing up to index 15, then 1 at 16 and 28 at 31, so the light is confined to the mask's bright
// half.
constexpr std::array<uint8_t, 32> kC3{0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                      1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28};
// The weakest curve: it starts at index 24 and takes off 8 at most.
constexpr std::array<uint8_t, 32> kC4{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct ColourRange {
    uint16_t first, last;
    int32_t colour;
};

// Both ends of a range belong to it, and the first range that fits wins. The result points into
// the table itself; null means that no range fits.
template <size_t N> const ColourRange* firstMatch(const std::array<ColourRange, N>& ranges, uint16_t g) {
    for (const ColourRange& r : ranges)
        if (g >= r.first && g <= r.last) return &r;
    return nullptr;
}

constexpr std::array<ColourRange, 5> kSingles{{{0xFAC, 0xFAC, 30},
                                               {0xFB1, 0xFB1, 60},
                                               {0x1647, 0x1647, 61},
                                               {0x19BB, 0x19BB, 40},
                                               {0x1F2B, 0x1F2B, 40}}};
constexpr std::array<ColourRange, 11> kFirstRanges{{{0x9FB, 0xA14, 30},
                                                    {0xA15, 0xA29, 666},
                                                    {0xB1A, 0xB1F, 666},
                                                    {0xB20, 0xB25, 666},
                                                    {0xB26, 0xB28, 666},
                                                    {0xDE1, 0xDEA, 31},
                                                    {0x1849, 0x1850, 61},
                                                    {0x1853, 0x185A, 61},
                                                    {0x197A, 0x19A9, 60},
                                                    {0x19AB, 0x19B6, 60},
                                                    {0x1ECD, 0x1ED2, 1}}};
constexpr std::array<ColourRange, 13> kLastRanges{{{0xE2D, 0xE30, 62},
                                                   {0xE31, 0xE33, 40},
                                                   {0xE5C, 0xE6A, 6},
                                                   {0x12EE, 0x134D, 31},
                                                   {0x306A, 0x329B, 31},
                                                   {0x343B, 0x346C, 31},
                                                   {0x3547, 0x354C, 31},
                                                   {0x3914, 0x3929, 1},
                                                   {0x3946, 0x3964, 6},
                                                   {0x3967, 0x397A, 6},
                                                   {0x398C, 0x399F, 31},
                                                   {0x3E02, 0x3E0B, 1},
                                                   {0x3E27, 0x3E3A, 31}}};

void takeOff(uint8_t& channel, int32_t amount) {
    // The floor at 0 matters because the channel is unsigned: 5 less 9 would otherwise wrap to
    // 252, nearly full darkness.
    channel = static_cast<uint8_t>(std::max(0, channel - amount));
}

} // namespace

int32_t LightColour(uint16_t graphic) {
    // 666 has no case in ApplyLightKernel, so it lands in the default there and lightens all three
    // channels equally.
    int32_t colour = 666;
    // Later rules override earlier ones.
    if (const ColourRange* r = firstMatch(kSingles, graphic)) colour = r->colour;
    // As the tables stand, no graphic meets two rules. The order begins to matter once a new range
    // overlaps an older one.
    if (const ColourRange* r = firstMatch(kFirstRanges, graphic)) colour = r->colour;
    if (graphic == 0x1FD4 || graphic == 0xF6C) colour = 2;
    if (const ColourRange* r = firstMatch(kLastRanges, graphic)) colour = r->colour;
    return colour;
}

// rgb holds the darkness left in each channel, not a colour: the channel that loses most darkness
// tints the light. Several lights may be applied to the same cell one after another, each taking
// its share from what the last one left.
void ApplyLightKernel(int32_t colour, int32_t m, uint8_t* rgb) {
    // Only the index into the curves is clamped. The cases that subtract m itself rely on the
    // caller to keep it within 0 ... 31, as the light pass does.
    const auto i = static_cast<size_t>(std::clamp(m, 0, 31));
    uint8_t& r = rgb[0];
    uint8_t& g = rgb[1];
    uint8_t& b = rgb[2];
    switch (colour) {
    case 1:
        takeOff(g, kC3[i]);
        break;
    case 2:
        // With darkness 20 everywhere and m = 10, red and green fall to 15 and blue to 10, which
        // gives a bluish light.
        takeOff(r, m >> 1);
        takeOff(g, m >> 1);
        takeOff(b, m);
        break;
    case 6:
        takeOff(r, kC4[i]);
        takeOff(b, kC3[i]);
        break;
    case 30:
        takeOff(r, kC1[i]);
        takeOff(g, kC1[i] >> 1);
        break;
    case 31:
        takeOff(r, kC3[i]);
        takeOff(g, kC3[i] >> 1);
        break;
    case 40:
        takeOff(r, m);
        break;
    case 60:
        takeOff(r, kC3[i]);
        takeOff(g, kC3[i]);
        break;
    case 61:
        takeOff(r, kC2[i]);
        takeOff(g, kC2[i]);
        break;
    case 62:
        takeOff(r, kC2[i]);
        takeOff(g, kC2[i]);
        takeOff(b, kC2[i]);
        break;
    default:
        takeOff(r, m);
        takeOff(g, m);
        takeOff(b, m);
        break;
    }
}

int32_t LightDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost) {
    if (ghost) return 0;
    // A personal light brighter than the hour must not turn into more darkness below.
    int32_t d = std::max(0, global - personal);
    if (darkNights && global >= 13) {
        // The halving drops the remainder: 1 becomes 0, 3 stays 3, 5 becomes 10, and 6 becomes 18
        // and so 24. From a difference of 6 upward, dark nights therefore have one fixed darkness.
        d = d * (d >> 1);
        if (d >= 17) d = 24;
    }
    // The result serves as an index into the shade tables, so it has to stay within 0 ... 31.
    return std::clamp(d, 0, 31);
}

int32_t CurrentDarkness() {
    const bool ghost = g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
    return LightDarkness(g_GlobalLightLevel, g_PersonalLightLevel, g_ConfigOptions.darkNights, ghost);
}

uint16_t ShadePixel(uint16_t p, uint8_t red, uint8_t green, uint8_t blue, bool is565) {
    if (is565) {
        // The darkness picks the row and the channel's value the column, the reverse of the order
        // in BuildChannelShadeTables.
        const uint32_t r = ShadeTable[red][(p >> 11) & 31];
        // Green has six bits here, but only the upper five are shaded, as in the other format. The
        // lowest green bit is dropped and comes out as 0.
        const uint32_t g = ShadeTable[green][(p >> 6) & 31];
        const uint32_t b = ShadeTable[blue][p & 31];
        return static_cast<uint16_t>(r << 11 | g << 6 | b);
    }
    const uint32_t r = ShadeTable[red][(p >> 10) & 31];
    const uint32_t g = ShadeTable[green][(p >> 5) & 31];
    const uint32_t b = ShadeTable[blue][p & 31];
    // Bit 15 of the old pixel is not read, so it is not carried into the result.
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}
