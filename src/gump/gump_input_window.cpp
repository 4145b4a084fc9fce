// The speech line: typing, the modes its first characters choose, Enter, the keys it takes, and
// what it shows.
#include "gump/gump_input_window.h"

#include "core/config_file.h"
#include "core/game_flags.h"
#include "core/language_manager.h"
#include "core/report_log.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_window_services.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_font_manager.h"
#include "render/render_unicode_font.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_walk.h"

#include <algorithm>
#include <cctype>
#include <string>

// Turns typed characters into speech, party messages, shard commands or prompt answers. OnChar
// either switches the mode or hands the character to append, which refuses what cannot be drawn or
// would not fit. Enter then sends the line on, by the pending prompt first and by the mode
// otherwise, and clears it. Each visible change ends in Redraw, which passes Showing's prefix,
// text and hue to the gump. Speaking, shard connections and the party chat window are reached
// through callbacks in g_Services; one that is null leaves its action undone.
std::unique_ptr<CInputWindow> g_pInputWindow;

// A search must stop at code -1 before comparing words, as the last row's word is null. Codes 227
// to 236 must stay in step with the words 1 to 10, because the code less 227 is used as the
// member's index.
const std::array<SpeechCommand, 35> kSpeechCommands = {{
    {216, "con"},
    {217, "sw"},
    {218, "next"},
    {219, "done"},
    {238, "dis"},
    {10, "who"},
    {11, "where"},
    {20, "query"},
    {201, "fullscreen"},
    {199, "action"},
    {202, "helpme"},
    {203, "version"},
    {204, "a"},
    {220, "rem"},
    {221, "add"},
    {222, "quit"},
    {223, "accept"},
    {224, "decline"},
    {225, " "},
    {226, "list"},
    {227, "1"},
    {228, "2"},
    {229, "3"},
    {230, "4"},
    {231, "5"},
    {232, "6"},
    {233, "7"},
    {234, "8"},
    {235, "9"},
    {236, "10"},
    {237, "transworld"},
    {240, "exportcliloctiledata"},
    {241, "exporttiledataadvanced"},
    {242, "count"},
    {-1, nullptr},
}};

namespace {

constexpr uint16_t kCommandHue = 0x3E3;
constexpr uint16_t kPartyHue = 0x481;
constexpr uint16_t kMessageHue = 0;
constexpr int32_t kMessageFont = 3;
// The 8-bit line's glyphs are those of this font.
constexpr int32_t kAsciiGlyphFont = 3;
constexpr int32_t kPromptAnswerType = 1;
constexpr int32_t kCodeRemove = 220, kCodeAdd = 221, kCodeQuit = 222, kCodeAccept = 223, kCodeDecline = 224;
constexpr int32_t kCodeFirstMember = 227, kCodeLastMember = 236;
constexpr uint8_t kNextShardCommand = 218;
// Page Up ... Down walk in these directions.
constexpr int kKeyDirections[] = {1, 3, 5, 7, 6, 0, 2, 4};

SpeechLineServices g_Services;

SpeechLook look() {
    return g_Services.look != nullptr ? g_Services.look() : SpeechLook{};
}

uint16_t playerBody() {
    return g_pPlayerObject != nullptr ? g_pPlayerObject->GetBody() : 0;
}

uint32_t playerSerial() {
    return g_pPlayerObject != nullptr ? g_pPlayerObject->GetSerial() : 0;
}

bool inParty() {
    return IsGumpPartyMember(playerSerial());
}

// Entry index 0-9; false for an entry outside the list.
bool partyMember(int index, uint32_t* serial, std::string* name) {
    return GumpWindows().partyMember != nullptr && GumpWindows().partyMember(index, serial, name);
}

void clearPartyInvitation() {
    if (GumpWindows().clearPartyInvitation != nullptr) GumpWindows().clearPartyInvitation();
}

void say(const char* text) {
    ShowGumpSystemText(kMessageHue, kMessageFont, text);
}

// One unit per character, so that positions in it are positions in the line; units past 8 bits
// are no letters of a command word.
std::string asciiOf(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) out += u < 0x80 ? static_cast<char>(u) : '?';
    return out;
}

