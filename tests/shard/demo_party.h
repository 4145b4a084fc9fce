// The demo's party: "/add" asks the player to pick a mobile; picking the villager makes her a
// member, and she speaks in party chat now and then; "/quit" ends the party. The facet is sent at
// log-in.
#pragma once

#include "shard/messages.h"

#include <cstdint>
#include <vector>

namespace shard {

constexpr uint32_t kDemoPartyCursor = 0x00D3ED02;
// The villager speaks in party chat every this many pulses while she is a member.
constexpr uint32_t kDemoPartyChatPulses = 4;
constexpr const char16_t* kDemoPartyLine = u"Lovely evening for a walk!";

struct DemoParty {
    bool asked = false;
    bool joined = false;
    uint32_t pulses = 0;
};

// 0xBF sub-command 8.
Message DemoFacet(uint8_t facet);
// The member list (0xBF 6/1), a member removed (6/2) and a party message (6/4) as the shard sends
// them.
Message PartyMemberList(const std::vector<uint32_t>& serials);
Message PartyMemberRemoved(uint32_t removed, const std::vector<uint32_t>& remaining);
Message PartyText(uint32_t sender, std::u16string_view text);

// The client's 0xBF: a party add asks for a target, the player's leaving ends the party; the other
// sub-commands (screen size, language) are the client's own business.
std::vector<Message> DemoPartyRequest(DemoParty& party, ClientMessage& request);
// A target answer: the villager picked after a party add joins.
std::vector<Message> DemoPartyPick(DemoParty& party, ClientMessage& answer);
// One pulse: now and then a line from the villager while she is a member.
std::vector<Message> DemoPartyPulse(DemoParty& party);

} // namespace shard
