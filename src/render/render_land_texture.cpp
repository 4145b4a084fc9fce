// Land textures from the texture files through the data cache.
#include "core/data_cache.h"
#include "render/render_art.h"
#include "render/render_land.h"

#include <vector>

namespace {

constexpr DataFileId kTextureIndexFile = 9;
constexpr DataFileId kTextureDataFile = 10;
constexpr int32_t kTextureSizes[] = {64, 128};

// A copy of a texture the cache handed out off a 16-bit boundary.
std::vector<uint16_t> g_TextureScratch;

int32_t sizeOfSelector(uint32_t extra) {
    return extra < std::size(kTextureSizes) ? kTextureSizes[extra] : 0;
}

} // namespace

bool IsUsableTexture(uint32_t length, uint32_t extra) {
    const int32_t size = sizeOfSelector(extra);
    return size != 0 && length >= static_cast<uint32_t>(size * size * 2);
}

LandTexture GetLandTexture(uint16_t textureId) {
    if (textureId < 1 || textureId > kLastTextureId) return {};
    uint32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* bytes =
        CDHDCache::GetCacheItem(kTextureIndexFile, kTextureDataFile, textureId, &length, &extra);
    if (bytes == nullptr) return {};
    if (!IsUsableTexture(length, extra)) return {nullptr, 0, 0, true};
    const int32_t size = sizeOfSelector(extra);
    const ArtRecord texels(bytes, static_cast<size_t>(size * size * 2));
    return {onWordBoundary(texels, g_TextureScratch), static_cast<int32_t>(extra), size};
}
