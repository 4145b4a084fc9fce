// Unicode speech: the speech the player sends, plain or keyword-encoded, and the display of the
// speech the server sends.
#include "app/app_unicode_speech.h"

#include "app/app_speech_filter.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "net/outgoing.h"
#include "render/render_display.h"
#include "session/speech_display.h"
#include "session/translation_client.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_journal.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns typed speech into one outgoing message and received speech into overhead or system text.
// On the way out, the text is trimmed and an emote is sent at once; other modes are first tried
// against the keyword table, and go out plain if nothing matched. On the way in, the text is
// filtered, routed by its kind and by whether its speaker exists, and may wait for a translation
// that comes back through a callback. The hooks must be installed before received speech arrives
// here.
constexpr int32_t kEmoteMode = 2;
constexpr uint32_t kNoSpeaker = 0xFFFFFFFF;

// The text's units up to its terminator or length, without trailing blanks.
std::u16string trimmedText(const char16_t* text, int32_t length) {
    std::u16string t;
    // The length is tested before the unit is read, so text[length] is not touched. Text of blanks
    // alone comes out empty.
    for (int32_t i = 0; i < length && text[i] != 0; ++i) t.push_back(text[i]);
    while (!t.empty() && t.back() == u' ') t.pop_back();
    return t;
}

std::string utf8Of(std::u16string_view text) {
    // Three bytes per unit is the most the encoder writes, plus its zero byte; the resize then
    // drops that zero. One unit U+00E9 gets 4 bytes of room and keeps 2.
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(UnicodeToUtf8Len(out.data(), text.data(), text.size()));
    return out;
}

bool isWordEdge(char c) {
    // The character classes take no negative values, and a UTF-8 byte from 0x80 up can be negative
    // as a char.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isspace(u) != 0 || std::ispunct(u) != 0;
}

bool endsWith(std::string_view text, std::string_view tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The match rules by the keyword's "*" marks; more than two never match.
bool keywordMatches(const std::string& text, const std::string& keyword) {
    // The place of the "*" is where other text may stand: "bank*" matches "bank please", "*bank"
    // matches "my bank", and "*bank*" matches "the bank!" but not "banker".
    const size_t stars = static_cast<size_t>(std::count(keyword.begin(), keyword.end(), '*'));
    switch (stars) {
    case 0:
        return text == keyword;
    case 1:
        if (keyword.front() == '*') return endsWith(text, std::string_view(keyword).substr(1));
        return text.starts_with(std::string_view(keyword).substr(0, keyword.size() - 1));
    case 2:
        return SpeechKeywordWordMatch(text.c_str(), keyword.c_str());
    default:
        return false;
    }
}

void displaySpeech(const UnicodeSpeechFields& s) {
    DisplayUnicodeSpeech(s.serial, s.graphic, s.type, s.hue, s.font, s.language.data(), s.name.data(),
                         s.text.c_str());
}

// Carries both values through the translation's single look argument; hue 53 with font 3 gives
// 0x00350003. ShowTranslatedBark takes them apart again.
uint32_t packLook(uint16_t hue, uint16_t font) {
    return static_cast<uint32_t>(hue) << 16 | font;
}

} // namespace

size_t UnicodeToUtf8Len(char* destination, const char16_t* source, size_t count) {
    size_t n = 0;
    auto put = [&](unsigned value) {
        if (destination != nullptr) destination[n] = static_cast<char>(value);
        ++n;
    };
    // Each unit is encoded by itself and a zero unit does not stop the loop. U+00E9 becomes C3 A9,
    // and U+20AC becomes E2 82 AC.
    for (size_t i = 0; i < count; ++i) {
        const unsigned u = source[i];
        if (u < 0x80) {
            put(u);
        } else if (u <= 0x7FF) {
            put(0xC0 | (u >> 6));
            put(0x80 | (u & 0x3F));
        } else {
            put(0xE0 | (u >> 12));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        }
    }
    if (destination != nullptr) destination[n] = '\0';
    return n;
}