std::u16string widened(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The unsigned cast keeps byte 0xE9 at 0x00E9; where char is signed, a direct cast would give
    // 0xFFE9.
    for (const char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// The low byte of every unit: the 8-bit line keeps its characters so.
std::string narrowed(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) out += static_cast<char>(static_cast<uint8_t>(u));
    return out;
}

// The member number a line starts with (1-10, then a blank), or 0.
int memberNumber(std::u16string_view text) {
    // Reading stops after three digits, so a long number cannot overflow. "10 hi" gives 10, while
    // "7" with no blank, "0 hi" and "1234 hi" give 0.
    int n = 0;
    size_t i = 0;
    while (i < text.size() && i < 3 && text[i] >= u'0' && text[i] <= u'9') n = n * 10 + (text[i++] - u'0');
    if (i == 0 || i >= text.size() || text[i] != u' ') return 0;
    return n >= 1 && n <= kMaxPartyMembers ? n : 0;
}

// Talk sent to the party opens the window where the party's answers collect.
void openPartyChat() {
    if (g_Services.openPartyChat != nullptr) g_Services.openPartyChat();
}

void sendPartyText(std::u16string_view text) {
    MessageBuffer message;
    PacketManager::SendPartyMessage(message, text);
    SendOnMainConnection(message);
    openPartyChat();
}

void noteToSelf(std::u16string_view text) {
    say(("Note to self: " + narrowed(text)).c_str());
}

// The party rows that act, by their code; false when the row does not apply to the line.
bool runPartyCommand(int32_t code, std::u16string_view rest) {
    uint32_t inviter = 0;
    const bool invited = GumpWindows().partyInvitation != nullptr && GumpWindows().partyInvitation(&inviter);
    // Shows a refusal and drops the stored invitation with it, so that a later accept cannot
    // answer it.
    const auto told = [](const char* text) {
        say(text);
        clearPartyInvitation();
    };
    MessageBuffer message;
    switch (code) {
    case kCodeRemove:
        if (!inParty()) {
            told("You are not in a party.");
            return true;
        }
        PacketManager::SendPartyRemoveMember(message, 0);
        SendOnMainConnection(message);
        return true;
    case kCodeAdd: {
        const TargetCursor& cursor = GetTargetCursor();
        // While a target is being picked nothing is sent, yet the row counts as handled, so "add"
        // does not end up as party talk.
        if (cursor.active != nullptr && cursor.active()) return true;
        PacketManager::SendPartyAddMember(message, 0);
        SendOnMainConnection(message);
        return true;
    }
    case kCodeQuit:
        // Leaving uses the same packet as removing, with the player's own serial as the member.
        PacketManager::SendPartyRemoveMember(message, playerSerial());
        SendOnMainConnection(message);
        return true;
    case kCodeAccept:
    case kCodeDecline:
        if (invited) {
            if (code == kCodeAccept) {
                MessageBuffer canLoot;
                const uint8_t mayLoot =
                    GumpWindows().partyCanLoot != nullptr ? GumpWindows().partyCanLoot() : 0;
                // One call fills both buffers. The acceptance goes out first, then the looting
                // choice, which is 0 when no callback supplies it.
                PacketManager::SendPartyAccept(message, canLoot, inviter, mayLoot);
                SendOnMainConnection(message);
                SendOnMainConnection(canLoot);
            } else {
                PacketManager::SendPartyDecline(message, inviter);
                SendOnMainConnection(message);
            }
            clearPartyInvitation();
        } else if (inParty()) {
            told(code == kCodeAccept ? "You have already joined the party."
                                     : "Too late to decline, you are already in the party. Try /quit.");
        } else {
            told("No one has invited you to be in a party.");
        }
        return true;
    default:
        break;
    }
    // Only the member rows are left. Any other table word, such as "who", returns false, and the
    // caller treats the whole line as plain talk.
    if (code < kCodeFirstMember || code > kCodeLastMember) return false;
    if (!inParty()) {
        noteToSelf(rest);
        clearPartyInvitation();
        return true;
    }
    uint32_t member = 0;
    std::string name;
    // Code 229 looks up index 2, the third entry. With no such member the caller sends the whole
    // line, number included, to the party.
    if (!partyMember(code - kCodeFirstMember, &member, &name) || member == 0) return false;
    PacketManager::SendPartyPrivateMessage(message, member, rest);
    SendOnMainConnection(message);
    openPartyChat();
    return true;
}

} // namespace

void SetSpeechLineServices(const SpeechLineServices& services) {
    g_Services = services;
}

