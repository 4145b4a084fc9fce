#include "app/app_main_loop.h"

#include "core/time_source.h"

#include "net/message_fields.h"
#include "net/packet_send.h"
#include "net/polled_connection.h"

#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "core/config_file.h"
#include "gump/gump.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_music_manager.h"
#include "media/media_sound_manager.h"
#include "net/client_sock.h"
#include "net/gms_sock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sync.h"
#include "platform/time.h"
#include "render/render_display.h"
#include "session/login_confirm.h"
#include "session/translation_client.h"
#include "world/world_bark_stash.h"
#include "world/world_object_manager.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"
#include "world/world_weather.h"

#include <algorithm>
#include <mutex>
#include <vector>

uint32_t g_FrameInterval = 50;
uint32_t g_LastFrameTime = 0;

uint32_t g_FrameTime = 0;
int64_t g_FrameWallTime = 0;
uint32_t g_Last33Tick = 0;
uint32_t g_LastSecondTick = 0;
uint32_t g_Last76Tick = 0;
uint32_t g_LastKeepAliveTime = 0;

std::atomic<uint32_t> g_CursorTimerId{0};

namespace {

constexpr uint32_t kCursorTimerPeriodMs = 25;

uint32_t g_KeepAlives = 0;
uint32_t g_FramesRendered = 0;
MainLoopHook g_MainLoopHook = nullptr;

// Guards only the busy flag.
plat::CriticalSection g_CursorTimerLock;
int g_CursorTimerBusy = 0;
plat::PeriodicTimer g_CursorTimer;
uint32_t g_NextCursorTimerId = 0;

void advanceGameClock() {
    if (++g_GameSecondCounter < 20) return;
    g_GameSecondCounter = 0;
    if (++g_GameMinute < 60) return;
    g_GameMinute = 0;
    if (++g_GameHour < 24) return;
    g_GameHour = 0;
}

// The drift check's passes also give the player's object the serial of the log-in confirmation.
void syncPlayerSerial() {
    if (g_pPlayerObject != nullptr && g_PlayerSerial != 0 && g_PlayerSerial != g_pPlayerObject->GetSerial())
        g_pPlayerObject->SetSerial(g_PlayerSerial);
}

void keepAlive(uint32_t now) {
    const bool gameMode = g_pClientSock != nullptr && g_pClientSock->GameMode();
    if (!g_bInWorld && !gameMode) {
        g_LastKeepAliveTime = now;
        return;
    }
    if (now - g_LastKeepAliveTime <= kKeepAliveIntervalMs) return;
    g_LastKeepAliveTime = now;
    MessageBuffer message;
    PacketManager::SendPing(message, 0);
    if (g_pClientSock != nullptr && message.Complete()) {
        g_pClientSock->Send(message.Bytes());
        ++g_KeepAlives;
    }
}

} // namespace

uint32_t RunFrameGate(uint32_t now, uint32_t lastFrameTime, uint32_t interval, bool frameSkipping,
                      FrameUpdateFn update) {
    const uint32_t elapsed = now - lastFrameTime;
    if (elapsed < interval) return lastFrameTime;
    if (elapsed - interval < interval) {
        // One interval late: the schedule keeps its phase.
        update(false);
        return lastFrameTime + interval;
    }
    // Further behind: at most one frame is caught up, and the schedule restarts from now.
    if (frameSkipping) update(true);
    update(false);
    return now;
}

void CApp::UpdateFrame(bool noDraw) {
    const uint32_t now = g_TimeSource();
    g_FrameTime = now;
    g_FrameWallTime = plat::wallTime();
    if (now - g_Last33Tick >= 33) {
        g_Last33Tick = now;
        bool secondTicked = false;
        if (now - g_LastSecondTick >= 1000) {
            g_LastSecondTick = now;
            advanceGameClock();
            secondTicked = true;
        }
        MouseManager::Update();
        CGumpManager::Update();
        if (secondTicked) BarkStash::Age();
    }
    CMapGump::FollowPath();
    if (now - g_Last76Tick >= 76) {
        g_Last76Tick = now;
        SpamDecay(g_TimeSource());
        ServiceSpeechQueue();
        CMapGump::WalkTowardCursor();
        MusicManager::Update();
        SoundManager::Update();
        UpdatePlayerWalk();
        CObjectManager::UpdateMovement();
        WeatherManager::Update();
        UpdateMacros();
        UpdateRange::Update();
        if (MacroActionDelay != 0) --MacroActionDelay;
        if (!noDraw) {
            RenderFrame();
            ++g_FramesRendered;
        }
        keepAlive(now);
        if (g_bContainerReopenPending) ReopenNextContainer();
    }
}

uint32_t KeepAlivesSent() {
    return g_KeepAlives;
}

uint32_t FramesRendered() {
    return g_FramesRendered;
}

void ResetFrameUpdate() {
    g_FrameInterval = 50;
    g_FrameTime = 0;
    g_FrameWallTime = 0;
    g_Last33Tick = 0;
    g_LastSecondTick = 0;
    g_Last76Tick = 0;
    g_GameSecondCounter = 0;
    g_GameMinute = 0;
    g_GameHour = 0;
    g_LastKeepAliveTime = 0;
    g_KeepAlives = 0;
    g_FramesRendered = 0;
}

