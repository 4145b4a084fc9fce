// The scripted test shard: a login and game server on 127.0.0.1 that runs a script written in C++.
// A script accepts the client's connections, expects its messages (by id, with checks of their
// fields), answers with messages, waits and closes. Every unexpected or malformed client message
// becomes a failure with the message's bytes in hex; the test asserts on the list of failures.
//
//   shard::Script script;
//   script.AcceptLogin()
//       .Expect(0x80, [](shard::ClientMessage& m) { m.ExpectText(1, 30, "tester"); })
//       .Send(shard::ServerList(7, shards))
//       .Expect(0xA0)
//       .Relay(0x01020304)
//       .AcceptGame()
//       .Expect(0x91);
#pragma once

#include "core/protocol_profile.h"
#include "shard/connection.h"
#include "shard/messages.h"
#include "shard/server_messages.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace shard {

class Session;

// Runs on the shard's thread; its ClientMessage checks record failures.
using Check = std::function<void(ClientMessage&)>;
// A standing answer: the messages to send back, none at all, or a check's failure.
using Reply = std::function<std::vector<Message>(ClientMessage&)>;
// What the shard sends by itself at a steady pace while it serves.
using Pulse = std::function<std::vector<Message>()>;
class Script;
// A branch: the script that carries on after this message, or null to carry on with the current.
using Chooser = std::function<const Script*(ClientMessage&)>;

class Script {
public:
    // Accepts a connection and reads its seed; the client's bytes then come under the login stream.
    Script& AcceptLogin();
    // Accepts the connection a relay sent the client to: its seed must be the relay's key. The
    // client's bytes come under the game keystream, the shard's are compressed and enciphered.
    Script& AcceptGame();
    // The current connection carries on as a game connection under its own seed (the client was
    // relayed to the address it already speaks to).
    Script& GameMode();
    // The game connection after a relay, whichever way the client takes it: a client that closes
    // the current connection has opened a new one (AcceptGame); one that speaks on it carries on in
    // game mode (GameMode). Which it does depends on the address its host name resolves to.
    Script& RelayedGame();
    // The next message must have this id; the check may look at its fields. A message with a
    // standing answer or an ignored id may come first.
    Script& Expect(uint8_t id, Check check = {});
    Script& Send(Message message);
    // 0x8C naming the address and this shard's port, with the key.
    Script& Relay(uint32_t key, uint32_t address = kLoopback);
    Script& Wait(std::chrono::milliseconds duration);
    Script& Close();
    // Answers messages with their standing answers until the client closes the connection; any
    // other message is a failure, and serving goes on.
    Script& ServeUntilClosed();

    // The next message must have this id (as Expect); the chooser's script then carries on in
    // place of this one, its steps from the first and its standing answers, pulse and ignores.
    Script& Branch(uint8_t id, Chooser choose);

    // For the whole script: messages of this id are answered so wherever they come.
    Script& On(uint8_t id, Reply reply);
    // For the whole script: messages of this id are passed over wherever they come.
    Script& Ignore(uint8_t id);
    // While ServeUntilClosed serves: the pulse's messages are sent every interval.
    Script& Every(std::chrono::milliseconds interval, Pulse pulse);

private:
    friend class Session;
    using Step = std::function<bool(Session&)>;

    std::vector<Step> steps_;
    std::array<Reply, 256> replies_;
    std::array<bool, 256> ignored_{};
    std::chrono::milliseconds pulseInterval_{0};
    Pulse pulse_;
};

struct ShardOptions {
    // The client's settings, which the shard must share.
    ProtocolProfile profile;
    // The longest wait for the client in an accept or an expectation; zero waits without end.
    std::chrono::milliseconds timeout{10000};
    // One line per connection and per message received and sent; none when empty.
    std::function<void(std::string_view line)> log;
};

class TestShard {
public:
    explicit TestShard(ShardOptions options = {});
    ~TestShard();
    TestShard(const TestShard&) = delete;
    TestShard& operator=(const TestShard&) = delete;

    // Listens on 127.0.0.1, or another loopback address (host order); port 0 takes any free port.
    // False when the port cannot be had.
    bool Listen(uint16_t port, uint32_t address = kLoopback);
    uint16_t Port() const { return listener_.Port(); }

    // Runs the script on the caller's thread and gives its failures.
    std::vector<std::string> Run(const Script& script);
    // Runs the script on the shard's own thread...
    void Start(Script script);
    // ...and waits for it to end, giving its failures.
    std::vector<std::string> Finish();
    // Serves every client at once, until stopped: each new connection starts a session of its own,
    // with a script of its own (`make`, so no two sessions share a script's state), on a thread of
    // its own; a connection whose seed is the key a session relayed its client with goes to that
    // session. Each session's failures go to `ended` as it ends, on its thread.
    void Serve(const std::function<Script()>& make,
               const std::function<void(std::vector<std::string>)>& ended);
    // Ends the running script at its next wait, and every later one at once; safe from a signal
    // handler. A stopped script counts no failure for being stopped.
    void Stop() const { wake_.Signal(); }

private:
    ShardOptions options_;
    WakePipe wake_;
    bool wakeOpen_ = false;
    Listener listener_;
    std::thread thread_;
    std::vector<std::string> failures_;
};

} // namespace shard
