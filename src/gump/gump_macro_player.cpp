// The macro player: one action of the running macro per 76 ms tick, with its delays, its waits for a
// target cursor and its retries.
#include "gump/gump.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"

#include "core/config_file.h"
#include "core/game_flags.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_dirty_rect.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_draw_manager.h"
#include "world/world_items.h"
#include "world/world_lift.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_text_services.h"
#include "world/world_update_range.h"
#include "world/world_walk.h"

#include <charconv>
#include <string>

// Plays a macro by running one entry of its action list at a time. StartMacro picks a record from
// MacroList, UpdateMacros advances it on each call, and RunMacroAction carries out a single action
// and answers 1 to move on or 0 to be tried again. Delay and WaitForTarg do not block: they set
// counters in g_player, which later UpdateMacros calls work off before the next action runs.
// Effects leave through server messages, gump calls, or the function tables installed by
// SetMacroServices and SetMacroWindowOpeners. NoteMacroTextCommand keeps the skill and spell that
// LastSkill and LastSpell repeat.
int MacroActionDelay = 0;

namespace {

// Compared with > after the increment, so counting from zero, ten failed tries are tolerated and
// the eleventh stops the macro.
constexpr int kMaxFailures = 10;
// WaitForTarg starts its counter at 1, so the hundredth waiting tick reaches 101 and gives up,
// about 7.6 seconds at 76 ms a tick.
constexpr int kMaxTargetWait = 100;
constexpr int kArmCoolDown = 22;
constexpr int32_t kBackpackLayer = 21;
constexpr uint8_t kHiddenFlag = 0x80;
// These bytes select the kind of text command. kCommandCastFromBook is not sent from here; it is
// only recognised in NoteMacroTextCommand, so that such a cast also counts as the last spell.
constexpr uint8_t kCommandOpenDoor = 0x58, kCommandUseSkill = 0x24, kCommandCastSpell = 0x56,
                  kCommandCastFromBook = 0x27, kCommandEmote = 0xC7, kCommandSpellbook = 0x43;
constexpr uint8_t kStatusQuery = 4, kSkillQuery = 5;
// kSpellbookType is the gump type that the Journal case of openWindow opens; the Spellbook case
// sends a text command instead.
constexpr int kSpellbookType = 7, kStatusType = 8;

// What the player carries from one tick to the next. While running is true, current must be
// non-null, because UpdateMacros dereferences it unchecked.
struct PlayerState {
    bool running = false;
    // Points straight into the MacroList chain and is not owned, so the record must outlive the
    // run.
    MacroRecord* current = nullptr;
    int actionIndex = 0;
    int failures = 0;
    // Zero means no wait; any other value is both the waiting flag and the tick count.
    int targetWait = 0;
    bool delaying = false;
    int delayCounter = 0;
    int delayLimit = 0;
    // Serial of the weapon last taken from each hand, indexed by the action's argument 1 or 2, so
    // slot 0 stays unused. Zero means nothing has been remembered yet.
    uint32_t handWeapon[3] = {};
    // Kept as a serial and not a pointer, since the mobile may have left the list by the next
    // TargetNext.
    uint32_t lastTargetNext = 0;
};
PlayerState g_player;

// Leading decimal digits; -1 without any.
int32_t leadingNumber(std::string_view text) {
    // from_chars works within the view's bounds and needs no terminating zero. "21 0" gives 21; a
    // leading space, a letter or a number too large for 32 bits gives -1. A minus sign is
    // accepted, so callers still check the range.
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : -1;
}
MacroServices g_services;
MacroWindowOpeners g_openers;

void say(const char* text) {
    WorldTexts().ShowSystemText(0, 3, text);
}

void notBuilt(int32_t window) {
    say((std::string("The ") + MacroWindowName(window) + " window is not part of this client yet.").c_str());
}

void sendSerial(void (*build)(MessageBuffer&, uint32_t), uint32_t serial) {
    MessageBuffer message;
    build(message, serial);
    SendOnMainConnection(message);
}

void sendQuery(uint8_t type, uint32_t serial) {
    MessageBuffer message;
    PacketManager::SendMobileQuery(message, type, serial);
    SendOnMainConnection(message);
}

uint32_t playerSerial() {
    return g_pPlayerObject ? g_pPlayerObject->GetSerial() : 0;
}

CDynamicItem* backpack() {
    return g_pPlayerObject ? g_pPlayerObject->GetLayer(kBackpackLayer) : nullptr;
}

// The cursor's active hook may be unset, which counts as no target cursor.
bool targeting() {
    const TargetCursor& cursor = GetTargetCursor();
    return cursor.active != nullptr && cursor.active();
}

// Both callers pass the address of a local, so the hook must copy what it needs and not keep the
// pointer.
void answerTarget(const WorldTarget& target) {
    if (GetTargetCursor().pickInWorld != nullptr) GetTargetCursor().pickInWorld(&target);
}

// The length handed over includes the terminating zero: "hi" is passed as 3.
void speak(const MacroAction& action, int32_t mode) {
    if (g_services.speak == nullptr) return;
    g_services.speak(action.text.c_str(), static_cast<int32_t>(action.text.size() + 1), mode);
}

// The window the Close, Minimize and Maximize actions reach, from the topmost down.
bool isWindow(CGump* gump, int32_t window) {
    CObj* player = g_pPlayerObject.get();
    switch (window) {
    case MW_Configuration:
        return gump->IsConfigurationGump() || gump->IsOptionsGump();
    case MW_Paperdoll:
        return gump->IsPaperdollGump() && gump->owner == player && player != nullptr;
    case MW_Status:
        return gump->IsStatusGump() && gump->owner == player && player != nullptr;
    case MW_Journal:
        return gump->IsTextGump();
    case MW_Skills:
        return gump->IsSkillGump();
    case MW_Spellbook:
        return gump->IsSpellbookGump();
    case MW_Chat:
        return gump->IsChatGump();
    case MW_Backpack:
        return gump->IsContainerGump() && backpack() != nullptr && gump->owner == backpack();
    case MW_Overview:
        return gump->IsRadarGump();
    case MW_Mail:
        return gump->IsMessengerListBox();
    case MW_PartyManifest:
        return gump->IsPartyGump();
    default:
        return false;
    }
}

// Mail and party chat are asked of their hooks first when those are set, and the hook's answer is
// final even if null. Everything else is the first match walking down from the top gump, so of two
// journals the upper one is taken.
CGump* findWindow(int32_t window) {
    if (window == MW_Mail && g_openers.messageListWindow != nullptr) return g_openers.messageListWindow();
    if (window == MW_PartyChat && g_openers.partyChatWindow != nullptr) return g_openers.partyChatWindow();
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (isWindow(g, window)) return g;
    return nullptr;
}

void openByType(int32_t window, int type, CObj* object) {
    if (CGumpManager::OpenGump(object, type, nullptr, 0, 1) == nullptr) notBuilt(window);
}

void runOpener(int32_t window, void (*opener)()) {
    if (opener != nullptr)
        opener();
    else
        notBuilt(window);
}

void openWindow(int32_t window) {
    switch (window) {
    case MW_Configuration:
        // The open window is only put back on the screen; that is no missing window.
        if (CGump* open = findWindow(window))
            open->ClampToScreen();
        else
            openByType(window, kOptionsGumpType, nullptr);
        break;
    case MW_Paperdoll:
        RequestOwnPaperdoll();
        break;
    case MW_Status:
        openByType(window, kStatusType, g_pPlayerObject.get());
        // Sent whether or not the gump opened, as is the skills query below.
        sendQuery(kStatusQuery, playerSerial());
        break;
    case MW_Journal:
        openByType(window, kSpellbookType, nullptr);
        break;
    case MW_Skills:
        if (g_openers.skills != nullptr) g_openers.skills();
        sendQuery(kSkillQuery, playerSerial());
        break;
    case MW_Spellbook:
        Outgoing().TextCommand(kCommandSpellbook, "");
        break;
    case MW_Chat:
        runOpener(window, g_openers.chat);
        break;
    case MW_Backpack:
        if (CDynamicItem* pack = backpack()) sendSerial(PacketManager::SendDoubleClick, pack->GetSerial());
        break;
    case MW_Overview:
        openByType(window, kRadarGumpType, nullptr);
        break;
    case MW_Mail:
        runOpener(window, g_openers.mail);
        break;
    case MW_PartyManifest:
        runOpener(window, g_openers.partyManifest);
        break;
    case MW_PartyChat:
        runOpener(window, g_openers.partyChat);
        break;
    default:
        break;
    }
}

void closeWindow(int32_t window) {
    if (CGump* g = findWindow(window)) delete g;
}

// Configuration and the party manifest are closed and reopened instead of being minimized and
// restored. For other windows both directions need an existing gump; Maximize does not open a
// missing one.
void minimizeWindow(int32_t window, bool restore) {
    if (window == MW_Configuration || window == MW_PartyManifest) {
        if (restore)
            openWindow(window);
        else
            closeWindow(window);
        return;
    }
    CGump* g = findWindow(window);
    if (g == nullptr) return;
    if (restore)
        g->Restore();
    else
        g->Minimize();
}

// Compares the item's rectangle with the view, which starts at the scroll offset. Edges are
// inclusive: with a scroll of 100 and a width of 800, an item whose right edge is 100 or whose
// left edge is 900 still counts.
bool onScreen(const CDrawItem& item) {
    const plat::Rect& r = item.GetRect();
    const int32_t left = DrawManager::GetScrollX(), top = DrawManager::GetScrollY();
    return r.right >= left && r.left <= left + GraphicManager::GetScreenWidth() && r.bottom >= top &&
           r.top <= top + GraphicManager::GetScreenHeight();
}

// Asks for names by sending one single-click message for each visible mobile and corpse, all
// within the same tick. The player, mobiles with the hidden flag and those with graphic 0 are
// passed over.
void allNames() {
    for (CMobile* m = CObjectManager::MobileListHead(); m != nullptr; m = m->mobileLinks.next) {
        if ((m->GetStatusFlags() & kHiddenFlag) != 0 || m->GetGraphic() == 0 || m == g_pPlayerObject.get())
            continue;
        if (onScreen(*m)) sendSerial(PacketManager::SendSingleClick, m->GetSerial());
    }
    for (CDynamicItem* o = CObjectManager::ObjectListHead(); o != nullptr; o = o->objectLinks.next)
        if (o->IsCorpse() && onScreen(*o)) sendSerial(PacketManager::SendSingleClick, o->GetSerial());
}

// Steps through the mobile list in its own order and wraps around. With A, B, C in the list, a
// last choice of B gives C, and C gives A; if the last choice is gone, it starts again at A.
void targetNext() {
    CMobile* first = CObjectManager::MobileListHead();
    CMobile* chosen = first;
    if (g_player.lastTargetNext != 0) {
        CMobile* last = nullptr;
        for (CMobile* m = first; m != nullptr; m = m->mobileLinks.next)
            if (m->GetSerial() == g_player.lastTargetNext) last = m;
        if (last != nullptr) chosen = last->mobileLinks.next != nullptr ? last->mobileLinks.next : first;
    }
    if (chosen == nullptr) {
        say("There are no mobiles on screen to select.");
        return;
    }
    g_player.lastTargetNext = chosen->GetSerial();
    if (g_services.openLastTarget != nullptr) g_services.openLastTarget(chosen);
}

void sendPickUp(uint32_t serial) {
    MessageBuffer message;
    PacketManager::SendPickUpItem(message, serial, 0);
    SendOnMainConnection(message);
}

// Toggles one hand. An empty hand with a remembered weapon is armed again; a hand holding
// something is emptied into the backpack and that item becomes the remembered one, replacing any
// earlier serial.
void armDisarm(int32_t hand) {
    if (MacroActionDelay != 0) {
        say("You must wait to perform another action.");
        return;
    }
    // Set before the argument is checked, so an action with an invalid hand also starts the
    // cool-down, and repeating it at once gets the waiting message.
    MacroActionDelay = kArmCoolDown;
    if (hand != 1 && hand != 2) {
        say("You must select the right or left arm in the macro options.");
        return;
    }
    if (!g_pPlayerObject) return;
    // The argument and the layer run opposite ways: hand 1 is layer 2 and hand 2 is layer 1.
    // handWeapon is indexed by hand, not by layer.
    const int32_t layer = hand == 1 ? 2 : 1;
    uint32_t& remembered = g_player.handWeapon[hand];
    CDynamicItem* held = g_pPlayerObject->GetLayer(layer);
    if (remembered == 0 && held == nullptr) {
        say("You must first disarm a weapon in order to arm one.");
        return;
    }
    // 0xFFFFFFFF is not accepted as a weapon serial; with that value and an empty hand the code
    // falls through and returns at the held check below.
    if (remembered != 0 && remembered != 0xFFFFFFFFu && held == nullptr) {
        // The drag record describes the weapon as a pick-up would, from no container or mobile.
        if (const CDynamicItem* weapon = CObjectManager::FindObject(remembered)) {
            CObjectManager::RememberLift(*weapon, 0);
            CObjectManager::Drag().sourceContainer = 0;
            CObjectManager::Drag().sourceMobile = 0;
        }
        // The pick-up must go out before the equip message, since an item is worn from the drag.
        // Both are sent even when the weapon is not among the known objects; only the drag record
        // is skipped then.
        sendPickUp(remembered);
        MessageBuffer equip;
        PacketManager::SendEquipItem(equip, remembered, static_cast<uint8_t>(layer), playerSerial());
        SendOnMainConnection(equip);
        return;
    }
    CDynamicItem* pack = backpack();
    if (held == nullptr || pack == nullptr) return;
    // The lift is recorded and the pick-up sent before the drop, the same order as dragging by
    // hand. The serial is remembered last, once there is known to be a pack to drop into.
    CObjectManager::RememberLift(*held, 0);
    sendPickUp(held->GetSerial());
    MessageBuffer drop;
    PacketManager::SendDropItem(drop, held->GetSerial(), 0xFFFF, 0xFFFF, 0, pack->GetSerial());
    SendOnMainConnection(drop);
    remembered = held->GetSerial();
}

// Tests ranges of the action enumeration, so it depends on the order of the enumerators: a new one
// placed inside either range will be refused outside the game. Paste is the exception within the
// first range.
bool needsGame(int32_t type) {
    return (type >= MA_Say && type <= MA_ArmDisarm && type != MA_Paste) ||
           (type >= MA_SetUpdateRange && type <= MA_ToggleZoomLock);
}

// Characters beyond ASCII become '?', where strtol stops. "12" gives 12, "-3" gives -3, and empty
// or non-numeric text gives 0.
int32_t textNumber(const std::u16string& text) {
    std::string narrowText;
    for (char16_t c : text) narrowText += c < 0x80 ? static_cast<char>(c) : '?';
    return static_cast<int32_t>(std::strtol(narrowText.c_str(), nullptr, 10));
}

void sendWrestling(void (*build)(MessageBuffer&)) {
    MessageBuffer message;
    build(message);
    SendOnMainConnection(message);
}

// Receives every type that the switch in RunMacroAction does not handle. A type unknown here as
// well does nothing, and the macro still moves on.
void updateRange(int32_t type, const MacroAction& action) {
    switch (type) {
    case MA_SetUpdateRange:
        UpdateRange::Set(textNumber(action.text));
        break;
    case MA_ModifyUpdateRange:
        UpdateRange::Modify(textNumber(action.text));
        break;
    case MA_IncreaseUpdateRange:
        UpdateRange::Increase();
        break;
    case MA_DecreaseUpdateRange:
        UpdateRange::Decrease();
        break;
    // Maximum and default share one call, so both set the range to its maximum.
    case MA_MaxUpdateRange:
    case MA_DefaultUpdateRange:
        UpdateRange::SetMaximum();
        break;
    case MA_MinUpdateRange:
        UpdateRange::SetMinimum();
        break;
    case MA_UpdateRangeInfo:
        UpdateRange::Report();
        break;
    case MA_EnableRangeColor:
        UpdateRange::EnableRangeColor();
        break;
    case MA_DisableRangeColor:
        UpdateRange::DisableRangeColor();
        break;
    case MA_ToggleRangeColor:
        UpdateRange::ToggleRangeColor();
        break;
    case MA_ToggleZoomLock:
        UpdateRange::ToggleZoomLock();
        break;
    default:
        break;
    }
}

} // namespace