void StartCursorTimer() {
    if (g_CursorTimerId.load() != 0) return;
    if (++g_NextCursorTimerId == 0) ++g_NextCursorTimerId;
    const uint32_t id = g_NextCursorTimerId;
    // Stored before the first tick can come, which compares it.
    g_CursorTimerId.store(id);
    if (!g_CursorTimer.start(kCursorTimerPeriodMs, [id] { CursorTimerProc(id, 0, 1, 0, 0); }))
        g_CursorTimerId.store(0);
}

void KillCursorTimer() {
    if (g_CursorTimerId.load() == 0) return;
    g_CursorTimer.kill();
    g_CursorTimerId.store(0);
}

void CursorTimerProc(uint32_t timerId, uint32_t, uintptr_t userData, uintptr_t, uintptr_t) {
    {
        std::lock_guard lock(g_CursorTimerLock);
        if (g_CursorTimerBusy) return;
        g_CursorTimerBusy = 1;
    }
    if (timerId == g_CursorTimerId.load() && userData == 1) {
        // Only tried: a holder of the display lock may be waiting for this tick to end. A skipped
        // tick leaves the stored position alone, so the next one draws.
        std::unique_lock display(plat::displayLock(), std::try_to_lock);
        if (display.owns_lock()) {
            // Only the pointer is read here: the main thread takes the position and chooses the
            // shape, since the shape depends on the player and the view.
            const plat::Point p = plat::screenToClient(plat::mainWindow(), plat::cursorPos());
            int32_t x = 0, y = 0;
            MouseManager::GetMousePos(&x, &y);
            if (p.x != x || p.y != y || MouseManager::IsCursorChanged()) MouseManager::DrawCursor(true);
        }
    }
    std::lock_guard lock(g_CursorTimerLock);
    g_CursorTimerBusy = 0;
}

void LockCursorTimer() {
    for (;;) {
        g_CursorTimerLock.enter();
        if (g_CursorTimerBusy == 0) break;
        g_CursorTimerLock.leave();
        plat::sleepMs(1);
    }
    g_CursorTimerBusy = 1;
    g_CursorTimerLock.leave();
}

void UnlockCursorTimer() {
    std::lock_guard lock(g_CursorTimerLock);
    g_CursorTimerBusy = 0;
}

void SetMainLoopHook(MainLoopHook hook) {
    g_MainLoopHook = hook;
}

MainLoopHook InstalledMainLoopHook() {
    return g_MainLoopHook;
}

bool PumpMessages(plat::HWND mainWindow, std::span<const plat::Accelerator> accelerators, int* exitCode,
                  bool* pumped) {
    plat::Msg msg;
    while (plat::peek(msg, true)) {
        if (msg.message == plat::WM_QUIT) {
            if (exitCode != nullptr) *exitCode = static_cast<int>(msg.wParam);
            return false;
        }
        // The accelerator's command goes first; the key itself is still translated and dispatched.
        plat::translateAccelerator(mainWindow, accelerators, msg);
        plat::translate(msg);
        plat::dispatch(msg);
        SoundManager::Update();
        LanguageTranslationServer::poll();
        if (pumped != nullptr) *pumped = true;
    }
    return true;
}

namespace {

// The longest an idle pass waits: connections are polled and sounds fed at least this often.
constexpr uint32_t kLongestIdleWaitMs = 8;

// An idle pass gives the processor back until an event, the next frame's time or the bound above,
// instead of waking every millisecond. Under a time source of a test's own, a millisecond as before.
void waitIdle() {
    if (g_TimeSource != SystemTickCount && g_TimeSource != ClockTime) return plat::sleepMs(1);
    const uint32_t elapsed = g_TimeSource() - g_LastFrameTime;
    const uint32_t due = elapsed < g_FrameInterval ? g_FrameInterval - elapsed : 0;
    plat::waitForMessage(static_cast<int>(std::clamp<uint32_t>(due, 1, kLongestIdleWaitMs)));
}

} // namespace

int RunMainLoop(plat::HWND mainWindow, std::span<const plat::Accelerator> accelerators) {
    InitTimeSourceCheck();
    for (uint64_t pass = 0;; ++pass) {
        if (g_MainLoopHook != nullptr) g_MainLoopHook(pass);
        if (CheckTimeSourceDrift()) syncPlayerSerial();
        bool pumped = false;
        int exitCode = 0;
        if (!PumpMessages(mainWindow, accelerators, &exitCode, &pumped)) return exitCode;
        PollConnections();
        if (g_pGMSSock != nullptr) g_pGMSSock->SelectPoll();
        SoundManager::Update();
        const uint32_t before = g_LastFrameTime;
        g_LastFrameTime = RunFrameGate(g_TimeSource(), g_LastFrameTime, g_FrameInterval,
                                       g_ConfigOptions.frameSkipping, CApp::UpdateFrame);
        // The pointer moved between frames: the same frame again with the cursor where it is now.
        PresentCursorRefresh();
        // Messages a poll's budget left wait for the next pass, not for the idle wait.
        if (!pumped && g_LastFrameTime == before && !ConnectionsBacklogged()) waitIdle();
    }
}
