// The heartbeat: the main loop, the frame gate, the per-frame update and the 25 ms cursor timer.
#pragma once

#include "core/time_source.h"
#include "platform/window.h"

#include <atomic>
#include <cstdint>
#include <span>

// --- frame gate ----------------------------------------------------------------------------------

extern uint32_t g_FrameInterval;
extern uint32_t g_LastFrameTime;

using FrameUpdateFn = void (*)(bool noDraw);
// Runs the updates that are due at now and returns the new last frame time.
uint32_t RunFrameGate(uint32_t now, uint32_t lastFrameTime, uint32_t interval, bool frameSkipping,
                      FrameUpdateFn update);

// --- per-frame update ----------------------------------------------------------------------------

namespace CApp {
void UpdateFrame(bool noDraw);
} // namespace CApp

// "Now" of the current update, on the time source and on the calendar.
extern uint32_t g_FrameTime;
extern int64_t g_FrameWallTime;
extern uint32_t g_Last33Tick;
extern uint32_t g_LastSecondTick;
extern uint32_t g_Last76Tick;

// The game clock (g_GameSecondCounter, g_GameMinute, g_GameHour) is in core/time_source.h.

// On the time source, so a calendar clock set back cannot hold keep-alives off.
extern uint32_t g_LastKeepAliveTime;
constexpr uint32_t kKeepAliveIntervalMs = 60000;
// Keep-alives handed to the main connection so far.
uint32_t KeepAlivesSent();
// Frames drawn so far.
uint32_t FramesRendered();

// The state the per-frame update starts from: timers and game clock at 0, interval 50 ms.
void ResetFrameUpdate();

// --- cursor timer --------------------------------------------------------------------------------

// Non-zero while the 25 ms cursor timer runs.
extern std::atomic<uint32_t> g_CursorTimerId;
void StartCursorTimer();
// Callers hold the display lock, as the exit path does; the timer's callback only tries that lock,
// so the kill's wait for a running callback cannot deadlock.
void KillCursorTimer();
void CursorTimerProc(uint32_t timerId, uint32_t message, uintptr_t userData, uintptr_t reserved1,
                     uintptr_t reserved2);
// Keep the cursor drawing and the music and sound streaming apart.
void LockCursorTimer();
void UnlockCursorTimer();

// --- the loop ------------------------------------------------------------------------------------

// Called at the start of every pass with the pass number; tests use it to move time and inject input.
using MainLoopHook = void (*)(uint64_t pass);
void SetMainLoopHook(MainLoopHook hook);
MainLoopHook InstalledMainLoopHook();

// Retrieves and dispatches every queued message, each through the accelerators; false once WM_QUIT
// is retrieved, with its wParam in exitCode.
bool PumpMessages(plat::HWND mainWindow, std::span<const plat::Accelerator> accelerators, int* exitCode,
                  bool* pumped);

// Runs until WM_QUIT and returns its wParam.
int RunMainLoop(plat::HWND mainWindow, std::span<const plat::Accelerator> accelerators);