// Replaces the whole table by copy, so a later call must carry all the hooks again. Each hook is
// tested for null before use, and a missing one makes its action do nothing or report a failure.
void SetMacroServices(const MacroServices& services) {
    g_services = services;
}

void SetMacroWindowOpeners(const MacroWindowOpeners& openers) {
    g_openers = openers;
}

bool IsMacroRunning() {
    return g_player.running;
}

// Returns 1 when the macro may go on, which includes actions that are invalid, not allowed now or
// without effect; this keeps a bad entry from stalling the run. Only LastTarget returns 0.
int RunMacroAction(MacroRecord* macro, int actionIndex) {
    if (macro == nullptr || actionIndex < 0 || actionIndex >= kMaxMacroActions) return 1;
    const MacroAction& action = macro->actions[actionIndex];
    const int32_t type = action.type;
    if (type < 1 || type >= kMacroActionTypes) return 1;
    if (needsGame(type) && !g_bInGame) return 1;
    switch (type) {
    case MA_Say:
        speak(action, 0);
        break;
    case MA_Emote:
        speak(action, 2);
        break;
    case MA_Whisper:
        speak(action, 8);
        break;
    case MA_Yell:
        speak(action, 9);
        break;
    case MA_Walk:
        // Following is ended before the step is requested, so that the macro's walk takes over
        // from it.
        if (g_pPlayerObject && g_pPlayerObject->IsFollowing()) {
            g_pPlayerObject->AddBark("Stopped following.", 0, 3, nullptr, 0);
            g_pPlayerObject->StopFollowing();
        }
        RequestWalk(action.argument, -1, 1);
        break;
    case MA_WarPeace:
        if (g_services.setWarMode != nullptr) g_services.setWarMode(-1);
        break;
    case MA_Paste:
        if (g_services.paste != nullptr) g_services.paste();
        break;
    case MA_Open:
        openWindow(action.argument);
        break;
    case MA_Close:
        closeWindow(action.argument);
        break;
    case MA_Minimize:
        minimizeWindow(action.argument, false);
        break;
    case MA_Maximize:
        minimizeWindow(action.argument, true);
        break;
    case MA_OpenDoor:
        Outgoing().TextCommand(kCommandOpenDoor, "");
        break;
    case MA_UseSkill:
    case MA_LastSkill: {
        const int32_t skill = type == MA_UseSkill ? action.argument : LastSkillUsed;
        // A negative number means no skill is known, so LastSkill sends nothing before the first
        // use. Skill 21 is sent as "21 0".
        if (skill >= 0) Outgoing().TextCommand(kCommandUseSkill, std::to_string(skill) + " 0");
        break;
    }
    case MA_CastSpell:
    case MA_LastSpell: {
        const int32_t spell = type == MA_CastSpell ? action.argument : LastSpellCast;
        // Spells are kept from zero but sent from one: spell 4 goes out as "5".
        if (spell >= 0) Outgoing().TextCommand(kCommandCastSpell, std::to_string(spell + 1));
        break;
    }
    case MA_LastObject: {
        const uint32_t serial = CObjectManager::LastUsedObject();
        if (serial == 0) break;
        // The serial may outlive the item, so it is looked up afresh and the action is dropped if
        // the item is no longer known.
        if (CDynamicItem* object = CObjectManager::FindObject(serial)) UseObject(object);
        break;
    }
    case MA_Bow:
        Outgoing().TextCommand(kCommandEmote, "bow");
        break;
    case MA_Salute:
        Outgoing().TextCommand(kCommandEmote, "salute");
        break;
    case MA_QuitGame:
        if (CGumpManager::GetModalGump() == nullptr && g_services.askQuit != nullptr) g_services.askQuit();
        break;
    case MA_AllNames:
        allNames();
        break;
    case MA_LastTarget: {
        // Without a cursor the action is retried on the next tick, which gives the server time to
        // send one. TargetSelf does not wait: it is passed over when no cursor is up.
        if (!targeting()) return 0;
        WorldTarget target;
        if (g_services.lastTarget != nullptr && g_services.lastTarget(&target)) answerTarget(target);
        break;
    }
    case MA_TargetSelf:
        if (targeting() && g_pPlayerObject) {
            WorldTarget self;
            self.kind = WorldTarget::Kind::Mobile;
            self.serial = g_pPlayerObject->GetSerial();
            self.x = g_pPlayerObject->GetX();
            self.y = g_pPlayerObject->GetY();
            self.z = g_pPlayerObject->GetZ();
            self.graphic = g_pPlayerObject->GetGraphic();
            answerTarget(self);
        }
        break;
    case MA_ArmDisarm:
        armDisarm(action.argument);
        break;
    case MA_WaitForTarg:
        // Starts at 1 because 0 would mean that no wait is in progress.
        g_player.targetWait = 1;
        break;
    case MA_TargetNext:
        targetNext();
        break;
    case MA_AttackLast: {
        WorldTarget target;
        // A last target without a serial cannot be attacked and gets the same message as none at
        // all.
        if (g_services.lastTarget != nullptr && g_services.lastTarget(&target) && target.serial != 0)
            sendSerial(PacketManager::SendAttack, target.serial);
        else
            say("You have no last target set.");
        break;
    }
    case MA_Delay:
        g_player.delaying = true;
        g_player.delayCounter = 0;
        // The length is read from the action's text, not its argument, and counts ticks of
        // UpdateMacros.
        g_player.delayLimit = textNumber(action.text);
        break;
    case MA_CircleTrans:
        g_ConfigOptions.useCircleTrans = !g_ConfigOptions.useCircleTrans;
        // The option affects how the scene is drawn, so everything is marked for redrawing.
        DrawManager::InvalidateAll();
        break;
    case MA_CloseGumps:
        CGumpManager::CloseDisposableGumps();
        break;
    case MA_AlwaysRun:
        g_ConfigOptions.alwaysRun = !g_ConfigOptions.alwaysRun;
        say(g_ConfigOptions.alwaysRun ? "Always Run is now on." : "Always Run is now off.");
        break;
    case MA_SaveDesktop:
        CGumpManager::SaveDesktop();
        say("Done saving desktop.");
        break;
    case MA_KillGumpOpen:
        ClearReopenList();
        say("Cancelled opening containers.");
        break;
    case MA_WresDisarm:
        sendWrestling(PacketManager::SendWresDisarm);
        break;
    case MA_WresStun:
        sendWrestling(PacketManager::SendWresStun);
        break;
    default:
        updateRange(type, action);
        break;
    }
    return 1;
}

