// The small tables: the palette, the walk and run delays of every body, the list of languages, the
// animated campfire and the one region.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/animdata_writer.h"
#include "fixtures/graphic_tables_writer.h"
#include "fixtures/langcode_writer.h"
#include "fixtures/regions_writer.h"

#include <array>

namespace mkworld {
namespace {

void writeAnimatedItems(WorldWriter& out) {
    // The campfire steps through its four graphics, one every second tick.
    fixtures::AnimDataRecord campfire;
    for (int8_t frame = 0; frame < ids::kCampfireFrames; ++frame) campfire.frames[frame] = frame;
    campfire.initialFrame = 0;
    campfire.frameCount = ids::kCampfireFrames;
    campfire.interval = 2;
    campfire.startDelay = 0;
    fixtures::AnimDataDescription animated;
    animated.records[ids::kCampfireFirst] = campfire;
    out.write("animdata.mul", fixtures::buildAnimData(animated));
}

void writeRegions(WorldWriter& out) {
    // The demo area as region 0, its bounding box in the first four values.
    fixtures::RegionRow meadow;
    meadow.firstText = "Demo Meadow";
    meadow.number = 0;
    meadow.values = {ids::kDemoAreaFirst, ids::kDemoAreaFirst, ids::kDemoAreaEnd, ids::kDemoAreaEnd, 0, 0};
    fixtures::RegionsDescription regions;
    regions.layout = fixtures::RegionFileLayout::C;
    regions.mark = 0xFACF;
    regions.rows.push_back(meadow);
    out.write("regions.mul", fixtures::buildRegions(regions));
}

} // namespace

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

    writeTileData(out);
    writeAnimatedItems(out);
    writeRegions(out);
    writeRemaps(out);
}

} // namespace mkworld
