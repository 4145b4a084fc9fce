// The time source: every part of the program reads "now" through one pointer, which the main loop's
// drift check switches to the process clock while the tick count jumps against it.
#pragma once

#include <cstdint>

using TimeSourceFn = uint32_t (*)();
extern TimeSourceFn g_TimeSource;

// The system tick count, the time source at start.
uint32_t SystemTickCount();
// The process clock plus the clock offset: the fallback while the tick count jumps.
uint32_t ClockTime();

extern uint32_t g_ClockOffset;
extern uint32_t g_LastClockReading;
extern uint32_t g_LastTickReading;
extern int g_DriftCheckCounter;

// Before the first pass of the main loop.
void InitTimeSourceCheck();
// Once per pass; every 100th call compares the tick count with the process clock and answers true.
bool CheckTimeSourceDrift();

// The game clock: the main loop advances it, the server's time message sets it. Twenty real
// seconds make a game minute.
extern int g_GameSecondCounter; // 0..19
extern int g_GameMinute;        // 0..59
extern int g_GameHour;          // 0..23
