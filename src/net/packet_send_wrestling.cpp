// The wrestling moves: sub-commands of the extended message 0xBF without data.
#include "net/packet_send.h"

namespace PacketManager {

void SendWresDisarm(MessageBuffer& buffer) {
    Packet::Begin(buffer, 0xBF);
    Packet::WriteShort(buffer, 9);
}

void SendWresStun(MessageBuffer& buffer) {
    Packet::Begin(buffer, 0xBF);
    Packet::WriteShort(buffer, 10);
}

} // namespace PacketManager
