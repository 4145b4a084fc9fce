/*
 * Builds the messages for a player's direct actions, such as walking, clicking, moving items and
 * switching war mode. Each public function begins a message in the caller's buffer with its own id
 * and then appends the fields one by one, so the order of the write calls is the layout and
 * swapping two of them changes the message. Several of the messages that consist of one serial
 * share sendSerial. No state is kept between calls and nothing is returned.
 */
#include "net/packet_send.h"

namespace {

// The messages that carry one serial and nothing else.
void sendSerial(MessageBuffer& buffer, uint8_t id, uint32_t serial) {
    Packet::Begin(buffer, id);
    Packet::WriteLong(buffer, serial);
}

} // namespace

namespace PacketManager {

void SendWalkRequest(MessageBuffer& buffer, uint8_t direction, uint8_t sequence, uint32_t walkKey) {
    Packet::Begin(buffer, 0x02);
    Packet::WriteByte(buffer, direction);
    Packet::WriteByte(buffer, sequence);
    Packet::WriteLong(buffer, walkKey);
}

void SendAttack(MessageBuffer& buffer, uint32_t serial) {
    sendSerial(buffer, 0x05, serial);
}

void SendDoubleClick(MessageBuffer& buffer, uint32_t serial) {
    sendSerial(buffer, 0x06, serial);
}

void SendPickUpItem(MessageBuffer& buffer, uint32_t serial, uint16_t amount) {
    Packet::Begin(buffer, 0x07);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, amount);
}

void SendDropItem(MessageBuffer& buffer, uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                  uint32_t container) {
    Packet::Begin(buffer, 0x08);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, x);
    Packet::WriteShort(buffer, y);
    // The cast keeps the bit pattern, so a negative z goes out in two's complement: -5 becomes
    // 0xFB.
    Packet::WriteByte(buffer, static_cast<uint8_t>(z));
    Packet::WriteLong(buffer, container);
}

void SendSingleClick(MessageBuffer& buffer, uint32_t serial) {
    sendSerial(buffer, 0x09, serial);
}

void SendEquipItem(MessageBuffer& buffer, uint32_t item, uint8_t layer, uint32_t mobile) {
    Packet::Begin(buffer, 0x13);
    Packet::WriteLong(buffer, item);
    Packet::WriteByte(buffer, layer);
    Packet::WriteLong(buffer, mobile);
}

void SendResyncRequest(MessageBuffer& buffer) {
    Packet::Begin(buffer, 0x22);
    // Both body bytes are constant; the request carries nothing from the caller.
    Packet::WriteByte(buffer, 0);
    Packet::WriteByte(buffer, 0);
}

void SendDeathAction(MessageBuffer& buffer, uint8_t action) {
    Packet::Begin(buffer, 0x2C);
    Packet::WriteByte(buffer, action);
}

void SendMobileQuery(MessageBuffer& buffer, uint8_t queryType, uint32_t serial) {
    Packet::Begin(buffer, 0x34);
    // The filler takes the first four bytes of the body, so the query type has to follow it and
    // not lead.
    Packet::WriteLong(buffer, kFillerWord);
    Packet::WriteByte(buffer, queryType);
    Packet::WriteLong(buffer, serial);
}

void SendSkillLock(MessageBuffer& buffer, uint16_t skill, uint8_t lock) {
    Packet::Begin(buffer, 0x3A);
    Packet::WriteShort(buffer, skill);
    Packet::WriteByte(buffer, lock);
}

void SendMobileNameRequest(MessageBuffer& buffer, uint32_t serial) {
    Packet::Begin(buffer, 0x98);
    Packet::WriteLong(buffer, serial);
}

void SendHelpRequest(MessageBuffer& buffer, uint8_t kind, std::string_view text) {
    constexpr uint32_t kTextBytes = 256;
    Packet::Begin(buffer, 0x9B);
    Packet::WriteByte(buffer, kind);
    Packet::WriteText(buffer, text, kTextBytes);
}

void SendObjectHelpRequest(MessageBuffer& buffer, uint32_t serial, uint8_t flag, std::string_view language) {
    constexpr size_t kLetters = 3;
    Packet::Begin(buffer, 0xB6);
    Packet::WriteLong(buffer, serial);
    Packet::WriteByte(buffer, flag);
    // Exactly three bytes go out, with no terminator: "ENU" fills the field, "EN" is followed by
    // one zero, and a longer code is cut. The index is tested before the read, so an empty view
    // gives three zeros.
    for (size_t i = 0; i < kLetters; ++i)
        Packet::WriteByte(buffer, i < language.size() ? static_cast<uint8_t>(language[i]) : 0);
}

void SendWarMode(MessageBuffer& buffer, bool war, std::array<uint8_t, 3> style) {
    Packet::Begin(buffer, 0x72);
    Packet::WriteByte(buffer, war ? 1 : 0);
    Packet::WriteBytes(buffer, style);
}

void SendPing(MessageBuffer& buffer, uint8_t value) {
    Packet::Begin(buffer, 0x73);
    Packet::WriteByte(buffer, value);
}

void SendUpdateRange(MessageBuffer& buffer, uint8_t range) {
    Packet::Begin(buffer, 0xC8);
    Packet::WriteByte(buffer, range);
}

// The block's size is part of the span's type, so the message has no length field for it and a
// caller must supply exactly kMapBlockBytes bytes.
void SendBlockChecksumMismatch(MessageBuffer& buffer, uint32_t blockNumber, uint16_t value,
                               std::span<const uint8_t, kMapBlockBytes> block) {
    Packet::Begin(buffer, 0xC5);
    Packet::WriteLong(buffer, blockNumber);
    Packet::WriteShort(buffer, value);
    Packet::WriteBytes(buffer, block);
}

} // namespace PacketManager
