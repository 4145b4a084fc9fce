// What the gump framework reaches of the concrete windows and the journal.
#include "windows/windows_gump_services.h"

#include "gump/gump_window_services.h"
#include "render/render_font_manager.h"
#include "render/render_text.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_bb_gump.h"
#include "windows/windows_book_gump.h"
#include "windows/windows_fighting_gump.h"
#include "windows/windows_generic_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_journal_gump.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_party_list.h"
#include "windows/windows_radar_gump.h"
#include "windows/windows_shop_gump.h"
#include "windows/windows_skill_gump.h"
#include "windows/windows_spell_icon_gump.h"
#include "windows/windows_status_gump.h"
#include "windows/windows_tool_tip_gump.h"
#include "windows/windows_waiting.h"

// Fills two tables of callbacks and hands them to the gump framework, which thereby reaches the
// concrete windows, the party list and the journal without knowing their classes. Windows arrive
// as plain CGump pointers and are cast without a check, so a caller must pass the kind of window
// each callback is for. The assertion keeps the framework's party size equal to the party list's.
static_assert(kMaxPartyMembers == PartyList::kMaxMembers);

namespace {

// Adds to both sums without clearing them, so the caller must start them at a known value. With
// line heights 10, 20 and 10 and first at the second line, above grows by 10 and total by 40. If
// first is null or not in the journal, every line counts as above.
void measureLines(const JournalLine* first, int32_t width, int64_t* above, int64_t* total) {
    bool beforeFirst = true;
    for (const JournalLine* line = TextManager::Oldest(); line != nullptr; line = line->newer) {
        if (line == first) beforeFirst = false;
        const int32_t h = JournalLineHeight(*line, width);
        *total += h;
        if (beforeFirst) *above += h;
    }
}

const CStatusGump& asStatus(const CGump* gump) {
    return *static_cast<const CStatusGump*>(gump);
}

const CBarkGump& asBark(const CGump* gump) {
    return *static_cast<const CBarkGump*>(gump);
}

// Acts only on the newest bark of a chain; a call for an older one returns at once. The single
// positions are refreshed first, then the stack is placed starting from the newest.
void restackBarkChain(CGump* gump) {
    auto* newest = static_cast<CBarkGump*>(gump);
    if (newest->newer != nullptr) return;
    for (CBarkGump* b = newest; b != nullptr; b = b->older) {
        // An invalid link ends the walk, since its older pointer can't be followed; barks behind
        // it keep their positions.
        if (!VH_GUMP_VALID(b)) break;
        b->UpdatePosition();
    }
    newest->UpdateStackPosition();
}

// On false neither output is written, so the caller must not read them.
bool partyMember(int index, uint32_t* serial, std::string* name) {
    const PartyList::Member* member = PartyList::GetMember(index);
    if (member == nullptr) return false;
    *serial = member->serial;
    *name = member->name;
    return true;
}

// The inviter is written even when nothing is pending; only the return value tells whether it
// counts.
bool partyInvitation(uint32_t* inviter) {
    const PartyList::Invitation& invitation = PartyList::GetInvitation();
    *inviter = invitation.inviter;
    return invitation.pending;
}

} // namespace

void InstallGumpWindowServices() {
    GumpWindowServices windows;
    windows.createWaitingGump = [](const char* text, CGump* owner, int large, int logOutOnClose,
                                   int unicode) -> CGump* {
        return new CWaitingGump(-1, -1, text, owner, 0, large, logOutOnClose, unicode);
    };
    windows.forgetInWaitingGump = [](CGump* box, const CGump* gone) {
        static_cast<CWaitingGump*>(box)->ForgetGump(gone);
    };
    windows.createYesNoGump = [](const char* text, ButtonCallback yes, ButtonCallback no,
                                 uint32_t userValue) -> CGump* {
        return new CYesNoGump(text, yes, no, userValue);
    };
    windows.createToolTip = [](const char16_t* text) -> CGump* { return new ToolTipGump(0, 0, text); };
    windows.redrawStatus = [](CGump* bar) { static_cast<CStatusGump*>(bar)->Redraw(); };
    windows.statusGroupHead = [](const CGump* bar) -> CGump* { return asStatus(bar).groupHead; };
    // The caller supplies room for four pointers, and their order is fixed: left, right, top,
    // bottom.
    windows.statusGroupExtremes = [](const CGump* head, const CGump* extremes[4]) {
        const CStatusGump& h = asStatus(head);
        extremes[0] = h.leftmost;
        extremes[1] = h.rightmost;
        extremes[2] = h.topmost;
        extremes[3] = h.bottommost;
    };
    windows.barkAnchor = [](const CGump* bark) { return asBark(bark).anchorGump; };
    windows.barkExpired = [](const CGump* bark, uint32_t now) {
        // A bark created at 1000 with a lifetime of 5000 still lives at 6000 and has expired at
        // 6001.
        return now - asBark(bark).creationTime > asBark(bark).lifetime;
    };
    windows.restackBarkChain = restackBarkChain;
    windows.shopBill = [](const CGump* shop) -> CGump* { return static_cast<const CShopGump*>(shop)->bill; };
    // The gump may be gone when this returns, so the caller must not use the pointer afterwards.
    windows.closeGenericByServer = [](CGump* gump, uint32_t type, uint32_t button) {
        static_cast<GenericGump*>(gump)->CloseByServer(type, button);
    };
    windows.blinkRadar = [](CGump* radar) { static_cast<CRadarGump*>(radar)->BlinkCenter(); };
    windows.loadSkillGroups = LoadSkillGroups;
    windows.isPartyMember = PartyList::IsMember;
    windows.partyMember = partyMember;
    windows.partyInvitation = partyInvitation;
    // Overwrites the party list's own invitation through the returned reference, which also resets
    // the pending flag.
    windows.clearPartyInvitation = [] { PartyList::GetInvitation() = {}; };
    windows.partyCanLoot = PartyList::CanLoot;
    SetGumpWindowServices(windows);

    GumpJournalServices journal;
    journal.showSystemText = ShowSystemText;
    journal.measureLines = measureLines;
    SetGumpJournalServices(journal);
    InstallFightingWindow();
    InstallSpellIcons();
    InstallSkillsDesktopRequest();
    InstallBookFocusHooks();
    InstallBoardFocusHook();
}
