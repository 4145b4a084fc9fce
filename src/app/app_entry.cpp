/*
 * Brings the program up from one ordered table, runs the main loop and takes everything down
 * again. WinMain starts the display, installs the service tables and then walks kStartSteps, where
 * each row may run a step and put an exit operation on the runtime's exit list. After the loop
 * returns, runExitPath deletes the session's objects in a fixed order, and the registered
 * operations are left for the runtime's exit. Steps, registrations, exit-path stages and the
 * operations actually run are noted by name in fixed arrays that EntryTrace and ExitOperationTrace
 * show.
 */
#include "app/app_entry.h"

#include "app/app_gump_services.h"
#include "app/app_main_loop.h"
#include "app/app_main_window.h"
#include "app/app_media_services.h"
#include "app/app_scene_services.h"
#include "app/app_speech_filter.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "core/language_manager.h"
#include "core/memory_manager.h"
#include "core/mono_monitor.h"
#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "core/version_patch.h"
#include "core/version_text.h"
#include "gump/gump_input_window.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_intro_movie.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"
#include "net/client_sock.h"
#include "net/gms_sock.h"
#include "net/shard_record.h"
#include "net/socket_lib.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/named_object.h"
#include "platform/window.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_hues.h"
#include "render/render_lighting.h"
#include "render/render_sprites.h"
#include "render/render_unicode_font.h"
#include "scene/scene_draw_manager.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_gump_services.h"
#include "windows/windows_journal.h"
#include "windows/windows_skill_gump.h"
#include "world/world_anim_data.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"
#include "world/world_path.h"
#include "world/world_placement_preview.h"
#include "world/world_regions.h"
#include "world/world_weather.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

// The data cache is given this variable's address, so setting it here reaches the cache without a
// call.
uint8_t g_ShutdownStarted = 0;
std::unique_ptr<PointerRegistry> g_pPointerRegistry;

