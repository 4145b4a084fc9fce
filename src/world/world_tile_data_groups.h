// Groups of 32 tile records as the file lays them out, shared by the loader, the server's updates
// and the store of those updates. Not for other files: they use world/world_tile_data.h.
#pragma once

#include "world/world_tile_data.h"

#include <array>
#include <cstdint>
#include <span>

namespace tiledata {

using ItemGroup = std::array<ItemTileData, kTileDataGroupRecords>;
using LandGroup = std::array<LandTileData, kTileDataGroupRecords>;

// A group header and 32 records; false, with out untouched, when bytes is shorter than a group.
bool ReadItemGroup(std::span<const uint8_t> bytes, ItemGroup* out);
bool ReadLandGroup(std::span<const uint8_t> bytes, LandGroup* out);

// Into the tables; nothing when they do not exist or the group lies outside them.
void StoreItemGroup(uint32_t group, const ItemGroup& records);
void StoreLandGroup(uint32_t group, const LandGroup& records);

// The groups the server changed in earlier runs, from the update file, into the tables.
void ApplyStoredGroups();
// Puts the group (header and records as the file lays them out) into the update file, replacing
// an earlier change of the same group. False, reported in the caller's name, when the file cannot
// be written.
bool KeepChangedGroup(uint32_t messageGroup, std::span<const uint8_t> groupBytes, const char* caller);

} // namespace tiledata
