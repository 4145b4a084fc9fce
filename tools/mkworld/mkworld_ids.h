// The demo world's numbers: land ids, item graphics, lights, animation numbers, in one place so the
// tile data, the art and the layout agree. Ids the client gives a fixed meaning are used on purpose
// or kept clear of (the cursors at art 24659-24697, land 2, the season and foliage ranges).
#pragma once

#include <cstdint>

namespace mkworld::ids {

// The demo area: tiles x, y in [16, 112) of facet 0, map blocks 2 ... 13.
constexpr uint16_t kDemoAreaFirst = 16;
constexpr uint16_t kDemoAreaEnd = 112;

// Land.
constexpr uint16_t kForestFloor = 0;
// Tiles outside the map read as land 1: the same dark floor.
constexpr uint16_t kForestFloorEdge = 1;
constexpr uint16_t kGrassFirst = 3;  // 3-6
constexpr uint16_t kDirtFirst = 7;   // 7-8
constexpr uint16_t kSandFirst = 9;   // 9-10
constexpr uint16_t kWaterFirst = 11; // 11-12
constexpr uint16_t kWoodFloor = 13;
constexpr uint16_t kRock = 14;
constexpr uint16_t kLastLand = 14;

// Textures (the land's texture field).
constexpr uint16_t kTextureGrass = 1;
constexpr uint16_t kTextureDirt = 2;
constexpr uint16_t kTextureSand = 3;
constexpr uint16_t kTextureRock = 4;
constexpr uint16_t kTextureWater = 5;

// Static graphics.
constexpr uint16_t kTreeTrunk = 1024;
constexpr uint16_t kTreeCanopy = 1025;
constexpr uint16_t kBush = 1026;
constexpr uint16_t kRockStatic = 1027;
constexpr uint16_t kFlowers = 1028;
constexpr uint16_t kGrassTuft = 1029;
constexpr uint16_t kSignpost = 1030;
constexpr uint16_t kFenceNorthWest = 1031;
constexpr uint16_t kFenceNorthEast = 1032;
// Along the NW, NE, SE and SW edge of the tile.
constexpr uint16_t kWallNorthWest = 1040;
constexpr uint16_t kWallNorthEast = 1041;
constexpr uint16_t kWallSouthEast = 1042;
constexpr uint16_t kWallSouthWest = 1043;
constexpr uint16_t kCornerPost = 1044;
constexpr uint16_t kRoof = 1050;
constexpr uint16_t kLampPost = 1060;
constexpr uint16_t kTable = 1062;
// Frames 0-3; the range lies in the coloured-light graphics, which glow orange.
constexpr uint16_t kCampfireFirst = 3555;
constexpr uint16_t kCampfireFrames = 4;

// Items the shard places.
constexpr uint16_t kApple = 1100;
constexpr uint16_t kPotion = 1101;
constexpr uint16_t kSword = 1102;
constexpr uint16_t kTunic = 1103;
constexpr uint16_t kHair = 1104;
// The villager's bread.
constexpr uint16_t kBread = 1106;
constexpr uint16_t kBackpack = 3701;
// One coin, a few, a heap: drawn by amount.
constexpr uint16_t kGoldFirst = 3821; // 3821-3823

// The deed whose double click offers the shed's placement.
constexpr uint16_t kDeed = 1105;
// The chart on the house table; its double click opens the course map.
constexpr uint16_t kMapChart = 1107;
constexpr uint16_t kSpellbook = 3834;
constexpr uint16_t kBulletinBoard = 7775;
constexpr uint16_t kBook = 4080;

// Effects: the client's two explosions (on a location and on a mobile), the demo's fireball and
// sparkle; each a run of frames counted by its tile data's quality byte.
constexpr uint16_t kExplosionFirst = 14001;
constexpr uint16_t kExplosionMobileFirst = 14027;
constexpr uint16_t kExplosionFrames = 9;
constexpr uint16_t kFireball = 14036;
constexpr uint16_t kSparkleFirst = 14040;
constexpr uint16_t kSparkleFrames = 8;
constexpr uint16_t kLastEffect = kSparkleFirst + kSparkleFrames - 1;
// Gump art: the lightning's ten bolts, the snow flakes' pixels and the art they need.
constexpr uint32_t kLightningFirst = 20000;
constexpr uint32_t kLightningBolts = 10;
constexpr uint32_t kSnowArt = 6000;
constexpr uint32_t kSnowCheckArt = 6001;

// Static art lies after the land art.
constexpr uint32_t kStaticArtBase = 0x4000;
constexpr uint32_t staticArt(uint16_t graphic) {
    return kStaticArtBase + graphic;
}
// The pointers: war set 24659-24681, peace set 24682-24697.
constexpr uint32_t kCursorWarFirst = 24659;
constexpr uint32_t kCursorPeaceFirst = 24682;
constexpr uint32_t kCursorLast = 24697;

// Light masks.
constexpr uint16_t kLightSmall = 0;
constexpr uint16_t kLightCampfire = 1;
constexpr uint16_t kLightLamp = 2;

// Bodies: the person (players and villagers), drawn with 35 actions per body from body 400 at
// animation 35000; the skeleton and the slime, monsters of 22 actions per body from body 0.
constexpr uint16_t kBodyPerson = 400;
constexpr uint16_t kBodySkeleton = 50;
constexpr uint16_t kBodySlime = 51;

// Equipment animation numbers (tile data "animation"), drawn with the body formula.
constexpr uint16_t kAnimBackpack = 422;
constexpr uint16_t kAnimTunic = 430;
constexpr uint16_t kAnimHair = 450;
constexpr uint16_t kAnimSword = 460;

// Equipment layers (tile data "quality" of wearables).
constexpr uint8_t kLayerOneHanded = 1;
constexpr uint8_t kLayerShirt = 5;
constexpr uint8_t kLayerHair = 11;
constexpr uint8_t kLayerBackpack = 21;

} // namespace mkworld::ids
