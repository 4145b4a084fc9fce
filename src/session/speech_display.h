// Where received unicode speech goes: the speech display of the application, which it installs at
// start-up. Until then speech is read and dropped.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The longest text a speech message brings, in units.
constexpr size_t kMaxSpeechUnits = 2048;

struct UnicodeSpeechFields {
    uint32_t serial = 0xFFFFFFFF;
    uint16_t graphic = 0;
    uint16_t type = 0;
    uint16_t hue = 0;
    uint16_t font = 0;
    // Three letters and a zero, as the message brings them, always terminated.
    std::array<char, 5> language{};
    // The 30-byte field, always terminated.
    std::array<char, 31> name{};
    // Host order, up to the message's zero unit or kMaxSpeechUnits.
    std::u16string text;
};

using SpeechDisplay = void (*)(const UnicodeSpeechFields& speech);
// Null puts the dropping back.
void SetSpeechDisplay(SpeechDisplay display);
SpeechDisplay GetSpeechDisplay();

// The fields of a 0xAE message; false, with a report, for a message too short for them.
bool ReadUnicodeSpeech(std::span<const uint8_t> message, UnicodeSpeechFields* fields);

struct HelpCall;
// A help-queue call (0xC3): false, with a report, when a length runs past the message.
bool ReadHelpCall(std::span<const uint8_t> message, HelpCall* call);

// The text of a localised id with its tab-separated arguments filled in; empty arguments leave the
// id's text as it is.
std::u16string LocalizedMessageText(int32_t id, const std::u16string& arguments);
// The affix before the text (flags 1, 3 and 5) or after it.
std::u16string AffixedText(const std::u16string& text, const std::string& affix, uint8_t flags);
