// Start-up and shut-down of the application state, the install path and the data paths, and the
// world reset.
#include "app/app_state.h"

#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_option_tables.h"
#include "app/app_speech_filter.h"
#include "app/app_speech_throttle.h"
#include "app/app_test_hooks.h"
#include "chat/chat_messenger.h"
#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_macros.h"
#include "gump/gump_world_services.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_lighting.h"
#include "scene/scene_sequence.h"
#include "session/login_flow.h"
#include "session/translation_client.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_world_services.h"
#include "world/world_map_manager.h"
#include "world/world_object_manager.h"
#include "world/world_seasons.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"
#include "world/world_weather.h"

#include <new>

namespace {

// Brings the application state up, takes it down and resets it. Start-up clears the state, looks
// for the install registration and, only if it finds one, installs the services, reads the
// configuration and the player files, and marks itself started. Without a registration it shows a
// box and returns with a few services already in place, so shut-down does its clearing whether or
// not start-up finished. Resetting the world is a separate step that leaves the hues, fonts and
// installed services alone.
constexpr const char* kOutOfMemory =
    "There is not enough memory to continue execution.  If you do not have virtual memory enabled, "
    "this could be the problem. Otherwise, you may be low on disk space, or may need to increase the "
    "amount of space allocated for virtual memory.";

} // namespace

namespace CApp {

// These starting values repeat kInitialHue and kInitialFont, which resetState writes back; a
// change to one belongs in the other.
uint16_t g_SpeechHue = 995;
uint16_t g_EmoteHue = 995;
int32_t g_SpeechFont = 3;
int32_t g_EmoteFont = 3;
CharacterHues g_SlotHues;
int g_PendingWarMode = -1;
std::array<uint8_t, 3> g_WarModeStyle{};
bool g_bTargeting = false;
LocalTargetRequest g_LocalTarget;
TargetCallback g_PendingTargetCallback = nullptr;
std::vector<SpeechKeyword> g_SpeechKeywords;

namespace {

constexpr const char* kInstallKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";
constexpr size_t kMaxInstallPath = 260;
constexpr const char* kNotInstalled =
    "Varenholt does not appear to be installed correctly on your system.\n\nPlease re-install VH by "
    "running the setup.exe program located on your VH CD-ROM";
constexpr uint32_t kMapProbeLast = 15;
constexpr uint16_t kInitialHue = 995;
constexpr int32_t kInitialFont = 3;

bool g_bStarted = false;
std::string g_InstallPath;
bool g_bNewHandlerInstalled = false;
// The handler in force before start-up, kept so that shut-down can put it back.
std::new_handler g_PreviousNewHandler = nullptr;

// Leaves the started flag and the new-handler pair alone, since those describe what is installed
// in the process rather than the state of a session.
void resetState() {
    g_SpeechHue = kInitialHue;
    g_EmoteHue = kInitialHue;
    g_SpeechFont = kInitialFont;
    g_EmoteFont = kInitialFont;
    g_SlotHues = CharacterHues{};
    g_PendingWarMode = -1;
    g_WarModeStyle = {};
    g_bTargeting = false;
    g_LocalTarget = LocalTargetRequest{};
    g_PendingTargetCallback = nullptr;
    g_MapFilesMask = 0;
    g_SpeechKeywords.clear();
    g_InstallPath.clear();
}

// The folder of the program named by the install registration, or false when it names none.
bool readInstallPath(std::string* folder) {
    plat::RegKey key;
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey, false, &key) != plat::ERROR_SUCCESS)
        return false;
    // The file name is cut off at the last separator: "C:\VH\vh.exe" gives "C:\VH". A value
    // without a separator is taken whole as the folder.
    std::string exePath;
    if (key.queryString("ExePath", &exePath, kMaxInstallPath) != plat::ERROR_SUCCESS) return false;
    // Settings written on this system use '/', those copied from elsewhere '\'.
    const size_t cut = exePath.find_last_of("\\/");
    *folder = cut == std::string::npos ? exePath : exePath.substr(0, cut);
    return true;
}

// The player's own words ("ouch!") come in the character's speech hue and font.
void speechStyle(uint16_t* hue, int32_t* font) {
    *hue = g_SpeechHue;
    *font = g_SpeechFont;
}

// Sets bit n for each "map<n>.mul" found. It only adds bits and relies on resetState having zeroed
// the mask.
void probeMapFiles() {
    const std::string folder = FileManager::getHDPath();
    for (uint32_t n = 0; n <= kMapProbeLast; ++n) {
        // Number 1 is not looked for; its bit follows map 0 below. With maps 0 and 2 present the
        // mask is 5 after the loop and 7 at the end.
        if (n == 1) continue;
        if (plat::exists(folder + "map" + std::to_string(n) + ".mul")) g_MapFilesMask |= 1u << n;
    }
    if ((g_MapFilesMask & 1u) != 0) g_MapFilesMask |= 2u;
}

} // namespace

