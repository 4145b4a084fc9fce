// The party (extended message, sub-command 6): the member list as the server reports it, a member
// leaving, the party's messages and an invitation to join.
#include "chat/chat_party_chat.h"
#include "core/config_file.h"
#include "net/message_fields.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_party_gump.h"
#include "windows/windows_party_list.h"
#include "windows/windows_status_gump.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr uint8_t kMemberList = 1;
constexpr uint8_t kMemberRemoved = 2;
constexpr uint8_t kPrivateMessage = 3;
constexpr uint8_t kPartyMessage = 4;
constexpr uint8_t kOtherMessage = 5;
constexpr uint8_t kInvitation = 7;

constexpr uint8_t kStatusQuery = 4;
constexpr size_t kMaxTextUnits = 2048;
constexpr int kPartyFont = 3;

uint32_t playerSerial() {
    return g_pPlayerObject != nullptr ? g_pPlayerObject->GetSerial() : 0;
}

// The serials a list claims, cut to the ten entries and to what the message holds.
struct Serials {
    std::array<uint32_t, PartyList::kMaxMembers> serial{};
    size_t count = 0;
};

Serials readSerials(ByteReader& r, uint8_t claimed) {
    Serials out;
    const size_t held = r.Remaining() / 4;
    out.count = std::min({size_t{claimed}, held, out.serial.size()});
    for (size_t i = 0; i < out.count; ++i) out.serial[i] = r.ReadU32BE();
    return out;
}

// The entries in order, each with its name as far as the client knows the mobile, and a status
// query for each so that the server tells more.
void storeMembers(const Serials& members) {
    PartyList::Clear();
    for (size_t i = 0; i < members.count; ++i) {
        const uint32_t serial = members.serial[i];
        const CDynamicItem* const mobile = CObjectManager::FindObject(serial);
        const std::string name = mobile != nullptr && mobile->IsMobile() ? mobile->GetName() : "<Not Online>";
        PartyList::SetMember(static_cast<int>(i), serial, name.c_str());
        MessageBuffer query;
        PacketManager::SendMobileQuery(query, kStatusQuery, serial);
        SendOnMainConnection(query);
    }
}

bool playerLeads() {
    const PartyList::Member* const first = PartyList::GetMember(0);
    return first->serial != 0 && first->serial == playerSerial();
}

// The party window's leader buttons follow the flag.
void setLeader(bool leader) {
    PartyList::SetLeader(leader);
    if (g_pPartyGump == nullptr) return;
    if (leader) {
        g_pPartyGump->AddKickButtons();
        g_pPartyGump->AddInviteButton();
    } else {
        g_pPartyGump->RemoveKickButtons();
        g_pPartyGump->RemoveInviteButton();
    }
}

void memberList(ByteReader& r, std::span<const uint8_t> message) {
    const uint8_t claimed = r.ReadU8();
    const Serials members = readSerials(r, claimed);
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParty (member list)");
    storeMembers(members);
    setLeader(playerLeads());
    AddPartyButtonsToStatusBars();
}

void memberRemoved(ByteReader& r, std::span<const uint8_t> message) {
    const uint8_t claimed = r.ReadU8();
    const uint32_t removed = r.ReadU32BE();
    const Serials remaining = readSerials(r, claimed);
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParty (member removed)");
    const uint32_t leader = PartyList::GetMember(0)->serial;
    if (removed != leader && removed != playerSerial()) {
        storeMembers(remaining);
        setLeader(playerLeads());
        return;
    }
    // The leader or the player left: the party is over for the player.
    PartyList::Clear();
    setLeader(true);
}

// Up to the zero or the message's end, whichever comes first.
std::u16string readText(ByteReader& r) {
    std::u16string text;
    while (r.Remaining() >= 2 && text.size() < kMaxTextUnits) {
        const char16_t unit = static_cast<char16_t>(r.ReadU16BE());
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

const PartyList::Member* findMember(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (int i = 0; i < PartyList::kMaxMembers; ++i) {
        const PartyList::Member* const m = PartyList::GetMember(i);
        if (m->serial == serial) return m;
    }
    return nullptr;
}

void partyMessage(ByteReader& r, std::span<const uint8_t> message) {
    const uint32_t sender = r.ReadU32BE();
    const std::u16string text = readText(r);
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParty (message)");
    // Only a member's line is shown: a stranger's would pass for the party's.
    const PartyList::Member* const member = findMember(sender);
    if (member == nullptr) return;
    std::u16string line = u"[";
    for (const char c : member->name) line += static_cast<char16_t>(static_cast<unsigned char>(c));
    line += u"]: ";
    line += text;
    if (g_pPartyChatGump != nullptr) g_pPartyChatGump->AddText(line.c_str());
    CreateUnicodeBarkGump(nullptr, line.c_str(), static_cast<uint16_t>(g_ConfigOptions.partyMessageColor),
                          kPartyFont, "ENU", nullptr);
}

void invitation(ByteReader& r, std::span<const uint8_t> message) {
    const uint32_t inviter = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParty (invitation)");
    PartyList::GetInvitation() = {inviter, true};
}

} // namespace

void PacketManager::HandleParty(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    const uint8_t action = r.ReadU8();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParty");
    switch (action) {
    case kMemberList:
        return memberList(r, message);
    case kMemberRemoved:
        return memberRemoved(r, message);
    case kPrivateMessage:
    case kPartyMessage:
    case kOtherMessage:
        return partyMessage(r, message);
    case kInvitation:
        return invitation(r, message);
    default:
        return;
    }
}
