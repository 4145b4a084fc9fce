// The start the shop and trade end-to-end tests share: a shard script that ignores what they do
// not test, answers keep-alives, lets the demo character in, and places the player with its worn
// items and the villager beside it. The test adds its handlers and what the shard sends next.
#pragma once

#include "client_process_sandbox.h"
#include "shard/demo.h"
#include "shard/shard.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vhtest {

inline shard::Script& VillagerScriptStart(shard::Script& s) {
    for (const uint8_t id :
         {0x01, 0x02, 0x03, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xAD, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        s.Ignore(id);
    s.On(0x73, [](shard::ClientMessage& m) {
        return std::vector<shard::Message>{shard::KeepAliveAnswer(m.U8(1))};
    });
    return DemoLogIn(s, shard::kDemoPlayerWorn)
        .Send(shard::MobileIncoming(shard::kDemoMobiles[0].mobile, shard::kDemoMobiles[0].worn));
}

// The deals (0x3B, 0x9F) the shard received, in order; the shard's thread adds, the test reads.
class DealLog {
public:
    void Add(shard::ClientMessage& m) {
        std::lock_guard<std::mutex> lock(mutex_);
        deals_.emplace_back(m.Bytes().begin(), m.Bytes().end());
    }
    std::vector<std::vector<uint8_t>> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return deals_;
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> deals_;
};

} // namespace vhtest
