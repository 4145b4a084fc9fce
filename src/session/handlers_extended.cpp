// Handlers of extended messages, by their sub-command word. Those without code of their own are
// consumed without effect.
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"

namespace {

constexpr uint16_t kCloseServerGump = 4;
constexpr uint16_t kItemProperties = 16;

} // namespace

void PacketManager::HandleExtended(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const uint16_t sub = r.ReadU16BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleExtended");
    if (sub == kCloseServerGump) HandleCloseServerGump(message);
    if (sub == kItemProperties) HandleItemProperties(message);
}
