// The application state: start-up and shut-down, the install path, the player files, the player's
// own mobile, the rule for a new character's name, war mode and the client's own target requests.
// There is no instance: the state is process globals and the operations are free functions.
#pragma once

#include "core/game_flags.h"
#include "core/name_chars.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Directive : uint8_t;

constexpr int kCharacterSlots = 5;
constexpr uint16_t kDefaultSlotSpeechHue = 690;
constexpr uint16_t kDefaultSlotEmoteHue = 549;

// What the target cursor picked: a bare location, or an object at its location.
struct TargetPick {
    enum class Kind : uint8_t { Location, Object, Mobile };
    Kind kind = Kind::Location;
    uint32_t serial = 0;
    int32_t x = 0, y = 0, z = 0;
};

// One record of "speech.mul": a keyword text and its number. A text may stand in several records.
struct SpeechKeyword {
    std::string text;
    uint16_t id = 0;
};

// The character data of "chardata.mul": a speech and an emote hue per character slot.
struct CharacterHues {
    std::array<uint16_t, kCharacterSlots> speech{};
    std::array<uint16_t, kCharacterSlots> emote{};
};

struct ShardRecord;

namespace CApp {

// The character's speech and emote hues and fonts, and the hues of every slot.
extern uint16_t g_SpeechHue;
extern uint16_t g_EmoteHue;
extern int32_t g_SpeechFont;
extern int32_t g_EmoteFont;
extern CharacterHues g_SlotHues;

// The pending war-mode request, -1 when none, and the three bytes every request carries after it.
extern int g_PendingWarMode;
extern std::array<uint8_t, 3> g_WarModeStyle;

// A target cursor is up.
extern bool g_bTargeting;
struct LocalTargetRequest {
    std::string text;
    int mode = 0;
    int number = 0;
};
extern LocalTargetRequest g_LocalTarget;
// What the game view calls with the pick; null when nothing waits for one.
using TargetCallback = void (*)(const TargetPick* target);
extern TargetCallback g_PendingTargetCallback;

extern std::vector<SpeechKeyword> g_SpeechKeywords;

void startup();
void shutdown();
bool IsStarted();

// The configuration hook start-up installs: what a directive tells the managers at once.
void OnConfigDirective(Directive directive);

// The folder of the installed program; empty until start-up found the install registration.
const std::string& GetInstallPath();

void LoadCharData();
void SaveCharData();
// Makes the player's own mobile with the player serial.
void LoadPlayerFile();

// 1 war, 0 peace, -1 toggle.
void SetWarMode(int mode);
// The server's answer.
void OnWarModeChanged(int mode);

void BeginTargeting();
void EndTargeting();
// Lets the controls ask for a pick of their own through the target cursor.
void InstallTargetCursor();
// Escape, a right click: whatever waits for a pick is given up.
void CancelTarget();
void SendTextCommand(int type, const char* text);
// Menu command 40116.
void SendCommand43();
// Mode 0 answers at once; 1 asks for any object or location, 2 for a mobile.
void BeginLocalTarget(const char* text, int mode, int number);
void OnLocalTarget(const TargetPick* target);

// The world reset of log-in, log-out and quit.
void ResetWorldState();
// Per frame: with the frame counter on, the speech line shows the frame rate.
void DrawSpeechLine();

// The speech line's shard commands: "con" with a shard name, "dis", and "sw" (-1: the player
// chooses).
void ConnectToShardByName(const char* name);
// The speech line's services and the display of received speech, installed by start-up.
void InstallSpeech();
// The macro actions' services, installed by start-up.
void InstallMacros();
void UninstallMacros();
// The paperdoll's services; taken back with the macros'.
void InstallPaperdoll();
// The session's window, world-reset and speech-style services.
void InstallSessionServices();
void InstallMessengerServices();
void UninstallSpeech();
// What the display and the redraw ask of the windows and the mouse, installed by start-up.
void InstallDisplayServices();
void DisconnectShard();
void SwitchToShard(int socketHandle);
// The shard menu at the pointer; the pick switches to that shard. The current shard is greyed when
// asked, and so is every shard still connecting.
void ChooseShardFromMenu(bool greyCurrent);
// The main connection's record keeps where its player stands and what its world was.
void SaveShardPlayerState();
// Empties the world before another shard becomes the main one.
void ClearWorldForSwitch();
// The record's connection becomes the main one and its player is restored.
void ActivateShardRecord(ShardRecord& record);
// The switch of the shard records runs through the functions above.
void InstallShardServices();

} // namespace CApp

// The operator-new handler start-up installs: a box, then the process ends with exit code 1.
void OutOfMemoryHandler();

void LoadSpeechKeywords();
// The records of a "speech.mul" image in file order. A record that runs past the end is dropped
// with what follows it, and *truncated is set.
std::vector<SpeechKeyword> ParseSpeechKeywords(std::span<const uint8_t> bytes, bool* truncated);
// The hues of a "chardata.mul" image; an array the image does not hold whole keeps the value in hues.
void ParseCharData(std::span<const uint8_t> bytes, CharacterHues* hues);

bool IsCharacterNameRejected(const char* name);
