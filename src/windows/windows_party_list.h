// The party list: the ten member entries (the leader first) and the invitation the player may
// answer. The party messages fill it; the speech line's party commands and the draw map read it.
#pragma once

#include <cstdint>
#include <string>

namespace PartyList {

constexpr int kMaxMembers = 10;
// Names are cut to the width of the name fields they come from.
constexpr size_t kMaxMemberName = 30;

struct Member {
    uint32_t serial = 0;
    std::string name;
};

struct Invitation {
    uint32_t inviter = 0;
    bool pending = false;
};

// Clears the member entries and the party window's frame.
void Clear();
// A member of the player's party: kept when the draw map lets go of mobiles.
bool IsMember(uint32_t serial);
// Entry index 0-9; an empty entry has serial 0. Null outside the list.
const Member* GetMember(int index);
void SetMember(int index, uint32_t serial, const char* name);
Invitation& GetInvitation();
// Sent with an accept; 1 at start.
uint8_t CanLoot();
void SetCanLoot(uint8_t canLoot);
// The player may act as the party's leader (kick and invite): true at start and while the player
// has no party.
bool IsLeader();
void SetLeader(bool leader);
// The list, the invitation and the can-loot flag as at start.
void Reset();

} // namespace PartyList
