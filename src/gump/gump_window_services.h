// What the gump framework needs of the concrete windows, which sit above it: the windows install
// both structs at start-up. Until then a call finds no window of the kind and does nothing, so that
// the framework runs alone in its tests.
#pragma once
#include "gump/gump_button.h"

#include <cstdint>
#include <string>

class CGump;
struct JournalLine;

constexpr int kMaxPartyMembers = 10;

struct GumpWindowServices {
    // The waiting box, added by the caller.
    CGump* (*createWaitingGump)(const char* text, CGump* owner, int large, int logOutOnClose,
                                int unicode) = nullptr;
    // On a waiting box: a gump that goes is no longer the one it covers nor the focus it gives back.
    void (*forgetInWaitingGump)(CGump* box, const CGump* gone) = nullptr;
    // The small yes/no question box, not yet added.
    CGump* (*createYesNoGump)(const char* text, ButtonCallback yes, ButtonCallback no,
                              uint32_t userValue) = nullptr;
    CGump* (*createToolTip)(const char16_t* text) = nullptr;

    // On a status bar: repaints it; its snap group's head (null for a bar alone) and the head's
    // leftmost, rightmost, topmost and bottommost bars.
    void (*redrawStatus)(CGump* bar) = nullptr;
    CGump* (*statusGroupHead)(const CGump* bar) = nullptr;
    void (*statusGroupExtremes)(const CGump* head, const CGump* extremes[4]) = nullptr;

    // On an overhead text: the window it stands over; whether it has outlived its life; on the
    // newest text of a chain, the chain stacked again.
    CGump* (*barkAnchor)(const CGump* bark) = nullptr;
    bool (*barkExpired)(const CGump* bark, uint32_t now) = nullptr;
    void (*restackBarkChain)(CGump* bark) = nullptr;

    // On a shop window: its bill, or null.
    CGump* (*shopBill)(const CGump* shop) = nullptr;
    // On a server-described gump: the server closed gumps of that type with that button.
    void (*closeGenericByServer)(CGump* gump, uint32_t type, uint32_t button) = nullptr;
    // On the radar: the player's mark toggles every fifth call.
    void (*blinkRadar)(CGump* radar) = nullptr;
    void (*loadSkillGroups)() = nullptr;

    // The party list: entries 0-9, the leader first; an empty entry has serial 0.
    bool (*isPartyMember)(uint32_t serial) = nullptr;
    bool (*partyMember)(int index, uint32_t* serial, std::string* name) = nullptr;
    // The invitation the player may answer: false when none is pending.
    bool (*partyInvitation)(uint32_t* inviter) = nullptr;
    void (*clearPartyInvitation)() = nullptr;
    uint8_t (*partyCanLoot)() = nullptr;
};
void SetGumpWindowServices(const GumpWindowServices& services);
const GumpWindowServices& GumpWindows();

// The journal, as the gump controls show and scroll it.
struct GumpJournalServices {
    // A text without an owner object; false, and nothing shown, when the font is not loaded.
    bool (*showSystemText)(uint16_t hue, int32_t font, const char* text) = nullptr;
    // The wrapped heights, at the text column's width, of the lines older than first and of all lines.
    void (*measureLines)(const JournalLine* first, int32_t width, int64_t* above, int64_t* total) = nullptr;
};
void SetGumpJournalServices(const GumpJournalServices& services);
const GumpJournalServices& GumpJournal();
// Through the installed journal; false without one.
bool ShowGumpSystemText(uint16_t hue, int32_t font, const char* text);
// Through the installed party list; false without one.
bool IsGumpPartyMember(uint32_t serial);
