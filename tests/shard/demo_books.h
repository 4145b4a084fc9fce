// The demo shard's book: a short tale on the garden shed's table, two pages, held whole and
// writable. The shard opens it with its header and both pages, and keeps the pages the player
// writes and the title and author they give it.
#pragma once

#include "shard/messages.h"
#include "shard/server_messages.h"

#include <string>
#include <vector>

namespace shard {

constexpr uint32_t kDemoBook = 0x40000A71;
constexpr uint16_t kDemoBookGraphic = 4080;
constexpr uint16_t kDemoBookX = 71, kDemoBookY = 73;

struct DemoBook {
    std::string title = "The Fox and the Well";
    std::string author = "Edda";
    // Lines short enough for a page, which the client does not wrap.
    std::vector<std::vector<std::string>> pages = {
        {"A fox came to the", "well one dry night", "and looked down at", "the moon below."},
        {"\"Come up,\" said he.", "The moon was still.", "So the fox sat down", "and waits there yet."},
    };
};

WorldItemData DemoBookItem();
// 0x93 with the title and author, then 0x66 with every page.
std::vector<Message> DemoOpenBook(const DemoBook& book);
// 0x66 from the client: a page it wrote is kept (a request, with its 0xFFFF line count, is answered
// with that page). 0x93: the new title and author are kept.
std::vector<Message> DemoBookChange(DemoBook& book, ClientMessage& m);

} // namespace shard
