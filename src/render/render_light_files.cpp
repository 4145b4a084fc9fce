// The light masks, mapped read-only from start-up to shut-down.
#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/mmf.h"
#include "core/report_log.h"
#include "render/render_lighting.h"

#include <memory>
#include <string>

namespace {

constexpr size_t kIndexRecordBytes = 12;

struct LightFiles {
    std::unique_ptr<CMMF> index;
    std::unique_ptr<CMMF> data;
};
LightFiles g_LightFiles;

std::unique_ptr<CMMF> mapLightFile(const char* name) {
    const std::string path = CApp::get_HDpath(name);
    auto map = std::make_unique<CMMF>(path.c_str());
    // Without the file the world is only unlit: a line in the report log, no message on screen.
    if (map->Open(false) == nullptr) VHReport::warning("thelightthingie: cannot map '%s'.\n", path.c_str());
    return map;
}

std::span<const uint8_t> bytesOf(const std::unique_ptr<CMMF>& map) {
    return map ? map->Bytes() : std::span<const uint8_t>{};
}

} // namespace

namespace thelightthingie {

void startup() {
    VHReport::message("thelightthingie::startup\n");
    g_LightFiles.index = mapLightFile("lightidx.mul");
    g_LightFiles.data = mapLightFile("light.mul");
}

void shutdown() {
    VHReport::message("thelightthingie::shutdown\n");
    g_LightFiles = LightFiles{};
}

} // namespace thelightthingie

LightMask GetLightMask(uint32_t id) {
    if (id >= kLightIds) return {};
    const std::span<const uint8_t> index = bytesOf(g_LightFiles.index);
    if (index.size() / kIndexRecordBytes <= id) return {};
    ByteReader record(index.subspan(size_t{id} * kIndexRecordBytes, kIndexRecordBytes));
    const uint32_t offset = record.ReadU32LE();
    const uint32_t length = record.ReadU32LE();
    const uint16_t width = record.ReadU16LE();
    const uint16_t height = record.ReadU16LE();
    if (!record.Ok() || offset == 0xFFFFFFFFu || width == 0 || height == 0) return {};
    // The index is not trusted: a mask must fit both its own length and the data file.
    const std::span<const uint8_t> data = bytesOf(g_LightFiles.data);
    const uint64_t size = uint64_t{width} * height;
    if (size > length || offset > data.size() || size > data.size() - offset) return {};
    const auto* first = reinterpret_cast<const int8_t*>(data.data() + offset);
    return {std::span<const int8_t>(first, static_cast<size_t>(size)), width, height};
}
