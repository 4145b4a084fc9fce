// Handlers of extended messages, by their sub-command word. Those without code of their own are
// consumed without effect.
#include "chat/chat_gms_line.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"

#include <algorithm>

namespace {

constexpr uint16_t kHelpEmail = 3;
constexpr uint16_t kCloseServerGump = 4;
constexpr uint16_t kItemProperties = 16;

// A fixed ASCII field, up to its first zero, widened.
std::u16string fixedText(std::span<const uint8_t> field) {
    return std::u16string(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
}

// Address, name, subject and body in fields of 32, 32, 32 and 128 bytes; the mail goes out at once.
void handleHelpEmail(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    const std::u16string address = fixedText(r.ReadBytes(32));
    const std::u16string name = fixedText(r.ReadBytes(32));
    const std::u16string subject = fixedText(r.ReadBytes(32));
    const std::u16string body = fixedText(r.ReadBytes(128));
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended (help mail)");
    GMS::SendHelpEmail({.address = address,
                        .name = name,
                        .subject = subject,
                        .body = body,
                        .title = u"Help Email",
                        .senderId = address});
}

} // namespace

void PacketManager::HandleExtended(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const uint16_t sub = r.ReadU16BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended");
    if (sub == kCloseServerGump) HandleCloseServerGump(message);
    if (sub == kItemProperties) HandleItemProperties(message);
    if (sub == kHelpEmail) handleHelpEmail(message);
}
