// Handlers of speech and messages: ASCII speech, localised messages with arguments and with an affix,
// and the grouping and following notices. Every text field ends at its zero or at the message's end,
// whichever comes first.
#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/wide_string.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/session_services.h"
#include "session/speech_display.h"
#include "session/translation_client.h"
#include "windows/windows_journal.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Turns speech and notice messages into barks over objects, system lines or calls to the installed
// speech display. The three speech handlers read the same head through readHead and check the
// reader once the fixed fields are in, so the variable text after them may be empty. ASCII speech
// then goes to ShowAsciiSpeech, which picks the output by type, while both localised kinds build
// UTF-16 text and pass it to display. The group and follow handlers skip that path and put fixed
// texts over an object with noticeOver.
constexpr size_t kNameBytes = 30;
constexpr uint32_t kSystemSerial = 0xFFFFFFFF;
// The longest argument list of an affixed message, in units.
constexpr size_t kMaxAffixArguments = 512;
constexpr uint16_t kNoticeHue = 0;
constexpr uint16_t kNoticeFont = 3;

// The fields every speech message begins with.
struct SpeechHead {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t type = 0;
    uint16_t hue = 0;
    uint16_t font = 0;
};

// The reads must keep the order of the wire: 4 + 2 + 1 + 2 + 2 makes 11 bytes. Nothing is checked
// here, so the caller tests Ok() before it uses the result.
SpeechHead readHead(ByteReader& r) {
    SpeechHead h;
    h.serial = r.ReadU32BE();
    h.graphic = r.ReadU16BE();
    h.type = r.ReadU8();
    h.hue = r.ReadU16BE();
    h.font = r.ReadU16BE();
    return h;
}

// 8-bit text of the bytes up to the first zero.
std::string textUpToZero(std::span<const uint8_t> bytes) {
    // Without a zero, find gives the end and the whole span is the text, as with a name that fills
    // all its 30 bytes.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

// UTF-16 units from the reader to a zero unit, the message's end or max units; an odd last byte is
// no unit.
std::u16string unitsUpToZero(ByteReader& r, bool bigEndian, size_t max) {
    std::u16string out;
    // The zero unit is consumed but not stored. Reaching max stops the loop with the rest still
    // unread.
    while (r.Remaining() >= 2 && out.size() < max) {
        const char16_t unit = static_cast<char16_t>(bigEndian ? r.ReadU16BE() : r.ReadU16LE());
        if (unit == 0) break;
        out.push_back(unit);
    }
    return out;
}

// The user's language as the three letters and the zero that speech carries.
std::array<char, 5> userLanguage() {
    // The zero fill supplies the terminator: strncpy copies at most 3 characters and adds no zero
    // after a code of three or more. A null code leaves the array all zeros.
    std::array<char, 5> code{};
    if (const char* user = LanguageTranslationServer::getUserLanguageCode())
        std::strncpy(code.data(), user, 3);
    return code;
}

// The serial is passed apart from the head so that an affixed message can be shown under serial 0
// while its graphic, type, hue and font still come from the head. The text is taken by value and
// moved on.
void display(const SpeechHead& h, uint32_t serial, const std::string& name, std::u16string text) {
    const SpeechDisplay show = GetSpeechDisplay();
    if (show == nullptr) return;
    UnicodeSpeechFields speech;
    speech.serial = serial;
    speech.graphic = h.graphic;
    speech.type = h.type;
    speech.hue = h.hue;
    speech.font = h.font;
    speech.language = userLanguage();
    std::strncpy(speech.name.data(), name.c_str(), speech.name.size() - 1);
    speech.text = std::move(text);
    show(speech);
}

// Accepts null, so the callers can pass the player without a check of their own.
void noticeOver(CObj* object, const char* text) {
    if (object != nullptr) object->AddBark(text, kNoticeHue, kNoticeFont, nullptr, 0);
}

} // namespace

