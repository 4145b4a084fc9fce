// Where a shard serving many clients at once keeps the game connections its sessions were promised:
// a session that relays a client with a key expects a connection of that seed, and the accepting
// thread parks one here for it rather than starting a session of its own.
#pragma once

#include "shard/connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace shard {

class Lobby {
public:
    // A session relayed a client with this key; Forget takes the promise back unused.
    void Expect(uint32_t key);
    void Forget(uint32_t key);
    // The accepting thread: true when a session expects the connection's seed, and it is parked.
    bool Park(std::unique_ptr<Connection>& connection);
    // A session: the parked connection of this seed, once there is one.
    Status Await(uint32_t key, const Deadline& deadline, int wakeFd, std::unique_ptr<Connection>& taken);

private:
    std::mutex mutex_;
    std::condition_variable parked_;
    std::vector<uint32_t> expected_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace shard
