// The log-in flow: from the main menu to a game server and back. The screens call the Login
// callbacks; the incoming log-in messages are handled in handlers_login.cpp and login_relay.cpp.
#pragma once

#include "net/packet_send.h"
#include "windows/windows_login_screens.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CClientSock;

constexpr int kMaxCharacters = 5;
// Shard names are shown with at most this many characters.
constexpr size_t kShardNameChars = 15;
// A time zone that sorts behind every other shard.
constexpr int8_t kUnknownTimeZone = 50;

struct ShardListEntry {
    // Empty for an entry whose name was empty: its slot stays without a name.
    std::string name;
    uint16_t index = 0;
    uint8_t percentFull = 0;
    int8_t timeZone = 0;
    uint8_t distance = 0;
    uint32_t address = 0;
    // The summed round-trip time of the last ping; 0 until the shards are pinged.
    uint32_t pingTotal = 0;
};

struct CharacterSlot {
    std::string name;
    std::string password;
};

struct StartLocationEntry {
    // "city: building"; empty for an entry without a city.
    std::string text;
    uint8_t index = 0;
};

// A start location of the older log-in reply as the message gives it.
struct ReplyStartLocation {
    uint8_t index = 0;
    std::string city;
    std::string building;
};

struct LoginState {
    // The password goes to whichever game server a relay names, as the protocol needs; it is never
    // written to any log.
    std::string account;
    std::string password;
    std::vector<ShardListEntry> shards;
    std::array<CharacterSlot, kMaxCharacters> slots;
    uint8_t characterCount = 0;
    std::vector<StartLocationEntry> starts;
    std::string chosenName;
    std::string chosenPassword;
    int32_t chosenSlot = 0;
    // The shard chosen last; the create request carries its low byte.
    uint16_t shardIndex = 0;
    // What the creation screens chose; the create request sends it with the new character's name.
    CreationValues creation;
    std::string creationName;
    // Counts losses of the last connection outside the world: every 13th tries the login server again.
    int32_t reconnectCounter = 0;
    uint32_t loginServerAddress = 0;
    uint16_t loginServerPort = 0;
    bool active = false;
    bool inGameServer = false;
    // Set by the server's feature message; the paperdoll reads it.
    uint32_t serverFeatureFlag = 0;
};

extern LoginState g_Login;

void SetServerFeatureFlag(uint32_t on);
uint32_t GetServerFeatureFlag();

class CGump;

namespace Login {

// --- callbacks of the screens -------------------------------------------------------------------

// The account log-in screen's button; remember is its check box.
void AccountLogin(std::string_view account, std::string_view password, bool remember);
void CancelAccountLogin();
// The shard choice screen: index is the chosen line's id.
void ChooseShard(uint16_t index, std::string_view name);
void PlayCharacterAsk();
// The password question's answer.
void PlayCharacter(std::string_view password);
void CancelToMainMenu();
void NewCharacter();
void AskDeleteCharacter();
void DeleteCharacter();
// The creation screens are done: g_Login.creation and creationName go to the server.
void CreateCharacter();
// Back from the character screens to the shard list: a new log-in to the login server.
void ConnectToShard();
void ProfessionBack();
// The main menu's replay of the intro movie.
void PlayIntro();
// Closes every connection and returns to the main menu.
void LogOut();
// The yes of the paperdoll's quit question: the question goes, then LogOut.
void ConfirmQuit(CGump* question);
// The waiting box's button.
void CancelWaiting();

// --- inner steps --------------------------------------------------------------------------------

// Picks the login server's address into g_Login; false when none can be chosen.
bool ChooseServer(bool backup);
bool ConnectToLoginServer();
void SendAccountLogin();
void RequestPlayCharacter();

// The global-queue procedure: a shard connection for every line of "servers.txt" (fetched from the
// global-queue endpoint when the install has none); the number of shards added.
int LoadServerList();

// A connection of its own for the named shard, logged in to the login server chosen last so that
// its server list selects the shard by name and its first character plays. A shard already open
// is said so; with a switch request (not -1) it becomes the main one instead.
void AddShardConnection(std::string_view name, int32_t switchRequest);

// The ping of the listed shards over UDP: 20 passes of one datagram per shard to the ping port, at
// most 32 shards, each shard's total the sum of its round-trip times with 200 ms for every pass
// without an answer. Runs with the wait cursor; it waits on the socket, never spins, and stops as
// soon as every answer is in.
constexpr int kPingPasses = 20;
constexpr size_t kPingShards = 32;
void PingServers();
// The same on the given port with a given receive bound, for the ping and its tests. An answer
// counts only from the address and port of the shard it names, for a listed shard below 32 and a
// pass below 20; the false answers are counted.
struct PingOutcome {
    // Why the run stopped short, if it did.
    bool socketFailed = false, bindFailed = false, sendStalled = false;
    int32_t bogusAnswers = 0;
};
PingOutcome PingShardList(std::span<ShardListEntry> shards, uint16_t port, uint32_t receiveLimitMs);
// The round-trip times of the last run: 0 for no answer.
void ResetPingTimes();

// Makes a fresh unconnected object the main connection. Every record goes; connections whose poll
// is still running are retired and deleted once it has returned.
void ResetMainConnection();
// What a loss of the last connection shows: the "Connection lost" box.
void OnLastConnectionLost(CClientSock& connection, const char* reason);

// The distance between a shard's time zone and the local one, and the order the choice screen
// shows: nearest first, the first of equals first, unknown zones last.
uint8_t TimeZoneDistance(int8_t zone, int localZone);
std::vector<size_t> ShardOrder(std::span<const ShardListEntry> shards,
                               ShardSortKey key = ShardSortKey::TimeZone);
// The line of the choice screen for a listed shard: "Unknown Server" for one without a name; an index
// whose low byte is negative is shown in its own hue with that byte's absolute value as its id.
ShardChoice ShardChoiceOf(const ShardListEntry& entry);
// Every listed shard's line, in the key's order.
std::vector<ShardChoice> ShardChoices(ShardSortKey key = ShardSortKey::TimeZone);

// The older reply's start locations: each entry goes to the place its index names (an index outside
// the list drops it); the runs of one city, in message order, are then shuffled as wholes with the
// program's generator and numbered in their new order.
std::vector<StartLocationEntry> ShuffleStartLocations(std::span<const ReplyStartLocation> starts);
// The older reply's time zones: when the first name ends in a digit, every name's last word is its
// shard's time zone, and the name keeps what stands before it.
void SplitTimeZones(std::span<ShardListEntry> shards);

// The screens' callbacks go to this flow.
void InstallLoginScreenServices();

// The server list, the character slots and the start locations go (at shut-down).
void FreeLists();
// The flow back to its start: no connection, no list, the main menu.
void Reset();

} // namespace Login