namespace {

// The cache stops serving records once shut-down has begun.
void startDataCache() {
    CDHDCache::WatchShutdownFlag(&g_ShutdownStarted);
    CDHDCache::startup();
}

// One start-up step and the exit operation registered right after it. A null exit name registers
// none; a named exit without a function registers one that does nothing. A row without a step
// function only registers.
struct StartStep {
    const char* name;
    void (*run)();
    const char* exitName;
    void (*exit)();
};

// The arrays have fixed sizes so that noting a name needs no allocation, even before the memory
// manager starts or after it has shut down. The second limit is also the number of exitSlot
// functions made below.
constexpr size_t kMaxTrace = 160;
constexpr size_t kMaxExitOps = 64;

// Only the pointers to names are kept, so a name must live as long as the program; those used here
// are string literals.
EntryTraceEntry g_Trace[kMaxTrace];
size_t g_TraceCount = 0;
const char* g_ExitRun[kMaxExitOps];
size_t g_ExitRunCount = 0;

struct ExitSlot {
    const char* name;
    void (*fn)();
};
// The position of a slot is its link to a function: exitSlot<3> runs what stands in slot 3. Slots
// are filled in order and never given back.
ExitSlot g_ExitSlots[kMaxExitOps];
size_t g_ExitSlotCount = 0;

// Once the array is full further entries are dropped without a word, and the start-up itself goes
// on.
void trace(EntryTraceEntry::Kind kind, const char* name) {
    if (g_TraceCount < kMaxTrace) g_Trace[g_TraceCount++] = {kind, name};
}

// The name is noted before the function is called, so an operation that never returns still shows
// in the trace. A slot without a function leaves only its name.
void runExitSlot(size_t index) {
    const ExitSlot& slot = g_ExitSlots[index];
    if (g_ExitRunCount < kMaxExitOps) g_ExitRun[g_ExitRunCount++] = slot.name;
    if (slot.fn != nullptr) slot.fn();
}

// The runtime's exit list takes plain functions; one per slot lets each remember its name.
template <size_t I> void exitSlot() {
    runExitSlot(I);
}

// Unfolds the indexes 0 to 63 into an array of 64 function addresses, element 3 being
// &exitSlot<3>. Each is a separate function because a plain function pointer cannot carry an index
// with it.
template <size_t... I>
constexpr std::array<plat::ExitOp, sizeof...(I)> makeExitSlots(std::index_sequence<I...>) {
    return {&exitSlot<I>...};
}

constexpr auto kExitSlotFns = makeExitSlots(std::make_index_sequence<kMaxExitOps>());

// Neither failure stops the start-up: it is reported, and the operation is then missing at exit.
// Only a registration that succeeded enters the trace.
void registerExitOp(const char* name, void (*fn)()) {
    if (g_ExitSlotCount >= kMaxExitOps) {
        VHReport::error("WinMain: no room to register the exit operation '%s'.\n", name);
        return;
    }
    const size_t index = g_ExitSlotCount++;
    // The slot is filled before its function is handed over, so the function finds its entry
    // whenever it is called.
    g_ExitSlots[index] = {name, fn};
    if (!plat::addExitOp(kExitSlotFns[index])) {
        VHReport::error("WinMain: cannot register the exit operation '%s'.\n", name);
        return;
    }
    trace(EntryTraceEntry::Kind::Registered, name);
}

// WinMain's arguments and the objects it makes for the main loop.
void* g_hInstance = nullptr;
// Never null: WinMain puts an empty string in place of a null command line.
const char* g_CommandLine = "";
int g_ShowCommand = 0;
// Held from secondInstanceCheck until CloseInstanceMapping, so that a copy started meanwhile finds
// the name taken.
plat::NamedObject g_InstanceMapping;
// Filled by setWaitCursor and put back by loadAccelerators, which therefore has to come later in
// the table.
plat::SystemCursor g_PreviousCursor = plat::SystemCursor::Arrow;
std::unique_ptr<CNetInfo> g_pNetInfo;
std::span<const plat::Accelerator> g_Accelerators;
uint32_t g_ExitAfterFrames = 0;

// Does not return, so the checks that call it need no way out of their own.
[[noreturn]] void refuse(const char* text, const char* caption) {
    plat::messageBox(nullptr, text, caption, plat::MB_OK);
    // As ExitProcess: none of the exit operations registered so far runs.
    plat::exitNow(1);
}

// Runs right after the report log starts and before the managers are made. It finds only a copy
// whose window is already up; one that is still loading is caught later by secondInstanceCheck.
void singleCopyCheck() {
    VHReport::message("reached winmain!\n");
    if (!plat::findWindow(kProductName)) return;
    plat::messageBox(nullptr, "Another copy of VH is already running!", nullptr, plat::MB_ICONINFORMATION);
    plat::exitRuntime(0);
}

void createPointerRegistry() {
    g_pPointerRegistry = std::make_unique<PointerRegistry>();
}

// Start-up goes on whatever it answers: a table that cannot be read has ended the program already.
void loadDefTables() {
    DefManager::Load();
}

void startMonitor() {
    MonochromeMonitor::clear();
    MonochromeMonitor::setMode(2);
}

void createHueManager() {
    HueManager::g_pHueManager = std::make_unique<HueManager::CHueManager>();
}

// There is no COM here; the step keeps its place for the state it sets.
void windowApplicationState() {
    VHReport::message("CWinApp::startup(): begin.\n");
    g_CursorTimerId.store(0);
    g_ModeSwitching = 0;
}

// Does nothing, but gives the CoInitialize row a function to register at exit.
void coUninitialize() {}

void createMusicManager() {
    MusicManager::g_pMusicManager = std::make_unique<MusicManager::CMusicManager>();
}

// As an exit operation this lets the manager go at its own place in the exit list, not whenever
// the remaining globals are destroyed.
void destroyMusicManager() {
    MusicManager::g_pMusicManager.reset();
}

void createSoundManager() {
    SoundManager::g_pSoundManager = std::make_unique<SoundManager::CSoundManager>();
}

void destroySoundManager() {
    SoundManager::g_pSoundManager.reset();
}

void secondInstanceCheck() {
    bool alreadyExisted = false;
    // Creating the object and asking whether it was there is a single call, so the answer belongs
    // to the very object that is then kept.
    g_InstanceMapping = plat::NamedObject::create("VhClientApp", &alreadyExisted);
    if (alreadyExisted) refuse("Another instance of VH is already running.", "ERROR");
}

void patcherCheck() {
    // Only looks for the name and creates nothing, so this program never holds it itself.
    if (plat::NamedObject::exists("VhPatchApp"))
        refuse("An instance of VH Patch is already running.", "ERROR");
}

void colourCheck() {
    // 16 bits and more pass; a desktop at 8 bits is refused. The check stands well before the main
    // window is created.
    if (plat::desktopBpp() >= 16) return;
    refuse(
        "ERROR: Varenholt requires that Windows be in 16-bit color mode in order to run.\n\nPlease go to the "
        "Windows Display Settings in the Control Panel and change the color setting before attempting to run "
        "VH.",
        "Error: Color Mode");
}

void setWaitCursor() {
    g_PreviousCursor = plat::setSystemCursor(plat::SystemCursor::Wait);
}

void createPlacementPreview() {
    g_pPlacementPreview = std::make_unique<PlacementPreview>();
}

void initCommonControls() {}

// Only ever turns resizing off. A 640 by 480 desktop does so whatever size is configured; an 800
// by 600 desktop does so only when the configured size is also 800x600. With that same size on a
// 1024 by 768 desktop the option stays as it was.
void windowResizeRule() {
    const int desktopW = plat::metric(plat::SM_CXSCREEN);
    const int desktopH = plat::metric(plat::SM_CYSCREEN);
    if (desktopW == 640 && desktopH == 480) g_ConfigOptions.allowWindowResize = false;
    int w = 0, h = 0;
    // Both numbers must be read, so a text such as "800" alone does not count as a match.
    if (std::sscanf(g_ConfigOptions.gamePlayWindowSize.c_str(), "%dx%d", &w, &h) == 2 && desktopW == 800 &&
        desktopH == 600 && w == 800 && h == 600)
        g_ConfigOptions.allowWindowResize = false;
}

// Steps take no arguments, so WinMain's own are passed on through the globals it filled.
void createMainWindow() {
    CreateMainWindow(g_hInstance, nullptr, g_CommandLine, g_ShowCommand);
}

void hideSystemCursor() {
    // The flag lets a second call pass without hiding the cursor again.
    if (!g_SystemCursorVisible) return;
    plat::showSystemCursor(false);
    g_SystemCursorVisible = 0;
}

void enableSoftwareCursor() {
    MouseManager::EnableSoftwareCursor(true);
}

// Needs the manager made by createSoundManager and the window made by createMainWindow, so its row
// comes after both.
void initSound() {
    SoundManager::Init(g_hMainWnd);
}

void createNetInfo() {
    g_pNetInfo = std::make_unique<CNetInfo>();
}

// On a first launch the movie plays even when the option is off. The first-launch mark is saved as
// "no" only after PlayIntroMovie has returned.
void playIntro() {
    if (!g_ConfigOptions.showIntroAnim && !g_ConfigOptions.clientFirstLaunch) return;
    PlayIntroMovie();
    // The movie plays unasked only on the first run.
    if (g_ConfigOptions.clientFirstLaunch) saveConfigDirective(Directive::ClientFirstLaunch, "no");
}

void loadAccelerators() {
    g_Accelerators = MainAccelerators();
    // This also ends the wait cursor, which has been up since the start-up checks passed.
    plat::setSystemCursor(g_PreviousCursor);
}

void createInputWindow() {
    g_pInputWindow = std::make_unique<CInputWindow>();
}

void createClientSock() {
    // No owner is kept here; runExitPath deletes the main connection by hand.
    SetMainConnection(new CClientSock);
}

void rememberLastFrameTime() {
    // Taken near the end of the start-up, so that the loading before it is not counted in the time
    // since the last frame.
    g_LastFrameTime = g_TimeSource();
}

void playFirstSong() {
    MusicManager::PlaySong(8, true, false);
}

// The order of the rows is the order of the start-up, and later rows rest on earlier ones: the log
// before the checks that report, each manager before the step that uses it, the main window before
// sound and focus. Moving a row also moves its exit operation in the list. The last row runs
// nothing and registers SetShutdownStarted after all the others.
constexpr StartStep kStartSteps[] = {
    {"VHReport::start", VHReport::start, "VHReport::stop", VHReport::stop},
    {"single-copy check", singleCopyCheck, nullptr, nullptr},
    {"MemoryManager::start", MemoryManager::start, "MemoryManager::shutdown", MemoryManager::shutdown},
    {"create PointerRegistry", createPointerRegistry, "DestroyPointerRegistry", DestroyPointerRegistry},
    {"DefManager::Load", loadDefTables, "FreeDefTables", FreeDefTables},
    {"MonochromeMonitor::setMode", startMonitor, nullptr, nullptr},
    {"FileManager::startup", FileManager::startup, "FileManager::shutdown", FileManager::shutdown},
    {"MouseManager::startup", MouseManager::startup, "MouseManager::shutdown", MouseManager::shutdown},
    {"GraphicManager::startup", GraphicManager::startup, "GraphicManager::shutdown",
     GraphicManager::shutdown},
    {"DrawManager::ClearMap", DrawManager::ClearMap, "empty after DrawManager::ClearMap", nullptr},
    {"DrawManager::startup", DrawManager::startup, "empty after DrawManager::startup", nullptr},
    {"TextManager::startup", TextManager::startup, "TextManager::shutdown", TextManager::shutdown},
    {"MapManager::startup", MapManager::startup, "empty after MapManager::startup", nullptr},
    {"SkipDrawHandler::startup", SkipDrawHandler::startup, "empty after SkipDrawHandler::startup", nullptr},
    {"CVersionManager::startup", CVersionManager::startup, "empty after CVersionManager::startup", nullptr},
    {"HueManager::CHueManager", createHueManager, "empty after HueManager::CHueManager", nullptr},
    {"FontManager::startup", FontManager::startup, "FontManager::shutdown", FontManager::shutdown},
    {"CObjectManager::startup", CObjectManager::startup, "CObjectManager::shutdown",
     CObjectManager::shutdown},
    {"CGumpManager::startup", CGumpManager::startup, "CGumpManager::shutdown", CGumpManager::shutdown},
    {"PacketManager::startup", PacketManager::startup, "PacketManager::shutdown", PacketManager::shutdown},
    {"CoInitialize", windowApplicationState, "CoUninitialize", coUninitialize},
    {"CDHDCache::startup", startDataCache, "CDHDCache::shutdown", CDHDCache::shutdown},
    {"CApp::startup", CApp::startup, "CApp::shutdown", CApp::shutdown},
    {"MusicManager::CMusicManager", createMusicManager, "MusicManager::~CMusicManager", destroyMusicManager},
    {"SoundManager::CSoundManager", createSoundManager, "SoundManager::~CSoundManager", destroySoundManager},
    {"PathManager::startup", PathManager::startup, "PathManager::shutdown", PathManager::shutdown},
    {"MarkedMobileList::Init", MarkedMobileList::Init, "empty after MarkedMobileList::Init", nullptr},
    {"MultiParts::startup", MultiParts::startup, "empty after MultiParts::startup", nullptr},
    {"RegionManager::startup", RegionManager::startup, "RegionManager::shutdown", RegionManager::shutdown},
    {"WeatherManager::startup", WeatherManager::startup, "WeatherManager::shutdown",
     WeatherManager::shutdown},
    {"LoadAnimData", LoadAnimData, "empty after LoadAnimData", nullptr},
    {"thelightthingie::startup", thelightthingie::startup, "thelightthingie::shutdown",
     thelightthingie::shutdown},
    {"InitBodyTypes", InitBodyTypes, nullptr, nullptr},
    {"second-instance check", secondInstanceCheck, nullptr, nullptr},
    {"patcher check", patcherCheck, nullptr, nullptr},
    {"colour check", colourCheck, nullptr, nullptr},
    {"wait cursor", setWaitCursor, nullptr, nullptr},
    {nullptr, nullptr, "CloseInstanceMapping", CloseInstanceMapping},
    {nullptr, nullptr, "StopCursorTimer", StopCursorTimer},
    {"create PlacementPreview", createPlacementPreview, nullptr, nullptr},
    {"InitCommonControls", initCommonControls, nullptr, nullptr},
    {"LoadSpeechFilterLists", LoadSpeechFilterLists, nullptr, nullptr},
    {"window-resize rule", windowResizeRule, nullptr, nullptr},
    {"CDHDCache::Init", CDHDCache::Init, nullptr, nullptr},
    {"LoadVersionFile", LoadVersionFile, nullptr, nullptr},
    {"MouseManager::LoadCursors", MouseManager::LoadCursors, nullptr, nullptr},
    {"CApp::LoadPlayerFile", CApp::LoadPlayerFile, nullptr, nullptr},
    {"LoadSkillNames", LoadSkillNames, nullptr, nullptr},
    // A missing unicode font would end the session at its first unicode text, deep in play; here
    // the fatal report costs nothing.
    {"LoadUnicodeFont", LoadUnicodeFont, nullptr, nullptr},
    {"CreateMainWindow", createMainWindow, nullptr, nullptr},
    {"hide system cursor", hideSystemCursor, nullptr, nullptr},
    {"MouseManager::EnableSoftwareCursor", enableSoftwareCursor, nullptr, nullptr},
    {"SoundManager::Init", initSound, nullptr, nullptr},
    {"create CNetInfo", createNetInfo, nullptr, nullptr},
    {"LanguageManager::startup", LanguageManager::startup, nullptr, nullptr},
    {"intro", playIntro, nullptr, nullptr},
    {"create CGMSSock", CGMSSock::Renew, nullptr, nullptr},
    {"load accelerators", loadAccelerators, nullptr, nullptr},
    {"CreateInitialGumps", CreateInitialGumps, nullptr, nullptr},
    {"create CInputWindow", createInputWindow, nullptr, nullptr},
    {"FocusMainWindow", FocusMainWindow, nullptr, nullptr},
    {"create CClientSock", createClientSock, nullptr, nullptr},
    {"remember last frame time", rememberLastFrameTime, nullptr, nullptr},
    {"MusicManager::PlaySong", playFirstSong, nullptr, nullptr},
    {nullptr, nullptr, "SetShutdownStarted", SetShutdownStarted},
};

void runStartSteps() {
    for (const StartStep& step : kStartSteps) {
        if (step.run != nullptr) {
            // Noted before the step runs, so if a step ends the program the last entry of this
            // kind names it.
            trace(EntryTraceEntry::Kind::Step, step.name);
            step.run();
        }
        // Registered only once the step has returned, so a step that ends the program leaves no
        // clean-up behind for itself.
        if (step.exitName != nullptr) registerExitOp(step.exitName, step.exit);
    }
}

// Reached only when the main loop has returned; a start-up that is refused never comes here. Each
// stage is noted before it begins.
void runExitPath() {
    trace(EntryTraceEntry::Kind::ExitPath, "LanguageManager::shutdown");
    LanguageManager::shutdown();
    trace(EntryTraceEntry::Kind::ExitPath, "kill cursor timer");
    {
        // Holds the display lock only while the timer is killed, as StopCursorTimer does; the
        // inner braces release it before the deletions that follow.
        std::lock_guard lock(plat::displayLock());
        KillCursorTimer();
    }
    trace(EntryTraceEntry::Kind::ExitPath, "delete player object");
    g_pPlayerObject.reset();
    trace(EntryTraceEntry::Kind::ExitPath, "delete CInputWindow");
    g_pInputWindow.reset();
    trace(EntryTraceEntry::Kind::ExitPath, "delete CClientSock");
    // Outside the connection list the main connection owns itself; a record that holds it lets go.
    delete std::exchange(g_pClientSock, nullptr);
    // The other shards' records and their connections, and any connection retired on the way.
    FreeConnectionList();
    DeleteRetiredConnections();
    trace(EntryTraceEntry::Kind::ExitPath, "delete CNetInfo");
    // Goes only after the main connection, the other shards' connections and the retired ones are
    // gone.
    g_pNetInfo.reset();
    trace(EntryTraceEntry::Kind::ExitPath, "close journal file");
    TextManager::CloseJournalFile();
    trace(EntryTraceEntry::Kind::ExitPath, "delete PlacementPreview");
    g_pPlacementPreview.reset();
    trace(EntryTraceEntry::Kind::ExitPath, "delete CGMSSock");
    g_pGMSSock.reset();
}

// VH_EXIT_AFTER_FRAMES=n, for tests of the binary: the window is closed once n frames are drawn.
// A hook the program installed before (the log-in stand-in of demologin) still runs.
MainLoopHook g_HookBeforeExitCount = nullptr;
// Called on each pass of the main loop. With n at 3, passes that see 0, 1 or 2 frames return
// early, and the first that sees 3 posts the close.
void closeAfterFrames(uint64_t pass) {
    // Comes before the early return, so the older hook keeps running on every pass, even once the
    // close is posted.
    if (g_HookBeforeExitCount != nullptr) g_HookBeforeExitCount(pass);
    static bool posted = false;
    if (posted || FramesRendered() < g_ExitAfterFrames || g_hMainWnd == nullptr) return;
    // Posted as a message so that the loop ends by way of an ordinary window close and runExitPath
    // still follows. The static flag keeps it to one message.
    plat::post(g_hMainWnd, plat::WM_CLOSE, 0, 0);
    posted = true;
}

} // namespace

