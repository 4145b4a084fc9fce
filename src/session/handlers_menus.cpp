// The server's menus, string query and hue picker (0x7C, 0xAB, 0x95): read whole through the bounded reader,
// then the window that asks the player opens; the window sends the answer.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_hue_picker.h"
#include "windows/windows_pickers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A text of n bytes, up to its first zero: the server need not terminate it.
std::string readText(ByteReader& fields, size_t n) {
    const std::span<const uint8_t> bytes = fields.ReadBytes(n);
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));
}

} // namespace

void PacketManager::HandleItemMenu(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t menuId = fields.ReadU16BE();
    const std::string title = readText(fields, fields.ReadU8());
    const uint8_t count = fields.ReadU8();
    std::vector<MenuEntry> entries;
    for (uint32_t i = 0; i < count && fields.Ok(); ++i) {
        MenuEntry entry;
        entry.graphic = fields.ReadU16BE();
        entry.hue = fields.ReadU16BE();
        entry.text = readText(fields, fields.ReadU8());
        entries.push_back(std::move(entry));
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleItemMenu");
    if (entries.empty()) {
        VHReport::warning("PacketManager::HandleItemMenu: menu %u offers nothing to choose; not shown.\n",
                          unsigned{menuId});
        return;
    }

    // The first entry decides: without a picture the whole menu is one of texts.
    if (entries.front().graphic == 0) {
        CGumpManager::AddGump(new CStringPickerGump(title, serial, menuId, entries), nullptr, 1);
    } else {
        CGumpManager::AddGump(new CObjPickerGump(0, 0, title, serial, menuId, entries), nullptr, 1);
    }
}

void PacketManager::HandleStringQuery(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t queryId = fields.ReadU16BE();
    const std::string title = readText(fields, fields.ReadU16BE());
    const uint8_t style = fields.ReadU8();
    const uint8_t type = fields.ReadU8();
    const uint32_t maximum = fields.ReadU32BE();
    fields.Skip(2); // the default text's length, which the terminator makes redundant
    const std::string description = readText(fields, fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleStringQuery");

    CGumpManager::AddGump(new CStringQueryGump(serial, queryId, title, style, type, maximum, description),
                          nullptr, 1);
}

void PacketManager::HandleHuePicker(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t requestWord = fields.ReadU16BE();
    const uint16_t itemArt = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleHuePicker");

    // A repeated request keeps the open picker, only brought back onto the screen.
    if (CHueGump* open = CHueGump::FindForSerial(serial)) return open->ClampToScreen();
    CGumpManager::AddGump(new CHueGump(serial, requestWord, itemArt), nullptr, 1);
}
