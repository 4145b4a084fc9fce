// Handlers of chat, help queue, profile and unicode speech. Those named in the catalogue without
// their own code yet consume their message without effect.
#include "chat/chat_conference.h"
#include "chat/chat_help_queue.h"
#include "core/report_log.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/speech_display.h"
#include "windows/windows_profile_gump.h"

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

// The chat's strings fit 1023 units and their terminator.
constexpr size_t kMaxChatUnits = 1023;

// A zero-terminated big-endian string: one that runs to the end of the message ends there, and
// one longer than its buffer is cut with a warning. An odd last byte is no unit.
std::u16string readChatString(ByteReader& r, const char* where) {
    std::u16string out;
    bool cut = false;
    while (r.Remaining() >= 2) {
        const char16_t unit = static_cast<char16_t>(r.ReadU16BE());
        if (unit == 0) break;
        if (out.size() < kMaxChatUnits)
            out.push_back(unit);
        else
            cut = true;
    }
    if (cut) VHReport::warning("%s: a chat string longer than %zu units was cut.\n", where, kMaxChatUnits);
    return out;
}

// The profile's 8-bit title up to its zero or the message's end, cut at the chat strings' limit.
std::string readTitle(ByteReader& r, const char* where) {
    std::string out;
    while (r.Remaining() > 0) {
        const char c = static_cast<char>(r.ReadU8());
        if (c == 0) break;
        if (out.size() < kMaxChatUnits) out.push_back(c);
    }
    if (out.size() == kMaxChatUnits) VHReport::warning("%s: the title may have been cut.\n", where);
    return out;
}

// Four bytes of which three letters count, kept terminated.
std::array<char, kLanguageBytes> languageOf(std::span<const uint8_t> field) {
    std::array<char, kLanguageBytes> code{};
    copyField(field, code);
    return code;
}

constexpr size_t kCustomerNameField = 32;
constexpr size_t kServerNameField = 64;

// A counted 8-bit name cut to its field less the terminator; a count past the message fails the
// reader.
std::string readCountedName(ByteReader& r, size_t field, bool* cut) {
    const std::span<const uint8_t> bytes = r.ReadBytes(r.ReadU8());
    std::string out;
    for (const uint8_t b : bytes) {
        if (b == 0) break;
        out.push_back(static_cast<char>(b));
    }
    if (out.size() > field - 1) {
        out.resize(field - 1);
        *cut = true;
    }
    return out;
}

} // namespace

bool ReadHelpCall(std::span<const uint8_t> message, HelpCall* call) {
    constexpr const char* kWhere = "PacketManager::HandleGlobalQueueList";
    ByteReader r = Packet::Fields(message);
    r.Skip(4);
    HelpCall c;
    bool cut = false;
    c.callId = r.ReadU32BE();
    c.secondNumber = r.ReadU32BE();
    c.firstNumber = r.ReadU32BE();
    c.customer = r.ReadU32BE();
    c.customerName = readCountedName(r, kCustomerNameField, &cut);
    c.kept = r.ReadU16BE();
    c.serverName = readCountedName(r, kServerNameField, &cut);
    c.age = r.ReadU32BE();
    c.facet = r.ReadU16BE();
    c.x = r.ReadU32BE();
    c.y = r.ReadU32BE();
    c.z = static_cast<int32_t>(r.ReadU32BE());
    c.volume = r.ReadU32BE();
    c.rank = r.ReadU32BE();
    c.keptToo = r.ReadU32BE();
    c.type = r.ReadU32BE();
    c.sameServer = r.ReadU8();
    const std::span<const uint8_t> language = r.ReadBytes(3);
    const uint16_t textUnits = r.ReadU16BE();
    const std::span<const uint8_t> text = r.ReadBytes(size_t{textUnits} * 2);
    if (!r.Ok()) {
        VHReport::warning("%s: a call of %zu bytes whose lengths run past the message; dropped.\n", kWhere,
                          message.size());
        return false;
    }
    if (cut) VHReport::warning("%s: a name longer than its field was cut.\n", kWhere);
    for (const uint8_t b : language)
        if (b != 0) c.language.push_back(static_cast<char>(b));
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        c.text.push_back(static_cast<char16_t>(text[i] | (text[i + 1] << 8)));
    *call = std::move(c);
    return true;
}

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

void PacketManager::HandleChatMessage(std::span<const uint8_t> message) {
    constexpr const char* kWhere = "PacketManager::HandleChatMessage";
    ByteReader r = Packet::Fields(message);
    const uint16_t type = r.ReadU16BE();
    const std::span<const uint8_t> language = r.ReadBytes(kLanguageBytes);
    if (!r.Ok()) {
        Packet::ReportShort(message, kWhere);
        return;
    }
    const std::u16string first = readChatString(r, kWhere);
    const std::u16string second = readChatString(r, kWhere);
    ApplyChatControl(type, languageOf(language).data(), first, second);
}

void PacketManager::HandleChatText(std::span<const uint8_t> message) {
    constexpr const char* kWhere = "PacketManager::HandleChatText";
    ByteReader r = Packet::Fields(message);
    const std::span<const uint8_t> language = r.ReadBytes(kLanguageBytes);
    const uint16_t type = r.ReadU16BE();
    if (!r.Ok()) {
        Packet::ReportShort(message, kWhere);
        return;
    }
    const std::u16string text = readChatString(r, kWhere);
    ApplyChatText(languageOf(language).data(), type, text);
}

// The server's 0xB5 says nothing the client acts on.
void PacketManager::HandleOpenChat(std::span<const uint8_t>) {}

void PacketManager::HandleProfile(std::span<const uint8_t> message) {
    constexpr const char* kWhere = "PacketManager::HandleProfile";
    ByteReader r = Packet::Fields(message);
    const uint32_t serial = r.ReadU32BE();
    if (!r.Ok()) {
        Packet::ReportShort(message, kWhere);
        return;
    }
    const std::string title = readTitle(r, kWhere);
    const std::u16string fixedText = readChatString(r, kWhere);
    const std::u16string profileText = readChatString(r, kWhere);
    ShowProfile(serial, title, fixedText, profileText);
}
void PacketManager::HandleGlobalQueueList(std::span<const uint8_t> message) {
    // The empty queue is told by the call id alone.
    ByteReader head = Packet::Fields(message);
    head.Skip(4);
    const uint32_t callId = head.ReadU32BE();
    if (!head.Ok()) {
        Packet::ReportShort(message, "PacketManager::HandleGlobalQueueList");
        return;
    }
    HelpCall call;
    if (callId == kNoHelpCall) {
        ShowHelpCall(call);
        return;
    }
    if (!ReadHelpCall(message, &call)) return;
    ShowHelpCall(call);
}

void PacketManager::HandleGlobalQueueCount(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    const uint32_t count = r.ReadU32BE();
    if (!r.Ok()) {
        Packet::ReportShort(message, "PacketManager::HandleGlobalQueueCount");
        return;
    }
    ShowGlobalQueueCount(count);
}
