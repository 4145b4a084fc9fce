// Handlers of data file versions and updates. Only an edit server's updates are applied; every other
// message of the family is read and has no effect. Each reads through the bounded reader into locals
// and converts into buffers of its own, never in the message.
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "world/world_tile_data.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t kStaticsRecordBytes = 7;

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
void PacketManager::HandleUpdateArt(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateAnimData(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateHues(std::span<const uint8_t>) {}
void PacketManager::HandleVersionOk(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateRegions(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateMulti(std::span<const uint8_t>) {}
void PacketManager::HandleUpdateVersionedItem(std::span<const uint8_t>) {}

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
