// Managers whose own code is still to come, declared as their callers use them, and the option
// values that start-up, the main loop and the main window read. Each group names the header it will
// move to; the bodies are all in least_managers.cpp and do the least their callers rely on.
#pragma once

#include "core/browser.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "core/language_manager.h"
#include "core/translation_client.h"
#include "core/version_patch.h"
#include "core/version_text.h"
#include "net/client_sock.h"
#include "net/socket_lib.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

// --- option tables (option_tables.h) -------------------------------------------------------------

void SaveConfigOptions();

// --- application state (app_state.h) -------------------------------------------------------------

class CPlayerMobile;

namespace CApp {
void startup();
void shutdown();
void LoadPlayerFile();
// 1 war, 0 peace, -1 toggle.
void SetWarMode(int mode);
void SendCommand43();

// The pending war-mode request, -1 when none.
extern int g_PendingWarMode;
// A target cursor is up.
extern bool g_bTargeting;
} // namespace CApp

// The player's own mobile, null before it is made and after the exit path deletes it.
extern CPlayerMobile* g_pPlayerObject;

// --- journal (journal.h) -------------------------------------------------------------------------

namespace TextManager {
void startup();
void shutdown();
void CloseJournalFile();
} // namespace TextManager

// --- speech filters and throttle (speech_filter.h) ------------------------------------------------

void LoadSpeechFilterLists();
void ServiceSpeechQueue();
// Characters charged and not yet drained, and when the drain last ran (time source).
extern int32_t g_SpamBudget;
extern uint32_t g_SpamLastDecay;

// --- world (world/*.h) ----------------------------------------------------------------------------

// A remap table read from one of the nine .def files.
class DefManager {
public:
    bool Load(const char* fileName);
    void Free();
};
constexpr int kDefTableCount = 9;
extern DefManager g_DefTables[kDefTableCount];
extern const char* const kDefTableFiles[kDefTableCount];

class CPlayerMobile {
public:
    explicit CPlayerMobile(uint32_t serial) : serial_(serial) {}
    uint32_t GetSerial() const { return serial_; }
    void SetSerial(uint32_t serial) { serial_ = serial; }
    bool IsWarMode() const { return warMode_ != 0; }
    void SetWarMode(uint8_t mode) { warMode_ = mode; }

private:
    uint32_t serial_ = 0;
    uint8_t warMode_ = 0;
};

namespace CObjectManager {
void startup();
void shutdown();
void UpdateMovement();
} // namespace CObjectManager

namespace BarkStash {
void Age();
} // namespace BarkStash

namespace MapManager {
void startup();
} // namespace MapManager

namespace PathManager {
void startup();
void shutdown();
} // namespace PathManager

namespace MarkedMobileList {
void Init();
} // namespace MarkedMobileList

namespace MultiParts {
void startup();
} // namespace MultiParts

namespace RegionManager {
void startup();
void shutdown();
} // namespace RegionManager

namespace WeatherManager {
void startup();
void shutdown();
void Update();
} // namespace WeatherManager

namespace UpdateRange {
void Update();
} // namespace UpdateRange

void UpdatePlayerWalk();
void LoadAnimData();
void InitBodyTypes();

class PlacementPreview {};
extern PlacementPreview* g_pPlacementPreview;

// --- rendering (render/*.h) -----------------------------------------------------------------------

namespace GraphicManager {
void startup();
void shutdown();
int GetScreenWidth();
int GetScreenHeight();
void SetScreenSize(int width, int height);
} // namespace GraphicManager

namespace DrawManager {
void ClearMap();
void startup();
void InvalidateAll();
} // namespace DrawManager

namespace SkipDrawHandler {
void startup();
} // namespace SkipDrawHandler

namespace HueManager {
class CHueManager {
public:
    CHueManager();
};
extern CHueManager* g_pHueManager;
} // namespace HueManager

namespace FontManager {
void startup();
void shutdown();
} // namespace FontManager

namespace thelightthingie {
void startup();
void shutdown();
} // namespace thelightthingie

void CreateInitialGumps();

// The back buffer: W x H 5-5-5 pixels, the game area's size (or the full-screen mode's).
void CreateBackBuffer();
void DeleteBackBuffer();
void PresentFrame();
void RenderFrame();
void EnterFullScreen();
void LeaveFullScreen();
bool IsFullScreenActive();

// --- network (net/*.h) ----------------------------------------------------------------------------

namespace PacketManager {
void startup();
void shutdown();
void SendTargetCancel();
} // namespace PacketManager

// Set while the player is in the world; and the serial the log-in confirmation gave.
extern bool g_bInWorld;
extern uint32_t g_PlayerSerial;

class CGMSSock {
public:
    void SelectPoll();
};
extern CGMSSock* g_pGMSSock;
