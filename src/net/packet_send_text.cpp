#include "net/packet_send.h"

#include <algorithm>

namespace {

constexpr size_t kLanguageBytes = 4;

} // namespace

namespace PacketManager {

void SendTextCommand(MessageBuffer& buffer, uint8_t type, std::string_view text) {
    Packet::Begin(buffer, 0x12);
    Packet::WriteByte(buffer, type);
    Packet::WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    Packet::WriteByte(buffer, 0);
}

void SendUnicodeSpeechPlain(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                            std::string_view language, std::u16string_view text) {
    Packet::Begin(buffer, 0xAD);
    Packet::WriteByte(buffer, mode);
    Packet::WriteShort(buffer, hue);
    Packet::WriteShort(buffer, font);
    // The code's terminator is part of the field: at most three letters go out.
    const size_t letters = std::min(language.size(), kLanguageBytes - 1);
    Packet::WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(language.data()), letters});
    for (size_t i = letters; i < kLanguageBytes; ++i) Packet::WriteByte(buffer, 0);
    for (const char16_t unit : text) Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
    Packet::WriteShort(buffer, 0);
}

} // namespace PacketManager