// Lower-cases the word and steps over just one blank after it, so "Accept  me" gives "accept" and
// leaves " me". At the end of the text the result points at the terminator, so callers can still
// turn it into a valid offset. The word pointer must not be null.
const char* GetNextWord(const char* source, std::string* word) {
    word->clear();
    if (source == nullptr) return source;
    while (*source == ' ' || *source == '\t') ++source;
    while (*source != '\0' && *source != ' ' && *source != '\t')
        *word += static_cast<char>(std::tolower(static_cast<unsigned char>(*source++)));
    if (*source == ' ' || *source == '\t') ++source;
    return source;
}

CInputWindow::CInputWindow() {
    VHReport::message("CInputWindow::CInputWindow(): begin.\n");
}

bool CInputWindow::unicodeLine() const {
    return g_ConfigOptions.unicodeSpeech;
}

void CInputWindow::SetMode(int mode) {
    mode_ = mode;
}

// Cuts the text to kMaxSpeechLineUnits but skips append's glyph and width tests. The mode stays as
// it is and nothing is drawn, so the caller has to ask for the redraw. A character still waiting
// to be swallowed is forgotten.
void CInputWindow::SetText(std::u16string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kMaxSpeechLineUnits));
    std::copy_n(text.begin(), n, text_.begin());
    text_[n] = 0;
    length_ = static_cast<int>(n);
    swallowOne_ = false;
}

// Enter looks at the prompt before the mode, so the next line entered is its answer. A second
// prompt replaces one still unanswered.
void CInputWindow::SetPrompt(uint32_t serial, uint32_t id, bool unicode) {
    prompt_ = {true, unicode, serial, id};
}

void CInputWindow::clearLine() {
    length_ = 0;
    text_[0] = 0;
    mode_ = kSpeechModeSay;
}

void CInputWindow::OnChar(int character) {
    if (!g_bInGame) return;
    // Ctrl+Q also produces a character after its key-down; without this it would be handled as
    // typing on the line just brought back.
    if (swallowOne_) {
        swallowOne_ = false;
        return;
    }
    const char16_t unit = static_cast<char16_t>(character);
    switch (unit) {
    case u'\b':
        if (length_ > 0) text_[static_cast<size_t>(--length_)] = 0;
        // An emptied line falls back to plain speech. Backspace on a line that is already empty
        // does the same, which is how a chosen mode is left.
        if (length_ == 0) mode_ = kSpeechModeSay;
        Redraw();
        return;
    case u'\r':
    case u'\n':
        // Enter on an empty line does nothing, so a pending prompt keeps waiting.
        if (length_ > 0) enter();
        return;
    case u' ':
        // A mark chooses a mode only when it is the whole line and a blank follows: "! " starts an
        // empty yell line, while "!! " stays text. The mark and the blank are both dropped.
        if (length_ == 1) {
            const char16_t chosen = text_[0];
            const int mode = chosen == u'!'    ? kSpeechModeYell
                             : chosen == u'\'' ? kSpeechModeSay
                             : chosen == u':'  ? kSpeechModeEmote
                             : chosen == u';'  ? kSpeechModeWhisper
                                               : -1;
            if (mode >= 0) {
                mode_ = mode;
                length_ = 0;
                text_[0] = 0;
                Redraw();
                return;
            }
        }
        break;
    default:
        break;
    }
    // These characters act at once, with no blank after them. For any other body they go into the
    // line as ordinary text.
    if (length_ == 0 && (unit == u'.' || unit == u'=') && playerBody() == kCommandBody) {
        mode_ = kSpeechModeCommand;
        return;
    }
    if (length_ == 0 && unit == u'/') {
        mode_ = kSpeechModeParty;
        Redraw();
        return;
    }
    append(unit);
}

void CInputWindow::append(char16_t unit) {
    if (length_ >= kMaxSpeechLineUnits) return;
    // The unit is tried on a copy, so a refused one leaves the line as it was.
    std::u16string line = Text() + unit;
    int width = 0;
    if (unicodeLine()) {
        const int saved = UnicodeGetFont();
        UnicodeSetFont(look().speechFont);
        const bool drawable = UnicodeHasGlyph(unit) || unit == u' ';
        width = UnicodeGetStringWidth(line.c_str());
        UnicodeSetFont(saved);
        if (!drawable) return;
    } else {
        // Units above 0xFF are refused because narrowed keeps just the low byte: 0x141 would
        // become 0x41, the letter A.
        if (unit > 0xFF || !FontManager::HasGlyph(kAsciiGlyphFont, unit)) return;
        const std::string bytes = narrowed(line);
        width = FontManager::GetStringWidthN(kAsciiGlyphFont, static_cast<int>(bytes.size()), bytes.c_str());
    }
    if (width >= kMaxSpeechLineWidth) return;
    text_[static_cast<size_t>(length_++)] = unit;
    text_[static_cast<size_t>(length_)] = 0;
    Redraw();
}

