// Handlers of chat, help queue, profile and unicode speech. Those named in the catalogue without
// their own code yet consume their message without effect.
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/speech_display.h"

#include <algorithm>

namespace {

constexpr size_t kLanguageBytes = 4;
constexpr size_t kNameBytes = 30;

SpeechDisplay g_SpeechDisplay = nullptr;

// A field of 8-bit text up to its first zero, kept terminated in out.
template <size_t N> void copyField(std::span<const uint8_t> field, std::array<char, N>& out) {
    out.fill('\0');
    const size_t n = std::min(field.size(), N - 1);
    for (size_t i = 0; i < n && field[i] != 0; ++i) out[i] = static_cast<char>(field[i]);
}

} // namespace

void SetSpeechDisplay(SpeechDisplay display) {
    g_SpeechDisplay = display;
}

SpeechDisplay GetSpeechDisplay() {
    return g_SpeechDisplay;
}

bool ReadUnicodeSpeech(std::span<const uint8_t> message, UnicodeSpeechFields* fields) {
    ByteReader r = Packet::Fields(message);
    const uint32_t serial = r.ReadU32BE();
    const uint16_t graphic = r.ReadU16BE();
    const uint8_t type = r.ReadU8();
    const uint16_t hue = r.ReadU16BE();
    const uint16_t font = r.ReadU16BE();
    const std::span<const uint8_t> language = r.ReadBytes(kLanguageBytes);
    const std::span<const uint8_t> name = r.ReadBytes(kNameBytes);
    if (!r.Ok()) {
        Packet::ReportShort(message, "PacketManager::HandleUnicodeSpeech");
        return false;
    }
    fields->serial = serial;
    fields->graphic = graphic;
    fields->type = type;
    fields->hue = hue;
    fields->font = font;
    copyField(language, fields->language);
    copyField(name, fields->name);
    // A text without its zero unit ends with the message; an odd last byte is no unit.
    fields->text.clear();
    while (r.Remaining() >= 2 && fields->text.size() < kMaxSpeechUnits) {
        const char16_t unit = static_cast<char16_t>(r.ReadU16BE());
        if (unit == 0) break;
        fields->text.push_back(unit);
    }
    return true;
}

void PacketManager::HandleUnicodeSpeech(std::span<const uint8_t> message) {
    UnicodeSpeechFields fields;
    if (!ReadUnicodeSpeech(message, &fields)) return;
    if (g_SpeechDisplay != nullptr) g_SpeechDisplay(fields);
}

void PacketManager::HandleChatMessage(std::span<const uint8_t>) {}
void PacketManager::HandleChatText(std::span<const uint8_t>) {}
void PacketManager::HandleOpenChat(std::span<const uint8_t>) {}
void PacketManager::HandleProfile(std::span<const uint8_t>) {}
void PacketManager::HandleGlobalQueueList(std::span<const uint8_t>) {}
void PacketManager::HandleGlobalQueueCount(std::span<const uint8_t>) {}
