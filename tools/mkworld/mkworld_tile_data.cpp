// The tile data of the demo: a row for every land id and graphic the world uses, all others zero.
#include "mkworld.h"
#include "mkworld_ids.h"

#include "fixtures/tiledata_writer.h"
#include "world/world_tile_data.h"

namespace mkworld {
namespace {

// Wet land; the client's table of flags names only those it acts on.
constexpr uint32_t kTileWet = 0x80;

// One row shared by a run of land ids. Both ends are included, so a single id has first and last
// equal, and a last below first would give the row to no id.
struct LandRows {
    uint16_t first;
    uint16_t last;
    fixtures::LandTileRow row;
};

// The runs are copied in this order, so where two overlap the later one wins. Grass ends at
// kGrassFirst + 3 and takes four ids; dirt, sand and water end at + 1 and take two each.
const LandRows kLand[] = {
    {ids::kForestFloor, ids::kForestFloorEdge, {kTileImpassable, 0, "forest floor"}},
    {ids::kGrassFirst, ids::kGrassFirst + 3, {0, ids::kTextureGrass, "grass"}},
    {ids::kDirtFirst, ids::kDirtFirst + 1, {0, ids::kTextureDirt, "dirt"}},
    {ids::kSandFirst, ids::kSandFirst + 1, {0, ids::kTextureSand, "sand"}},
    // The pond's tiles by its shore slope up to it.
    {ids::kWaterFirst, ids::kWaterFirst + 1, {kTileImpassable | kTileWet, ids::kTextureWater, "water"}},
    {ids::kWoodFloor, ids::kWoodFloor, {0, 0, "wooden floor"}},
    {ids::kRock, ids::kRock, {0, ids::kTextureRock, "rock"}},
};

struct ItemRows {
    uint16_t first;
    uint16_t last;
    fixtures::ItemTileRow row;
};

// Sets flags, height and name; the other fields keep what ItemTileRow starts with until lit, worn,
// effect or the caller fills them.
fixtures::ItemTileRow item(uint32_t flags, uint8_t height, const char* name) {
    fixtures::ItemTileRow row;
    row.flags = flags;
    row.height = height;
    row.name = name;
    return row;
}

// Works on a copy and returns it, so it can wrap an item call inside the table. It does not touch
// the flags: the caller passes kTileLightSource itself, as the lamp post and the campfire do.
fixtures::ItemTileRow lit(fixtures::ItemTileRow row, uint16_t light) {
    row.light = light;
    return row;
}

// kTileWearable is added here, so callers pass only further flags, or 0. The layer goes into
// quality, the same field effect uses for its frame count, so one row cannot serve as both.
fixtures::ItemTileRow worn(uint32_t flags, uint8_t layer, uint16_t animation, const char* name) {
    fixtures::ItemTileRow row = item(kTileWearable | flags, 0, name);
    row.quality = layer;
    row.animation = animation;
    return row;
}

// An effect's first graphic counts its frames in the quality byte.
fixtures::ItemTileRow effect(uint8_t frames) {
    fixtures::ItemTileRow row = item(0, 0, "");
    row.quality = frames;
    return row;
}

// Some runs have two differently named ids as their ends, such as kFlowers to kGrassTuft. They
// depend on the numbering in ids: an unrelated id placed between the two would take the row as
// well.
std::vector<ItemRows> itemRows() {
    fixtures::ItemTileRow backpack =
        worn(kTileContainer, ids::kLayerBackpack, ids::kAnimBackpack, "backpack");
    backpack.weight = 3;
    // The campfire gives a row to each of its frames: with four frames, say, last would be first +
    // 3. The explosions and the sparkle have a row for their first graphic alone.
    return {
        {ids::kTreeTrunk, ids::kTreeTrunk, item(kTileImpassable, 20, "tree")},
        // As tall as the trunk, so both sort alike and the trunk, sent first, is painted first; not
        // solid, so walking looks only at the trunk.
        {ids::kTreeCanopy, ids::kTreeCanopy, item(kTileFoliage, 20, "leaves")},
        {ids::kBush, ids::kBush, item(kTileImpassable, 8, "bush")},
        {ids::kRockStatic, ids::kRockStatic, item(kTileImpassable, 4, "rock")},
        {ids::kFlowers, ids::kGrassTuft, item(kTileBackground, 0, "")},
        {ids::kSignpost, ids::kSignpost, item(kTileImpassable, 15, "")},
        {ids::kFenceNorthWest, ids::kFenceNorthEast, item(kTileImpassable, 10, "")},
        {ids::kWallNorthWest, ids::kCornerPost, item(kTileImpassable, 20, "wall")},
        {ids::kRoof, ids::kRoof, item(kTileRoof, 0, "roof")},
        {ids::kLampPost, ids::kLampPost,
         lit(item(kTileImpassable | kTileLightSource, 20, "lamp post"), ids::kLightLamp)},
        {ids::kTable, ids::kTable, item(kTileSurface | kTileImpassable, 6, "table")},
        {ids::kCampfireFirst, ids::kCampfireFirst + ids::kCampfireFrames - 1,
         lit(item(kTileAnimated | kTileLightSource, 2, "campfire"), ids::kLightCampfire)},
        {ids::kBackpack, ids::kBackpack, backpack},
        {ids::kGoldFirst, ids::kGoldFirst + 2, item(kTileStackable | kTileArticleA, 0, "gold coin%s%")},
        {ids::kApple, ids::kApple, item(kTileStackable | kTileArticleAn, 0, "apple%s%")},
        {ids::kPotion, ids::kPotion, item(kTilePartialHue | kTileArticleA, 0, "potion")},
        {ids::kBread, ids::kBread, item(kTileStackable | kTileArticleA, 0, "loa%ves/f% of bread")},
        {ids::kSword, ids::kSword, worn(0, ids::kLayerOneHanded, ids::kAnimSword, "sword")},
        {ids::kTunic, ids::kTunic, worn(kTilePartialHue, ids::kLayerShirt, ids::kAnimTunic, "tunic")},
        {ids::kHair, ids::kHair, worn(0, ids::kLayerHair, ids::kAnimHair, "hair")},
        {ids::kDeed, ids::kDeed, item(kTileArticleA, 0, "deed to a garden shed")},
        {ids::kMapChart, ids::kMapChart, item(kTileArticleA | kTileMap, 0, "map")},
        {ids::kSpellbook, ids::kSpellbook, item(kTileContainer, 1, "spellbook")},
        {ids::kBulletinBoard, ids::kBulletinBoard, item(kTileContainer, 12, "bulletin board")},
        {ids::kBook, ids::kBook, item(0, 1, "book")},
        {ids::kExplosionFirst, ids::kExplosionFirst, effect(ids::kExplosionFrames)},
        {ids::kExplosionMobileFirst, ids::kExplosionMobileFirst, effect(ids::kExplosionFrames)},
        {ids::kFireball, ids::kFireball, effect(1)},
        {ids::kSparkleFirst, ids::kSparkleFirst, effect(ids::kSparkleFrames)},
    };
}

fixtures::TileDataDescription demoTileData() {
    fixtures::TileDataDescription tiles;
    for (const LandRows& rows : kLand) {
        // The counter is wider than the ids: a 16-bit one would wrap from 65535 to 0 and never get
        // past a last of 65535.
        for (uint32_t id = rows.first; id <= rows.last; ++id) tiles.land[id] = rows.row;
    }
    for (const ItemRows& rows : itemRows()) {
        for (uint32_t graphic = rows.first; graphic <= rows.last; ++graphic) tiles.items[graphic] = rows.row;
    }
    return tiles;
}

} // namespace

void writeTileData(WorldWriter& out) {
    // The result can be dropped because the writer remembers the first failure itself.
    out.write("tiledata.mul", fixtures::buildTileData(demoTileData()));
}

} // namespace mkworld
