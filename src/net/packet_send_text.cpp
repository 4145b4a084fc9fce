/*
 * Builds the messages that carry text: commands, chat, speech, prompt and query replies, and
 * renames. Depending on the message, text goes out as bytes ended by a zero byte, as UTF-16 units
 * ended by a zero unit, or in a field of given width. Both speech forms start with
 * writeSpeechHeader, which begins the message itself; the other helpers append to one already
 * begun. The keyword form also packs its keyword ids into 12-bit values between the header and the
 * text.
 */
#include "net/packet_send.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t kLanguageBytes = 4;
// Set on top of the caller's mode to mark speech that carries keywords; SendUnicodeSpeechPlain
// sends the mode unchanged.
constexpr uint8_t kKeywordTypeBits = 0xC0;
// Used both as the mask for a single value and as the largest number of ids whose count still fits
// in twelve bits.
constexpr size_t kMaxKeywordValue = 0xFFF;

// The code's terminator is part of the field: at most three letters go out.
void writeLanguage(MessageBuffer& buffer, std::string_view language) {
    const size_t letters = std::min(language.size(), kLanguageBytes - 1);
    Packet::WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(language.data()), letters});
    // The loop starts at three or lower, so at least one zero is written: "ENU" gets one, "EN"
    // gets two, and an empty code becomes four zeros.
    for (size_t i = letters; i < kLanguageBytes; ++i) Packet::WriteByte(buffer, 0);
}

void writeSpeechHeader(MessageBuffer& buffer, uint8_t type, uint16_t hue, uint16_t font,
                       std::string_view language) {
    Packet::Begin(buffer, 0xAD);
    Packet::WriteByte(buffer, type);
    Packet::WriteShort(buffer, hue);
    Packet::WriteShort(buffer, font);
    writeLanguage(buffer, language);
}

void writeTerminated(MessageBuffer& buffer, std::string_view text) {
    Packet::WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    Packet::WriteByte(buffer, 0);
}

// 12-bit values, most significant nibble first: an even one starts a byte, an odd one finishes the
// byte its predecessor half filled.
void writeTwelveBitValues(MessageBuffer& buffer, std::span<const uint16_t> values) {
    // Holds the low nibble of an even value, already moved to the upper half of its byte, until
    // the next value completes it. The values 0x002, 0x123, 0x456 go out as 00 21 23 45 60.
    uint8_t half = 0;
    for (size_t k = 0; k < values.size(); ++k) {
        // Without the mask, bits above the twelfth would spill into the neighbour's nibble at the
        // OR below.
        const uint16_t v = values[k] & kMaxKeywordValue;
        if (k % 2 == 0) {
            Packet::WriteByte(buffer, static_cast<uint8_t>(v >> 4));
            half = static_cast<uint8_t>((v & 0xF) << 4);
        } else {
            Packet::WriteByte(buffer, static_cast<uint8_t>(half | (v >> 8)));
            Packet::WriteByte(buffer, static_cast<uint8_t>(v));
        }
    }
    // An odd number of values leaves a nibble waiting; it goes out with four zero bits behind it,
    // so what follows starts on a whole byte.
    if (values.size() % 2 == 1) Packet::WriteByte(buffer, half);
}

} // namespace

