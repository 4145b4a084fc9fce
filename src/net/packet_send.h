// Builders of the outgoing messages: log-in, movement, items and combat; text, books, boards, trade,
// menus, prompts and the party. Each one fills the caller's
// buffer and sends nothing: the caller hands the buffer to a connection, usually the main one. A
// buffer that comes out failed or incomplete (see MessageBuffer) must not be sent.
#pragma once

#include "net/message_fields.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Width of the 8-bit text fields (names, passwords); shorter texts are zero-padded, longer ones cut.
constexpr uint32_t kNameFieldWidth = 30;
// Width of the four texts of the system information.
constexpr uint32_t kSystemTextWidth = 32;
// Bytes of one map block as stored in the map file.
constexpr uint32_t kMapBlockBytes = 196;
// The filler word that the create, play and query requests carry ahead of their fields.
constexpr uint32_t kFillerWord = 0xEDEDEDED;

// The 30-byte block that the play and create requests carry.
struct LoginBlock {
    uint16_t installedMaps = 0; // a bit per map file found at start-up
    uint32_t clientLogin = 0;   // the log-in counter
    // The automatic play of a shard connection carries no log-in counter.
    bool automaticPlay = false;
};

struct CreationSkill {
    uint8_t id = 0;
    uint8_t value = 0;
};

// What the creation screens chose, and the state of the log-in that the create request reports.
struct CreationValues {
    uint8_t flag = 0; // flag F of the appearance screen
    std::array<uint8_t, 3> attributes{};
    std::array<CreationSkill, 3> skills{};
    // Values 1-7 of the appearance screen; value 4 goes out as 0 while the flag is set.
    std::array<uint16_t, 7> appearance{};
    uint16_t serverIndex = 0;     // the last shard chosen; only its low byte is sent
    uint8_t startLocation = 0xFF; // 0xFF when there is no start-location list
    uint32_t slot = 0;            // the lowest slot no character uses
    uint32_t localAddress = 0;    // the main connection's IPv4 address, host order
};

// The hardware profile's fields that the system information reports.
struct SystemInfoFields {
    uint8_t processorType = 0; // 1-4
    uint16_t processorClock = 0;
    uint8_t processorCount = 0;
    std::string_view display1;
    std::string_view display2;
    std::string_view modemManufacturer;
    std::string_view modemDescription;
    uint16_t memoryMB = 0;
    uint16_t partitionMB = 0;
    int32_t timeZoneBias = 0;
};

