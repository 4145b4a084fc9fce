// A flood of world objects from the shard is dispatched over several polls, each within the poll's
// time budget, read from a time source of the test's own: each object costs the time its wrapped
// handler says, so how much one poll handles does not depend on this machine's speed.
#include "core/time_source.h"
#include "handlers_world_sandbox.h"
#include "net/polled_connection.h"
#include "shard/compressor.h"

#include <algorithm>

namespace {

using namespace vhtest;

uint32_t g_now = 0;
uint32_t testClock() {
    return g_now;
}

struct Handled {
    uint8_t id;
    uint32_t serial;
};
std::vector<Handled> g_handled;
PacketHandler g_realItem = nullptr;
PacketHandler g_realMobile = nullptr;

// Big-endian serial after the id and, for 0x1A, the length word; the amount flag taken off.
uint32_t serialOf(std::span<const uint8_t> m) {
    const size_t at = m[0] == 0x1A || m[0] == 0x78 ? 3 : 1;
    return (uint32_t{m[at]} << 24 | uint32_t{m[at + 1]} << 16 | uint32_t{m[at + 2]} << 8 | m[at + 3]) &
           0x7FFFFFFF;
}

// An item costs 1 ms of the test's time, a mobile 3 ms.
constexpr uint32_t kItemCostMs = 1;
constexpr uint32_t kMobileCostMs = 3;

void timedItem(std::span<const uint8_t> m) {
    g_handled.push_back({m[0], serialOf(m)});
    g_realItem(m);
    g_now += kItemCostMs;
}

void timedMobile(std::span<const uint8_t> m) {
    g_handled.push_back({m[0], serialOf(m)});
    g_realMobile(m);
    g_now += kMobileCostMs;
}

class DispatchBudgetTest : public WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        saved_ = g_TimeSource;
        g_TimeSource = testClock;
        g_handled.clear();
        g_realItem = GetPacketHandler(0x1A);
        g_realMobile = GetPacketHandler(0x78);
        SetPacketHandler(0x1A, timedItem);
        SetPacketHandler(0x78, timedMobile);
    }
    void TearDown() override {
        g_TimeSource = saved_;
        WorldHandlerSandbox::TearDown();
    }

    TimeSourceFn saved_ = nullptr;
};

struct Sent {
    uint8_t id;
    uint32_t serial;
    bool operator==(const Handled& h) const { return id == h.id && serial == h.serial; }
};

TEST_F(DispatchBudgetTest, AFloodOfObjectsArrivesWholeAndInOrderOverPollsWithinTheBudget) {
    struct Row {
        const char* what;
        size_t objects;
        size_t pauseAt;  // a pause (0x33 on, later off) starts before this object; SIZE_MAX: none
        bool compressed; // a game server's stream: undecoded bytes wait with the framed ones
        bool peerCloses; // the shard closes its end right after the flood
    };
    const Row rows[] = {
        {"a flood larger than the receive buffer", 4000, SIZE_MAX, false, false},
        {"a compressed flood larger than both buffers", 8000, SIZE_MAX, true, false},
        {"a pause in the flood holds what follows until it ends", 4000, 1000, false, false},
        {"the shard's close waits until its last object is handled", 8000, SIZE_MAX, true, true},
    };
    uint32_t base = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        base += 100000;
        g_handled.clear();
        connection_->SetGameMode(row.compressed);
        std::vector<Sent> sent;
        Bytes stream;
        auto put = [&](const Bytes& m) {
            if (row.compressed)
                shard::Compress(m, stream);
            else
                stream.insert(stream.end(), m.begin(), m.end());
        };
        for (size_t i = 0; i < row.objects; ++i) {
            if (i == row.pauseAt) put({0x33, 0x01});
            if (row.pauseAt != SIZE_MAX && i == row.pauseAt + 200) put({0x33, 0x00});
            // Every eighth object is in one crowded spot next to the player, the rest spread out
            // within the update range.
            const bool crowded = i % 8 == 0;
            const uint16_t x = crowded ? kX + 1 : static_cast<uint16_t>(kX - 15 + (i * 7) % 31);
            const uint16_t y = crowded ? kY + 1 : static_cast<uint16_t>(kY - 15 + (i * 13) % 31);
            const uint32_t n = base + static_cast<uint32_t>(i);
            const Bytes m = i % 3 == 2 ? mobileIncoming(n, 400, x, y, {}) : worldItem(item(n), kPlain, x, y);
            sent.push_back({m[0], i % 3 == 2 ? n : item(n)});
            put(m);
        }
        ASSERT_GT(stream.size(), 65536u);

        // The shard writes 4 KB before each poll; the client reads what fits while it dispatches.
        size_t written = 0;
        size_t polls = 0;
        size_t pollsThatDispatched = 0;
        uint32_t longest = 0;
        while (polls < 100000 &&
               (g_handled.size() < sent.size() ||
                (row.peerCloses && connection_ != nullptr && FindShardRecord(connection_) != nullptr))) {
            if (written < stream.size()) {
                const size_t n = std::min<size_t>(4096, stream.size() - written);
                ASSERT_TRUE(peer_.Write(std::span<const uint8_t>(stream).subspan(written, n)));
                written += n;
                // What the client sent is read first: a close with unread bytes would reset the
                // connection and discard what is still on the way to the client.
                if (written == stream.size() && row.peerCloses) {
                    this->sent();
                    peer_.Close();
                }
            }
            const size_t before = g_handled.size();
            const uint32_t start = g_now;
            PollConnections();
            longest = std::max(longest, g_now - start);
            if (g_handled.size() > before) ++pollsThatDispatched;
            ++polls;
        }

        ASSERT_EQ(g_handled.size(), sent.size());
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), g_handled.begin()));
        // A poll stops once the budget is spent; the message under way when it ran out finishes.
        EXPECT_LE(longest, CClientSock::kDispatchBudgetMs - 1 + kMobileCostMs);
        EXPECT_GT(pollsThatDispatched, sent.size() * 2 / CClientSock::kDispatchBudgetMs / 2);
        if (row.peerCloses) {
            // The loss came after the last object: the world it leaves is the log-in flow's.
            EXPECT_EQ(FindShardRecord(connection_), nullptr);
            continue;
        }
        for (const Sent& s : sent) {
            CDynamicItem* found = find(s.serial);
            ASSERT_NE(found, nullptr) << std::hex << s.serial;
            EXPECT_EQ(found->IsMobile(), s.id == 0x78);
        }
    }
}

} // namespace
