/*
 * Turns numbered commands into lines ending in CR LF for the second service, and acts on the slash
 * lines that come back. On the way out, SendConverted widens its text, and SendLine builds the
 * line through BuildLine and queues it on the socket; SendHelpEmail takes the same path with a
 * mail it has formatted. On the way in, HandleLine checks the line, picks a handler by its letter,
 * and the handler updates the messenger store, the kept game master or a window. Windows and names
 * are reached through one shared service table, so SetGMSServices has to run before those calls
 * have any effect.
 */
#include "chat/chat_gms_line.h"

#include "chat/chat_messenger_store.h"
#include "core/game_flags.h"
#include "core/report_log.h"
#include "net/gms_sock.h"

#include <algorithm>
#include <array>

namespace GMS {

uint32_t g_GMId = 0;
std::u16string g_GMName;

namespace {

// Starts with the callable defaults from the header, which is why the calls below need no null
// checks.
GMSServices g_services;

// With carriesText false, BuildLine leaves out the caller's text: command 9 gives "/s " and CR LF
// whatever text is passed.
struct Prefix {
    std::u16string_view text;
    bool carriesText;
};

// Indexed by command; any other number echoes.
constexpr std::array<Prefix, 16> kPrefixes{{
    {u"ECHO: ", true},
    {u"/g ", true},
    {u"/b ", false},
    {u"/a ", true},
    {u"/d ", true},
    {u"/v ", true},
    {u"/r ", true},
    {u"/x\r\n", true},
    {u"/o ", true},
    {u"/s ", false},
    {u"/i ", true},
    {u"/e ", true},
    {u"/m ", true},
    {u"/y ", false},
    {u"/j ", true},
    {u"/q ", true},
}};

// Each byte becomes one unit of the same value, with no UTF-8 decoding. The step through uint8_t
// keeps byte 0xE9 at 0x00E9; a signed char would otherwise extend to 0xFFE9.
std::u16string widen(std::string_view text) {
    std::u16string out;
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return out;
}

char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The decimal number at the start of the text, capped; the position after its digits.
uint32_t readNumber(std::u16string_view text, size_t& end) {
    // The cap is applied after each digit, so the 64-bit product cannot overflow however many
    // digits follow: "4294967300" gives 4294967295, and end still moves past all ten digits.
    uint64_t value = 0;
    end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        value = std::min<uint64_t>(value * 10 + (text[end++] - u'0'), UINT32_MAX);
    return static_cast<uint32_t>(value);
}

// A request during an open chat is ignored, so the current game master's number and name stay. The
// payload "77 Mira Vale" gives 77 and "Mira Vale"; without a space after the number the name is
// empty. Both are stored before askGMChat runs.
void handleGMRequest(std::u16string_view payload) {
    if (g_services.gmChatOpen()) return;
    size_t end = 0;
    g_GMId = readNumber(payload, end);
    const size_t space = payload.find(u' ', end);
    g_GMName = space == std::u16string_view::npos
                   ? std::u16string()
                   : std::u16string(payload.substr(space + 1, Messenger::kFieldUnits - 1));
    g_services.askGMChat();
}

// The new list is parsed and marked received before the views redraw, and the unread count is
// taken from that parsed list.
void handleMessageList(std::u16string_view payload) {
    Messenger::ResetMessageList();
    Messenger::ParseMessageList(payload);
    Messenger::g_MessageListState = Messenger::kReceived;
    Messenger::RedrawMessengerViews();
    if (Messenger::CountUnreadMessages() > 0) g_services.systemText(u"You have a new message.");
}

void handleSystemText(std::u16string_view line) {
    // Takes the whole line because this text starts at unit 3, one earlier than the payload of the
    // other commands. The start is clamped since substr throws when it lies past the end, as it
    // would for a bare "/k".
    std::u16string text(line.substr(std::min<size_t>(3, line.size())));
    // Without a line end the search gives npos, and the minimum keeps the full text.
    text.resize(std::min(text.find_first_of(u"\r\n"), text.size()));
    g_services.systemText(text.c_str());
}

void handleBody(std::u16string_view payload) {
    if (!g_services.messageListOpen()) return;
    const int32_t index = Messenger::StoreMessageBody(payload);
    if (index >= 0) g_services.bodyArrived(index);
}

} // namespace

void SetGMSServices(const GMSServices& services) {
    g_services = services;
}

const GMSServices& Services() {
    return g_services;
}

void BuildLine(std::u16string& out, int command, std::u16string_view text) {
    // The lower bound matters as much as the upper one: a negative command would otherwise index
    // before the table. Command 4 with "12" gives "/d 12" and CR LF.
    const Prefix& prefix =
        command >= 0 && command < static_cast<int>(kPrefixes.size()) ? kPrefixes[command] : kPrefixes[0];
    out += prefix.text;
    if (prefix.carriesText) out += text;
    out += u"\r\n";
    if (command == kGetMessageList) Messenger::g_MessageListState = Messenger::kRequested;
}

bool SendLine(int command, std::u16string_view text) {
    std::u16string line;
    // The prefix and line end take at most 8 units; the text is cut so that the line fits.
    BuildLine(line, command, text.substr(0, kMaxLineUnits - 8));
    if (g_pGMSSock == nullptr || !g_pGMSSock->connected()) {
        VHReport::warning("GMS::SendLine: the second service is not connected; command %d dropped.\n",
                          command);
        return false;
    }
    return g_pGMSSock->QueueString(line);
}

bool SendConverted(int command, std::string_view text) {
    return SendLine(command, widen(text));
}

void HandleLine(std::u16string_view line) {
    if (line.size() > kMaxIncomingUnits) {
        VHReport::warning("GMS::HandleLine: a line of %zu units is too long; dropped.\n", line.size());
        return;
    }
    if (line.size() < 2 || line[0] != u'/') {
        VHReport::warning("GMS::HandleLine: a line without a command; dropped.\n");
        return;
    }
    const char16_t command = lowerAscii(line[1]);
    // Units 2 and 3 are skipped unread, and a line of four units or fewer has an empty payload.
    const std::u16string_view payload = line.size() > 4 ? line.substr(4) : std::u16string_view();
    if (command == u'k') return handleSystemText(line);
    switch (command) {
    case u'h':
        if (!g_services.showPage(payload)) VHReport::message("GMS::HandleLine: a page for no web window.\n");
        return;
    case u'f':
        g_services.showPage(u"Cannot load the requested page.");
        return;
    case u'e':
        if (g_services.gmChatOpen()) g_services.endGMChat();
        return;
    case u'i':
        return handleGMRequest(payload);
    case u'm':
        if (g_services.gmChatOpen()) g_services.addGMChatLine(line);
        return;
    case u'p':
        Messenger::g_MessageListState = Messenger::kRequested;
        SendLine(kGetMessageList, {});
        return;
    case u'b':
        Messenger::ResetAddressBook();
        Messenger::ParseAddressBook(payload);
        return;
    case u's':
        return handleMessageList(payload);
    case u'r':
        return handleBody(payload);
    default:
        VHReport::warning("GMS::HandleLine: an unknown command; dropped.\n");
        return;
    }
}

std::u16string DisplayName(bool useAccountName) {
    if (useAccountName) return widen(g_services.accountName());
    const std::string shard = g_services.shardName();
    return widen(g_services.characterName() + " of " + (shard.empty() ? std::string("Nowhere") : shard));
}

std::u16string MessageText(std::u16string_view toAddress, std::u16string_view toName,
                           std::u16string_view toDescription, std::u16string_view senderId,
                           std::u16string_view displayName, std::u16string_view subject,
                           std::u16string_view body) {
    std::u16string text;
    text.append(u"To: <").append(toAddress).append(u"> \"").append(toName).append(u"\" (");
    text.append(toDescription).append(u")\r\n");
    text.append(u"From: <").append(senderId).append(u"@").append(kMailDomain).append(u"> \"");
    text.append(displayName).append(u"\"\r\n");
    text.append(u"Subject: ").append(subject).append(u"\r\n\r\n");
    text.append(body);
    return text;
}

void SendHelpEmail(const HelpEmail& mail) {
    // With any edit flag set nothing is sent here; the window receives the mail as it came, with
    // an empty senderId still empty.
    if (mail.editRecipient || mail.editSubject || mail.editBody) return g_services.openNewMessage(mail);
    const std::u16string sender =
        mail.senderId.empty() ? widen(std::to_string(g_PlayerSerial)) : mail.senderId;
    // The headers come first in the text, so when SendLine cuts it to 31992 units, an overlong
    // body loses its end.
    SendLine(kSendMessage, MessageText(mail.address, mail.name, u"dummy", sender,
                                       DisplayName(mail.useAccountName), mail.subject, mail.body));
}

} // namespace GMS