bool SpeechKeywordWordMatch(const char* text, const char* keyword) {
    const size_t keywordLength = std::strlen(keyword);
    // A shorter keyword has no middle to look for, and the subtraction below would wrap for a
    // length under 2.
    if (keywordLength < 3) return false;
    const std::string_view word(keyword + 1, keywordLength - 2);
    const std::string_view t(text);
    // A hit inside a longer word does not end the search. For "*bank*" in "banker bank", the hit
    // at 0 fails on the following "e", and the one at 7 ends the text and counts.
    for (size_t at = t.find(word); at != std::string_view::npos; at = t.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool startsWord = at == 0 || isWordEdge(t[at - 1]);
        const bool endsWord = end == t.size() || isWordEdge(t[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

bool SendUnicodeSpeechKeywords(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return false;
    const std::u16string typed = trimmedText(text, length);
    const std::string utf8 = utf8Of(typed);
    // The lowered copy serves the matching alone; the message keeps the player's capitals. The
    // table's text is compared as it stands, so its keywords have to be in lower case.
    std::string lower = utf8;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::vector<uint16_t> ids;
    for (const SpeechKeyword& keyword : CApp::g_SpeechKeywords) {
        // An empty keyword has no "*" and would equal an empty speech, so it is passed over.
        if (!keyword.text.empty() && keywordMatches(lower, keyword.text)) ids.push_back(keyword.id);
    }
    if (ids.empty()) return false;
    // unique drops only neighbouring repeats, so the sort has to come first: 7, 2, 7 goes out as
    // 2, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    Outgoing().UnicodeSpeechKeywords(mode, ids, utf8);
    return true;
}

void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    const std::u16string typed = trimmedText(text, length);
    if (mode == kEmoteMode) {
        Outgoing().UnicodeSpeech(mode, u"*" + typed + u"*");
        return;
    }
    // True means that the keyword message has already gone out; sending on would say the text
    // twice.
    if (SendUnicodeSpeechKeywords(typed.c_str(), static_cast<int32_t>(typed.size()), mode)) return;
    Outgoing().UnicodeSpeech(mode, typed);
}

void FilterObscenityUnicode(std::span<char16_t> text) {
    // Index i stands for the same unit in both texts, with a blank for each unit outside ASCII.
    // The copy back relies on the narrow text keeping its length, and writes just the characters
    // the filter changed.
    std::string narrow(text.size(), ' ');
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) narrow[i] = static_cast<char>(text[i]);
    }
    const std::string before = narrow;
    FilterObscenityAscii(narrow);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80 && narrow[i] != before[i]) text[i] = static_cast<unsigned char>(narrow[i]);
    }
    FilterObscenity(text);
}

void DisplayUnicodeSpeech(uint32_t serial, uint16_t, uint16_t type, uint16_t hue, uint16_t font,
                          const char* language, const char* name, const char16_t* text) {
    if (name == nullptr || text == nullptr || DeathFadeCounter() != 0) return;
    std::u16string shown(text);
    if (g_ConfigOptions.obscenityFilter) FilterObscenityUnicode(shown);

    // Only the low byte decides, so type 0x0106 is handled as kind 6.
    const uint8_t kind = static_cast<uint8_t>(type);
    if (kind == 1 || kind == 5 || kind >= 10) return;
    CDynamicItem* speaker = CObjectManager::FindObject(serial);
    // Without a speaker there is nothing to hang the text on, so it becomes a system text. This
    // comes before the ignore test, which therefore affects overhead speech alone.
    if (speaker == nullptr || (kind == 6 && serial == kNoSpeaker)) {
        ShowUnicodeSystemText(hue, font, shown.c_str(), language);
        return;
    }
    if (IsSerialIgnored(serial)) return;

    switch (kind) {
    case 6:
        TextManager::SetSpeaker(kSpeechKindLabel, name);
        speaker->AddUnicodeOverheadText(shown.c_str(), hue, font, language, FindParentObjectGump(speaker));
        return;
    case 7:
        TextManager::SetSpeaker(kSpeechKindSpoken, name);
        speaker->ReplaceUnicodeOverheadText(shown.c_str(), hue, font, language, nullptr);
        return;
    default:
        break;
    }
    TextManager::SetSpeaker(kSpeechKindSpoken, name);
    // If the language is not accepted or the request returns -1, control falls through and the
    // untranslated text is shown.
    if (g_ConfigOptions.translationAutomatic && LanguageTranslationServer::setSourceLanguageCode(language)) {
        const int32_t id = LanguageTranslationServer::requestTranslation(
            nullptr, shown.c_str(), ShowTranslatedBark, packLook(hue, font), serial);
        // The translation shows it when it comes.
        if (id != -1) return;
    }
    speaker->AddUnicodeOverheadText(shown.c_str(), hue, font, language, nullptr);
}

void ShowTranslatedBark(uint32_t look, uint32_t serial, const char16_t*, const char16_t* text) {
    if (text == nullptr) return;
    // The speaker is looked up anew by serial, since it may have gone while the translation was
    // under way; the text is then dropped.
    CDynamicItem* speaker = CObjectManager::FindObject(serial);
    if (speaker == nullptr) return;
    TextManager::SetSpeaker(kSpeechKindSpoken, speaker->GetName().c_str());
    speaker->AddUnicodeOverheadText(text, static_cast<uint16_t>(look >> 16), static_cast<uint16_t>(look),
                                    LanguageTranslationServer::getUserLanguageCode(), nullptr);
}

namespace {

// A clicked text's translation shows in the hover hue and the bark font.
bool translateBark(const char* language, const char16_t* text, uint32_t serial) {
    constexpr uint16_t kTranslatedHue = 53;
    if (!LanguageTranslationServer::setSourceLanguageCode(language)) return false;
    const uint32_t look = packLook(kTranslatedHue, static_cast<uint16_t>(g_ConfigOptions.barkFontNumber));
    return LanguageTranslationServer::requestTranslation(nullptr, text, ShowTranslatedBark, look, serial) !=
           -1;
}

} // namespace

void InstallUnicodeSpeechDisplay() {
    SetSpeechDisplay(displaySpeech);
    SetBarkServices({.translate = translateBark});
}
