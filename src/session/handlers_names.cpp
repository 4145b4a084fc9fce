// The server's answer to a name request (0x98): the name of the mobile a text field asked about.
#include "core/report_log.h"
#include "gump/gump_text_input.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"

#include <string_view>

void PacketManager::HandleName(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4); // the serial: the field that asked waits for one answer only
    const std::span<const uint8_t> rest = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) {
        VHReport::warning("PacketManager::HandleName: the message is too short for a serial.");
        return;
    }
    std::string_view name(reinterpret_cast<const char*>(rest.data()), rest.size());
    name = name.substr(0, name.find('\0'));
    // The field keeps what fits its text and ends it.
    CInputControlGump::OnNameAnswer(name);
}
