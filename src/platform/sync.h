// Locks, atomics and threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <pthread.h>

namespace plat {

// Re-entrant, as the program relies on: a holder may enter again (the out-of-memory path re-enters
// the display lock). lock/unlock make it usable with std::lock_guard.
class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }
    bool tryEnter() { return mutex_.try_lock(); }
    void lock() { enter(); }
    void unlock() { leave(); }
    bool try_lock() { return tryEnter(); }

private:
    std::recursive_mutex mutex_;
};

// A 32-bit word with the interlocked operations' results: increment and decrement give the new
// value, exchange, add and compareExchange the old one.
class Atomic32 {
public:
    explicit Atomic32(int32_t value = 0) : value_(value) {}
    int32_t load() const { return value_.load(); }
    void store(int32_t value) { value_.store(value); }
    int32_t increment() { return value_.fetch_add(1) + 1; }
    int32_t decrement() { return value_.fetch_sub(1) - 1; }
    int32_t add(int32_t delta) { return value_.fetch_add(delta); }
    int32_t exchange(int32_t value) { return value_.exchange(value); }
    // Stores exchange when the word equals comparand.
    int32_t compareExchange(int32_t exchange, int32_t comparand) {
        value_.compare_exchange_strong(comparand, exchange);
        return comparand;
    }

private:
    std::atomic<int32_t> value_;
};

// A joinable thread whose start reports failure instead of throwing. Priorities are not kept.
class Thread {
public:
    Thread() = default;
    ~Thread() { join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread already runs or the system could not make one.
    bool start(std::function<void()> body);
    void join();
    bool joinable() const { return started_; }
    bool isCurrent() const;

private:
    pthread_t thread_{};
    bool started_ = false;
};

} // namespace plat
