// The demo shard's bulletin board: a board west of the start with two threads, one of them with a
// reply. The shard opens it (0x71 sub-command 0, then its messages as contents), answers the
// client's summary and message requests, and keeps what the player posts.
#pragma once

#include "shard/demo.h"
#include "shard/messages.h"
#include "shard/server_messages.h"

#include <string>
#include <vector>

namespace shard {

constexpr uint32_t kDemoBoard = 0x40000A81;
constexpr uint16_t kDemoBoardGraphic = 7775;
constexpr uint16_t kDemoBoardX = 52, kDemoBoardY = 78;
constexpr uint16_t kDemoBoardMessageGraphic = 0x0EB0;

struct DemoBoardMessage {
    uint32_t serial = 0;
    uint32_t parent = 0;
    std::string poster;
    std::string subject;
    std::string time;
    std::vector<std::string> lines;
};

struct DemoBoard {
    std::vector<DemoBoardMessage> messages = {
        {0x40000A90,
         0,
         "Edda",
         "Welcome to the village",
         "Day 3",
         {"The well is fresh again.", "Mind the slime."}},
        {0x40000A91, 0x40000A90, "Wanderer", "RE: Welcome to the village", "Day 4", {"Thank you!"}},
        {0x40000A92, 0, "Edda", "Lost sheep", "Day 5", {"Three sheep went missing", "by the pond."}},
    };
    uint32_t nextSerial = 0x40000AA0;
};

// The board in the world.
WorldItemData DemoBoardItem();
// 0x71 sub-command 0, then the board's messages as its contents.
std::vector<Message> DemoOpenBoard(const DemoBoard& board);
// 0x71 from the client: 3 asks for a message's text, 4 for its summary, 5 posts (the post joins the
// board and goes in as a new message).
std::vector<Message> DemoBoardRequest(DemoBoard& board, ClientMessage& m);

} // namespace shard
