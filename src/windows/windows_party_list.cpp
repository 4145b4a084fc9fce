/*
 * Holds the party state in one static object that the party window and other callers read and
 * change through these functions.
 */
#include "windows/windows_party_list.h"
#include "windows/windows_party_gump.h"

#include <array>

namespace PartyList {
namespace {

struct State {
    std::array<Member, kMaxMembers> members{};
    Invitation invitation;
    uint8_t canLoot = 1;
    bool leader = true;
};

State g_State;

State& state() {
    return g_State;
}

} // namespace

// Empties only the member entries; the invitation, the can-loot choice and the leader flag
// survive, unlike after Reset.
void Clear() {
    state().members = {};
    if (g_pPartyGump != nullptr) g_pPartyGump->ClearOverlay();
}

bool IsMember(uint32_t serial) {
    // Empty entries carry serial 0, so without this test 0 would match any free slot.
    if (serial == 0) return false;
    for (const Member& m : state().members) {
        if (m.serial == serial) return true;
    }
    return false;
}

// The pointer leads into the live array, so a later SetMember or Clear changes what it shows.
const Member* GetMember(int index) {
    if (index < 0 || index >= kMaxMembers) return nullptr;
    return &state().members[static_cast<size_t>(index)];
}

void SetMember(int index, uint32_t serial, const char* name) {
    if (index < 0 || index >= kMaxMembers) return;
    Member& m = state().members[static_cast<size_t>(index)];
    m.serial = serial;
    m.name = name != nullptr ? std::string(name).substr(0, kMaxMemberName) : std::string();
}

Invitation& GetInvitation() {
    return state().invitation;
}

uint8_t CanLoot() {
    return state().canLoot;
}

void SetCanLoot(uint8_t canLoot) {
    state().canLoot = canLoot;
}

bool IsLeader() {
    return state().leader;
}

void SetLeader(bool leader) {
    state().leader = leader;
}

void Reset() {
    state() = State{};
}

} // namespace PartyList
