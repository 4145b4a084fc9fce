// The demo's conference chat: opening, joining the Meadow, and the bot's answers.
#include "shard/demo_chat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The two strings of a 0xB2 after its type and language.
struct Control {
    uint16_t type = 0;
    std::u16string first;
    std::u16string second;
};
// Text starts at 9, after the id, two length bytes, two type bytes and four language bytes. Each
// string is big-endian UTF-16 up to a zero unit; a missing terminator ends it at the end of the
// message.
Control read(const shard::Message& m) {
    const std::span<const uint8_t> b = m.Wire();
    Control c;
    c.type = uint16_t(b[3] << 8 | b[4]);
    size_t at = 9;
    for (std::u16string* s : {&c.first, &c.second}) {
        for (; at + 1 < b.size(); at += 2) {
            const char16_t unit = char16_t(b[at] << 8 | b[at + 1]);
            if (unit == 0) break;
            s->push_back(unit);
        }
        // Steps over the terminator, so the second string starts right behind the first.
        at += 2;
    }
    return c;
}

// Builds a seven-byte head, the text as big-endian UTF-16 and a zero unit.
Bytes command(std::u16string_view text) {
    Bytes m = {0xB3, 0, 0, 'e', 'n', 'u', 0};
    for (char16_t u : text) m.insert(m.end(), {uint8_t(u >> 8), uint8_t(u)});
    m.insert(m.end(), {0, 0});
    // Only the low length byte is set, so the text may have at most 123 units. "ahello" gives 7 +
    // 12 + 2 = 21.
    m[2] = uint8_t(m.size());
    return m;
}

TEST(DemoChat, OpeningListsTheChannelsAndJoiningTheMeadowBringsTheBotsGreeting) {
    shard::DemoChat chat;
    Bytes open(64, 0);
    open[0] = 0xB5;
    const std::vector<shard::Message> opened = shard::DemoOpenChat(chat, open);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(read(opened[0]).type, 1005);
    EXPECT_EQ(read(opened[0]).first, u"Wanderer") << "no name given: the character's";
    EXPECT_EQ(read(opened[1]).first, u"Meadow");
    EXPECT_EQ(read(opened[2]).first, u"Hearth");
    for (const shard::Message& m : opened) EXPECT_EQ(m.Problem(), "");

    // The same command is sent again after joining, where it must bring two messages, so the
    // silence here comes from the missing channel.
    EXPECT_TRUE(shard::DemoChatCommand(chat, command(u"ahello")).empty()) << "not in a channel yet";
    const std::vector<shard::Message> joined = shard::DemoChatCommand(chat, command(u"b\"Meadow\""));
    ASSERT_FALSE(joined.empty());
    const Control greeting = read(joined.back());
    EXPECT_EQ(greeting.type, 37);
    EXPECT_EQ(greeting.first, u"0Bramble");
    EXPECT_EQ(greeting.second, shard::kDemoChatGreeting);

    const std::vector<shard::Message> said = shard::DemoChatCommand(chat, command(u"ahello"));
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(read(said[0]).first, u"0Wanderer");
    EXPECT_EQ(read(said[0]).second, u"hello");
    EXPECT_EQ(read(said[1]).second, shard::kDemoChatAnswer);
    // The length 3 covers only the id and the length word, so there is no language or text to
    // read.
    EXPECT_TRUE(shard::DemoChatCommand(chat, Bytes{0xB3, 0, 3}).empty()) << "an empty command";
}

} // namespace