void CInputWindow::speakLine(const std::u16string& line, int mode) {
    const int32_t length = static_cast<int32_t>(line.size());
    if (unicodeLine()) {
        if (g_Services.speakUnicode != nullptr) g_Services.speakUnicode(line.c_str(), length, mode);
        return;
    }
    const std::string bytes = narrowed(line);
    if (g_Services.speak != nullptr) g_Services.speak(bytes.c_str(), length, mode);
}

// The order matters. Line and mode are stored for Ctrl+Q before they are cleared, a pending prompt
// takes the line whatever the mode, and clearLine waits until the end because the party and shard
// parsers read the line again through Text.
void CInputWindow::enter() {
    const std::u16string line = Text();
    lastLine_ = line;
    lastMode_ = mode_;
    if (prompt_.pending) {
        answerPrompt(kPromptAnswerType, line);
    } else if (mode_ == kSpeechModeParty) {
        ParsePartyCommand();
    } else if (mode_ == kSpeechModeCommand) {
        // The body is tested again, as it may have changed since the mode was chosen; the line is
        // then dropped. A line that is no shard command is spoken with = in front, even if a full
        // stop opened the mode.
        if (playerBody() == kCommandBody && !HandleShardCommand()) speakLine(u"=" + line, kSpeechModeSay);
    } else {
        speakLine(line, mode_);
    }
    clearLine();
    Redraw();
}

void CInputWindow::answerPrompt(int type, const std::u16string& text) {
    MessageBuffer message;
    const char* language = LanguageManager::getUserLanguageCodeString();
    if (prompt_.unicode) {
        // The 8-bit line's answer is widened as far as a prompt's answer goes.
        const std::u16string answer =
            unicodeLine() ? text : text.substr(0, std::min(text.size(), kMaxPromptAnswerUnits));
        PacketManager::SendUnicodePromptReply(message, prompt_.serial, prompt_.id,
                                              static_cast<uint32_t>(type),
                                              language != nullptr ? language : "", answer);
    } else {
        // An 8-bit prompt gets the units an 8-bit answer can carry: all of the 8-bit line, the units
        // below 0x80 of the unicode line.
        std::string answer;
        for (const char16_t u : text) {
            if (!unicodeLine() || u < 0x80) answer += static_cast<char>(static_cast<uint8_t>(u));
        }
        PacketManager::SendPromptReply(message, prompt_.serial, prompt_.id, static_cast<uint32_t>(type),
                                       answer);
    }
    SendOnMainConnection(message);
    // Without this reset the next Enter would answer the same prompt again instead of speaking.
    prompt_ = {};
}

// The line is cleared even with no prompt pending, and unlike in enter it is not stored for
// Ctrl+Q.
void CInputWindow::SendPromptResponse(int type, const char* text) {
    if (prompt_.pending) answerPrompt(type, widened(text != nullptr ? text : ""));
    clearLine();
    Redraw();
}

void CInputWindow::SendUnicodePromptResponse(int type, const char16_t* text) {
    if (prompt_.pending) answerPrompt(type, text != nullptr ? std::u16string(text) : std::u16string());
    clearLine();
    Redraw();
}

// The slash that chose the mode is not in the line. For "2 hello" the word is "2", the code 228
// and the rest "hello". The offset found in the ASCII copy fits the line because both have one
// element per unit. If no row handles the word, the whole line is party talk, or a note to self
// outside a party.
void CInputWindow::ParsePartyCommand() {
    const std::u16string line = Text();
    const std::string ascii = asciiOf(line);
    std::string word;
    const char* after = GetNextWord(ascii.c_str(), &word);
    const std::u16string rest = line.substr(static_cast<size_t>(after - ascii.c_str()));
    for (const SpeechCommand& row : kSpeechCommands) {
        if (row.code == -1) break;
        if (word == row.word && runPartyCommand(row.code, rest)) return;
    }
    if (inParty()) {
        sendPartyText(line);
    } else {
        noteToSelf(line);
    }
}

