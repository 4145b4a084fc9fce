// The demo shard's conference chat: the open-chat request (0xB5) opens the window with two
// channels; joining "Meadow" brings its bot, who greets; lines typed there are echoed to the
// channel and the bot answers them.
#pragma once

#include "shard/messages.h"

#include <span>
#include <string>
#include <vector>

namespace shard {

constexpr const char16_t* kDemoChatChannel = u"Meadow";
constexpr const char16_t* kDemoChatSecondChannel = u"Hearth";
constexpr const char16_t* kDemoChatBot = u"Bramble";
constexpr const char16_t* kDemoChatGreeting = u"Welcome to the Meadow, friend!";
constexpr const char16_t* kDemoChatAnswer = u"The bees agree with you.";

// 0xB2: the type, "enu", two big-endian strings.
Message ChatControl(uint16_t type, std::u16string_view first, std::u16string_view second);

// Who is chatting and where.
struct DemoChat {
    std::u16string name;
    bool inMeadow = false;
};

// 0xB5: the window opens titled with the chat name (the character's when none was given).
std::vector<Message> DemoOpenChat(DemoChat& chat, std::span<const uint8_t> request);
// 0xB3: the action code and its argument; a join of the Meadow and plain lines there are answered.
std::vector<Message> DemoChatCommand(DemoChat& chat, std::span<const uint8_t> request);

} // namespace shard
