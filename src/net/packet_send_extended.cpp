// The windows' own sub-commands of the extended message 0xBF: the quest arrow's click and the
// close of a mobile's status.
#include "net/packet_send.h"

namespace {

constexpr uint16_t kQuestArrowClick = 7;
constexpr uint16_t kCloseStatus = 12;

void beginExtended(MessageBuffer& buffer, uint16_t subCommand) {
    Packet::Begin(buffer, 0xBF);
    Packet::WriteShort(buffer, subCommand);
}

} // namespace

namespace PacketManager {

void SendQuestArrowClick(MessageBuffer& buffer, uint8_t button) {
    beginExtended(buffer, kQuestArrowClick);
    Packet::WriteByte(buffer, button);
}

void SendCloseStatusGump(MessageBuffer& buffer, uint32_t serial) {
    beginExtended(buffer, kCloseStatus);
    Packet::WriteLong(buffer, serial);
}

} // namespace PacketManager
