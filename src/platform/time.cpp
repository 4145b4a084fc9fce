#include "platform/time.h"
#include "platform/sync.h"
#include "platform/system_test_hooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <sched.h>
#include <vector>

namespace plat {
namespace {

using Steady = std::chrono::steady_clock;

uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t processStartMs() {
    static const uint64_t start = monotonicMs();
    return start;
}

// Takes the start as the library loads, not at the first query.
[[maybe_unused]] const uint64_t kStartTaken = processStartMs();

std::atomic<Clock*> installedClock{nullptr};

} // namespace

uint32_t tickCount() {
    if (Clock* c = installedClock.load()) return c->tickCount();
    return static_cast<uint32_t>(monotonicMs());
}

uint32_t processClockMs() {
    if (Clock* c = installedClock.load()) return c->processClockMs();
    return static_cast<uint32_t>(monotonicMs() - processStartMs());
}

int64_t wallTime() {
    if (Clock* c = installedClock.load()) return c->wallTime();
    return static_cast<int64_t>(std::time(nullptr));
}

void sleepMs(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(ms / 1000);
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // An absolute deadline survives interruptions by signals without drifting.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void setClock(Clock* clock) {
    installedClock.store(clock);
}

struct PeriodicTimer::State {
    std::function<void()> callback;
    std::chrono::milliseconds period{0};
    // Held around every callback, so kill can wait out a manual tick on another thread; recursive,
    // so a callback may kill its own timer.
    std::recursive_mutex callbackMutex;
    std::mutex waitMutex;
    std::condition_variable wake;
    bool stop = false;
    bool active = false;
    bool manual = false;
    Thread thread;
};

namespace {

struct ManualTimers {
    std::mutex mutex;
    bool enabled = false;
    std::vector<std::weak_ptr<PeriodicTimer::State>> timers;
};

ManualTimers& manualTimers() {
    static auto* timers = new ManualTimers;
    return *timers;
}

// The timer whose thread this is; a kill that finds its own state here comes from the callback.
thread_local const PeriodicTimer::State* tOwnTimer = nullptr;

void runTimerThread(const std::shared_ptr<PeriodicTimer::State>& state) {
    tOwnTimer = state.get();
    Steady::time_point next = Steady::now() + state->period;
    for (;;) {
        {
            std::unique_lock lock(state->waitMutex);
            if (state->wake.wait_until(lock, next, [&] { return state->stop; })) return;
        }
        {
            std::lock_guard guard(state->callbackMutex);
            if (!state->active) return;
            state->callback();
        }
        // A late callback does not cause a burst: missed deadlines are skipped, the phase is kept.
        next += state->period;
        const Steady::time_point now = Steady::now();
        while (next <= now) next += state->period;
    }
}

} // namespace

PeriodicTimer::PeriodicTimer() = default;

PeriodicTimer::~PeriodicTimer() {
    kill();
}

bool PeriodicTimer::start(uint32_t periodMs, std::function<void()> callback) {
    if (running() || periodMs == 0 || !callback) return false;
    auto state = std::make_shared<State>();
    state->callback = std::move(callback);
    state->period = std::chrono::milliseconds(periodMs);
    state->active = true;
    ManualTimers& manual = manualTimers();
    {
        std::lock_guard lock(manual.mutex);
        state->manual = manual.enabled;
        if (state->manual) {
            manual.timers.push_back(state);
            state_ = std::move(state);
            return true;
        }
    }
    // Held before the thread starts: its first callback may come before start returns, and a kill
    // from inside it must find the state. The thread holds its own reference, so such a kill can let
    // it finish alone.
    state_ = state;
    if (!state->thread.start([self = state] { runTimerThread(self); })) {
        state_.reset();
        return false;
    }
    return true;
}

void PeriodicTimer::kill() {
    std::shared_ptr<State> state = std::move(state_);
    if (!state) return;
    {
        std::lock_guard lock(state->waitMutex);
        state->stop = true;
    }
    state->wake.notify_all();
    if (state->manual) {
        std::lock_guard guard(state->callbackMutex);
        state->active = false;
        return;
    }
    if (tOwnTimer == state.get()) {
        // Called from the callback: it is the last one; the thread ends when it returns.
        state->active = false;
        return;
    }
    state->thread.join();
}

bool PeriodicTimer::running() const {
    return state_ != nullptr;
}

namespace test {

FakeClock::FakeClock(uint32_t tick, uint32_t processClock, int64_t wall)
    : tick_(tick), process_(processClock), wall_(wall) {
    setClock(this);
}

FakeClock::~FakeClock() {
    setClock(nullptr);
}

void setManualTimers(bool manual) {
    ManualTimers& timers = manualTimers();
    std::lock_guard lock(timers.mutex);
    timers.enabled = manual;
}

void tickTimers(int n) {
    for (int i = 0; i < n; ++i) {
        std::vector<std::shared_ptr<PeriodicTimer::State>> live;
        {
            ManualTimers& timers = manualTimers();
            std::lock_guard lock(timers.mutex);
            std::erase_if(timers.timers, [](const auto& weak) { return weak.expired(); });
            for (const auto& weak : timers.timers) {
                if (auto state = weak.lock()) live.push_back(std::move(state));
            }
        }
        for (const auto& state : live) {
            std::lock_guard guard(state->callbackMutex);
            if (state->active) state->callback();
        }
    }
}

} // namespace test
} // namespace plat
