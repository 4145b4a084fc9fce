// The tile data of the demo: a row for every land id and graphic the world uses, all others zero.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/tiledata_writer.h"

namespace mkworld {
namespace {

// The flag bits the demo's rows use.
constexpr uint32_t kBackground = 0x1;
constexpr uint32_t kImpassable = 0x40;
constexpr uint32_t kWet = 0x80;
constexpr uint32_t kSurface = 0x200;
constexpr uint32_t kStackable = 0x800;
constexpr uint32_t kArticleA = 0x4000;
constexpr uint32_t kArticleAn = 0x8000;
constexpr uint32_t kFoliage = 0x20000;
constexpr uint32_t kPartialHue = 0x40000;
constexpr uint32_t kContainer = 0x200000;
constexpr uint32_t kWearable = 0x400000;
constexpr uint32_t kLightSource = 0x800000;
constexpr uint32_t kAnimated = 0x1000000;
constexpr uint32_t kRoof = 0x10000000;

struct LandRows {
    uint16_t first;
    uint16_t last;
    fixtures::LandTileRow row;
};

const LandRows kLand[] = {
    {ids::kForestFloor, ids::kForestFloorEdge, {kImpassable, 0, "forest floor"}},
    {ids::kGrassFirst, ids::kGrassFirst + 3, {0, ids::kTextureGrass, "grass"}},
    {ids::kDirtFirst, ids::kDirtFirst + 1, {0, ids::kTextureDirt, "dirt"}},
    {ids::kSandFirst, ids::kSandFirst + 1, {0, ids::kTextureSand, "sand"}},
    // Water is always drawn flat.
    {ids::kWaterFirst, ids::kWaterFirst + 1, {kImpassable | kWet, 0, "water"}},
    {ids::kWoodFloor, ids::kWoodFloor, {0, 0, "wooden floor"}},
    {ids::kRock, ids::kRock, {0, ids::kTextureRock, "rock"}},
};

struct ItemRows {
    uint16_t first;
    uint16_t last;
    fixtures::ItemTileRow row;
};

fixtures::ItemTileRow item(uint32_t flags, uint8_t height, const char* name) {
    fixtures::ItemTileRow row;
    row.flags = flags;
    row.height = height;
    row.name = name;
    return row;
}

fixtures::ItemTileRow lit(fixtures::ItemTileRow row, uint16_t light) {
    row.light = light;
    return row;
}

fixtures::ItemTileRow worn(uint32_t flags, uint8_t layer, uint16_t animation, const char* name) {
    fixtures::ItemTileRow row = item(kWearable | flags, 0, name);
    row.quality = layer;
    row.animation = animation;
    return row;
}

std::vector<ItemRows> itemRows() {
    fixtures::ItemTileRow backpack = worn(kContainer, ids::kLayerBackpack, ids::kAnimBackpack, "backpack");
    backpack.weight = 3;
    return {
        {ids::kTreeTrunk, ids::kTreeTrunk, item(kImpassable, 20, "tree")},
        // As tall as the trunk, so both sort alike and the trunk, sent first, is painted first; not
        // solid, so walking looks only at the trunk.
        {ids::kTreeCanopy, ids::kTreeCanopy, item(kFoliage, 20, "leaves")},
        {ids::kBush, ids::kBush, item(kImpassable, 8, "bush")},
        {ids::kRockStatic, ids::kRockStatic, item(kImpassable, 4, "rock")},
        {ids::kFlowers, ids::kGrassTuft, item(kBackground, 0, "")},
        {ids::kSignpost, ids::kSignpost, item(kImpassable, 15, "")},
        {ids::kFenceNorthWest, ids::kFenceNorthEast, item(kImpassable, 10, "")},
        {ids::kWallNorthWest, ids::kCornerPost, item(kImpassable, 20, "wall")},
        {ids::kRoof, ids::kRoof, item(kRoof, 0, "roof")},
        {ids::kLampPost, ids::kLampPost,
         lit(item(kImpassable | kLightSource, 20, "lamp post"), ids::kLightLamp)},
        {ids::kTable, ids::kTable, item(kSurface | kImpassable, 6, "table")},
        {ids::kCampfireFirst, ids::kCampfireFirst + ids::kCampfireFrames - 1,
         lit(item(kAnimated | kLightSource, 2, "campfire"), ids::kLightCampfire)},
        {ids::kBackpack, ids::kBackpack, backpack},
        {ids::kGoldFirst, ids::kGoldFirst + 2, item(kStackable | kArticleA, 0, "gold coin%s%")},
        {ids::kApple, ids::kApple, item(kStackable | kArticleAn, 0, "apple%s%")},
        {ids::kPotion, ids::kPotion, item(kPartialHue | kArticleA, 0, "potion")},
        {ids::kSword, ids::kSword, worn(0, ids::kLayerOneHanded, ids::kAnimSword, "sword")},
        {ids::kTunic, ids::kTunic, worn(kPartialHue, ids::kLayerShirt, ids::kAnimTunic, "tunic")},
        {ids::kHair, ids::kHair, worn(0, ids::kLayerHair, ids::kAnimHair, "hair")},
    };
}

fixtures::TileDataDescription demoTileData() {
    fixtures::TileDataDescription tiles;
    for (const LandRows& rows : kLand) {
        for (uint32_t id = rows.first; id <= rows.last; ++id) tiles.land[id] = rows.row;
    }
    for (const ItemRows& rows : itemRows()) {
        for (uint32_t graphic = rows.first; graphic <= rows.last; ++graphic) tiles.items[graphic] = rows.row;
    }
    return tiles;
}

} // namespace

void writeTileData(WorldWriter& out) {
    out.write("tiledata.mul", fixtures::buildTileData(demoTileData()));
}

} // namespace mkworld
