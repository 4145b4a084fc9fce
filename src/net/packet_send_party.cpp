// The client's sub-commands of the extended message 0xBF: the party's messages (sub-command 6), the
// quest arrow's click, the two wrestling moves and the closing of a status bar.
#include "net/packet_send.h"

#include <algorithm>

namespace {

// The party messages share this one sub-command and are told apart by the action byte that
// beginParty adds; the other sub-commands have no such byte.
constexpr uint16_t kPartySubCommand = 6;
constexpr uint16_t kQuestArrowSubCommand = 7;
constexpr uint16_t kDisarmSubCommand = 9;
constexpr uint16_t kStunSubCommand = 10;
constexpr uint16_t kCloseStatusSubCommand = 12;

void beginExtended(MessageBuffer& buffer, uint16_t sub) {
    Packet::Begin(buffer, 0xBF);
    Packet::WriteShort(buffer, sub);
}

void beginParty(MessageBuffer& buffer, uint8_t action) {
    beginExtended(buffer, kPartySubCommand);
    Packet::WriteByte(buffer, action);
}

// The limit counts UTF-16 units and leaves out the terminator: with maxUnits 3, "hello" becomes h,
// e, l and a zero unit. Empty text still sends the zero unit.
void writeBigEndianText(MessageBuffer& buffer, std::u16string_view text, size_t maxUnits) {
    for (const char16_t unit : text.substr(0, std::min(text.size(), maxUnits)))
        Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
    Packet::WriteShort(buffer, 0);
}

void sendPartySerial(MessageBuffer& buffer, uint8_t action, uint32_t serial) {
    beginParty(buffer, action);
    Packet::WriteLong(buffer, serial);
}

} // namespace

namespace PacketManager {

void SendPartyAddMember(MessageBuffer& buffer, uint32_t serial) {
    sendPartySerial(buffer, 1, serial);
}

void SendPartyRemoveMember(MessageBuffer& buffer, uint32_t serial) {
    sendPartySerial(buffer, 2, serial);
}

void SendPartyPrivateMessage(MessageBuffer& buffer, uint32_t member, std::u16string_view text) {
    // Used here as the head of a longer message: after the action and the serial the message is
    // still open, and the text is appended to the same buffer.
    sendPartySerial(buffer, 3, member);
    writeBigEndianText(buffer, text, kPartyPrivateTextUnits);
}

void SendPartyMessage(MessageBuffer& buffer, std::u16string_view text) {
    beginParty(buffer, 4);
    writeBigEndianText(buffer, text, kPartyTextUnits);
}

void SendPartyCanLoot(MessageBuffer& buffer, uint8_t canLoot) {
    beginParty(buffer, 6);
    Packet::WriteByte(buffer, canLoot);
}

// Accepting takes two messages, action 8 with the inviter and action 6 with the loot flag. Each
// half begins a message of its own, which is why the caller passes two separate buffers.
void SendPartyAccept(MessageBuffer& accept, MessageBuffer& canLoot, uint32_t inviter, uint8_t canLootFlag) {
    sendPartySerial(accept, 8, inviter);
    SendPartyCanLoot(canLoot, canLootFlag);
}

void SendPartyDecline(MessageBuffer& buffer, uint32_t inviter) {
    sendPartySerial(buffer, 9, inviter);
}

void SendQuestArrowClick(MessageBuffer& buffer, uint8_t button) {
    beginExtended(buffer, kQuestArrowSubCommand);
    Packet::WriteByte(buffer, button);
}

void SendWresDisarm(MessageBuffer& buffer) {
    // The sub-command is the whole body, so nothing follows it.
    beginExtended(buffer, kDisarmSubCommand);
}

void SendWresStun(MessageBuffer& buffer) {
    beginExtended(buffer, kStunSubCommand);
}

void SendCloseStatusGump(MessageBuffer& buffer, uint32_t mobile) {
    beginExtended(buffer, kCloseStatusSubCommand);
    Packet::WriteLong(buffer, mobile);
}

} // namespace PacketManager