// Arguments are filled in only when there are some; otherwise the looked-up text is returned as it
// is. A null result becomes an empty string, since a std::u16string must not be built from null.
std::u16string LocalizedMessageText(int32_t id, const std::u16string& arguments) {
    WideString text;
    LanguageManager::GetString(text, id);
    if (!arguments.empty()) LanguageManager::FormatString(text, arguments.c_str(), id);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

// Only the lowest bit decides the side: flags 0, 2 and 4 put the affix behind the text, 1, 3 and 5
// in front of it.
std::u16string AffixedText(const std::u16string& text, const std::string& affix, uint8_t flags) {
    const std::u16string wide(affix.begin(), affix.end());
    return (flags & 1) != 0 ? wide + text : text + wide;
}

void PacketManager::ShowAsciiSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t hue, uint16_t font,
                                    const char* name, const char* text) {
    const SessionAppServices& app = SessionApp();
    if (name == nullptr || text == nullptr || app.speechHidden()) return;
    // The filter writes in place, so it works on a copy, and the span's fixed size means it cannot
    // lengthen the text. Every branch below shows this copy.
    std::string shown = text;
    if (g_ConfigOptions.obscenityFilter) app.filterObscenity(std::span<char>(shown.data(), shown.size()));

    // The system serial is not looked up, so it leaves speaker null, and the bark types then fall
    // back to a system line.
    CDynamicItem* speaker = serial != kSystemSerial ? CObjectManager::FindObject(serial) : nullptr;
    const auto systemLine = [&] { ShowSystemText(hue, font, shown.c_str()); };
    switch (type) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
        if (speaker == nullptr) return systemLine();
        if (app.isSerialIgnored(serial)) return;
        TextManager::SetSpeaker(kSpeechKindSpoken, name);
        // Type 7 replaces the barks the speaker already has, where the other types of this group
        // add one more.
        if (type == 7) return speaker->ReplaceBarks(shown.c_str(), hue, font, nullptr);
        return speaker->AddBark(shown.c_str(), hue, font, nullptr, type == 10 ? 1 : 0);
    case 1: {
        // This type needs no speaker object, so the name goes into the line itself: "Tom" and "hi"
        // give "Tom: hi".
        const std::string line =
            serial == kSystemSerial ? "[System]: " + shown : std::string(name) + ": " + shown;
        ShowSystemText(hue, font, line.c_str());
        return;
    }
    case 6:
        if (speaker == nullptr) return systemLine();
        if (app.isSerialIgnored(serial)) return;
        TextManager::SetSpeaker(kSpeechKindLabel, name);
        speaker->AddBark(shown.c_str(), hue, font, FindParentObjectGump(speaker), 0);
        return;
    default:
        return;
    }
}

void PacketManager::HandleAsciiSpeech(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const SpeechHead h = readHead(r);
    const std::string name = textUpToZero(r.ReadBytes(kNameBytes));
    // Checked before the text is read: 11 bytes of head and 30 of name are required, the text is
    // not.
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAsciiSpeech");
    const std::string text = textUpToZero(r.ReadBytes(r.Remaining()));
    ShowAsciiSpeech(h.serial, h.graphic, h.type, h.hue, h.font, name.c_str(), text.c_str());
}

void PacketManager::HandleLocalizedMessage(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const SpeechHead h = readHead(r);
    const uint32_t id = r.ReadU32BE();
    const std::string name = textUpToZero(r.ReadBytes(kNameBytes));
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleLocalizedMessage");
    // These arguments are little-endian, unlike those of HandleLocalizedAffix, which are
    // big-endian.
    const std::u16string arguments = unitsUpToZero(r, false, kMaxMessageLength);
    // Without a display no text is looked up.
    if (GetSpeechDisplay() == nullptr) return;
    display(h, h.serial, name, LocalizedMessageText(static_cast<int32_t>(id), arguments));
}

void PacketManager::HandleLocalizedAffix(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const SpeechHead h = readHead(r);
    const uint32_t id = r.ReadU32BE();
    const uint8_t flags = r.ReadU8();
    const std::string name = textUpToZero(r.ReadBytes(kNameBytes));
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleLocalizedAffix");
    // A view of the unread bytes that does not move the reader, so the affix has to be skipped
    // separately.
    const std::span<const uint8_t> rest = r.Bytes().subspan(r.Position());
    const std::string affix = textUpToZero(rest);
    // The affix's zero, when the message holds one, comes before the arguments.
    r.Skip(std::min(affix.size() + 1, rest.size()));
    const std::u16string arguments = unitsUpToZero(r, true, kMaxAffixArguments);
    if (flags > 5 || GetSpeechDisplay() == nullptr) return;
    const std::u16string text =
        AffixedText(LocalizedMessageText(static_cast<int32_t>(id), arguments), affix, flags);
    // Flags 2 and 3 detach the line from its speaker by giving serial 0; with 3 the affix also
    // comes first. The other accepted values keep the serial of the head.
    display(h, flags == 2 || flags == 3 ? 0 : h.serial, name, text);
}

void PacketManager::HandleGroup(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const uint32_t first = r.ReadU32BE();
    const uint32_t second = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleGroup");
    CPlayerMobile* player = g_pPlayerObject.get();
    // With first at 0, second is a result code and not a serial: 0 and 1 each have their own
    // notice over the player.
    if (first == 0 && second == 0) return noticeOver(player, "Illegal group.");
    if (first == 0 && second == 1) return noticeOver(player, "Removed from group.");
    // The notice appears over the other member, and only when the player's own serial comes first
    // and second names a known mobile.
    if (player != nullptr && first == player->GetSerial()) {
        CDynamicItem* other = CObjectManager::FindObject(second);
        if (other != nullptr && other->IsMobile()) noticeOver(other, "Now grouped.");
    }
}

void PacketManager::HandleFollow(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    const uint32_t follower = r.ReadU32BE();
    const uint32_t followed = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleFollow");
    CPlayerMobile* player = g_pPlayerObject.get();
    if (follower == 0 || followed == 0) {
        noticeOver(player, "No longer following.");
        if (player != nullptr) player->StopFollowing();
    }
    CDynamicItem* target = CObjectManager::FindObject(followed);
    // A serial with no object here gets neither the notice nor a call to Follow.
    if (target == nullptr) return;
    noticeOver(target, "Now following.");
    if (player != nullptr) player->Follow(followed);
}
