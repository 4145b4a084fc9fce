// Groups of tile data the server replaces at run time. They are kept in the update file, so that
// they last beyond the run while the installed "tiledata.mul" stays as it was installed.
#include "core/report_log.h"
#include "world/world_object_manager.h"
#include "world/world_scene_face.h"
#include "world/world_tile_data.h"
#include "world/world_tile_data_groups.h"

namespace {

// The item flags that the light and animated lists depend on; a change in either bit means those
// lists must be rebuilt.
constexpr uint32_t kListBits = kTileLightSource | kTileAnimated;

bool readableGroup(const char* caller, uint32_t group, size_t length, size_t needed) {
    if (length >= needed) return true;
    VHReport::error("%s: group %u has %zu bytes, fewer than its %zu; ignored.\n", caller, group, length,
                    needed);
    return false;
}

} // namespace

namespace CObjectManager {

void SetItemTileData(uint32_t messageGroup, std::span<const uint8_t> data) {
    constexpr const char* kCaller = "CObjectManager::SetItemTileData";
    // Land and item groups share one numbering in the server's messages, with the item groups
    // starting at kFirstItemMessageGroup; the tables count item groups from 0.
    if (messageGroup < kFirstItemMessageGroup || messageGroup >= kFirstItemMessageGroup + kTileDataGroups) {
        VHReport::error("%s: group %u is not an item group (%u ... %u); ignored.\n", kCaller, messageGroup,
                        kFirstItemMessageGroup, kFirstItemMessageGroup + kTileDataGroups - 1);
        return;
    }
    tiledata::ItemGroup records;
    if (!readableGroup(kCaller, messageGroup, data.size(), kItemGroupSize) ||
        !tiledata::ReadItemGroup(data, &records))
        return;

    const uint32_t group = messageGroup - kFirstItemMessageGroup;
    bool rebuildLists = false;
    for (uint32_t k = 0; k < kTileDataGroupRecords; ++k) {
        // The records of a group are consecutive graphics: group 2, record 5 is graphic 2 * 32 + 5
        // = 69.
        const auto graphic = static_cast<int32_t>(group * kTileDataGroupRecords + k);
        const ItemTileData& old = GetItemTileData(graphic);
        const ItemTileData& now = records[k];
        // The XOR leaves the bits that differ, so a record that keeps both flags does not cause a
        // rebuild.
        if (((old.flags ^ now.flags) & kListBits) != 0) rebuildLists = true;
        // Objects are filed by their tile data: they move while it still is the old one.
        if (old.flags != now.flags || old.hue != now.hue)
            SceneFace::ReAddByGraphic(static_cast<uint16_t>(graphic));
    }
    // Only after the loop, which compares every record with the table's old one and refiles
    // objects under it.
    tiledata::StoreItemGroup(group, records);
    // The message's number is kept, not the table's, so that an item group cannot replace the land
    // group of the same index. Bytes beyond one group are dropped. A failed write is only
    // reported: the tables keep the change for this run.
    tiledata::KeepChangedGroup(messageGroup, data.first(kItemGroupSize), kCaller);
    // Once for the whole group, and after the store, so that the lists are built from the new
    // flags.
    if (rebuildLists) RebuildLightAndAnimatedLists();
}

void SetLandTileData(uint32_t group, std::span<const uint8_t> data) {
    constexpr const char* kCaller = "CObjectManager::SetLandTileData";
    if (group >= kTileDataGroups) {
        VHReport::error("%s: group %u is not a land group (0 ... %u); ignored.\n", kCaller, group,
                        kTileDataGroups - 1);
        return;
    }
    tiledata::LandGroup records;
    if (!readableGroup(kCaller, group, data.size(), kLandGroupSize) ||
        !tiledata::ReadLandGroup(data, &records))
        return;

    for (uint32_t k = 0; k < kTileDataGroupRecords; ++k) {
        const auto landId = static_cast<int32_t>(group * kTileDataGroupRecords + k);
        // Only a new texture marks land for redrawing; other changed fields just reach the table.
        if (GetLandTileData(landId).textureId != records[k].textureId)
            SceneFace::DirtyLandByArt(static_cast<uint16_t>(landId));
    }
    tiledata::StoreLandGroup(group, records);
    tiledata::KeepChangedGroup(group, data.first(kLandGroupSize), kCaller);
}

} // namespace CObjectManager