// Registered by the last row of the table, so a start-up that ends early never sets the flag this
// way.
void SetShutdownStarted() {
    g_ShutdownStarted = 1;
}

void CloseInstanceMapping() {
    g_InstanceMapping.release();
}

// Registered as an exit operation as well, for runs that end without passing through runExitPath;
// after a normal run it comes as a second call.
void StopCursorTimer() {
    std::lock_guard lock(plat::displayLock());
    KillCursorTimer();
}

void DestroyPointerRegistry() {
    // Cleared while the global still points at the registry, because reset empties the pointer
    // before it deletes the object. The test covers a registry that was never made or is already
    // gone.
    if (g_pPointerRegistry != nullptr) g_pPointerRegistry->Clear();
    g_pPointerRegistry.reset();
}

void FreeDefTables() {
    DefManager::Free();
}

// A view of the array itself with the count as it is now; entries added later need a new call.
std::span<const EntryTraceEntry> EntryTrace() {
    return {g_Trace, g_TraceCount};
}

// Fills only as the exit operations run, in the order in which they run, and is empty until then.
std::span<const char* const> ExitOperationTrace() {
    return {g_ExitRun, g_ExitRunCount};
}

int WinMain(void* hInstance, void*, const char* cmdLine, int showCmd) {
    g_hInstance = hInstance;
    g_CommandLine = cmdLine != nullptr ? cmdLine : "";
    g_ShowCommand = showCmd;
    // Comes first because the checks and steps below show messages and ask about windows. A
    // failure returns before any exit operation has been registered.
    if (!plat::init(plat::selectBackend(g_CommandLine))) {
        plat::messageBox(nullptr, "The display could not be started.", "ERROR", plat::MB_OK);
        return 1;
    }
    // The services go in before the table runs, since its steps already build gumps and start
    // sound and music.
    InstallGumpWindowServices();
    CApp::InstallGumpAppServices();
    CApp::InstallSceneServices();
    CApp::InstallMediaServices();
    runStartSteps();
    VHReport::print("WinMain: just before main program loop.\n");
    // An empty value counts as unset. Text that is not a number reads as 0, which closes the
    // window on the first pass that finds it.
    if (const std::string frames = plat::envOr("VH_EXIT_AFTER_FRAMES", ""); !frames.empty()) {
        g_ExitAfterFrames = static_cast<uint32_t>(std::strtoul(frames.c_str(), nullptr, 10));
        // The hook in place has to be fetched before it is replaced; the other way round
        // closeAfterFrames would find itself and call itself without end.
        g_HookBeforeExitCount = InstalledMainLoopHook();
        SetMainLoopHook(closeAfterFrames);
    }
    // The code is kept across runExitPath, which deletes the session's objects before it is
    // returned.
    const int exitCode = RunMainLoop(g_hMainWnd, g_Accelerators);
    runExitPath();
    return exitCode;
}
