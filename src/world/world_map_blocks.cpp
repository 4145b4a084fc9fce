// The facet table, where a block is read from, and the height and land queries on the blocks.
#include "core/data_cache.h"
#include "core/report_log.h"
#include "world/world_map_state.h"
#include "world/world_seasons.h"

#include <algorithm>

namespace MapManager::detail {

namespace {

// Map, statics index and statics data files of the data cache, and the difference files.
constexpr DataFileId kMap0 = 0, kStaticsIndex0 = 1, kStatics0 = 2;
constexpr DataFileId kStaticsDiffIndex0 = 17, kStaticsDiff0 = 18, kStaticsDiffIndex1 = 19, kStaticsDiff1 = 20;
constexpr DataFileId kMapDiff0 = 21, kMapDiff1 = 22;
constexpr DataFileId kMap2 = 23, kStaticsIndex2 = 24, kStatics2 = 25;

// The third facet has a block grid of its own, so it reads files of its own: its blocks numbered
// by its 200-block columns would land on the wrong places of the first facet's map.
constexpr Facet kFacets[] = {
    {6144, 4096, 5120, 4096, kFirstMapFile, kMap0, kStaticsIndex0, kStatics0, 0, kMapDiff0,
     kStaticsDiffIndex0, kStaticsDiff0},
    {6144, 4096, 5120, 4096, kFirstMapFile, kMap0, kStaticsIndex0, kStatics0, 1, kMapDiff1,
     kStaticsDiffIndex1, kStaticsDiff1},
    {2304, 1600, 2304, 1600, kThirdFacetMapFile, kMap2, kStaticsIndex2, kStatics2, -1, 0, 0, 0},
};

constexpr size_t kCellAt = 4;
constexpr size_t kCellBytes = 3;

const uint8_t* cell(const uint8_t* block, int32_t x, int32_t y) {
    return block + kCellAt + kCellBytes * static_cast<size_t>((x & 7) + (y & 7) * kBlockTiles);
}

} // namespace

const Facet& FacetOf(int32_t facet) {
    return kFacets[facet >= 0 && facet <= 2 ? facet : 0];
}

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    if (g_State.geometry == nullptr) g_State.geometry = &FacetOf(0);
    return g_State;
}

void EmptyStaticsWindow() {
    StaticsWindow& w = state().window;
    w.baseX = kNoWindow;
    w.baseY = kNoWindow;
    w.slots.fill(-1);
}

const uint8_t* ReadBlock(uint32_t block) {
    const Facet& f = geometry();
    const uint8_t* bytes = nullptr;
    const int32_t at =
        f.differences < 0 ? -1 : CDHDCache::FindMapDiff(block, static_cast<uint32_t>(f.differences));
    if (at >= 0) {
        bytes = CDHDCache::GetRecord(f.mapDifferences, static_cast<uint32_t>(at));
    } else {
        bytes = CDHDCache::GetRecord(f.mapFile, block);
    }
    State& s = state();
    if (bytes == nullptr && !s.reportedShortMap[f.map]) {
        s.reportedShortMap[f.map] = true;
        VHReport::warning("MapManager: map block %u is not in its file; such blocks read as tile 0 at z 0.",
                          block);
    }
    return bytes;
}

uint16_t CellTile(const uint8_t* block, int32_t x, int32_t y) {
    const uint8_t* c = cell(block, x, y);
    return static_cast<uint16_t>(c[0] | c[1] << 8);
}

int8_t CellZ(const uint8_t* block, int32_t x, int32_t y) {
    return static_cast<int8_t>(cell(block, x, y)[2]);
}

bool InsideMap(int32_t x, int32_t y) {
    const Facet& f = geometry();
    return x >= 0 && y >= 0 && x < f.width && y < f.height;
}

int8_t CellZAt(int32_t x, int32_t y) {
    const uint8_t* block = ReadBlock(GetBlockNumber(x, y));
    return block == nullptr ? 0 : CellZ(block, x, y);
}

