// Tile data: flags, weights, heights, layers and names of every land tile and item graphic, from
// "tiledata.mul" (little-endian): 512 land groups of a u32 header and 32 records of 26 bytes, then
// 512 item groups of a u32 header and 32 records of 37 bytes. The tables are flat arrays indexed by
// land id and graphic; the server may replace a group of 32 records at run time.
#pragma once

#include <cstdint>
#include <span>

constexpr int32_t kTileDataRecords = 16384;
constexpr uint32_t kTileDataGroupRecords = 32;
constexpr uint32_t kTileDataGroups = 512;
constexpr uint32_t kLandRecordSize = 26;
constexpr uint32_t kItemRecordSize = 37;
constexpr uint32_t kLandGroupSize = 4 + kTileDataGroupRecords * kLandRecordSize;
constexpr uint32_t kItemGroupSize = 4 + kTileDataGroupRecords * kItemRecordSize;
constexpr uint32_t kItemSectionOffset = kTileDataGroups * kLandGroupSize;
constexpr uint32_t kTileDataFileSize = kItemSectionOffset + kTileDataGroups * kItemGroupSize;
// The server numbers item groups after the land groups.
constexpr uint32_t kFirstItemMessageGroup = kTileDataGroups;

enum TileFlag : uint32_t {
    kTileBackground = 0x1,
    kTileTranslucent = 0x8,
    kTileImpassable = 0x40,
    kTileSurface = 0x200,
    kTileHalfHeight = 0x400,
    kTileStackable = 0x800,
    kTileArticleA = 0x4000,
    kTileArticleAn = 0x8000,
    kTileNoDraw = 0x10000,
    kTileFoliage = 0x20000,
    kTilePartialHue = 0x40000,
    kTileMap = 0x100000,
    kTileContainer = 0x200000,
    kTileWearable = 0x400000,
    kTileLightSource = 0x800000,
    kTileAnimated = 0x1000000,
    kTileRoof = 0x10000000,
};

constexpr size_t kTileNameChars = 20;

struct ItemTileData {
    uint32_t flags = 0;
    uint8_t weight = 0;
    // For a wearable, its layer.
    uint8_t quality = 0;
    // The low 16 bits are the amount a static receives.
    uint32_t misc = 0;
    // The body that draws the item when worn.
    uint16_t animation = 0;
    // The hue a static receives.
    uint16_t hue = 0;
    // The light shape of a light source, used below 100.
    uint16_t lightId = 0;
    uint8_t height = 0;
    char name[kTileNameChars + 1] = {};
};

struct LandTileData {
    uint32_t flags = 0;
    // The texture of stretched land.
    uint16_t textureId = 0;
    char name[kTileNameChars + 1] = {};
};

// The record of a graphic (plus its increment) or a land id. Outside 0 ... 16383, and before the
// tables exist, an all-zero record.
const ItemTileData& GetItemTileData(int32_t graphic);
const LandTileData& GetLandTileData(int32_t landId);
// For the drawing code that changes a flag for one draw and restores it; null outside the table.
ItemTileData* GetItemTileDataForUpdate(int32_t graphic);

// The item's name in one static buffer: with its article ("a ", "an ", "the ") in the singular,
// and its plural groups "%plural/singular%" resolved.
const char* GetTileDataName(int32_t graphic, int plural);

// Server changes of tile data are kept in this file of the hard-disk folder, never in the
// installed "tiledata.mul": u32 message group, then the group as the file lays it out.
constexpr const char* kTileDataUpdateFile = "tiledata.upd";

namespace CObjectManager {

// Both tables, all zero.
void AllocateTileData();
void FreeTileData();
// "tiledata.mul", then the groups the server changed in earlier runs, then the partial-hue rule of
// the art remap.
void LoadTileData();
// data: the group header and 32 records in the file's layout. Groups other than 512 ... 1023 (items)
// and 0 ... 511 (land) are reported and ignored.
void SetItemTileData(uint32_t messageGroup, std::span<const uint8_t> data);
void SetLandTileData(uint32_t group, std::span<const uint8_t> data);

} // namespace CObjectManager
