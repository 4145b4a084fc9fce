#include "platform/net.h"
#include "session/login_flow.h"
#include "session/session_test_hooks.h"
#include "shard/demo_heath.h"
#include "shard/ping.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Loopback addresses of their own, so that each listed shard has an address: 127.0.0.2 and on.
uint32_t shardAddress(size_t i) {
    return 0x7F000002u + static_cast<uint32_t>(i);
}

// A shard's ping answerer on plain POSIX sockets, on its own thread.
class Answerer {
public:
    using Datagram = std::array<uint8_t, 40>;
    // What to send back for each datagram received, and from which of the answerers' sockets.
    using Policy = std::function<void(const Datagram& got, std::vector<Datagram>& answers)>;

    Answerer(uint32_t address, uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Room for every datagram of a run, should this thread be slow to be scheduled.
        const int room = 2 << 20;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        a.sin_port = htons(port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Answerer() {
        Stop();
        if (fd_ >= 0) ::close(fd_);
    }
    bool Valid() const { return fd_ >= 0; }
    uint16_t Port() const { return port_; }

    // Runs the policy on every datagram; the answers go out from `from` (this one by default), or
    // all at once after `holdUntil` datagrams came, in reverse order.
    void Start(Policy policy, const Answerer* from = nullptr, size_t holdUntil = 0) {
        const int out = from != nullptr ? from->fd_ : fd_;
        thread_ = std::thread([this, policy, out, holdUntil] {
            std::vector<std::pair<Datagram, sockaddr_in>> held;
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                Datagram got{};
                sockaddr_in peer{};
                socklen_t len = sizeof peer;
                if (::recvfrom(fd_, got.data(), got.size(), 0, reinterpret_cast<sockaddr*>(&peer), &len) <= 0)
                    continue;
                std::vector<Datagram> answers;
                policy(got, answers);
                for (const Datagram& answer : answers) held.emplace_back(answer, peer);
                if (held.size() < holdUntil) continue;
                for (auto it = held.rbegin(); it != held.rend(); ++it)
                    ::sendto(out, it->first.data(), it->first.size(), 0,
                             reinterpret_cast<sockaddr*>(&it->second), sizeof it->second);
                held.clear();
            }
        });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void echo(const Answerer::Datagram& got, std::vector<Answerer::Datagram>& answers) {
    answers.push_back(got);
}

constexpr uint32_t kShortWaitMs = 1500;
constexpr uint32_t kMissed = 200;
constexpr uint32_t kNoAnswers = kMissed * Login::kPingPasses;

class LoginPing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::wsaStartup(), 0);
        ResetSession();
    }
    void TearDown() override {
        ResetSession();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
    }

    static std::vector<ShardListEntry> shards(size_t count, bool ownAddresses = true) {
        std::vector<ShardListEntry> list(count);
        for (size_t i = 0; i < count; ++i) list[i].address = ownAddresses ? shardAddress(i) : shardAddress(0);
        return list;
    }
};

// Every pass answered: at least 1 ms each, well below the total of no answer at all.
void expectAnswered(uint32_t total) {
    EXPECT_GE(total, uint32_t(Login::kPingPasses));
    EXPECT_LT(total, kNoAnswers);
}

TEST_F(LoginPing, AnswersInOrderAndOutOfOrderAreTimedAndMissingOnesCount200) {
    Answerer first(shardAddress(0), 0);
    ASSERT_TRUE(first.Valid());
    Answerer second(shardAddress(1), first.Port());
    Answerer third(shardAddress(2), first.Port());
    ASSERT_TRUE(second.Valid() && third.Valid());
    first.Start(echo);
    // The second shard gathers all 20 and answers them last first.
    second.Start(echo, nullptr, Login::kPingPasses);
    // The third answers the even passes only.
    third.Start([](const Answerer::Datagram& got, std::vector<Answerer::Datagram>& answers) {
        if (got[3] % 2 == 0) answers.push_back(got);
    });
    std::vector<ShardListEntry> list = shards(3);
    const Login::PingOutcome outcome = Login::PingShardList(list, first.Port(), kShortWaitMs);
    EXPECT_EQ(outcome.bogusAnswers, 0);
    EXPECT_FALSE(outcome.sendStalled || outcome.bindFailed || outcome.socketFailed);
    expectAnswered(list[0].pingTotal);
    expectAnswered(list[1].pingTotal);
    EXPECT_GE(list[2].pingTotal, 10 * kMissed + 10);
    EXPECT_LT(list[2].pingTotal, kNoAnswers);
}

