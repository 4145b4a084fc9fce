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
#include "world/world_regions.h"
#include "world/world_tile_data.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

// Size of one statics record on the wire, used to test a claimed count against the bytes that
// remain.
constexpr size_t kStaticsRecordBytes = 7;
// As an image size this means that no image bytes follow.
constexpr uint32_t kNoArtData = 0xFFFFFFFF;
// The data file pairs of the versioned records: multis, and the other versioned items.
constexpr DataFileId kMultiIndexFile = 13, kMultiDataFile = 14;
constexpr DataFileId kVersionedIndexFile = 15, kVersionedDataFile = 16;

// Lowest byte first, whatever the order of the machine: 0x11223344 is appended as 44 33 22 11.
void putU32LE(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 0x1234 is appended as 34 12.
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
    // The fields above take 4 + 2 + 4 + 6 = 16 bytes; the rest of the record has no numbers to
    // turn and is copied as it stands. A field added above must change this 16 too, or the
    // following records are read from the wrong place.
    putBytes(out, in.ReadBytes(kItemRecordSize - 16));
}

constexpr size_t kVersionInfoValues = 8;
constexpr size_t kMapBlockCells = 64;
constexpr size_t kHueUpdateEntries = 8;
constexpr size_t kHueColours = 32;
constexpr size_t kHueNameBytes = 20;

struct MapCell {
    uint16_t graphic = 0;
    int8_t z = 0;
};

struct HueEntry {
    std::array<uint16_t, kHueColours> colours{};
    uint16_t tableStart = 0;
    uint16_t tableEnd = 0;
};

// A fixed text field of the wire into a record's field of the same width.
void readText(ByteReader& in, std::array<char, kRegionTextChars>& text) {
    // The loop runs over the bytes received, not the field's width, so a failed read leaves the
    // rest of the text as it was. No terminator is added.
    const std::span<const uint8_t> bytes = in.ReadBytes(text.size());
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<char>(bytes[i]);
}

void convertLandRecord(ByteReader& in, std::vector<uint8_t>& out) {
    putU32LE(out, in.ReadU32BE());
    putU16LE(out, in.ReadU16BE());
    // Same scheme as for items: the two numbers take 4 + 2 = 6 bytes and the remainder is copied
    // unchanged.
    putBytes(out, in.ReadBytes(kLandRecordSize - 6));
}

} // namespace

// The version, map, animation-data, hue and confirmation messages are read whole and change nothing,
// even from an edit server: no table or file of this client takes them.
void PacketManager::HandleVersionInfo(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    std::array<uint32_t, kVersionInfoValues> versions{};
    for (uint32_t& version : versions) version = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleVersionInfo");
}

void PacketManager::HandleUpdateMap(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    [[maybe_unused]] const uint32_t block = fields.ReadU32BE();
    // A cell takes three bytes, so the 64 cells fill 192 bytes between the block number and the
    // four bytes skipped at the end.
    std::array<MapCell, kMapBlockCells> cells{};
    for (MapCell& cell : cells) {
        cell.graphic = fields.ReadU16BE();
        // The height is a signed byte: 0xFB is read as -5.
        cell.z = static_cast<int8_t>(fields.ReadU8());
    }
    fields.Skip(4);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateMap");
}

void PacketManager::HandleUpdateAnimData(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(8);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateAnimData");
}