// Compares the words directly, not through the table, and returns false only for an unknown word.
// A known command with a null callback still returns true, so it is not spoken aloud.
bool CInputWindow::HandleShardCommand() {
    const std::u16string line = Text();
    const std::string ascii = asciiOf(line);
    std::string word;
    const char* after = GetNextWord(ascii.c_str(), &word);
    const std::string rest = narrowed(line.substr(static_cast<size_t>(after - ascii.c_str())));
    if (word == "next") {
        MessageBuffer message;
        PacketManager::SendTextCommand(message, kNextShardCommand, rest);
        SendOnMainConnection(message);
    } else if (word == "con") {
        if (g_Services.connectToShard != nullptr) g_Services.connectToShard(rest.c_str());
    } else if (word == "dis") {
        if (g_Services.disconnectShard != nullptr) g_Services.disconnectShard();
    } else if (word == "sw") {
        if (g_Services.switchShard != nullptr) g_Services.switchShard(-1);
    } else {
        return false;
    }
    return true;
}

int CInputWindow::OnKeyDown(int key, int flags) {
    const bool alt = plat::keyState(plat::VK_MENU) < 0;
    if (alt && (key == static_cast<int>(plat::VK_F4) || key == static_cast<int>(plat::VK_TAB))) return 0;
    // Walking and recall need an empty line and no modal gump, so the arrow keys do not move the
    // player in the middle of typing.
    if (!g_bInGame || CGumpManager::GetModalGump() != nullptr || length_ > 0) return 1;
    if (key < static_cast<int>(plat::VK_PRIOR) || key > 'Q') return 0;
    if (key <= static_cast<int>(plat::VK_DOWN)) {
        // The key codes from Page Up to Down are eight consecutive values, which index the table.
        // Up is the sixth: its entry is 0, and WalkFromKeyboard gets 1.
        const int direction = kKeyDirections[key - static_cast<int>(plat::VK_PRIOR)];
        WalkFromKeyboard(direction + 1, static_cast<uint32_t>(flags), plat::keyState(plat::VK_CONTROL) < 0);
        return 1;
    }
    if (key == 'Q' && plat::keyState(plat::VK_CONTROL) < 0) {
        const size_t n = std::min(lastLine_.size(), static_cast<size_t>(kMaxSpeechLineUnits));
        std::copy_n(lastLine_.begin(), n, text_.begin());
        length_ = static_cast<int>(n);
        text_[n] = 0;
        // The mode comes back with the text, so a recalled party line is entered as a party line
        // again.
        mode_ = lastMode_;
        Redraw();
        swallowOne_ = true;
        return 1;
    }
    return 0;
}

CInputWindow::Shown CInputWindow::Showing() const {
    const SpeechLook l = look();
    const std::u16string typed = Text();
    Shown shown;
    switch (mode_) {
    case kSpeechModeEmote:
        shown = {u"Emote: ", l.emoteHue};
        break;
    case kSpeechModeCommand:
        shown = {u"C: ", kCommandHue};
        break;
    case kSpeechModeWhisper:
        shown = {u"Whisper: ", l.speechHue};
        break;
    case kSpeechModeYell:
        shown = {u"Yell: ", l.speechHue};
        break;
    case kSpeechModeParty:
        shown = {u"Party: ", kPartyHue};
        // The name shows where the line will go, but the number stays in the text: "3 hi" appears
        // as "Tell [name]: 3 hi".
        if (const int n = memberNumber(typed); n != 0) {
            uint32_t member = 0;
            std::string name;
            partyMember(n - 1, &member, &name);
            shown.text = u"Tell [" + widened(name) + u"]: ";
        }
        break;
    default:
        shown = {u"", l.speechHue};
        break;
    }
    shown.text += typed;
    if (CGumpManager::GetFocusGump() == nullptr) shown.text += u"_";
    return shown;
}

void CInputWindow::Redraw() {
    const Shown shown = Showing();
    const int32_t font = look().speechFont;
    // The gump is made on the first redraw, and again if its destructor has emptied the pointer.
    // Its constructor draws the text, hence the early return.
    if (g_pInputGump == nullptr) {
        g_pInputGump = new CInputGump(shown.text.c_str(), shown.hue, font, unicodeLine());
        return;
    }
    if (unicodeLine()) {
        g_pInputGump->RedrawUnicode(shown.text.c_str(), shown.hue, font);
    } else {
        g_pInputGump->Redraw(shown.text.c_str(), shown.hue, font);
    }
}

// Uses none of the speech line's state, so a half-typed line and a pending prompt stay as they
// are.
void RequestHelp() {
    MessageBuffer buffer;
    PacketManager::SendHelpRequest(buffer, 0, "");
    SendOnMainConnection(buffer);
}
