// The second service's line protocol, both ways: the lines the game-master chat and the messenger
// send, and the handling of the lines the service sends. Lines only go out over a connected
// second-service socket; any other line is reported and dropped, so no window shows it as sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace GMS {

enum Command : int {
    kEcho = 0,
    kGetPage = 1,
    kGetAddressBook = 2,
    kSetDescription = 3,
    kDeleteReceivedEntry = 4,
    kDeleteGivenEntry = 5,
    kGetBody = 6,
    kSendMessage = 7,
    kDeleteMessage = 8,
    kGetMessageList = 9,
    kAcceptGMChat = 10,
    kEndGMChat = 11,
    kGMChatLine = 12,
    kCloseMessageList = 13,
    kMarkRead = 14,
    kQuit = 15,
};

// An outgoing line holds at most this many units; its text is cut to fit.
constexpr size_t kMaxLineUnits = 32000;
// A longer incoming line is dropped whole.
constexpr size_t kMaxIncomingUnits = 30000;
// The messenger service's own mail domain, after the at sign of a sender address.
inline constexpr std::u16string_view kMailDomain = u"messenger.varenholt.net";
inline constexpr std::u16string_view kStartPage = u"http://messenger.varenholt.net/";

// Appends the command's prefix, its text (for the commands that carry one) and CR LF.
void BuildLine(std::u16string& out, int command, std::u16string_view text);
// Builds one line and queues it on the connected second-service socket; false (reported) when the
// socket is missing or not connected or the line does not fit its buffer.
bool SendLine(int command, std::u16string_view text);
// The same for an 8-bit text, widened first.
bool SendConverted(int command, std::string_view text);
// One line from the second service, without its zero unit.
void HandleLine(std::u16string_view line);

// The kept game master of the last "/i".
extern uint32_t g_GMId;
extern std::u16string g_GMName;

// The help mail of the game connection. With no edit flag set it goes out at once as command 7;
// otherwise the new-message window opens prefilled.
struct HelpEmail {
    bool editRecipient = false;
    bool editSubject = false;
    bool editBody = false;
    std::u16string address, name;
    bool useAccountName = false;
    std::u16string subject, body, title;
    // Empty: the player's serial.
    std::u16string senderId;
};
void SendHelpEmail(const HelpEmail& mail);

// The To, From and Subject lines, a blank line and the body of a command-7 message.
std::u16string MessageText(std::u16string_view toAddress, std::u16string_view toName,
                           std::u16string_view toDescription, std::u16string_view senderId,
                           std::u16string_view displayName, std::u16string_view subject,
                           std::u16string_view body);
// The account name, or the character name + " of " + the shard name ("Nowhere" without one).
std::u16string DisplayName(bool useAccountName);

// What the protocol asks of the rooms above it and of the messenger windows; harmless defaults (no
// window open: their lines are dropped).
struct GMSServices {
    std::string (*accountName)() = [] { return std::string(); };
    std::string (*characterName)() = [] { return std::string(); };
    std::string (*shardName)() = [] { return std::string(); };
    void (*systemText)(const char16_t* text) = [](const char16_t*) {};
    // "/h" and "/f": false when no web window is open.
    bool (*showPage)(std::u16string_view html) = [](std::u16string_view) { return false; };
    // "/i", "/e" and "/m".
    bool (*gmChatOpen)() = [] { return false; };
    void (*askGMChat)() = [] {};
    void (*endGMChat)() = [] {};
    void (*addGMChatLine)(std::u16string_view line) = [](std::u16string_view) {};
    // "/r" is only stored while the message-list window is open; it then opens the window that
    // asked for the body.
    bool (*messageListOpen)() = [] { return false; };
    void (*bodyArrived)(int32_t index) = [](int32_t) {};
    void (*openNewMessage)(const HelpEmail& mail) = [](const HelpEmail&) {};
};
void SetGMSServices(const GMSServices& services);
const GMSServices& Services();

} // namespace GMS
