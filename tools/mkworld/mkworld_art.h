// The pictures of the art file: land tiles, the statics and items of the world, and the pointers.
// Each part draws its pictures; mkworld_art.cpp encodes them all into the one art file pair.
#pragma once

#include "mkworld_pixels.h"

#include "fixtures/index_data_writer.h"

#include <cstdint>
#include <vector>

namespace mkworld {

struct WorldOptions;

struct StaticPicture {
    uint16_t graphic = 0;
    Image16 image;
};

// Trees, bushes, rocks, flowers, grass and the campfire's frames.
std::vector<StaticPicture> natureArt(uint32_t seed);
// The house's walls, posts and roof, the fences, the signpost, the lamp post and the table.
std::vector<StaticPicture> buildingArt(uint32_t seed);
// What the shard hands out: the backpack, coins, apple, potion, sword, tunic and hair.
std::vector<StaticPicture> itemArt(uint32_t seed);
// The 39 pointers, by art id (24659 ...).
struct CursorPicture {
    uint32_t artId = 0;
    Image16 image;
};
std::vector<CursorPicture> cursorArt();

// Land art 0-14, by land id.
void addLandArt(std::vector<fixtures::IndexedItem>& art, const WorldOptions& options);
// Textures 1-4 of sloped land.
std::vector<fixtures::IndexedItem> textureItems(const WorldOptions& options);

} // namespace mkworld