namespace PacketManager {

void SendTextCommand(MessageBuffer& buffer, uint8_t type, std::string_view text) {
    Packet::Begin(buffer, 0x12);
    Packet::WriteByte(buffer, type);
    writeTerminated(buffer, text);
}

void SendOpenChat(MessageBuffer& buffer, std::u16string_view name) {
    constexpr size_t kNameUnits = 30;
    Packet::Begin(buffer, 0xB5);
    Packet::WriteByte(buffer, 0);
    // Thirty units go out whatever the name's length, cut or filled with zeros. The extra zero
    // after the loop ends even a name that fills the field, for 31 units in all.
    for (size_t i = 0; i < kNameUnits; ++i)
        Packet::WriteShort(buffer, i < name.size() ? static_cast<uint16_t>(name[i]) : uint16_t{0});
    Packet::WriteShort(buffer, 0);
}

void SendChatCommand(MessageBuffer& buffer, std::string_view language, char16_t action,
                     std::u16string_view argument) {
    Packet::Begin(buffer, 0xB3);
    writeLanguage(buffer, language);
    // The action is sent as one unit directly before the argument, with no separator between them.
    Packet::WriteShort(buffer, static_cast<uint16_t>(action));
    for (const char16_t unit : argument) Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
    Packet::WriteShort(buffer, 0);
}

void SendEscalation(MessageBuffer& buffer, int32_t code, std::u16string_view text) {
    constexpr uint8_t kEscalate = 0xEF;
    // SendTextCommand begins the message and writes the code as terminated decimal digits; the
    // length and the text below extend that same message, so this call must come first.
    SendTextCommand(buffer, kEscalate, std::to_string(code));
    // The length is in bytes, two for each unit: "ok" gives 4.
    Packet::WriteShort(buffer, static_cast<uint16_t>(std::min<size_t>(text.size() * 2, 0xFFFE)));
    for (const char16_t unit : text) {
        // Low byte first, unlike the text written through WriteShort: unit 0x0416 goes out as 16
        // 04.
        Packet::WriteByte(buffer, static_cast<uint8_t>(unit & 0xFF));
        Packet::WriteByte(buffer, static_cast<uint8_t>(unit >> 8));
    }
}

void SendUnicodeSpeechPlain(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                            std::string_view language, std::u16string_view text) {
    writeSpeechHeader(buffer, mode, hue, font, language);
    for (const char16_t unit : text) Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
    Packet::WriteShort(buffer, 0);
}

void SendUnicodeSpeechKeywords(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                               std::string_view language, std::span<const uint16_t> keywords,
                               std::string_view utf8Text) {
    writeSpeechHeader(buffer, static_cast<uint8_t>(mode | kKeywordTypeBits), hue, font, language);
    // The count is a 12-bit value like the ids it counts.
    const std::span<const uint16_t> ids = keywords.first(std::min(keywords.size(), kMaxKeywordValue));
    std::vector<uint16_t> values;
    values.reserve(ids.size() + 1);
    // The count leads the list so that it is packed in the same stream as the ids. Ids 0x123 and
    // 0x456 give the values 2, 0x123, 0x456 and take five bytes; no ids at all give a lone zero
    // count in two bytes.
    values.push_back(static_cast<uint16_t>(ids.size()));
    values.insert(values.end(), ids.begin(), ids.end());
    writeTwelveBitValues(buffer, values);
    writeTerminated(buffer, utf8Text);
}

void SendPromptReply(MessageBuffer& buffer, uint32_t serial, uint32_t promptId, uint32_t type,
                     std::string_view text) {
    Packet::Begin(buffer, 0x9A);
    Packet::WriteLong(buffer, serial);
    Packet::WriteLong(buffer, promptId);
    Packet::WriteLong(buffer, type);
    writeTerminated(buffer, text);
}

void SendUnicodePromptReply(MessageBuffer& buffer, uint32_t serial, uint32_t promptId, uint32_t type,
                            std::string_view language, std::u16string_view text) {
    Packet::Begin(buffer, 0xC2);
    Packet::WriteLong(buffer, serial);
    Packet::WriteLong(buffer, promptId);
    Packet::WriteLong(buffer, type);
    writeLanguage(buffer, language);
    Packet::WriteWide(buffer, text);
}

void SendStringQueryResponse(MessageBuffer& buffer, uint32_t serial, uint16_t queryId, uint8_t result,
                             std::string_view text) {
    Packet::Begin(buffer, 0xAC);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, queryId);
    Packet::WriteByte(buffer, result);
    // The length includes the terminator: "yes" gives 4 and an empty answer gives 1.
    Packet::WriteShort(buffer, static_cast<uint16_t>(std::min<size_t>(text.size() + 1, kMaxMessageLength)));
    writeTerminated(buffer, text);
}

void SendRenameMobile(MessageBuffer& buffer, uint32_t serial, std::string_view name) {
    Packet::Begin(buffer, 0x75);
    Packet::WriteLong(buffer, serial);
    Packet::WriteText(buffer, name, kNameFieldWidth);
}

} // namespace PacketManager
