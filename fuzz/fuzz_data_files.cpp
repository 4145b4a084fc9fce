// The data files read through the data cache on any content: map and statics blocks with the
// difference lists and files of both facets that have them and of the third facet, textures,
// multis and art records, none read past its file.
// Input: chunks of a selector byte, a little-endian u16 length and that many bytes. The selector
// (mod 30) names the file the chunk becomes: 0 ... 25 a row of the data-file table, 26 ... 29 the
// difference lists "stadifl0.mul", "stadifl1.mul", "mapdifl0.mul", "mapdifl1.mul". A file no chunk
// names is written with one small valid item, as an install would have it.
#include "core/core_test_hooks.h"
#include "core/data_cache.h"
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "render/render_art.h"
#include "render/render_land.h"
#include "world/world_map_manager.h"
#include "world/world_multi.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr size_t kFiles = CDHDCache::kNumDataFiles + 4;
constexpr const char* kDiffLists[] = {"stadifl0.mul", "stadifl1.mul", "mapdifl0.mul", "mapdifl1.mul"};

const char* fileName(size_t selector) {
    return selector < CDHDCache::kNumDataFiles ? CDHDCache::DataFileTable()[selector].name
                                               : kDiffLists[selector - CDHDCache::kNumDataFiles];
}

// One item of 16 bytes at 0 for an index, one empty block for a fixed-record file, and an empty
// difference list.
std::vector<uint8_t> defaultFile(size_t selector) {
    if (selector >= CDHDCache::kNumDataFiles) return {};
    const CDHDCache::DataFileInfo& row = CDHDCache::DataFileTable()[selector];
    if (row.recordSize == 12) return {0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    if (row.recordSize > 0) return std::vector<uint8_t>(static_cast<size_t>(row.recordSize), 0);
    return std::vector<uint8_t>(16, 0x11);
}

uint32_t sum(std::span<const uint8_t> bytes) {
    uint32_t s = 0;
    for (uint8_t b : bytes) s += b;
    return s;
}

void readFacet(int32_t facet) {
    MapManager::SetFacet(facet);
    uint32_t total = 0;
    for (uint32_t block = 0; block < 12; ++block) {
        total += sum(MapManager::GetMapBlock(block));
        const std::span<const uint8_t> statics = MapManager::GetStaticsBlock(block);
        FUZZ_CHECK(statics.size() % MapManager::kStaticsRecordBytes == 0);
        total += sum(statics);
    }
    FUZZ_CHECK(total < 0xFFFFFFFFu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<std::optional<std::vector<uint8_t>>, kFiles> files;
    for (size_t at = 0; at + 3 <= size;) {
        const size_t selector = data[at] % kFiles;
        const size_t length = std::min<size_t>(data[at + 1] | size_t{data[at + 2]} << 8, size - at - 3);
        files[selector].emplace(data + at + 3, data + at + 3 + length);
        at += 3 + length;
    }
    for (size_t selector = 0; selector < kFiles; ++selector) {
        // An empty data file cannot be mapped, which ends a run at start-up as it should.
        const bool given =
            files[selector] && (!files[selector]->empty() || selector >= CDHDCache::kNumDataFiles);
        fuzzinstall::WriteFile(fileName(selector), given ? *files[selector] : defaultFile(selector));
    }
    fuzzinstall::Hd();
    CDHDCache::startup();
    CDHDCache::Init();
    CDHDCache::SetDiffEnabledCounts(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    for (DataFileId file = 0; file < CDHDCache::kNumDataFiles; ++file)
        fuzzinstall::PoisonPastEnd(CDHDCache::DataFileBytes(file));

    for (int32_t facet : {0, 1, 2}) readFacet(facet);
    MapManager::SetFacet(0);
    for (uint16_t id = 0; id < 6; ++id) {
        const LandTexture texture = GetLandTexture(id);
        if (texture) {
            uint32_t s = 0;
            for (int32_t i = 0; i < texture.size * texture.size; ++i) s += texture.texels[i];
            FUZZ_CHECK(s < 0xFFFFFFFFu);
        }
        std::vector<MultiRecord> records;
        if (GetMultiRecords(id, &records)) FUZZ_CHECK(records.size() < (size_t{1} << 20));
        const ArtRecord art = GetArtGraphic(id);
        const StaticArtImage image = DecodeStaticArt(art);
        (void)image;
    }

    for (DataFileId file = 0; file < CDHDCache::kNumDataFiles; ++file)
        fuzzinstall::UnpoisonPastEnd(CDHDCache::DataFileBytes(file));
    CDHDCache::shutdown();
    return 0;
}
