// The paperdoll's buttons and its click and drag machine: lifting worn items, single and double
// clicks on items and icons, and where the player's own buttons lead.
#include "windows/windows_paperdoll_gump.h"

#include "core/config_file.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_drag_gump.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_paperdoll_links.h"
#include "windows/windows_party_gump.h"
#include "windows/windows_player_windows.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_text_services.h"

#include <cstdlib>

namespace {

PaperdollServices g_services;

constexpr int32_t kButtonX = 185;
// Measured on each axis by itself, so a diagonal move counts as a drag only once one axis has
// covered the full distance.
constexpr int32_t kDragDistance = 5;
constexpr uint8_t kStatusQuery = 4, kSkillQuery = 5;
constexpr uint16_t kHelpHue = 995, kHelpFont = 3;
constexpr uint16_t kGhostUsable = 51;
constexpr int32_t kLayerBackpack = 21;
constexpr uint32_t kProfileIcon = 2002;
constexpr int32_t kProfileX = 23, kPartyX = 37, kIconY = 196, kMailbagX = 80, kMailbagY = 4;
constexpr std::array<uint16_t, 3> kWarArts = {2024, 2025, 2026}, kPeaceArts = {2021, 2022, 2023};

// A checked downcast for the button callbacks, which receive a plain CGump. Null or another kind
// of window gives null.
CPaperdollGump* paperdollOf(CGump* window) {
    return window != nullptr && window->IsPaperdollGump() ? static_cast<CPaperdollGump*>(window) : nullptr;
}

bool targeting() {
    const TargetCursor& cursor = GetTargetCursor();
    return cursor.active != nullptr && cursor.active();
}

bool playerIsGhost() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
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

// Inside gump art art placed at (ax, ay), right and bottom edges included.
bool insideArt(uint32_t art, int32_t ax, int32_t ay, int32_t px, int32_t py) {
    int32_t w = 0, h = 0;
    GumpArt::GetSize(art, &w, &h);
    // Without the width test, art whose size stays 0 would still be hit at its own corner, because
    // both edges count as inside. Art 10 wide placed at x 23 is hit from 23 to 33.
    return w > 0 && px >= ax && py >= ay && px <= ax + w && py <= ay + h;
}

bool insideMailbag(const CPaperdollGump& doll, int32_t px, int32_t py) {
    return g_ConfigOptions.enableMessenger && doll.isPlayer && doll.mailbagArt != 0 &&
           insideArt(static_cast<uint32_t>(doll.mailbagArt), kMailbagX, kMailbagY, px, py);
}

void onStatus(CGump* window) {
    CPaperdollGump* const doll = paperdollOf(window);
    CMobile* const mobile = doll != nullptr ? doll->Mobile() : nullptr;
    if (mobile == nullptr) return;
    PaperdollLinks::OpenStatus(*mobile);
    sendQuery(kStatusQuery, mobile->GetSerial());
}

void onWar(CGump*) {
    // The button's own art is not touched here; it changes when SetPlayerPaperdollWarButtons is
    // called with the new set.
    if (g_services.setWarMode != nullptr) g_services.setWarMode(-1);
}

void onJournal(CGump*) {
    PaperdollLinks::OpenJournal();
}

void onSkills(CGump*) {
    if (g_pPlayerObject != nullptr) sendQuery(kSkillQuery, g_pPlayerObject->GetSerial());
    PaperdollLinks::OpenSkills();
}

void onChat(CGump*) {
    if (g_services.openChat != nullptr) g_services.openChat();
}

void onOptions(CGump*) {
    PaperdollLinks::OpenOptions();
}

void onHelp(CGump*) {
    RequestHelp();
}

void onLogOut(CGump*) {
    CGumpManager::SaveDesktop();
    // The desktop is saved before the question appears, so it is kept even when the player answers
    // no. If no quit service is installed, yes merely closes the question.
    const ButtonCallback yes = g_services.confirmQuit != nullptr ? g_services.confirmQuit : CloseGumpCallback;
    CGumpManager::AddGump(new CYesNoGump("Quit         Varenholt?", yes, CloseGumpCallback, 0), nullptr, 0);
}

void onMinimize(CGump* window) {
    if (window != nullptr) window->Minimize();
}

// The arts come in the order up, down, over: {2027, 2028, 2029} shows 2027 at rest, 2028 while
// pressed and 2029 under the mouse. SetWarArts relies on the same order.
CButtonGump* addButton(CPaperdollGump& doll, int32_t y, std::array<uint16_t, 3> arts, ButtonCallback action) {
    auto* const button =
        new CButtonGump(kButtonX, y, &doll, CButtonGump::kPush, 0, action, arts[0], arts[1], 0);
    button->artOver = arts[2];
    CGumpManager::AddGump(button, &doll, 0);
    return button;
}

} // namespace

