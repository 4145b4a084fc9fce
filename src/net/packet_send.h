// Builders of the outgoing messages of log-in, movement, items and combat. Each one fills the caller's
// buffer and sends nothing: the caller hands the buffer to a connection, usually the main one. A
// buffer that comes out failed or incomplete (see MessageBuffer) must not be sent.
#pragma once

#include "net/message_fields.h"

#include <array>
#include <cstdint>
#include <span>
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
// 0x98: the mobile whose name the server is asked for.
void SendMobileNameRequest(MessageBuffer& buffer, uint32_t serial);
// 0x72
void SendWarMode(MessageBuffer& buffer, bool war, std::array<uint8_t, 3> style);
// The cancel of a target cursor, on the main connection.
void SendTargetCancel();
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
// 0xAD in its plain form: the mode, hue, font and language code (three letters, zero-padded to
// four bytes), then the text as big-endian units with a zero unit behind.
void SendUnicodeSpeechPlain(MessageBuffer& buffer, uint8_t mode, uint16_t hue, uint16_t font,
                            std::string_view language, std::u16string_view text);

} // namespace PacketManager
