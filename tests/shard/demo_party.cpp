/*
 * Builds the party messages and answers the client from a DemoParty that the caller keeps between
 * calls. An add request sets asked and sends a target cursor; the pick that answers it clears
 * asked and, if it hits the villager, sets joined. While joined holds, each pulse is counted and
 * some bring a chat line, until the player's own removal clears it. The party messages share the
 * 0xBF header with sub-command 6 and differ in the action byte.
 */
#include "shard/demo_party.h"

#include "shard/demo.h"

namespace shard {

namespace {

constexpr uint16_t kPartySub = 6;
constexpr uint16_t kFacetSub = 8;
constexpr uint8_t kAdd = 1;
constexpr uint8_t kRemove = 2;
constexpr uint8_t kMessage = 4;
constexpr uint8_t kObjectTarget = 0;
constexpr size_t kTargetFiller = 12;

Message party(uint8_t action) {
    Message m(0xBF);
    m.U16(kPartySub).U8(action);
    return m;
}

uint32_t villager() {
    return kDemoMobiles[0].mobile.serial;
}

} // namespace

Message DemoFacet(uint8_t facet) {
    Message m(0xBF);
    m.U16(kFacetSub).U8(facet);
    return m;
}

Message PartyMemberList(const std::vector<uint32_t>& serials) {
    Message m = party(kAdd);
    m.U8(static_cast<uint8_t>(serials.size()));
    for (const uint32_t s : serials) m.U32(s);
    return m;
}

// The count covers the remaining members alone, and the removed serial stands between it and their
// list. When the player leaves, that is 1, the player, the villager.
Message PartyMemberRemoved(uint32_t removed, const std::vector<uint32_t>& remaining) {
    Message m = party(kRemove);
    m.U8(static_cast<uint8_t>(remaining.size())).U32(removed);
    for (const uint32_t s : remaining) m.U32(s);
    return m;
}

Message PartyText(uint32_t sender, std::u16string_view text) {
    Message m = party(kMessage);
    m.U32(sender);
    for (const char16_t unit : text) m.U16(unit);
    m.U16(0);
    return m;
}

std::vector<Message> DemoPartyRequest(DemoParty& party, ClientMessage& request) {
    if (request.U16(3) != kPartySub) return {};
    const uint8_t action = request.U8(5);
    if (action == kAdd) {
        party.asked = true;
        Message target(0x6C);
        target.U8(kObjectTarget).U32(kDemoPartyCursor).U8(0).Zeros(kTargetFiller);
        return {target};
    }
    if (action == kRemove && request.U32(6) == kDemoPlayer.serial && party.joined) {
        party.joined = false;
        return {PartyMemberRemoved(kDemoPlayer.serial, {villager()})};
    }
    return {};
}

std::vector<Message> DemoPartyPick(DemoParty& party, ClientMessage& answer) {
    if (answer.U32(2) != kDemoPartyCursor || !party.asked) return {};
    // Cleared before the pick is judged, so a wrong or cancelled pick uses up the request and the
    // player must ask again.
    party.asked = false;
    if (answer.U8(1) != kObjectTarget || answer.U32(7) != villager() || party.joined) return {};
    party.joined = true;
    // Restarting the count puts her first line on the fourth pulse after joining, whatever an
    // earlier party had counted.
    party.pulses = 0;
    return {PartyMemberList({kDemoPlayer.serial, villager()})};
}

std::vector<Message> DemoPartyPulse(DemoParty& party) {
    // The count moves only while she is a member, because the test stops at joined otherwise.
    // Pulses 1 to 3 are silent, 4 and 8 speak.
    if (!party.joined || ++party.pulses % kDemoPartyChatPulses != 0) return {};
    return {PartyText(villager(), kDemoPartyLine)};
}

} // namespace shard