const PaperdollServices& GetPaperdollServices() {
    return g_services;
}

void SetPaperdollServices(const PaperdollServices& services) {
    g_services = services;
}

void CPaperdollGump::addButtons(uint8_t flags) {
    addButton(*this, 233, {2027, 2028, 2029}, onStatus);
    // Another mobile's paperdoll stops here with just the status button, which leaves its
    // warButton unset.
    if (!isPlayer) return;
    warButton = addButton(*this, 205, flags != 0 ? kWarArts : kPeaceArts, onWar);
    addButton(*this, 124, {2012, 2013, 2014}, onJournal);
    addButton(*this, 151, {2015, 2016, 2017}, onSkills);
    CButtonGump* const chat = addButton(*this, 179, {2018, 2019, 2020}, onChat);
    // The chat permission is read once, as the button is made. With no service to ask, the button
    // is disabled.
    chat->disabled = g_services.chatEnabled == nullptr || !g_services.chatEnabled();
    addButton(*this, 71, {2006, 2007, 2008}, onOptions);
    addButton(*this, 44, {2031, 2032, 2033}, onHelp);
    addButton(*this, 98, {2009, 2010, 2011}, onLogOut);
    CGumpManager::AddGump(new CButtonGump(223, 258, 245, 280, this, CButtonGump::kPush, 0, onMinimize, 0),
                          this, 0);
}

void CPaperdollGump::SetWarArts(std::array<uint16_t, 3> arts) {
    // warButton is a plain pointer kept outside the child list, so it is checked for validity
    // before the cast and the writes.
    if (warButton == nullptr || !VH_GUMP_VALID(warButton)) return;
    auto* const button = static_cast<CButtonGump*>(warButton);
    button->artId = arts[0];
    button->artDown = arts[1];
    button->artOver = arts[2];
}

void SetPlayerPaperdollWarButtons(const CPlayerMobile* player, std::array<uint16_t, 3> arts) {
    if (player == nullptr) return;
    if (CPaperdollGump* doll = FindPaperdoll(player)) doll->SetWarArts(arts);
}

// Starts or continues the click machine. clickState 1 means one press waiting for its outcome, 2 a
// second press that arrived before Tick settled the first. The press point is kept because Tick
// and HandleMouseDrag judge the gesture from it.
void CPaperdollGump::HandleLButtonDown(int32_t px, int32_t py) {
    buttonDown = 1;
    pressX = px;
    pressY = py;
    BringToFront(0);
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = SystemTickCount();
    }
    highlightedLayer = GetLayerAt(px, py, false);
    // A worn item wins over the mailbag: the mailbag is tried only where GetLayerAt finds no
    // layer.
    if (highlightedLayer == -1 && insideMailbag(*this, px, py)) {
        highlightedLayer = kMailbagLayer;
        mailbagPressed = true;
    }
}

// Runs when a press has moved far enough or been held too long. Setting dragStarted makes the
// coming release end the gesture without a click, and clearing clickState stops Tick from acting
// on the same press again.
void CPaperdollGump::startDrag() {
    dragStarted = 1;
    clickState = 0;
    if (highlightedLayer == kMailbagLayer) {
        if (!mailbagPressed || !g_ConfigOptions.enableMessenger) return;
        auto* const card = new CDragGump(mailbagArt);
        card->greetingCard = 1;
        CGumpManager::AddGump(card, nullptr, 0);
        WorldTexts().ShowSystemText(0, 3,
                                    "Drag the mailbag to another player to give them your greeting card.");
        return;
    }
    mailbagPressed = false;
    CMobile* const mobile = Mobile();
    // Only the living player's own worn items can be lifted. On an empty spot this return leaves
    // buttonDown set, so later mouse moves go on shifting the window.
    if (highlightedLayer < 0 || !isPlayer || mobile == nullptr || playerIsGhost()) return;
    CDynamicItem* const item = mobile->GetLayer(highlightedLayer);
    if (item == nullptr || CObjectManager::Drag().dragGump != nullptr) return;
    // The layer is kept aside because highlightedLayer is reset below and is put back only if the
    // lift really produced a drag gump.
    const int32_t layer = highlightedLayer;
    CObjectManager::GetObject(item, 0);
    // The press ends here for the paperdoll, so further mouse moves neither shift the window nor
    // start a second drag.
    buttonDown = dragStarted = clickState = 0;
    highlightedLayer = -1;
    // Dropped back on its empty layer, the item is worn again.
    if (CGump* drag = CObjectManager::Drag().dragGump; drag != nullptr && drag->IsDragGump()) {
        static_cast<CDragGump*>(drag)->highlightedPaperdoll = this;
        highlightedLayer = layer;
        showsDraggedItem = true;
    }
    SetNeedsRedraw();
}

