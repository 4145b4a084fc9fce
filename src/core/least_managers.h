// Managers whose own code is still to come, declared as their callers use them, and the option
// values that start-up, the main loop and the main window read. Each group names the header it will
// move to; the bodies are all in least_managers.cpp and do the least their callers rely on.
#pragma once

#include "core/app_state.h"
#include "core/browser.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "core/journal.h"
#include "core/language_manager.h"
#include "core/option_tables.h"
#include "core/speech_filter.h"
#include "core/speech_throttle.h"
#include "core/translation_client.h"
#include "core/version_patch.h"
#include "core/version_text.h"
#include "net/client_sock.h"
#include "net/incoming_catalogue.h"
#include "net/login_confirm.h"
#include "net/socket_lib.h"
#include "platform/types.h"
#include "render/display_surfaces.h"
#include "render/graphic_manager.h"
#include "world/map_manager.h"
#include "world/object_manager.h"
#include "world/placement_preview.h"
#include "world/player_mobile.h"

#include <cstdint>
#include <string>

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

// --- rendering (render/*.h) -----------------------------------------------------------------------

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

// The back buffer: W x H 5-5-5 pixels, the game area's size (or the full-screen mode's).
void CreateBackBuffer();
void DeleteBackBuffer();
void PresentFrame();
void RenderFrame();
void EnterFullScreen();
void LeaveFullScreen();

// --- network (net/*.h) ----------------------------------------------------------------------------

namespace PacketManager {
void SendTargetCancel();
} // namespace PacketManager

class CGMSSock {
public:
    void SelectPoll();
};
extern CGMSSock* g_pGMSSock;
