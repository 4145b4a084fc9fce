// Time services: the tick count, the process clock, wall time, sleeping and the periodic timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// Monotonic milliseconds as an unsigned 32-bit count; wraps after about 49.7 days.
uint32_t tickCount();
// Milliseconds of monotonic time since the process started. This is what the program's process
// clock means; CPU time would drift against the tick count and trip the time-source switch.
uint32_t processClockMs();
// Calendar time in whole seconds.
int64_t wallTime();
// 0 only yields the processor.
void sleepMs(uint32_t ms);

// Every time query above goes through the installed clock, so tests can move each one by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t tickCount() = 0;
    virtual uint32_t processClockMs() = 0;
    virtual int64_t wallTime() = 0;
};

// Installs a clock; null restores the system clock. The clock must outlive its installation.
void setClock(Clock* clock);

// A periodic callback on its own thread, scheduled on absolute deadlines so it keeps its phase.
// kill() joins the thread: once it returns no callback is running or will run. It may also be
// called from inside the callback, which then is the last one.
class PeriodicTimer {
public:
    PeriodicTimer();
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // False when the timer already runs, the period is 0 or no thread could be made.
    bool start(uint32_t periodMs, std::function<void()> callback);
    void kill();
    bool running() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace plat