void startup() {
    // The flag is set only at the very end, so a start-up that found no install can be tried
    // again, while a second call after success does nothing.
    if (g_bStarted) return;
    // The guard matters on such a retry: without it our own handler would be saved as the previous
    // one, and shut-down would restore it instead of the real one.
    if (!g_bNewHandlerInstalled) g_PreviousNewHandler = std::set_new_handler(OutOfMemoryHandler);
    g_bNewHandlerInstalled = true;
    resetState();
    InstallTranslationClientServices();
    InstallDisplayServices();

    if (!readInstallPath(&g_InstallPath)) {
        // A damaged settings file is not a missing install: the box names the file and its fault.
        const std::string problem = plat::registryFileProblem();
        const std::string text = problem.empty() ? std::string(kNotInstalled)
                                                 : "The settings file '" + plat::registryFilePath() +
                                                       "' is damaged: " + problem + ".";
        plat::messageBox(nullptr, text.c_str(), "ERROR", plat::MB_ICONHAND);
        return;
    }

    // The hook goes in before the files are read, so that their directives can reach
    // OnConfigDirective.
    SetConfigDirectiveHook(OnConfigDirective);
    SetWebPageOpener(OpenWebPage);
    InstallTargetCursor();
    InstallSpeech();
    InstallMacros();
    InstallPaperdoll();
    Login::InstallLoginScreenServices();
    InstallSessionServices();
    InstallWorldWindowServices();
    InstallWorldGumpServices();
    SetLocalTargetStarter(BeginLocalTarget);
    SetSpeechStyleSource(speechStyle);
    // Read first, because its options may name the file with the log-in servers; "login.cfg" is
    // used when they name none.
    readConfig("vh.cfg", true);
    const ConfigOptions& o = g_ConfigOptions;
    readConfig(o.loginServerFile ? o.loginServerFile->c_str() : "login.cfg", false);

    LoadCharData();
    LoadMacros();
    LoadSpeechKeywords();

    // Has to come after resetState, which zeroes these bytes.
    g_WarModeStyle = {4, 0, 0};
    g_SpamBudget = 0;
    // Starts the drain clock at the present, so the first decay counts only the time since
    // start-up.
    g_SpamLastDecay = g_TimeSource();
    ResetFrameUpdate();
    probeMapFiles();
    g_bStarted = true;
}

void shutdown() {
    VHReport::message("CApp::shutdown: begin.\n");
    if (g_bStarted) {
        g_bStarted = false;
        g_SpeechKeywords.clear();
    }
    // The log-in may have filled them even when start-up found no install.
    SetLocalTargetStarter(nullptr);
    SetSpeechStyleSource(nullptr);
    UninstallSpeech();
    UninstallMacros();
    Login::FreeLists();
    Messenger::FreePageTable();
    FreeMacros();
    // Put back only if start-up replaced it, and after the lists are freed. Clearing the flag lets
    // a later start-up install the handler again.
    if (g_bNewHandlerInstalled) std::set_new_handler(g_PreviousNewHandler);
    g_bNewHandlerInstalled = false;
}

bool IsStarted() {
    return g_bStarted;
}

const std::string& GetInstallPath() {
    return g_InstallPath;
}

// Does what ClearWorldForSwitch does and also returns light, facet, season and ring position to
// their starting values, as no shard record supplies new ones here.
void ResetWorldState() {
    g_GlobalLightLevel = 0;
    g_PersonalLightLevel = 0;
    // The player object, when there is one, holds its own copy of the personal light, which has to
    // agree with the global just cleared.
    if (g_pPlayerObject) g_pPlayerObject->StorePersonalLight(0);
    g_CurrentFacet = 0;
    g_Season = 1;
    g_RingOffset = 0;
    g_RingColumn = 0;
    g_RingRow = 0;
    CObjectManager::ClearWorld();
    MapManager::ResetBlocks();
    ResetWalkQueue();
    UpdateRange::Reset();
    // No shower or sequence outlives the world it belonged to.
    WeatherManager::Clear();
    Sequencing::Reset();
}

void DrawSpeechLine() {
    if (g_ConfigOptions.frameCounter && g_pInputGump != nullptr)
        CInputGump::Redraw(g_pInputGump, g_SpeechHue);
}

} // namespace CApp

// Puts the globals back to their initial values without closing or destroying anything: the window
// handle is merely forgotten. The started flag is untouched, so a later startup does nothing
// unless shutdown has run.
void ResetApp() {
    CApp::resetState();
    g_PlayerSerial = 0;
    g_hMainWnd = nullptr;
    g_ModeSwitching = 0;
    g_Quitting = 0;
    g_SystemCursorVisible = 1;
    g_GameAreaWidth = 640;
    g_GameAreaHeight = 480;
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    g_WindowedWidth = 640;
    g_WindowedHeight = 480;
    ResetFrameUpdate();
    ClearSpeechQueue();
    g_SpamBudget = 0;
    g_SpamLastDecay = 0;
    g_IgnoreList = IgnoreList{};
    g_ObsceneWords = ObsceneWordList{};
    CApp::UninstallSpeech();
    resetOptionTablesForTests();
}

void OutOfMemoryHandler() {
    // Full screen is left before the box opens, so that it comes up over a normal desktop.
    if (IsFullScreenActive()) SwitchToWindowed();
    plat::messageBox(nullptr, kOutOfMemory, "Out of memory", plat::MB_OK);
    // The handler must not return: operator new would try the allocation again and call it once
    // more for as long as memory is short.
    plat::exitRuntime(1);
}
