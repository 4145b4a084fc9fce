/*
 * Builds the messages of the login sequence: account and game server login, server choice,
 * creating, playing and deleting a character, logging out and describing the machine. Each
 * function begins its message and appends the fields in layout order. Creating and playing a
 * character share writeLoginBlock, which puts the same 30 bytes right behind the name in both
 * messages.
 */
#include "net/packet_send.h"

namespace {

// The full size of the block; the closing run of zeros in writeLoginBlock is computed from it.
constexpr uint32_t kLoginBlockBytes = 30;

void writeZeros(MessageBuffer& buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Packet::WriteByte(buffer, 0);
}

// Appends to a message that has already been begun. The parts before the last run take 5 + 2 + 3 +
// 4 = 14 bytes, which leaves 30 - 14 = 16 zeros. A new field must be added to that 14 as well, or
// the block grows and every field behind it shifts.
void writeLoginBlock(MessageBuffer& buffer, const LoginBlock& block) {
    writeZeros(buffer, 5);
    // The maps mask is the one little-endian field of the block.
    Packet::WriteByte(buffer, static_cast<uint8_t>(block.installedMaps));
    // Low byte first: a mask of 0x0103 goes out as 03, then 01.
    Packet::WriteByte(buffer, static_cast<uint8_t>(block.installedMaps >> 8));
    writeZeros(buffer, 3);
    // Automatic play puts a zero in this field but still writes its four bytes, so the block keeps
    // its length.
    Packet::WriteLong(buffer, block.automaticPlay ? 0 : block.clientLogin);
    writeZeros(buffer, kLoginBlockBytes - 14);
}

} // namespace

namespace PacketManager {

void SendCreateCharacter(MessageBuffer& buffer, std::string_view name, const LoginBlock& block,
                         const CreationValues& values) {
    Packet::Begin(buffer, 0x00);
    Packet::WriteLong(buffer, kFillerWord);
    Packet::WriteShort(buffer, 0xFFFF);
    Packet::WriteShort(buffer, 0xFFFF);
    Packet::WriteByte(buffer, 0);
    Packet::WriteText(buffer, name, kNameFieldWidth);
    writeLoginBlock(buffer, block);
    Packet::WriteByte(buffer, values.flag);
    // No count precedes the attributes or the skills, so the sizes of these two containers decide
    // where the later fields fall.
    for (uint8_t attribute : values.attributes) Packet::WriteByte(buffer, attribute);
    for (const CreationSkill& skill : values.skills) {
        Packet::WriteByte(buffer, skill.id);
        Packet::WriteByte(buffer, skill.value);
    }
    // Only the first five appearance values go here; entries 5 and 6 close the message, behind the
    // local address.
    for (size_t i = 0; i < 5; ++i) {
        // With a nonzero flag, entry 3 is sent as zero. Its place is still filled, so entry 4 does
        // not move up.
        Packet::WriteShort(buffer, i == 3 && values.flag != 0 ? 0 : values.appearance[i]);
    }
    Packet::WriteByte(buffer, static_cast<uint8_t>(values.serverIndex));
    Packet::WriteByte(buffer, values.startLocation);
    Packet::WriteLong(buffer, values.slot);
    Packet::WriteLong(buffer, values.localAddress);
    Packet::WriteShort(buffer, values.appearance[5]);
    Packet::WriteShort(buffer, values.appearance[6]);
}

void SendLogOut(MessageBuffer& buffer) {
    Packet::Begin(buffer, 0x01);
    Packet::WriteLong(buffer, 0xFFFFFFFF);
}

void SendPlayCharacter(MessageBuffer& buffer, std::string_view name, const LoginBlock& block, uint32_t slot,
                       uint32_t localAddress) {
    Packet::Begin(buffer, 0x5D);
    Packet::WriteLong(buffer, kFillerWord);
    Packet::WriteText(buffer, name, kNameFieldWidth);
    writeLoginBlock(buffer, block);
    Packet::WriteLong(buffer, slot);
    Packet::WriteLong(buffer, localAddress);
}

void SendAccountLogin(MessageBuffer& buffer, std::string_view account, std::string_view password,
                      uint8_t nextLoginKey) {
    Packet::Begin(buffer, 0x80);
    Packet::WriteText(buffer, account, kNameFieldWidth);
    Packet::WriteText(buffer, password, kNameFieldWidth);
    Packet::WriteByte(buffer, nextLoginKey);
}

void SendDeleteCharacter(MessageBuffer& buffer, uint32_t slot, std::string_view password,
                         uint32_t localAddress) {
    Packet::Begin(buffer, 0x83);
    Packet::WriteText(buffer, password, kNameFieldWidth);
    Packet::WriteLong(buffer, slot);
    Packet::WriteLong(buffer, localAddress);
}

void SendGameServerLogin(MessageBuffer& buffer, uint32_t key, std::string_view account,
                         std::string_view password) {
    Packet::Begin(buffer, 0x91);
    Packet::WriteLong(buffer, key);
    Packet::WriteText(buffer, account, kNameFieldWidth);
    Packet::WriteText(buffer, password, kNameFieldWidth);
}

void SendSelectServer(MessageBuffer& buffer, uint16_t serverIndex) {
    Packet::Begin(buffer, 0xA0);
    Packet::WriteShort(buffer, serverIndex);
}

void SendSystemInfo(MessageBuffer& buffer, const SystemInfoFields& profile) {
    Packet::Begin(buffer, 0xA4);
    Packet::WriteByte(buffer, profile.processorType);
    Packet::WriteShort(buffer, profile.processorClock);
    Packet::WriteByte(buffer, profile.processorCount);
    Packet::WriteText(buffer, profile.display1, kSystemTextWidth);
    Packet::WriteText(buffer, profile.display2, kSystemTextWidth);
    Packet::WriteText(buffer, profile.modemManufacturer, kSystemTextWidth);
    Packet::WriteText(buffer, profile.modemDescription, kSystemTextWidth);
    Packet::WriteShort(buffer, profile.memoryMB);
    Packet::WriteShort(buffer, profile.partitionMB);
    // A negative bias is sent in two's complement: -60 becomes 0xFFFFFFC4.
    Packet::WriteLong(buffer, static_cast<uint32_t>(profile.timeZoneBias));
    // The last eight bytes are constant and take nothing from the profile.
    writeZeros(buffer, 8);
}

} // namespace PacketManager
