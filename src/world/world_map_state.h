// The map manager's globals and the steps its files share; for the map manager's own files only.
#pragma once

#include "core/data_cache.h"
#include "world/world_map_manager.h"

#include <array>
#include <cstdint>
#include <vector>

namespace MapManager::detail {

// Which map file a facet reads; the digest tables and checked sets go by it.
enum MapFileIndex : int32_t { kFirstMapFile, kThirdFacetMapFile, kMapFileCount };

struct Facet {
    int32_t width, height, wrapWidth, wrapHeight;
    MapFileIndex map;
    DataFileId mapFile, staticsIndex, staticsData;
    // The difference lists' facet number, -1 for a facet without them; then the files they select.
    int32_t differences;
    DataFileId mapDifferences, staticsDifferenceIndex, staticsDifferenceData;
};

// Values other than 0, 1 and 2 are facet 0.
const Facet& FacetOf(int32_t facet);

struct MapDigests {
    // The table has been looked for (and, when it is missing, that has been reported).
    bool looked = false;
    // Empty: the check is off for this map.
    std::vector<uint8_t> expected;
    std::vector<bool> checked;
};

struct State {
    PlayerPosition position;
    int32_t facet = 0;
    const Facet* geometry = nullptr;
    StaticsWindow window;
    std::array<MapDigests, kMapFileCount> digests;
    // One report per map file that lacks blocks of its grid.
    std::array<bool, kMapFileCount> reportedShortMap{};
};

State& state();
inline const Facet& geometry() {
    return *state().geometry;
}

// Statics window empty, every slot free.
void EmptyStaticsWindow();

// The block's bytes as read, difference applied; null when the file lacks it.
const uint8_t* ReadBlock(uint32_t block);
// The cell of tile (x, y) inside its block: its land tile id and z.
uint16_t CellTile(const uint8_t* block, int32_t x, int32_t y);
int8_t CellZ(const uint8_t* block, int32_t x, int32_t y);
bool InsideMap(int32_t x, int32_t y);
// Without the block check; 0 for a block the file lacks.
int8_t CellZAt(int32_t x, int32_t y);
// The season's tile of a cell inside the map, without the block check.
uint16_t SeasonTileAt(int32_t x, int32_t y);

// The block check of one block just read; the first time a block is met in the run only.
void CheckBlock(uint32_t block, std::span<const uint8_t, kBlockBytes> bytes);

} // namespace MapManager::detail
