// The help queue Heath's game master sees: on entering the world the shard tells how many calls wait
// and hands over the first, from a player stuck by the old well next to him. The game master's
// menu answers as speech commands and text commands; a call done or escalated leaves the queue
// empty, which the shard then says.
#pragma once

#include "shard/server_messages.h"
#include "shard/shard.h"

#include <cstdint>
#include <vector>

namespace shard {

// The caller, a player standing west of the game master, facing him.
constexpr MobileData kDemoCaller = {0x00000111, 400, 84, 46, 0, 2, 0, 0, 1};
constexpr const char* kDemoCallerName = "Tamsin";
constexpr uint32_t kDemoCallId = 7;
constexpr const char16_t* kDemoCallText = u"I am stuck behind the old well and cannot get out.";
// The text commands of the game master's menu: a call done, and one escalated.
constexpr uint8_t kDemoCallDone = 0xDB, kDemoCallEscalated = 0xEF;

// 0xCB: the count of waiting calls.
Message DemoQueueCount(uint32_t count);
// 0xC3: the caller's call, on this shard.
Message DemoHelpCall();
// 0x12: a call done or escalated empties the queue; other text commands go unanswered.
std::vector<Message> DemoQueueAnswer(ClientMessage& command);

} // namespace shard