namespace PacketManager {

// --- log-in -------------------------------------------------------------------------------------

// 0x00: a new character from the creation screens.
void SendCreateCharacter(MessageBuffer& buffer, std::string_view name, const LoginBlock& block,
                         const CreationValues& values);
// 0x01
void SendLogOut(MessageBuffer& buffer);
// 0x5D
void SendPlayCharacter(MessageBuffer& buffer, std::string_view name, const LoginBlock& block, uint32_t slot,
                       uint32_t localAddress);
// 0x80
void SendAccountLogin(MessageBuffer& buffer, std::string_view account, std::string_view password,
                      uint8_t nextLoginKey);
// 0x83
void SendDeleteCharacter(MessageBuffer& buffer, uint32_t slot, std::string_view password,
                         uint32_t localAddress);
// 0x91, the relay handler's log-in to the game server; the key is the relay's connection seed.
void SendGameServerLogin(MessageBuffer& buffer, uint32_t key, std::string_view account,
                         std::string_view password);
// 0xA0
void SendSelectServer(MessageBuffer& buffer, uint16_t serverIndex);
// 0xA4
void SendSystemInfo(MessageBuffer& buffer, const SystemInfoFields& profile);

// --- movement, items and combat -----------------------------------------------------------------

// 0x02: the direction with 0x80 for a run.
void SendWalkRequest(MessageBuffer& buffer, uint8_t direction, uint8_t sequence, uint32_t walkKey);
// 0x05
void SendAttack(MessageBuffer& buffer, uint32_t serial);
// 0x06
void SendDoubleClick(MessageBuffer& buffer, uint32_t serial);
// 0x07
void SendPickUpItem(MessageBuffer& buffer, uint32_t serial, uint16_t amount);
// 0x08: the container is 0xFFFFFFFF for a drop on the ground.
void SendDropItem(MessageBuffer& buffer, uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                  uint32_t container);
// 0x09
void SendSingleClick(MessageBuffer& buffer, uint32_t serial);
// 0x13
void SendEquipItem(MessageBuffer& buffer, uint32_t item, uint8_t layer, uint32_t mobile);
// 0x22
void SendResyncRequest(MessageBuffer& buffer);
// 0x2C: 2 when the death screen's fade ends, 0 when war mode changes while dead.
void SendDeathAction(MessageBuffer& buffer, uint8_t action);
// 0x34
void SendMobileQuery(MessageBuffer& buffer, uint8_t queryType, uint32_t serial);
// 0x3A: the skill's lock state (0 up, 1 down, 2 locked), as the skills window changes it.
void SendSkillLock(MessageBuffer& buffer, uint16_t skill, uint8_t lock);
// 0x98: the mobile whose name the server is asked for.
void SendMobileNameRequest(MessageBuffer& buffer, uint32_t serial);
// 0x72
void SendWarMode(MessageBuffer& buffer, bool war, std::array<uint8_t, 3> style);
// 0x9B: the kind and the text in a field of 256 bytes.
void SendHelpRequest(MessageBuffer& buffer, uint8_t kind, std::string_view text);
// 0x73, the keep-alive.
void SendPing(MessageBuffer& buffer, uint8_t value);
// 0xB6: the serial, the flag and the first three letters of the language, zero-padded.
void SendObjectHelpRequest(MessageBuffer& buffer, uint32_t serial, uint8_t flag, std::string_view language);
// 0xC8: the update range the client asks for.
void SendUpdateRange(MessageBuffer& buffer, uint8_t range);
// 0xC5: a map block as stored in the map file.
void SendBlockChecksumMismatch(MessageBuffer& buffer, uint32_t blockNumber, uint16_t value,
                               std::span<const uint8_t, kMapBlockBytes> block);

// --- text -----------------------------------------------------------------------------------------

// 0x12: the type, then the text with its zero terminator.
void SendTextCommand(MessageBuffer& buffer, uint8_t type, std::string_view text);
// 0xB5: a zero byte, 30 units of the chat name (big-endian, zero-padded; a longer name is cut),
// a zero unit; always 64 bytes.
void SendOpenChat(MessageBuffer& buffer, std::u16string_view name);
// 0xB3 from the client: the language code (three letters, zero-padded to four bytes), then one
// string whose first unit is the action code, big-endian with a zero unit behind.
void SendChatCommand(MessageBuffer& buffer, std::string_view language, char16_t action,
                     std::u16string_view argument);
// 0x12 of type 0xEF: the done code in decimal with its terminator, then the byte length of the
// escalation text (big-endian) and its units in little-endian order.
void SendEscalation(MessageBuffer& buffer, int32_t code, std::u16string_view text);
// 0xAD in its plain form: the mode, hue, font and language code (three letters, zero-padded to
// four bytes), then the text as big-endian units with a zero unit behind.
void SendUnicodeSpeechPlain(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                            std::string_view language, std::u16string_view text);
// 0xAD in its keyword form: the type is mode | 0xC0; the count and the ids (ascending, as given)
// packed 12 bits each, then the UTF-8 text and one zero byte. Ids and count keep their low 12 bits.
void SendUnicodeSpeechKeywords(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                               std::string_view language, std::span<const uint16_t> keywords,
                               std::string_view utf8Text);
// 0x9A: the answer to a text prompt, 8-bit text with its terminator.
void SendPromptReply(MessageBuffer& buffer, uint32_t serial, uint32_t promptId, uint32_t type,
                     std::string_view text);
// 0xC2: the answer to a unicode prompt; the language's four bytes, then the units in the machine's
// own order, without a terminator.
void SendUnicodePromptReply(MessageBuffer& buffer, uint32_t serial, uint32_t promptId, uint32_t type,
                            std::string_view language, std::u16string_view text);
// 0xAC: the answer to a string query.
void SendStringQueryResponse(MessageBuffer& buffer, uint32_t serial, uint16_t queryId, uint8_t result,
                             std::string_view text);
// 0x75: the new name in a 30-byte field.
void SendRenameMobile(MessageBuffer& buffer, uint32_t serial, std::string_view name);

// --- books and boards -----------------------------------------------------------------------------

constexpr size_t kBookLineUnits = 80;
constexpr size_t kBookLineBytes = 239;
constexpr size_t kBoardTextUnits = 254;

// 0x66 asking for one page (no lines).
void SendBookPageRequest(MessageBuffer& buffer, uint32_t book, uint16_t page);
// 0x66 with one page's lines: each of at most 80 units, narrowed, cut at 239 bytes, terminated.
void SendBookPage(MessageBuffer& buffer, uint32_t book, uint16_t page, std::span<const std::u16string> lines);
// 0x93: title and author narrowed into fields of 60 and 30 bytes.
void SendBookHeader(MessageBuffer& buffer, uint32_t book, std::u16string_view title,
                    std::u16string_view author);
// 0xD4: title and author narrowed, each behind its length with the terminator.
void SendBookHeaderNew(MessageBuffer& buffer, uint32_t book, std::u16string_view title,
                       std::u16string_view author);
// 0x71 asking for a board's message (or its summary).
void SendBulletinRequest(MessageBuffer& buffer, uint8_t subCommand, uint32_t board, uint32_t message);
// 0x71 posting: the subject and each line narrowed, cut at 254 units, behind a length byte that
// counts the terminator. The line count keeps its low byte; lines past 255 are not sent.
void SendBulletinPost(MessageBuffer& buffer, uint8_t subCommand, uint32_t board, uint32_t answered,
                      std::u16string_view subject, std::span<const std::u16string> lines);

// --- trade, shops, menus and pickers --------------------------------------------------------------

struct BuyEntry {
    uint8_t layer = 0;
    uint32_t serial = 0;
    uint16_t amount = 0;
};
struct SellEntry {
    uint32_t serial = 0;
    uint16_t amount = 0;
};

// 0x3B: the shopping list in its order.
void SendBuyItems(MessageBuffer& buffer, uint32_t vendor, uint8_t flag, std::span<const BuyEntry> items);
// 0x9F: the count (its low 16 bits) and the items.
void SendSellItems(MessageBuffer& buffer, uint32_t vendor, std::span<const SellEntry> items);
// 0x6F: the action and its three values, then a zero byte.
void SendSecureTrade(MessageBuffer& buffer, uint8_t action, uint32_t first, uint32_t second, uint32_t third);
// 0x7D
void SendItemMenuResponse(MessageBuffer& buffer, uint32_t serial, uint16_t menuId, uint16_t index,
                          uint16_t graphic, uint16_t hue);
// 0x95
void SendHuePickerResponse(MessageBuffer& buffer, uint32_t serial, uint16_t itemId, uint16_t hue);
// 0x56: the pin's place in the window; the map's own coordinates are 24 and 31 less, as 16 bits.
void SendMapPinEdit(MessageBuffer& buffer, uint32_t map, uint8_t action, uint8_t pin, int32_t x, int32_t y);
// 0xA7
void SendTipRequest(MessageBuffer& buffer, uint16_t tip, uint8_t flag);
// 0xB8: the request for a character's profile, and the player's edited profile text.
void SendProfileRequest(MessageBuffer& buffer, uint32_t serial);
void SendProfileUpdate(MessageBuffer& buffer, uint32_t serial, std::u16string_view text);
// 0xBB: the mobile's serial twice.
void SendMessengerTarget(MessageBuffer& buffer, uint32_t serial);

// The answer to a target cursor, with the id and flags of the request it answers.
struct TargetAnswer {
    uint8_t type = 0; // 0 object, 1 location
    uint32_t cursorId = 0;
    uint8_t cursorFlags = 0;
    uint32_t serial = 0;
    uint16_t x = 0, y = 0, z = 0;
    uint16_t graphic = 0;
};
// 0x6C
void SendTargetResponse(MessageBuffer& buffer, const TargetAnswer& answer);

// --- the party (0xBF sub-command 6) --------------------------------------------------------------

// Party texts are cut so that a message stays within 256 bytes.
constexpr size_t kPartyTextUnits = 124;
constexpr size_t kPartyPrivateTextUnits = 122;

// Serial 0 lets the server ask for a target.
void SendPartyAddMember(MessageBuffer& buffer, uint32_t serial);
void SendPartyRemoveMember(MessageBuffer& buffer, uint32_t serial);
void SendPartyPrivateMessage(MessageBuffer& buffer, uint32_t member, std::u16string_view text);
void SendPartyMessage(MessageBuffer& buffer, std::u16string_view text);
void SendPartyCanLoot(MessageBuffer& buffer, uint8_t canLoot);
// The accept goes with a can-loot message behind it: the caller sends both, accept first.
void SendPartyAccept(MessageBuffer& accept, MessageBuffer& canLoot, uint32_t inviter, uint8_t canLootFlag);
void SendPartyDecline(MessageBuffer& buffer, uint32_t inviter);

// --- other client sub-commands of 0xBF ------------------------------------------------------------

// 7: the quest arrow was clicked, button 0 left, 1 right.
void SendQuestArrowClick(MessageBuffer& buffer, uint8_t button);
// 9 and 10: the wrestling moves, without data.
void SendWresDisarm(MessageBuffer& buffer);
void SendWresStun(MessageBuffer& buffer);
// 12: the status bar of the mobile closed.
void SendCloseStatusGump(MessageBuffer& buffer, uint32_t mobile);

} // namespace PacketManager
