/*
 * Answers the client's chat requests with 0xB2 messages and keeps the chat name and whether the
 * player is in the Meadow in a DemoChat. Opening the chat sets the name and clears the membership,
 * a join sets it, and typed lines are answered only while it holds. Both requests are decoded by
 * units() and every answer is built by ChatControl().
 */
#include "shard/demo_chat.h"

#include "shard/demo.h"

namespace shard {

namespace {

constexpr size_t kOpenNameOffset = 2;
constexpr size_t kOpenNameUnits = 30;
constexpr size_t kCommandOffset = 7;
constexpr uint16_t kOpenWindow = 1005;
constexpr uint16_t kAddChannel = 1000;
constexpr uint16_t kJoined = 1009;
constexpr uint16_t kClearUsers = 1008;
constexpr uint16_t kAddUser = 1006;
constexpr uint16_t kUserLine = 37;

// Reads big-endian pairs, so 0x00 0x4D gives 'M', up to a zero unit, the limit or the end; a lone
// last byte is left out. A start beyond the end gives an empty text.
std::u16string units(std::span<const uint8_t> bytes, size_t from, size_t most) {
    std::u16string out;
    for (size_t i = from; i + 1 < bytes.size() && out.size() < most; i += 2) {
        const char16_t unit = char16_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0) break;
        out.push_back(unit);
    }
    return out;
}

// The speaker carries the same leading "0" as the names in the user list.
Message userLine(std::u16string_view speaker, std::u16string_view text) {
    return ChatControl(kUserLine, u"0" + std::u16string(speaker), text);
}

} // namespace

Message ChatControl(uint16_t type, std::u16string_view first, std::u16string_view second) {
    Message m(0xB2);
    m.U16(type).Text("enu", 4);
    for (const char16_t unit : first) m.U16(unit);
    m.U16(0);
    for (const char16_t unit : second) m.U16(unit);
    m.U16(0);
    return m;
}

std::vector<Message> DemoOpenChat(DemoChat& chat, std::span<const uint8_t> request) {
    chat.name = units(request, kOpenNameOffset, kOpenNameUnits);
    // The plain character name is widened one char at a time, which suits ASCII.
    if (chat.name.empty()) {
        for (const char* c = kDemoCharacter; *c != '\0'; ++c) chat.name.push_back(char16_t(*c));
    }
    chat.inMeadow = false;
    std::vector<Message> out;
    out.push_back(ChatControl(kOpenWindow, chat.name, u""));
    out.push_back(ChatControl(kAddChannel, kDemoChatChannel, u"0"));
    out.push_back(ChatControl(kAddChannel, kDemoChatSecondChannel, u"0"));
    return out;
}

std::vector<Message> DemoChatCommand(DemoChat& chat, std::span<const uint8_t> request) {
    // The text starts behind the id, two length bytes and the four bytes of the language code: 1 +
    // 2 + 4 = 7.
    const std::u16string command = units(request, kCommandOffset, 1023);
    if (command.empty()) return {};
    const char16_t action = command[0];
    const std::u16string argument = command.substr(1);
    std::vector<Message> out;
    if (action == u'b') {
        // The join command names the channel in quotes.
        if (argument.find(kDemoChatChannel) == std::u16string::npos) return {};
        chat.inMeadow = true;
        // The user list is cleared before the two names go in, so a repeated join does not list
        // them twice.
        out.push_back(ChatControl(kClearUsers, u"", u""));
        out.push_back(ChatControl(kJoined, kDemoChatChannel, u""));
        out.push_back(ChatControl(kAddUser, u"0" + std::u16string(kDemoChatBot), u""));
        out.push_back(ChatControl(kAddUser, u"0" + chat.name, u""));
        out.push_back(userLine(kDemoChatBot, kDemoChatGreeting));
    } else if (action == u'a' && chat.inMeadow && !argument.empty()) {
        out.push_back(userLine(chat.name, argument));
        out.push_back(userLine(kDemoChatBot, kDemoChatAnswer));
    } else if (action == u'X') {
        chat.inMeadow = false;
    }
    return out;
}

} // namespace shard
