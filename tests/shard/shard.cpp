#include "shard/shard.h"

#include "shard/session.h"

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

void TestShard::Start(Script script) {
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, script = std::move(script)] { failures_ = Run(script); });
}

std::vector<std::string> TestShard::Finish() {
    if (thread_.joinable()) thread_.join();
    return std::move(failures_);
}

} // namespace shard
