// The radar's colours of the demo's land and statics, and the course map's picture of the world:
// the demo area's dry land marked, the rest of the world open water.
#include "fixtures/map_picture_writer.h"
#include "mkworld.h"
#include "mkworld_ids.h"
#include "mkworld_layout.h"
#include "mkworld_pixels.h"

#include <vector>

namespace mkworld {
namespace {

using namespace ids;

// The picture covers the whole 5120 x 4096 world one pixel a tile.
constexpr uint32_t kPictureWidth = 5120;
constexpr uint32_t kPictureHeight = 4096;

// Channels are in 5-bit steps, and rgb5 keeps an entry from coming out as 0 or as the radar's key
// colour. Land is keyed by its tile number, a static by staticArt of its graphic, so a new entry
// needs the matching lambda.
std::vector<fixtures::RadarColour> radarColours() {
    std::vector<fixtures::RadarColour> c;
    auto land = [&](uint16_t tile, int r, int g, int b) { c.push_back({tile, rgb5(r, g, b)}); };
    auto item = [&](uint16_t graphic, int r, int g, int b) {
        c.push_back({staticArt(graphic), rgb5(r, g, b)});
    };
    land(kForestFloor, 4, 9, 3);
    land(kForestFloorEdge, 4, 9, 3);
    for (uint16_t t = kGrassFirst; t < kGrassFirst + 4; ++t) land(t, 9, 19, 6);
    for (uint16_t t = kDirtFirst; t < kDirtFirst + 2; ++t) land(t, 17, 12, 6);
    for (uint16_t t = kSandFirst; t < kSandFirst + 2; ++t) land(t, 26, 23, 14);
    for (uint16_t t = kWaterFirst; t < kWaterFirst + 2; ++t) land(t, 4, 10, 24);
    land(kWoodFloor, 20, 14, 8);
    land(kRock, 15, 15, 15);
    item(kTreeTrunk, 10, 6, 3);
    item(kTreeCanopy, 2, 12, 3);
    item(kBush, 5, 15, 4);
    item(kRockStatic, 18, 18, 18);
    item(kFlowers, 28, 12, 20);
    item(kGrassTuft, 10, 21, 7);
    item(kSignpost, 18, 12, 5);
    item(kFenceNorthWest, 22, 16, 9);
    item(kFenceNorthEast, 22, 16, 9);
    // The range includes kCornerPost and relies on the wall graphics being numbered in one run up
    // to it.
    for (uint16_t w = kWallNorthWest; w <= kCornerPost; ++w) item(w, 22, 21, 19);
    item(kRoof, 22, 6, 4);
    item(kLampPost, 30, 28, 12);
    item(kTable, 18, 11, 5);
    // Each frame has the same colour, so the fire's dot stays the same whichever frame is looked
    // up.
    for (uint16_t f = kCampfireFirst; f < kCampfireFirst + kCampfireFrames; ++f) item(f, 31, 16, 2);
    return c;
}

} // namespace

void writeMapPictures(WorldWriter& out, const WorldOptions& options) {
    const std::vector<fixtures::RadarColour> colours = radarColours();
    out.write("radarcol.mul", fixtures::buildRadarColours(colours));
    // The same seed as in writeMapAndStatics, so picture and map file show one ground.
    const WorldLayout layout(options.seed);
    const std::vector<uint8_t> picture =
        fixtures::encodeCourseMapPicture(kPictureWidth, kPictureHeight, [&](uint32_t x, uint32_t y) {
            // Tested before the layout is asked: of some 21 million pixels only 96 x 96 lie in the
            // area, x and y from 16 to 111.
            if (x < WorldLayout::kFirst || y < WorldLayout::kFirst || x >= WorldLayout::kEnd ||
                y >= WorldLayout::kEnd)
                return false;
            const uint16_t tile = layout.land(static_cast<int>(x), static_cast<int>(y)).landTile;
            // The pond's two water tiles give false, just like the sea around the area.
            return tile != kWaterFirst && tile != kWaterFirst + 1;
        });
    out.write("mderodop.rle", picture);
}

} // namespace mkworld
