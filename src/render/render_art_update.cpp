// The land art of the land blitters, and the art images the server replaces: stored through the
// version-patch store, then redrawn where they show.
#include "render/render_art_update.h"
#include "core/report_log.h"
#include "core/version_patch.h"
#include "platform/msgbox.h"
#include "render/render_art.h"
#include "render/render_graphic_manager.h"
#include "render/render_le.h"

#include <span>

namespace {

constexpr uint32_t kNoData = 0xFFFFFFFF;
constexpr uint32_t kLandRecordBytes = 2048;
constexpr uint32_t kStaticHeaderBytes = 8;

// The stored length of a static image: its header, its row offsets and its run data, as the image
// itself says; 0 when the bytes given cannot hold them.
uint32_t staticImageLength(const uint8_t* data, uint32_t length) {
    if (length < kStaticHeaderBytes) return 0;
    const uint64_t stored = uint64_t{readLe32(data)} + 2 * uint64_t{readLe16(data + 6)} + kStaticHeaderBytes;
    return stored <= length ? static_cast<uint32_t>(stored) : 0;
}

} // namespace

void GraphicManager::UpdateArt(const uint8_t* data, int32_t id, uint32_t length, uint32_t extra) {
    if (id < 0 || id > 65535) {
        plat::messageBox(nullptr, "Tried to update art less than 0 or greater then 65535.", "damn art bug",
                         plat::MB_OK);
        return;
    }
    const bool land = id < static_cast<int32_t>(kStaticArtBase);
    std::span<const uint8_t> record;
    if (length != kNoData) {
        const uint32_t stored = data == nullptr ? 0
                                : land          ? (length >= kLandRecordBytes ? kLandRecordBytes : 0)
                                                : staticImageLength(data, length);
        if (stored == 0) {
            VHReport::warning(
                "GraphicManager::UpdateArt: art %d: the image needs more than the %u bytes sent; "
                "not stored.\n",
                id, data == nullptr ? 0u : length);
            return;
        }
        record = std::span<const uint8_t>(data, stored);
    }
    if (!CDHDCache::AddVersionedItem(kArtIndexFile, kArtDataFile, static_cast<uint32_t>(id), extra, record))
        return;
    if (land) {
        SceneLandArtChanged(static_cast<uint16_t>(id));
    } else {
        SceneStaticArtChanged(static_cast<uint16_t>(id - static_cast<int32_t>(kStaticArtBase)));
    }
}

ArtRecord GetLandArt(uint16_t landId) {
    const ArtRecord art = GetArtGraphic(landId & 0x7FFF);
    return art.empty() ? GetArtGraphic(0) : art;
}
