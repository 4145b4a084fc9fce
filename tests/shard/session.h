// One run of a script: the connections it accepted and the failures it found. Internal to the
// shard; scripts reach it only through their steps.
#pragma once

#include "shard/lobby.h"
#include "shard/shard.h"

#include <memory>
#include <optional>

namespace shard {

class Session {
public:
    Session(const Script& script, const ShardOptions& options, Listener& listener, int wakeFd)
        : script_(&script), options_(options), listener_(listener), wakeFd_(wakeFd) {}
    // One of many sessions at once: its first connection is the one given (its seed read), and
    // every later one comes through the lobby.
    Session(const Script& script, const ShardOptions& options, Listener& listener, int wakeFd, Lobby& lobby,
            std::unique_ptr<Connection> first)
        : script_(&script), options_(options), listener_(listener), wakeFd_(wakeFd), lobby_(&lobby),
          first_(std::move(first)) {}

    std::vector<std::string> Run();

    bool AcceptLogin();
    bool AcceptGame();
    bool GameMode();
    bool RelayedGame();
    bool Expect(uint8_t id, const Check& check);
    bool Send(const Message& message);
    bool Relay(uint32_t key, uint32_t address);
    bool Wait(std::chrono::milliseconds duration);
    bool Close();
    bool ServeUntilClosed();
    bool Branch(uint8_t id, const Chooser& choose);

private:
    Deadline StepDeadline() const;
    bool Accept(const char* kind);
    // The next connection: from the listener, or in a lobby the first or the one relayed.
    Status Take(std::unique_ptr<Connection>& connection, std::string& problem);
    void Unpromise();
    // The next message of the current connection; false (with the failure recorded) when there is
    // none, so the script ends. `waiting` says what the script was waiting for.
    // pulse, when given, is set instead of a failure when the deadline passes.
    bool Next(const Deadline& deadline, const std::string& waiting, std::vector<uint8_t>& message,
              bool& closed, bool* pulse = nullptr);
    // A standing answer or an ignored id; false when the script has no word for this message.
    bool Answer(ClientMessage& message);
    bool Have(const char* step);
    void Log(const std::string& line) const;
    void Fail(std::string failure) { failures_.push_back(std::move(failure)); }

    // The script whose standing answers apply; a branch replaces it.
    const Script* script_;
    const ShardOptions& options_;
    Listener& listener_;
    int wakeFd_;
    std::vector<std::unique_ptr<Connection>> connections_;
    Connection* current_ = nullptr;
    std::optional<uint32_t> relayKey_;
    Lobby* lobby_ = nullptr;
    std::unique_ptr<Connection> first_;
    // The relay key the lobby holds a promise of for this session.
    std::optional<uint32_t> promised_;
    const Script* next_ = nullptr;
    std::vector<std::string> failures_;
};

} // namespace shard