// Pressed on an item at (100, 100), a move to (104, 96) does nothing, while (105, 100) reaches the
// distance and lifts it. With nothing under the press, even the short move shifts the window.
void CPaperdollGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (buttonDown != 0 && clickState != 0 &&
        (std::abs(px - pressX) >= kDragDistance || std::abs(py - pressY) >= kDragDistance)) {
        startDrag();
        return;
    }
    if (buttonDown != 0 && highlightedLayer == -1) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

// Settles a lone press after the double-click time, so a single click is reported late but never
// ahead of a double click. With a time of 500 and a press at 1000, tick 1500 still waits and 1501
// acts. A released button means a click at the press point, a held one a drag.
void CPaperdollGump::Tick() {
    if (clickState != 1 || SystemTickCount() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonDown == 0)
        singleClick(pressX, pressY);
    else
        startDrag();
}

// A release in clickState 1 decides nothing: the state stays for Tick or for a second press. After
// a drag the state is cleared, so the release cannot count as a click.
void CPaperdollGump::HandleLButtonUp(int32_t px, int32_t py) {
    buttonDown = 0;
    if (dragStarted != 0) {
        dragStarted = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        doubleClick(px, py);
        // The double click may have closed this window's mobile and with it this window.
        if (!VH_GUMP_VALID(this)) return;
    }
    highlightedLayer = -1;
    mailbagPressed = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CPaperdollGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void CPaperdollGump::HandleMouseMove(int32_t, int32_t) {
    MouseManager::SetCursor(targeting() ? 19 : 0);
}

// Called from Tick, with the point of the original press. A worn item is handled before the icons.
void CPaperdollGump::singleClick(int32_t px, int32_t py) {
    CMobile* const mobile = Mobile();
    if (mobile == nullptr) return;
    const int32_t layer = GetLayerAt(px, py, true);
    if (layer >= 0) {
        CDynamicItem* const item = mobile->GetLayer(layer);
        const TargetCursor& cursor = GetTargetCursor();
        // While a target cursor is up, the click answers it with the item, and no single-click
        // packet is sent.
        if (targeting() && cursor.pickInWorld != nullptr) {
            WorldTarget picked;
            picked.kind = WorldTarget::Kind::Object;
            picked.serial = item->GetSerial();
            picked.graphic = item->GetGraphic();
            cursor.pickInWorld(&picked);
            return;
        }
        sendSerial(PacketManager::SendSingleClick, item->GetSerial());
        return;
    }
    const char* help = nullptr;
    // The profile and party icons share one art and are tested in this order, so a point inside
    // both counts as the profile. doubleClick uses the same order; keep the two alike so the help
    // names what a double click opens.
    if (insideArt(kProfileIcon, kProfileX, kIconY, px, py))
        help = "Character Profile";
    else if (insideMailbag(*this, px, py))
        help = "Mailbag";
    else if (isPlayer && insideArt(kProfileIcon, kPartyX, kIconY, px, py))
        help = "Party Manifest";
    // The help text is attached to the player's own backpack even on another mobile's paperdoll.
    // Without a backpack no help is shown.
    CDynamicItem* const pack =
        g_pPlayerObject != nullptr ? g_pPlayerObject->GetLayer(kLayerBackpack) : nullptr;
    if (help == nullptr || pack == nullptr) return;
    pressX = px;
    pressY = py;
    new CBarkGump(pack, help, kHelpHue, kHelpFont, this, 0);
}

void CPaperdollGump::doubleClick(int32_t px, int32_t py) {
    if (targeting()) return;
    // Restoring comes before the mobile is looked up, so a minimized window opens again even when
    // its mobile is gone.
    if (minimized != 0) {
        Restore();
        return;
    }
    CMobile* const mobile = Mobile();
    if (mobile == nullptr) return;
    const int32_t layer = GetLayerAt(px, py, true);
    if (layer >= 0) {
        CDynamicItem* const item = mobile->GetLayer(layer);
        // playerIsGhost is true only when the player object exists, which is why the bark below
        // can use it without a test. A ghost may still use the one graphic kGhostUsable.
        if (playerIsGhost() && item->GetGraphic() != kGhostUsable) {
            g_pPlayerObject->AddBark("I am dead and cannot do that.", kHelpHue, kHelpFont, nullptr, 0);
            return;
        }
        UseObject(item);
        return;
    }
    if (insideArt(kProfileIcon, kProfileX, kIconY, px, py)) {
        PaperdollLinks::RequestProfile(*mobile);
    } else if (insideMailbag(*this, px, py)) {
        if (g_services.openMessageList != nullptr) g_services.openMessageList();
    } else if (isPlayer && insideArt(kProfileIcon, kPartyX, kIconY, px, py)) {
        OpenPartyGump();
    }
}