TEST_F(LoginPing, AnAnswerFromAnotherAddressIsFalseAndChangesNoTime) {
    Answerer listed(shardAddress(0), 0);
    ASSERT_TRUE(listed.Valid());
    Answerer stranger(shardAddress(5), listed.Port());
    ASSERT_TRUE(stranger.Valid());
    // The listed shard's datagrams are answered, but from the stranger's address.
    listed.Start(echo, &stranger);
    std::vector<ShardListEntry> list = shards(1);
    const Login::PingOutcome outcome = Login::PingShardList(list, listed.Port(), kShortWaitMs);
    EXPECT_EQ(outcome.bogusAnswers, Login::kPingPasses);
    EXPECT_EQ(list[0].pingTotal, kNoAnswers);
}

TEST_F(LoginPing, IndexesPastTheTablesOrTheListAreFalseAndShardsPast32AreNotPinged) {
    Answerer shard(shardAddress(0), 0);
    ASSERT_TRUE(shard.Valid());
    std::atomic<int> datagrams{0};
    const uint16_t port = shard.Port();
    // Each datagram is answered three times: naming shard 40 (beyond the list), naming shard 33
    // (listed, at this same address, but beyond the tables), and as asked.
    shard.Start([&datagrams, port](const Answerer::Datagram& got, std::vector<Answerer::Datagram>& answers) {
        ++datagrams;
        // The datagram names the ping port, the shard and the pass.
        EXPECT_EQ(got[0] << 8 | got[1], port);
        EXPECT_EQ(got[2], 0);
        EXPECT_LT(got[3], Login::kPingPasses);
        Answerer::Datagram answer = got;
        answer[2] = 40;
        answers.push_back(answer);
        answer[2] = 33;
        answers.push_back(answer);
        answers.push_back(got);
    });
    // 35 listed: shard 0 and shard 33 here, the others where no one answers.
    std::vector<ShardListEntry> list = shards(35);
    for (size_t i = 1; i < list.size(); ++i) list[i].address = shardAddress(1);
    list[33].address = shardAddress(0);
    const Login::PingOutcome outcome = Login::PingShardList(list, port, kShortWaitMs);
    shard.Stop();
    EXPECT_EQ(datagrams.load(), Login::kPingPasses);
    EXPECT_EQ(outcome.bogusAnswers, 2 * Login::kPingPasses);
    expectAnswered(list[0].pingTotal);
    for (size_t i = 1; i < Login::kPingShards; ++i) EXPECT_EQ(list[i].pingTotal, kNoAnswers);
    for (size_t i = Login::kPingShards; i < list.size(); ++i) EXPECT_EQ(list[i].pingTotal, 0u);
}

TEST_F(LoginPing, NoAnswerAtAllGives4000AfterTheBoundedWait) {
    Answerer silent(shardAddress(0), 0);
    ASSERT_TRUE(silent.Valid());
    silent.Start([](const Answerer::Datagram&, std::vector<Answerer::Datagram>&) {});
    std::vector<ShardListEntry> list = shards(2);
    const Login::PingOutcome outcome = Login::PingShardList(list, silent.Port(), 300);
    EXPECT_EQ(outcome.bogusAnswers, 0);
    EXPECT_EQ(list[0].pingTotal, kNoAnswers);
    EXPECT_EQ(list[1].pingTotal, kNoAnswers);
}

// The demo shard's answerer times both shards it lists, which share its address and ping port.
TEST_F(LoginPing, TheDemoShardAnswersForBothItsShards) {
    shard::PingAnswerer answerer;
    ASSERT_TRUE(answerer.Open(0));
    answerer.Start();
    std::vector<ShardListEntry> list(2);
    for (size_t i = 0; i < list.size(); ++i) list[i].address = shard::DemoShardList()[i].address;
    const Login::PingOutcome outcome = Login::PingShardList(list, answerer.Port(), kShortWaitMs);
    EXPECT_EQ(outcome.bogusAnswers, 0);
    expectAnswered(list[0].pingTotal);
    expectAnswered(list[1].pingTotal);
}

} // namespace
