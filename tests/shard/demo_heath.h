// The demo's second shard, "Heath": the same world by day, with a character of its own, a game
// master standing on the heath in the north-east of the meadow, whose speech line's shard commands
// reach the first shard and back. Logged in with the game masters' account, he finds a call in his
// help queue (demo_help_queue.h). The login server lists both shards; choosing Heath relays the
// client under a key of its own.
#pragma once

#include "shard/server_messages.h"
#include "shard/shard.h"

#include <array>
#include <memory>

namespace shard {

constexpr uint16_t kDemoHeathIndex = 1;
constexpr const char* kDemoHeathName = "Heath";
constexpr uint32_t kDemoHeathRelayKey = 0x0D3E0E47;
constexpr const char* kDemoHeathCharacter = "Warden";
// Full daylight.
constexpr uint8_t kDemoHeathLight = 0;
// A game master (body 987), facing south, on the heath.
constexpr PlayerStart kDemoHeathPlayer = {0x00000110, 987, 88, 40, 0, 4, 0};

// Heath's game connection, from the relay to the world (with a call in the game master's help
// queue when asked), then served until the client closes it.
Script DemoHeathWorld(bool helpCall);

// The account of the game masters: its log-in, with any password, carries the game-master flag, and
// only its Heath has calls waiting. Every other account is let in as an ordinary player.
constexpr const char* kDemoGameMasterAccount = "gm";

// The login server's list: the first shard, then Heath.
std::array<ShardEntry, 2> DemoShardList();
// The account log-in (0x80): notes in gameMaster whether it is the game masters' account.
Check DemoAccountCheck(std::shared_ptr<bool> gameMaster);
// The choice of shard (0xA0) after that log-in: the first carries on with the scenario, Heath with
// its own, the one with the help call for the game master; any other index is a failure.
Chooser DemoShardChoice(std::shared_ptr<const bool> gameMaster);
// The same with Heath's two scripts given: the game master's and everyone else's.
Chooser DemoShardChoice(std::shared_ptr<const bool> gameMaster, std::shared_ptr<const Script> gameMasterHeath,
                        std::shared_ptr<const Script> heath);

} // namespace shard
