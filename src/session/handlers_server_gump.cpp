// The server's gumps: the opening message with its layout and text lines, and the close by the
// server (extended sub-command 4).
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_generic_gump.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each line's big-endian units; a line that runs past the message fails the reader.
std::vector<std::u16string> readLines(ByteReader& fields, uint16_t count) {
    std::vector<std::u16string> lines;
    for (uint16_t i = 0; i < count && fields.Ok(); ++i) {
        const uint16_t length = fields.ReadU16BE();
        // Each unit takes two bytes: a length beyond what is left cannot be true.
        if (!fields.Ok() || fields.Remaining() < size_t{length} * 2) {
            fields.Skip(fields.Remaining() + 1);
            break;
        }
        std::u16string line(length, u'\0');
        for (char16_t& unit : line) unit = static_cast<char16_t>(fields.ReadU16BE());
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

void PacketManager::HandleGenericGump(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint32_t typeId = fields.ReadU32BE();
    const uint32_t x = fields.ReadU32BE();
    const uint32_t y = fields.ReadU32BE();
    const uint16_t layoutLength = fields.ReadU16BE();
    const std::span<const uint8_t> layoutBytes = fields.ReadBytes(layoutLength);
    const uint16_t lineCount = fields.ReadU16BE();
    const std::vector<std::u16string> lines = readLines(fields, lineCount);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleGenericGump");
    const std::string_view layout(reinterpret_cast<const char*>(layoutBytes.data()), layoutBytes.size());
    // Far corners would only overflow the pixel sums; the gump stays within reach of the screen.
    const auto place = [](uint32_t v) {
        return std::clamp(static_cast<int32_t>(v), -kGenericGumpMaxExtent, kGenericGumpMaxExtent);
    };
    new GenericGump(place(x), place(y), layout, lines, serial, typeId);
}

void PacketManager::HandleCloseServerGump(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.ReadU16BE();
    const uint32_t typeId = fields.ReadU32BE();
    const uint32_t button = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCloseServerGump");
    CGumpManager::CloseGenericGumps(typeId, button);
}
