// The words of conference chat: the "chat" section, its placeholders, the command table that maps
// typed words to action codes, and the messages the client sends.
#include "chat/chat_conference.h"

#include "core/language_manager.h"
#include "core/language_section.h"
#include "net/client_sock.h"
#include "net/packet_send.h"

#include <array>

namespace {

// The default sender, used while no send service is installed; without a connection the message is
// dropped.
void sendOnGameConnection(std::span<const uint8_t> message) {
    if (g_pClientSock != nullptr) g_pClientSock->Send(message);
}

// Each pointer is null until installed, and every use below checks for that first.
ConferenceChatServices g_services;

struct CommandEntry {
    int32_t entry;
    char16_t action;
};

// In this order: an earlier word that starts a later one wins.
constexpr std::array<CommandEntry, 29> kCommands = {{
    {65, u'b'}, {66, u'c'}, {67, u'd'}, {68, u'e'}, {69, u'f'}, {70, u'g'}, {71, u'h'}, {72, u'i'},
    {73, u'j'}, {74, u'k'}, {75, u'l'}, {76, u'm'}, {77, u'n'}, {78, u'o'}, {79, u'p'}, {80, u'q'},
    {81, u'r'}, {82, u's'}, {83, u't'}, {84, u'u'}, {85, u'v'}, {86, u'w'}, {87, u'x'}, {88, u'y'},
    {89, u'z'}, {90, u'A'}, {92, u'z'}, {93, u'z'}, {0, 0},
}};

// Folds A to Z only; any other letter, accented ones included, has to match exactly.
char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// An empty word would match any text; MatchChatCommand keeps such words out by their length.
bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(word[i])) return false;
    return true;
}

} // namespace

void SetConferenceChatServices(const ConferenceChatServices& services) {
    g_services = services;
}

// A missing section and a missing entry both give an empty string, which MatchChatCommand skips.
std::u16string GetChatText(int32_t entry) {
    const LanguageSection* section = LanguageManager::loadSection(
        "chat", LanguageManager::getUserLanguageCodeString(), "chat", false, false, false);
    if (section == nullptr) return {};
    const std::u16string* text = section->getStr(entry, true);
    return text != nullptr ? *text : std::u16string();
}

// For example, "%1 left %2" with "Ann" and "Hall" gives "Ann left Hall", with start 0 and end 3.
// Inserted text is not scanned again, so a "%" inside a name stays as it is.
std::u16string FormatChatText(std::u16string_view pattern, std::u16string_view first,
                              std::u16string_view second, int32_t* start, int32_t* end) {
    std::u16string out;
    if (start != nullptr) *start = -1;
    if (end != nullptr) *end = -1;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A "%" at the very end has no character after it and is copied literally.
        if (pattern[i] != u'%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        ++i;
        if (pattern[i] == u'1') {
            // Only the first "%1" sets the place; later ones are replaced without moving it. Both
            // values stay -1 if the pattern has none.
            if (start != nullptr && *start < 0) {
                *start = static_cast<int32_t>(out.size());
                *end = static_cast<int32_t>(out.size() + first.size());
            }
            out += first;
        } else {
            out += second;
        }
    }
    return out;
}

ChatCommand MatchChatCommand(std::u16string_view typed) {
    for (const CommandEntry& command : kCommands) {
        // The zero entry ends the table.
        if (command.entry == 0) break;
        std::u16string word = GetChatText(command.entry);
        // The entry's last character is no part of the word; an entry that short matches nothing.
        if (word.size() < 2) continue;
        // An entry "/join?" leaves the word "/join", so "/JOIN Hall" matches with the argument
        // "Hall".
        word.pop_back();
        if (!startsWithIgnoringCase(typed, word)) continue;
        std::u16string_view rest = typed.substr(word.size());
        // Drops a single space after the word; further spaces stay in the argument. The space is
        // not required, so text directly following the word becomes the argument too.
        if (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
        return {command.action, std::u16string(rest)};
    }
    // No word matched: the text goes out whole as ordinary talk, under the same action that
    // ChatCommand starts with.
    return {u'a', std::u16string(typed)};
}

// An installed send service replaces the default sender rather than adding to it.
void SendChatCommand(char16_t action, std::u16string_view argument) {
    MessageBuffer message;
    PacketManager::SendChatCommand(message, LanguageManager::getUserLanguageCodeString(), action, argument);
    (g_services.send != nullptr ? g_services.send : sendOnGameConnection)(message.Bytes());
}

void SendOpenChat(std::u16string_view name) {
    // Without an installed check the request goes ahead; a check that says no ends it silently.
    if (g_services.canOpenChat != nullptr && !g_services.canOpenChat()) return;
    MessageBuffer message;
    PacketManager::SendOpenChat(message, name);
    (g_services.send != nullptr ? g_services.send : sendOnGameConnection)(message.Bytes());
}

// False tells the caller that no translated line will follow.
bool RequestChatTranslation(const char16_t* name, const char16_t* text, const char* language) {
    return g_services.requestTranslation != nullptr && g_services.requestTranslation(name, text, language);
}