uint16_t SeasonTileAt(int32_t x, int32_t y) {
    const uint8_t* block = ReadBlock(GetBlockNumber(x, y));
    return GetSeasonLandTile(block == nullptr ? 0 : CellTile(block, x, y));
}

} // namespace MapManager::detail

using namespace MapManager::detail;

namespace MapManager {

namespace {

constexpr std::array<uint8_t, kBlockBytes> kEmptyBlock{};

} // namespace

int32_t GetFacet() {
    return state().facet;
}
int32_t GetMapWidth() {
    return geometry().width;
}
int32_t GetMapHeight() {
    return geometry().height;
}
int32_t GetWrapWidth() {
    return geometry().wrapWidth;
}
int32_t GetWrapHeight() {
    return geometry().wrapHeight;
}
int32_t GetBlocksWide() {
    return geometry().width / kBlockTiles;
}
int32_t GetBlocksHigh() {
    return geometry().height / kBlockTiles;
}

uint32_t GetBlockNumber(int32_t x, int32_t y) {
    return static_cast<uint32_t>((x >> 3) * GetBlocksHigh() + (y >> 3));
}

const StaticsWindow& GetStaticsWindow() {
    return state().window;
}

const PlayerPosition& GetPlayerPosition() {
    return state().position;
}

int8_t GetLandZ(int32_t x, int32_t y) {
    const Facet& f = geometry();
    if (x < 0) {
        x += f.width;
    } else if (x >= f.width) {
        x -= f.width;
    }
    if (y < 0) {
        y += f.height;
    } else if (y >= f.height) {
        y -= f.height;
    }
    // Farther out than one map size there is no block to read.
    if (!InsideMap(x, y)) return 0;
    const uint32_t number = GetBlockNumber(x, y);
    const uint8_t* block = ReadBlock(number);
    if (block == nullptr) return 0;
    const int8_t z = CellZ(block, x, y);
    if (state().position.blockCheck)
        CheckBlock(number, std::span<const uint8_t, kBlockBytes>(block, kBlockBytes));
    return z;
}

std::array<int8_t, 4> GetCornerZ(int32_t x, int32_t y) {
    // Top, right, bottom and left corner: the tiles (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1).
    constexpr int32_t kDx[4] = {0, 1, 1, 0};
    constexpr int32_t kDy[4] = {0, 0, 1, 1};
    std::array<int8_t, 4> corners{};
    if (!InsideMap(x, y)) return corners;
    for (int i = 0; i < 4; ++i) corners[i] = GetLandZ(x + kDx[i], y + kDy[i]);
    return corners;
}

uint16_t GetLandTileId(int32_t x, int32_t y) {
    if (!InsideMap(x, y)) return kOutsideMapTile;
    return SeasonTileAt(x, y);
}

std::span<const uint8_t, kBlockBytes> GetMapBlock(uint32_t block) {
    const uint32_t blocks = static_cast<uint32_t>(GetBlocksWide() * GetBlocksHigh());
    const uint8_t* bytes = block < blocks ? ReadBlock(block) : nullptr;
    return std::span<const uint8_t, kBlockBytes>(bytes != nullptr ? bytes : kEmptyBlock.data(), kBlockBytes);
}

std::span<const uint8_t> GetStaticsBlock(uint32_t block) {
    const Facet& f = geometry();
    if (block >= static_cast<uint32_t>(GetBlocksWide() * GetBlocksHigh())) return {};
    const int32_t at =
        f.differences < 0 ? -1 : CDHDCache::FindStaticsDiff(block, static_cast<uint32_t>(f.differences));
    uint32_t length = 0;
    const uint8_t* bytes =
        at >= 0 ? CDHDCache::GetCacheItem(f.staticsDifferenceIndex, f.staticsDifferenceData,
                                          static_cast<uint32_t>(at), &length, nullptr)
                : CDHDCache::GetCacheItem(f.staticsIndex, f.staticsData, block, &length, nullptr);
    if (bytes == nullptr) return {};
    // A trailing part record is not a record.
    return {bytes, length - length % kStaticsRecordBytes};
}

void EnableBlockCheck() {
    state().position.blockCheck = true;
}

} // namespace MapManager
