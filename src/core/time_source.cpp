/*
 * Compares two millisecond clocks at intervals and points g_TimeSource at the steadier choice.
 * InitTimeSourceCheck records a reading of both and must run before the first drift check, which
 * measures from those readings. Later checks replace them, so drift is judged over the latest
 * interval alone.
 */
#include "core/time_source.h"

#include "platform/time.h"

TimeSourceFn g_TimeSource = SystemTickCount;
uint32_t g_ClockOffset = 0;
uint32_t g_LastClockReading = 0;
uint32_t g_LastTickReading = 0;
int g_DriftCheckCounter = 100;

namespace {

constexpr int kDriftCheckPasses = 100;
constexpr uint32_t kMaxDriftMs = 300;

} // namespace

uint32_t SystemTickCount() {
    return plat::tickCount();
}

uint32_t ClockTime() {
    return plat::processClockMs() + g_ClockOffset;
}

void InitTimeSourceCheck() {
    g_DriftCheckCounter = kDriftCheckPasses;
    g_LastClockReading = plat::processClockMs();
    g_LastTickReading = plat::tickCount();
    g_ClockOffset = g_LastTickReading - g_LastClockReading;
}

bool CheckTimeSourceDrift() {
    if (--g_DriftCheckCounter > 0) return false;
    g_DriftCheckCounter = kDriftCheckPasses;
    const uint32_t clockElapsed = plat::processClockMs() - g_LastClockReading;
    const uint32_t tick = plat::tickCount();
    // Unsigned arithmetic survives a wrap of either counter. With a last tick of 1000, 2000 ms
    // elapsed and a tick of 3500, the difference is -500, which exceeds 300 and causes the switch.
    const int32_t difference = static_cast<int32_t>(g_LastTickReading + clockElapsed - tick);
    const uint32_t drift =
        difference < 0 ? 0u - static_cast<uint32_t>(difference) : static_cast<uint32_t>(difference);
    if (drift > kMaxDriftMs && g_TimeSource != ClockTime) {
        // Continue from the tick count's last good value.
        g_ClockOffset = g_LastTickReading - g_LastClockReading;
        g_TimeSource = ClockTime;
    } else if (drift <= kMaxDriftMs && g_TimeSource == ClockTime) {
        g_TimeSource = SystemTickCount;
    }
    g_LastClockReading = plat::processClockMs();
    g_LastTickReading = plat::tickCount();
    return true;
}

int g_GameSecondCounter = 0;
int g_GameMinute = 0;
int g_GameHour = 0;
