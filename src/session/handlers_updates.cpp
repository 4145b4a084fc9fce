// Handlers of data file versions and updates. Only an edit server's updates are applied; every other
// message of the family is read and has no effect. Each reads through the bounded reader into locals
// and converts into buffers of its own, never in the message.
#include "core/report_log.h"
#include "core/version_patch.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "render/render_graphic_manager.h"
#include "session/handlers_catalogue.h"
#include "world/world_multi.h"
#include "world/world_tile_data.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr size_t kStaticsRecordBytes = 7;
constexpr uint32_t kNoArtData = 0xFFFFFFFF;
// The data file pairs of the versioned records: multis, and the other versioned items.
constexpr DataFileId kMultiIndexFile = 13, kMultiDataFile = 14;
constexpr DataFileId kVersionedIndexFile = 15, kVersionedDataFile = 16;

void putU32LE(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putU16LE(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// An item record from the wire into the file's layout: the numbers turned little-endian.
void convertItemRecord(ByteReader& in, std::vector<uint8_t>& out) {
    putU32LE(out, in.ReadU32BE());
    putBytes(out, in.ReadBytes(2));
    putU32LE(out, in.ReadU32BE());
    for (int i = 0; i < 3; ++i) putU16LE(out, in.ReadU16BE());
    putBytes(out, in.ReadBytes(kItemRecordSize - 16));
}

void convertLandRecord(ByteReader& in, std::vector<uint8_t>& out) {
    putU32LE(out, in.ReadU32BE());
    putU16LE(out, in.ReadU16BE());
    putBytes(out, in.ReadBytes(kLandRecordSize - 6));
}

} // namespace

void PacketManager::HandleVersionInfo(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateMap(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateAnimData(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateHues(std::span<const uint8_t>) {}
void PacketManager::HandleVersionOk(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateRegions(std::span<const uint8_t>) {}

void PacketManager::HandleUpdateStatics(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    const uint32_t count = fields.ReadU32BE();
    fields.Skip(4);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateStatics");
    if (count > fields.Remaining() / kStaticsRecordBytes) {
        VHReport::error("PacketManager::HandleUpdateStatics: %u records do not fit in %zu bytes; dropped.\n",
                        count, fields.Remaining());
        return;
    }
    // An edit server's statics change nothing yet: the records are read and left.
}

void PacketManager::HandleUpdateTileData(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t group = fields.ReadU32BE();
    const uint32_t header = fields.ReadU32BE();
    const bool items = group >= kFirstItemMessageGroup;
    std::vector<uint8_t> converted;
    converted.reserve(items ? kItemGroupSize : kLandGroupSize);
    putU32LE(converted, header);
    for (uint32_t k = 0; k < kTileDataGroupRecords && fields.Ok(); ++k) {
        if (items) {
            convertItemRecord(fields, converted);
        } else {
            convertLandRecord(fields, converted);
        }
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateTileData");
    if (!g_bEditServer) return;
    if (items) {
        CObjectManager::SetItemTileData(group, converted);
    } else {
        CObjectManager::SetLandTileData(group, converted);
    }
}

void PacketManager::HandleUpdateArt(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t index = fields.ReadU32BE();
    const uint32_t extra = fields.ReadU32BE();
    const uint32_t size = fields.ReadU32BE();
    // An image that claims more bytes than the message holds fails the reader.
    const std::span<const uint8_t> image =
        size != kNoArtData ? fields.ReadBytes(size) : std::span<const uint8_t>();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateArt");
    if (!g_bEditServer) return;
    GraphicManager::UpdateArt(size != kNoArtData ? image.data() : nullptr, static_cast<int32_t>(index), size,
                              extra);
}

void PacketManager::HandleUpdateMulti(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t index = fields.ReadU32BE();
    const uint32_t extra = fields.ReadU32BE();
    const std::span<const uint8_t> records = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateMulti");
    if (!g_bEditServer) return;
    const auto size = static_cast<uint32_t>(records.size());
    const std::unique_ptr<uint8_t[]> converted = DecodeMultiData(records.data(), size);
    CDHDCache::AddVersionedItem(kMultiIndexFile, kMultiDataFile, index, extra,
                                std::span<const uint8_t>(converted.get(), converted ? size : 0));
}

void PacketManager::HandleUpdateVersionedItem(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t index = fields.ReadU8();
    const uint32_t extra = fields.ReadU32BE();
    const std::span<const uint8_t> data = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateVersionedItem");
    if (!g_bEditServer) return;
    CDHDCache::AddVersionedItem(kVersionedIndexFile, kVersionedDataFile, index, extra, data);
}