// Does not restart or switch while a macro is running: the call only cuts short the current delay
// or target wait, whatever index is given. Otherwise it selects the record, and the first action
// runs on a later UpdateMacros call.
void StartMacro(int index) {
    if (g_player.running) {
        g_player.delaying = false;
        g_player.targetWait = 0;
        return;
    }
    if (index < 0 || index >= MacroCount) return;
    MacroRecord* macro = MacroList;
    // The null test guards against a chain shorter than MacroCount.
    for (int i = 0; i < index && macro != nullptr; ++i) macro = macro->next;
    if (macro == nullptr) return;
    g_player.current = macro;
    g_player.actionIndex = 0;
    g_player.running = true;
}

void UpdateMacros() {
    PlayerState& p = g_player;
    // Checked before running, because a Delay as the last action ends the run at once and its
    // count must still finish. A limit of 5 uses up six ticks, and the next action runs on the
    // seventh; a limit of 0 uses up one.
    if (p.delaying) {
        if (++p.delayCounter > p.delayLimit) {
            p.delayCounter = 0;
            p.delaying = false;
        }
        return;
    }
    if (!p.running) return;
    if (p.targetWait != 0) {
        if (++p.targetWait > kMaxTargetWait) p.targetWait = 0;
        // The tick that sees the cursor only ends the wait; the following action runs on the next
        // tick. A timeout also lets the macro go on rather than stopping it.
        if (targeting()) p.targetWait = 0;
        return;
    }
    if (p.actionIndex < p.current->actionCount) {
        // The index moves only on 1, so a 0 leaves the same action to be run again next tick.
        if (RunMacroAction(p.current, p.actionIndex) == 1) {
            ++p.actionIndex;
        } else if (++p.failures > kMaxFailures) {
            p.running = false;
            p.failures = 0;
        }
    }
    // Ends the run in the same tick as the last action, and also ends a macro with no actions on
    // its first tick.
    if (p.actionIndex >= p.current->actionCount) p.running = false;
}

// -1 stands for none yet, in both variables; 0 is a valid number.
int32_t LastSkillUsed = -1;
int32_t LastSpellCast = -1;

// Forgets the run, the remembered weapons and the TargetNext position, but leaves the installed
// services and window openers in place.
void ResetMacroPlayer() {
    g_player = PlayerState();
    MacroActionDelay = 0;
    LastSkillUsed = -1;
    LastSpellCast = -1;
}

// Reads the number back out of a text command. A cast of "5" is stored as 4, which LastSpell sends
// as "5" again; a cast number below 1 is ignored, so LastSpellCast keeps its former value.
void NoteMacroTextCommand(uint8_t type, std::string_view text) {
    const int32_t number = leadingNumber(text);
    if (type == kCommandUseSkill && number >= 0) LastSkillUsed = number;
    if ((type == kCommandCastSpell || type == kCommandCastFromBook) && number >= 1)
        LastSpellCast = number - 1;
}
