/*
 * Runs a script's steps in order against client connections and collects what goes wrong as text.
 * Run calls the steps; they accept a connection through Take, read through Next and write through
 * Send, on current_, the connection accepted last. A step returns false to end the script, and
 * adds no failure when the wake descriptor stopped it. A check that does not hold is only
 * recorded, and the script goes on.
 */
#include "shard/session.h"

#include <cstdio>
#include <utility>

namespace shard {
namespace {

std::string HexWord(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Line(const char* direction, std::span<const uint8_t> message) {
    return std::string(direction) + " " + Describe(message[0]) + ", " + std::to_string(message.size()) +
           " bytes";
}

} // namespace

std::vector<std::string> Session::Run() {
    for (size_t i = 0; i < script_->steps_.size();) {
        if (!script_->steps_[i](*this)) break;
        // A step that set next_ hands over to that script from its first step, and the rest of the
        // old one is not returned to. A branch that chose nothing leaves next_ null, and the old
        // script carries on.
        if (next_ == nullptr) {
            ++i;
            continue;
        }
        script_ = std::exchange(next_, nullptr);
        i = 0;
    }
    // Reached on both ways out of the loop, so a relay nobody followed leaves no promise in the
    // lobby.
    Unpromise();
    connections_.clear();
    return std::move(failures_);
}

void Session::Unpromise() {
    if (lobby_ && promised_) lobby_->Forget(*promised_);
    promised_.reset();
}

// A time-out of 0 means no deadline at all. Otherwise each call counts from now, so a step has its
// full time whatever the earlier ones took.
Deadline Session::StepDeadline() const {
    if (options_.timeout.count() == 0) return std::nullopt;
    return Clock::now() + options_.timeout;
}

void Session::Log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

bool Session::Have(const char* step) {
    if (current_) return true;
    Fail(std::string("script error: ") + step + " before any connection was accepted");
    return false;
}

Status Session::Take(std::unique_ptr<Connection>& connection, std::string& problem) {
    if (first_) {
        connection = std::move(first_);
        return Status::Ok;
    }
    if (lobby_) {
        if (!promised_) {
            problem = "script error: a later connection of a served session needs a relay first";
            return Status::Failed;
        }
        const Status taken = lobby_->Await(*promised_, StepDeadline(), wakeFd_, connection);
        // A promise covers one connection; the next needs a relay of its own.
        if (taken == Status::Ok) promised_.reset();
        if (taken == Status::TimedOut) problem = " within the time-out";
        return taken;
    }
    Fd fd;
    const Status accepted = listener_.Accept(StepDeadline(), wakeFd_, fd);
    if (accepted != Status::Ok) {
        problem = accepted == Status::TimedOut ? " within the time-out" : ": accept failed";
        return accepted;
    }
    connection = std::make_unique<Connection>(std::move(fd), wakeFd_);
    uint32_t seed = 0;
    const Status read = connection->ReadSeed(StepDeadline(), seed);
    if (read != Status::Ok) {
        problem = std::string(" sent no seed") +
                  (read == Status::TimedOut ? " within the time-out" : " before it closed");
        // Malformed marks a client that connected but gave no seed, so that Accept words it as a
        // fault of that connection, not as a missing one.
        return read == Status::Stopped ? read : Status::Malformed;
    }
    return Status::Ok;
}

bool Session::Accept(const char* kind) {
    std::unique_ptr<Connection> connection;
    std::string problem;
    const Status taken = Take(connection, problem);
    if (taken == Status::Stopped) return false;
    if (taken != Status::Ok) {
        if (problem.rfind("script error", 0) == 0) {
            Fail(problem);
        } else if (taken == Status::Malformed) {
            Fail(std::string("the ") + kind + " connection" + problem);
        } else {
            Fail(std::string("no ") + kind + " connection" + problem);
        }
        return false;
    }
    const uint32_t seed = connection->Seed();
    Log(std::string(kind) + " connection, seed " + HexWord(seed));
    // The pointer stays good after the move: connections_ owns the object on the heap and keeps it
    // until Run ends.
    current_ = connection.get();
    connections_.push_back(std::move(connection));
    return true;
}

bool Session::AcceptLogin() {
    if (!Accept("login")) return false;
    current_->StartLogin(options_.profile);
    return true;
}

bool Session::AcceptGame() {
    if (!Accept("game")) return false;
    // A wrong seed is recorded but the game starts anyway, so the rest of the script still runs.
    // Without a relay there is no key to compare.
    if (relayKey_ && current_->Seed() != *relayKey_) {
        Fail("the game connection's seed is " + HexWord(current_->Seed()) + ", the relay's key " +
             HexWord(*relayKey_));
    }
    current_->StartGame(options_.profile);
    return true;
}

bool Session::GameMode() {
    if (!Have("GameMode")) return false;
    current_->StartGame(options_.profile);
    return true;
}

// After a relay the client may keep the same connection or close it and connect again; what
// happens first on the old connection decides which.
bool Session::RelayedGame() {
    if (!Have("RelayedGame")) return false;
    switch (current_->AwaitBytes(StepDeadline())) {
    case Status::Ok:
        Log("the client carries on in game mode");
        // No second connection is awaited now, so the lobby must stop holding the key for one.
        Unpromise();
        return GameMode();
    case Status::Closed:
        Log("the client closed the connection");
        return AcceptGame();
    case Status::Stopped:
        return false;
    case Status::TimedOut:
        Fail("nothing from the client within the time-out after the relay");
        return false;
    case Status::Malformed:
    case Status::Failed:
        break;
    }
    Fail("the connection failed after the relay");
    return false;
}

bool Session::Next(const Deadline& deadline, const std::string& waiting, std::vector<uint8_t>& message,
                   bool& closed, bool* pulse) {
    closed = false;
    Connection::Read read = current_->Next(deadline);
    switch (read.status) {
    case Status::Ok:
        message = std::move(read.message);
        Log(Line("recv", message));
        return true;
    case Status::Closed:
        // The caller decides what this means: a failure for Expect, the normal end for
        // ServeUntilClosed.
        closed = true;
        Log("the client closed the connection");
        return false;
    case Status::TimedOut:
        // A pulse is due, which is no failure.
        if (pulse != nullptr) {
            *pulse = true;
            return false;
        }
        Fail("nothing from the client within the time-out, " + waiting);
        return false;
    case Status::Stopped:
        return false;
    case Status::Malformed:
        Fail("malformed client stream " + waiting + ": " + read.problem);
        return false;
    case Status::Failed:
        break;
    }
    Fail("the connection failed " + waiting);
    return false;
}

// A reply wins over Ignore for the same id.
bool Session::Answer(ClientMessage& message) {
    if (const Reply& reply = script_->replies_[message.Id()]) {
        for (const Message& answer : reply(message)) {
            // Still true when a send fails: Send reports its own failures, and false would make
            // the caller report this message as unexpected too.
            if (!Send(answer)) return true;
        }
        return true;
    }
    if (script_->ignored_[message.Id()]) {
        Log("ignored " + Describe(message.Id()));
        return true;
    }
    return false;
}

bool Session::Expect(uint8_t id, const Check& check) {
    if (!Have("Expect")) return false;
    const std::string waiting = "while " + Describe(id) + " was expected";
    // One deadline for the whole wait: with a time-out of 5 seconds, a keep-alive answered after 4
    // leaves 1 for the expected message.
    const Deadline deadline = StepDeadline();
    for (;;) {
        std::vector<uint8_t> bytes;
        bool closed = false;
        if (!Next(deadline, waiting, bytes, closed)) {
            if (closed) Fail("the client closed the connection " + waiting);
            return false;
        }
        ClientMessage message(bytes, failures_);
        if (message.Id() == id) {
            if (check) check(message);
            return true;
        }
        if (Answer(message)) continue;
        Fail("expected " + Describe(id) + ", got " + Describe(message.Id()) + ": " + Hex(bytes));
        return false;
    }
}

bool Session::ServeUntilClosed() {
    if (!Have("ServeUntilClosed")) return false;
    const bool pulsing = script_->pulse_ && script_->pulseInterval_.count() > 0;
    Clock::time_point nextPulse = Clock::now() + script_->pulseInterval_;
    for (;;) {
        std::vector<uint8_t> bytes;
        bool closed = false;
        bool pulse = false;
        // Without pulses there is no deadline, so an idle client can stay as long as it likes.
        if (!Next(pulsing ? Deadline(nextPulse) : std::nullopt, "while serving", bytes, closed, &pulse)) {
            // True only when the client closed; a stop or a broken stream ends the script.
            if (!pulse) return closed;
            for (const Message& message : script_->pulse_()) {
                if (!Send(message)) return false;
            }
            // Counted from when the pulse was due, not from now, so delays do not add up: at 100
            // ms, a first pulse sent at 130 still leaves the second due at 200.
            nextPulse += script_->pulseInterval_;
            continue;
        }
        ClientMessage message(bytes, failures_);
        if (!Answer(message)) Fail("unexpected " + Describe(message.Id()) + ": " + Hex(bytes));
    }
}

// The chooser runs as Expect's check, and Run makes the switch once this step returns. The chosen
// script is kept by pointer, so it must outlive the run.
bool Session::Branch(uint8_t id, const Chooser& choose) {
    const Script* chosen = nullptr;
    if (!Expect(id, [&](ClientMessage& m) { chosen = choose(m); })) return false;
    next_ = chosen;
    return true;
}

bool Session::Send(const Message& message) {
    if (!Have("Send")) return false;
    const std::string problem = message.Problem();
    if (!problem.empty()) {
        Fail("script error: " + problem);
        return false;
    }
    const Status sent = current_->Send(message.Wire(), StepDeadline());
    if (sent == Status::Stopped) return false;
    if (sent != Status::Ok) {
        Fail("could not send " + Describe(message.Id()) +
             (sent == Status::Closed ? ": the client closed the connection" : ""));
        return false;
    }
    Log(Line("send", message.Wire()));
    return true;
}

bool Session::Relay(uint32_t key, uint32_t address) {
    // Kept without a lobby as well, for the seed check in AcceptGame.
    relayKey_ = key;
    if (lobby_) {
        // Promised before the relay leaves: the client may connect before the next step runs.
        Unpromise();
        lobby_->Expect(key);
        promised_ = key;
    }
    return Send(shard::Relay(address, listener_.Port(), key));
}

bool Session::Wait(std::chrono::milliseconds duration) {
    // With no descriptor of its own to watch, running out of time is the normal end here.
    return WaitFor(-1, 0, Clock::now() + duration, wakeFd_) != Status::Stopped;
}

bool Session::Close() {
    if (!Have("Close")) return false;
    current_->Close();
    Log("closed the connection");
    return true;
}

} // namespace shard
