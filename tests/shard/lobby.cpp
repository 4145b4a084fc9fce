/*
 * Hands game connections from the accepting thread to the sessions waiting for them, matched by
 * seed. A key must go through Expect before its connection arrives, because Park takes only
 * promised seeds; Await then removes the connection and one promise. One mutex guards both lists.
 */
#include "shard/lobby.h"

#include <algorithm>

namespace shard {
namespace {

// How often a waiting session looks at the wake pipe: a stop must not wait for a parked connection.
constexpr std::chrono::milliseconds kStopCheck{50};

} // namespace

void Lobby::Expect(uint32_t key) {
    const std::lock_guard lock(mutex_);
    expected_.push_back(key);
}

void Lobby::Forget(uint32_t key) {
    const std::lock_guard lock(mutex_);
    const auto at = std::find(expected_.begin(), expected_.end(), key);
    if (at != expected_.end()) expected_.erase(at);
}

bool Lobby::Park(std::unique_ptr<Connection>& connection) {
    {
        const std::lock_guard lock(mutex_);
        // Tested before the move, so on false the caller still owns the connection.
        if (std::find(expected_.begin(), expected_.end(), connection->Seed()) == expected_.end())
            return false;
        connections_.push_back(std::move(connection));
    }
    // All waiters are woken, since each looks for its own key and a single wake could reach the
    // wrong one.
    parked_.notify_all();
    return true;
}

Status Lobby::Await(uint32_t key, const Deadline& deadline, int wakeFd, std::unique_ptr<Connection>& taken) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto at = std::find_if(connections_.begin(), connections_.end(),
                                     [key](const auto& c) { return c->Seed() == key; });
        if (at != connections_.end()) {
            taken = std::move(*at);
            connections_.erase(at);
            const auto promise = std::find(expected_.begin(), expected_.end(), key);
            if (promise != expected_.end()) expected_.erase(promise);
            return Status::Ok;
        }
        if (WaitFor(-1, 0, Clock::now(), wakeFd) == Status::Stopped) return Status::Stopped;
        Clock::time_point until = Clock::now() + kStopCheck;
        if (deadline) {
            if (Clock::now() >= *deadline) return Status::TimedOut;
            until = std::min(until, *deadline);
        }
        // Releases the mutex while asleep, so Park can get in. With 120 ms allowed, the wakes come
        // at about 50, 100 and 120 ms, and the last one times out.
        parked_.wait_until(lock, until);
    }
}

} // namespace shard
