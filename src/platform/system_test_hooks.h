// Test hooks of the layer's system services: recorders, fakes and failure injection.
#pragma once

#include "platform/fs.h"
#include "platform/time.h"

#include <atomic>
#include <string>
#include <vector>

namespace plat::test {

// Every debugOutput text of this process, one entry per call.
std::vector<std::string> debugLines();
void clearDebugLines();

// A clock moved by hand: installs itself while it lives (one at a time). The tick count and the
// process clock move independently, so a test can make them drift.
class FakeClock : public Clock {
public:
    FakeClock(uint32_t tick = 0, uint32_t processClock = 0, int64_t wall = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint32_t tickCount() override { return tick_.load(); }
    uint32_t processClockMs() override { return process_.load(); }
    int64_t wallTime() override { return wall_.load(); }

    void setTick(uint32_t ms) { tick_.store(ms); }
    void advanceTick(uint32_t ms) { tick_.fetch_add(ms); }
    void setProcessClock(uint32_t ms) { process_.store(ms); }
    void advanceProcessClock(uint32_t ms) { process_.fetch_add(ms); }
    void setWallTime(int64_t seconds) { wall_.store(seconds); }
    void advanceWallTime(int64_t seconds) { wall_.fetch_add(seconds); }

private:
    std::atomic<uint32_t> tick_;
    std::atomic<uint32_t> process_;
    std::atomic<int64_t> wall_;
};

// While on, timers started afterwards get no thread; tickTimers runs their callbacks instead.
void setManualTimers(bool manual);
// Runs the callback of every live manual timer n times, on the calling thread.
void tickTimers(int n);

// The next mapping (read-only or read-write) fails at that step with the errno value given.
void failNextMapping(MapStep step, int err);

// Until cleared, every write at or below folder (opening for writing, making a folder, removing,
// replacing or mapping writable) fails with EROFS, as on a read-only install. Reads are untouched.
void refuseWritesUnder(const std::string& folder);
void clearRefusedWrites();

struct LaunchRecord {
    std::string commandLine;
    std::string folder;
    int pid = -1;
    DWORD win32Error = 0;
};
// Every launch of this process, failed ones included.
std::vector<LaunchRecord> launchedProcesses();
void clearLaunchedProcesses();

} // namespace plat::test