void PacketManager::HandleUpdateHues(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(8);
    // One entry takes 64 bytes of colours, 4 for the table's start and end and 20 for the name, 88
    // in all; eight entries and the 8 bytes skipped before them need 712.
    std::array<HueEntry, kHueUpdateEntries> hues{};
    for (HueEntry& hue : hues) {
        for (uint16_t& colour : hue.colours) colour = fields.ReadU16BE();
        hue.tableStart = fields.ReadU16BE();
        hue.tableEnd = fields.ReadU16BE();
        fields.Skip(kHueNameBytes);
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateHues");
}

void PacketManager::HandleVersionOk(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleVersionOk");
}

// A region is read into a record of its own and discarded, from any server.
void PacketManager::HandleUpdateRegions(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    RegionRecord region;
    // Gives the record defined contents before the reads, which may fill a text only in part when
    // the message is short.
    region.Clear();
    readText(fields, region.firstText);
    fields.Skip(4);
    for (uint16_t& value : region.values) value = fields.ReadU16BE();
    fields.Skip(4);
    readText(fields, region.secondText);
    for (uint16_t& value : region.moreValues) value = fields.ReadU16BE();
    region.byteValue = fields.ReadU8();
    region.lastValue = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateRegions");
}

void PacketManager::HandleUpdateStatics(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    const uint32_t count = fields.ReadU32BE();
    fields.Skip(4);
    // The count must be known to have been read before it is compared with the remaining bytes.
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateStatics");
    // Dividing the bytes avoids the product of count and record size, which could wrap where
    // size_t has 32 bits. With 20 bytes left, 20 / 7 gives 2, so a count of 3 is dropped.
    if (count > fields.Remaining() / kStaticsRecordBytes) {
        VHReport::error("PacketManager::HandleUpdateStatics: %u records do not fit in %zu bytes; dropped.\n",
                        count, fields.Remaining());
        return;
    }
    // An edit server's statics change nothing yet: the records are read and left.
}

// Converts a whole group of tile records into a buffer in the file's layout, header first, and
// hands it to the object manager only on an edit server.
void PacketManager::HandleUpdateTileData(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t group = fields.ReadU32BE();
    const uint32_t header = fields.ReadU32BE();
    // The group number alone decides between the item and the land layout, and with it the record
    // size and the table that takes the result.
    const bool items = group >= kFirstItemMessageGroup;
    std::vector<uint8_t> converted;
    converted.reserve(items ? kItemGroupSize : kLandGroupSize);
    putU32LE(converted, header);
    // The loop leaves as soon as the reader fails, so a short message does not go on appending
    // records; the check below then discards the buffer.
    for (uint32_t k = 0; k < kTileDataGroupRecords && fields.Ok(); ++k) {
        if (items) {
            convertItemRecord(fields, converted);
        } else {
            convertLandRecord(fields, converted);
        }
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateTileData");
    // Tested after the reader, here and in the handlers below, so a short message is reported from
    // any server, while only an edit server gets its data applied.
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
    // Without an image the pointer is null and the size is still kNoArtData, so that value must
    // not be used as a length. The image otherwise lies inside the message and is only borrowed
    // for the call.
    GraphicManager::UpdateArt(size != kNoArtData ? image.data() : nullptr, static_cast<int32_t>(index), size,
                              extra);
}

void PacketManager::HandleUpdateMulti(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t index = fields.ReadU32BE();
    const uint32_t extra = fields.ReadU32BE();
    // No length is sent: the records are whatever follows the two numbers, so only those two can
    // make this message short.
    const std::span<const uint8_t> records = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateMulti");
    if (!g_bEditServer) return;
    const auto size = static_cast<uint32_t>(records.size());
    const std::unique_ptr<uint8_t[]> converted = DecodeMultiData(records.data(), size);
    // The decoded data is taken to be as long as the wire data. If the decoder returns null, an
    // empty span is passed instead of a null pointer with a length.
    CDHDCache::AddVersionedItem(kMultiIndexFile, kMultiDataFile, index, extra,
                                std::span<const uint8_t>(converted.get(), converted ? size : 0));
}

void PacketManager::HandleUpdateVersionedItem(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    // The index is a single byte here, against four in the multi message, so entries 0 to 255 can
    // be reached.
    const uint8_t index = fields.ReadU8();
    const uint32_t extra = fields.ReadU32BE();
    const std::span<const uint8_t> data = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleUpdateVersionedItem");
    if (!g_bEditServer) return;
    // The data goes on exactly as received, with no change of byte order, unlike the multi
    // records.
    CDHDCache::AddVersionedItem(kVersionedIndexFile, kVersionedDataFile, index, extra, data);
}
