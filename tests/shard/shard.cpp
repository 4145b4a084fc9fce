/*
 * Records scripts and runs them, one at a time or one for each client. The Script methods that
 * name steps only append closures, which Session calls later in order; On, Ignore and Every set
 * standing rules instead. TestShard must listen first, then runs a script on the calling thread
 * with Run, on its own thread with Start and Finish, or many at once with Serve. The sessions
 * share one wake pipe.
 */
#include "shard/shard.h"

#include "shard/session.h"

#include <atomic>
#include <list>

namespace shard {

Script& Script::AcceptLogin() {
    steps_.push_back([](Session& s) { return s.AcceptLogin(); });
    return *this;
}

Script& Script::AcceptGame() {
    steps_.push_back([](Session& s) { return s.AcceptGame(); });
    return *this;
}

Script& Script::GameMode() {
    steps_.push_back([](Session& s) { return s.GameMode(); });
    return *this;
}

Script& Script::RelayedGame() {
    steps_.push_back([](Session& s) { return s.RelayedGame(); });
    return *this;
}

Script& Script::Expect(uint8_t id, Check check) {
    steps_.push_back([id, check = std::move(check)](Session& s) { return s.Expect(id, check); });
    return *this;
}

Script& Script::Send(Message message) {
    steps_.push_back([message = std::move(message)](Session& s) { return s.Send(message); });
    return *this;
}

Script& Script::Relay(uint32_t key, uint32_t address) {
    steps_.push_back([key, address](Session& s) { return s.Relay(key, address); });
    return *this;
}

Script& Script::Wait(std::chrono::milliseconds duration) {
    steps_.push_back([duration](Session& s) { return s.Wait(duration); });
    return *this;
}

Script& Script::Close() {
    steps_.push_back([](Session& s) { return s.Close(); });
    return *this;
}

Script& Script::ServeUntilClosed() {
    steps_.push_back([](Session& s) { return s.ServeUntilClosed(); });
    return *this;
}

Script& Script::Branch(uint8_t id, Chooser choose) {
    steps_.push_back([id, choose = std::move(choose)](Session& s) { return s.Branch(id, choose); });
    return *this;
}

// Not a step: it holds for the whole run of this script wherever it is called, and a second call
// for an id replaces the first.
Script& Script::On(uint8_t id, Reply reply) {
    replies_[id] = std::move(reply);
    return *this;
}

Script& Script::Ignore(uint8_t id) {
    ignored_[id] = true;
    return *this;
}

Script& Script::Every(std::chrono::milliseconds interval, Pulse pulse) {
    pulseInterval_ = interval;
    pulse_ = std::move(pulse);
    return *this;
}

TestShard::TestShard(ShardOptions options) : options_(std::move(options)) {
    wakeOpen_ = wake_.Open();
}

TestShard::~TestShard() {
    if (thread_.joinable()) {
        // The thread may be waiting without a deadline, so Stop comes before the join.
        Stop();
        thread_.join();
    }
}

bool TestShard::Listen(uint16_t port, uint32_t address) {
    return wakeOpen_ && listener_.Open(port, address);
}

std::vector<std::string> TestShard::Run(const Script& script) {
    if (!wakeOpen_ || Port() == 0) return {"the shard is not listening"};
    return Session(script, options_, listener_, wake_.ReadFd()).Run();
}

// Blocks until it is stopped or an accept fails. The session threads call make and ended, possibly
// several at once.
void TestShard::Serve(const std::function<Script()>& make,
                      const std::function<void(std::vector<std::string>)>& ended) {
    if (!wakeOpen_ || Port() == 0) return ended({"the shard is not listening"});
    // A client sends its seed at once; one that does not must not hold up the others for long.
    constexpr std::chrono::milliseconds kSeedWait{2000};
    struct Running {
        std::thread thread;
        std::atomic<bool> done = false;
    };
    Lobby lobby;
    // A list, since each thread holds a reference to its own element, which must not move as
    // others come and go.
    std::list<Running> running;
    for (;;) {
        Fd fd;
        const Status accepted = listener_.Accept(std::nullopt, wake_.ReadFd(), fd);
        if (accepted == Status::Stopped) break;
        if (accepted != Status::Ok) {
            ended({"the shard's accept failed"});
            break;
        }
        // Finished threads are collected when another client connects.
        running.remove_if([](Running& r) {
            if (!r.done) return false;
            r.thread.join();
            return true;
        });
        auto connection = std::make_unique<Connection>(std::move(fd), wake_.ReadFd());
        uint32_t seed = 0;
        if (connection->ReadSeed(Clock::now() + kSeedWait, seed) != Status::Ok) continue;
        // A connection the lobby takes starts no session of its own.
        if (lobby.Park(connection)) continue;
        Running& r = running.emplace_back();
        r.thread = std::thread([this, &make, &ended, &lobby, &r, first = std::move(connection)]() mutable {
            // Session keeps a pointer to the script, so it stays here until Run has returned.
            const Script script = make();
            ended(Session(script, options_, listener_, wake_.ReadFd(), lobby, std::move(first)).Run());
            r.done = true;
        });
    }
    // The threads use lobby, make and ended by reference, so none may outlive this call.
    for (Running& r : running) r.thread.join();
}

void TestShard::Start(Script script) {
    // Waits for the earlier run, as assigning to a joinable thread would end the program.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, script = std::move(script)] { failures_ = Run(script); });
}

std::vector<std::string> TestShard::Finish() {
    // The thread writes failures_ as its last act, so it is read only after the join.
    if (thread_.joinable()) thread_.join();
    return std::move(failures_);
}

} // namespace shard
