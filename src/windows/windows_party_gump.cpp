/*
 * Builds and paints the party window and turns its button presses into party packets, speech-line
 * text or changes to PartyList. Frame 0 holds the box, slots and fixed texts; frame 1 is an
 * overlay for the can-loot line alone, so that line can be wiped without repainting the rest. Draw
 * reads PartyList afresh, so list changes show at the next draw, but text that vanishes needs
 * paintBackground to clear it. Presses arrive in HandleButtonPress by id. OpenPartyGump is the way
 * in, because it sets both the global pointer and the can-loot value that closing compares
 * against.
 */
#include "windows/windows_party_gump.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_input_window.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_window_services.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_party_list.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Set by OpenPartyGump after the constructor has returned, so it is still null while the window is
// being built.
PartyGump* g_pPartyGump = nullptr;

namespace {

constexpr uint32_t kArtTellUp = 4029, kArtTellDown = 4031, kArtTellOver = 4030;
constexpr uint32_t kArtKickUp = 4017, kArtKickDown = 4019, kArtKickOver = 4018;
constexpr uint32_t kArtLeaveUp = 4014, kArtLeaveDown = 4016, kArtLeaveOver = 4015;
constexpr uint32_t kArtInviteUp = 4008, kArtInviteDown = 4010, kArtInviteOver = 4009;
constexpr uint32_t kArtOkayUp = 249, kArtOkayDown = 248, kArtOkayOver = 247;
constexpr uint32_t kArtCancelUp = 243, kArtCancelDown = 241;
constexpr uint32_t kArtLootOff = 4002, kArtLootOn = 4009;
constexpr uint32_t kArtSlot = 1141;
constexpr uint32_t kArtBox = 2600;
constexpr int32_t kSlotTop = 50;
constexpr int32_t kSlotStep = 25;
constexpr uint16_t kMessageHue = 0;
constexpr int32_t kMessageFont = 3;

struct ArtSize {
    int32_t width = 0;
    int32_t height = 0;
};
ArtSize artSize(uint32_t art) {
    ArtSize size;
    GumpArt::GetSize(art, &size.width, &size.height);
    return size;
}

// One value for every party window: the switch state the overlay was last painted for.
bool g_LastDrawnCanLoot = true;

// Wraps a frame as a bitmap whose row length is the pitch, not the visible width. A missing frame
// gives an empty pixel span, which callers test before they draw.
BitmapBuf frameBitmap(PartyGump& gump, int32_t index) {
    if (gump.frames == nullptr || index >= gump.frameCount || gump.frames[index] == nullptr) return {};
    return {static_cast<uint16_t>(gump.pitch),
            static_cast<uint16_t>(gump.height),
            {FramePixels(gump.frames[index]),
             static_cast<size_t>(gump.pitch) * static_cast<size_t>(gump.height)}};
}

// Every button shares one callback and is told apart by its id, so an id given here needs a
// matching case in HandleButtonPress.
CButtonGump* addButton(PartyGump* gump, int32_t id, int32_t x, int32_t y, uint32_t up, uint32_t down,
                       uint32_t over) {
    auto* button = new CButtonGump(x, y, gump, CButtonGump::kPush, 0, ButtonPressCallback, up, down, 0);
    button->artOver = over;
    button->id = static_cast<uint32_t>(id);
    button->reportsId = true;
    CGumpManager::AddGump(button, gump, 0);
    return button;
}

// 0 stands for no player. PartyList::IsMember rejects 0, so checks made with this value fail
// cleanly before log-in.
uint32_t playerSerial() {
    return g_pPlayerObject != nullptr ? g_pPlayerObject->GetSerial() : 0;
}

void say(const char* text) {
    ShowGumpSystemText(kMessageHue, kMessageFont, text);
}

// Text with its top at y plus the font's baseline row, as the window's texts are placed.
void drawText(const BitmapBuf& bitmap, int32_t x, int32_t y, int font, const char* text) {
    int w = 0, h = 0, baseline = 0;
    // Text that cannot be measured is not drawn, since its baseline would be unknown. With y 30
    // and a baseline of 9, the string is drawn at row 39.
    if (!FontManager::CalcInfo(font, text, &w, &h, &baseline)) return;
    FontManager::DrawStringLine(x, y + baseline, font, PartyGump::kTextHue, text, bitmap.pixels.data(),
                                bitmap.width, {0, 0, bitmap.width, bitmap.height});
}

int32_t textWidth(int font, const char* text) {
    int w = 0, h = 0, baseline = 0;
    return FontManager::CalcInfo(font, text, &w, &h, &baseline) ? w : 0;
}

} // namespace

PartyGump::PartyGump() : CGump(0, 0, 0, nullptr, 2, artSize(202).width + artSize(203).width + 455, kHeight) {
    debugName = "PartyGump";
    // Rounds the row length up to a multiple of 8: a width of 459 gives 466 / 8 = 58, so a pitch
    // of 464. Pixel offsets must use pitch, while centring and hit bounds use width.
    pitch = (width + 7) / 8 * 8;
    x = GraphicManager::GetScreenCenterX() - width / 2;
    y = GraphicManager::GetScreenCenterY() - height / 2;
    AllocateFrame(0, "framedata for PartyGump");
    AllocateFrame(1, "framedata for PartyGump");
    // The tell buttons use the same top and step as the slots, so button i stays beside member i;
    // the tenth sits at 50 + 25 * 9 = 275.
    for (int i = 0; i < 10; ++i)
        addButton(this, kTellFirst + i, 35, kSlotTop + kSlotStep * i, kArtTellUp, kArtTellDown, kArtTellOver);
    AddKickButtons();
    addButton(this, kTellParty, 70, 310, kArtTellUp, kArtTellDown, kArtTellOver);
    addButton(this, kLeave, 70, 360, kArtLeaveUp, kArtLeaveDown, kArtLeaveOver);
    AddInviteButton();
    const int32_t okayWidth = artSize(kArtOkayUp).width;
    addButton(this, kCloseKeep, (kWidth - okayWidth) / 2 - okayWidth, 430, kArtOkayUp, kArtOkayDown,
              kArtOkayOver);
    addButton(this, kCloseOnly, 425 - 3 * artSize(kArtCancelUp).width, 430, kArtCancelUp, kArtCancelDown, 0);
    // The switch starts from the stored choice. Toggling it changes only the window until
    // closeKeepingCanLoot stores the result.
    canLootSwitch = new CToggleControlGump(70, 335, this, kArtLootOff, kArtLootOn, 2, kTextHue, "",
                                           PartyList::CanLoot() != 0, 0, 0);
    CGumpManager::AddGump(canLootSwitch, this, 0);
    paintBackground();
    CGumpManager::AddGump(this, nullptr, 0);
}

PartyGump::~PartyGump() {
    // The test keeps the end of some other PartyGump from clearing the pointer to the window that
    // is open.
    if (g_pPartyGump == this) g_pPartyGump = nullptr;
}

void PartyGump::paintBackground() {
    const BitmapBuf frame = frameBitmap(*this, 0);
    if (frame.pixels.empty()) return;
    // Clearing first removes texts that no longer apply, such as the leader's headings. Draw
    // paints the current texts again afterwards.
    std::fill(frame.pixels.begin(), frame.pixels.end(), uint16_t{0});
    DrawGumpArtBoxInFrame(0, 0, kWidth, kHeight, kArtBox, frame, false);
    paintSlots();
}

void PartyGump::paintSlots() {
    const BitmapBuf frame = frameBitmap(*this, 0);
    if (frame.pixels.empty()) return;
    const int32_t slotWidth = artSize(kArtSlot).width, slotHeight = artSize(kArtSlot).height;
    // Centres the slot in the box, then shifts it 45 right to leave room for the tell and kick
    // columns. A slot 200 wide starts at 125 + 45 = 170, and a name 120 wide in it at 170 + 40 =
    // 210.
    const int32_t slotX = (kWidth - slotWidth) / 2 + 45;
    for (int i = 0; i < PartyList::kMaxMembers; ++i) {
        const int32_t top = kSlotTop + kSlotStep * i;
        GumpArt::Draw(SpanCopyTrans, kArtSlot, slotX, top, frame.pixels.data(), frame.width, frame.height);
        const PartyList::Member* member = PartyList::GetMember(i);
        char line[48];
        // The longest line is "[10] " plus 30 name characters and the terminator, 36 bytes, which
        // fits the buffer.
        std::snprintf(line, sizeof line, "[%d] %.30s", i + 1, member->name.c_str());
        int w = 0, h = 0, baseline = 0;
        // Only the name is skipped when it cannot be measured; its slot art is already painted.
        if (!FontManager::CalcInfo(2, line, &w, &h, &baseline)) continue;
        FontManager::DrawStringLine(slotX + (slotWidth - w) / 2, top + (slotHeight - h) / 2 + baseline, 2,
                                    kTextHue, line, frame.pixels.data(), frame.width,
                                    {0, 0, frame.width, frame.height});
    }
}

void PartyGump::paintTexts() {
    const BitmapBuf frame = frameBitmap(*this, 0);
    const BitmapBuf overlay = frameBitmap(*this, 1);
    if (frame.pixels.empty() || overlay.pixels.empty()) return;
    drawText(frame, (kWidth - textWidth(2, "Party Manifest")) / 2, 20, 2, "Party Manifest");
    drawText(frame, 40, 30, 1, "Tell");
    const int32_t column = 80 + artSize(kArtInviteUp).width;
    drawText(frame, column, 307, 2, "Send the party a message");
    const bool mayLoot = canLootSwitch != nullptr && canLootSwitch->isOn;
    // This is the one text on the overlay, because its wording changes while the window is open.
    drawText(overlay, column, 334, 2, mayLoot ? "Party can loot me" : "Party CANNOT loot me");
    if (!PartyList::IsLeader()) {
        drawText(frame, column, 360, 2, "Leave the party");
        return;
    }
    drawText(frame, column, 360, 2, "Disband the party");
    drawText(frame, 80, 30, 1, "Kick");
    drawText(frame, column, 385, 2, "Add New Member");
}

void PartyGump::ClearOverlay() {
    const BitmapBuf overlay = frameBitmap(*this, 1);
    // Without a second frame the span is empty and the fill does nothing, so this may be called at
    // any time.
    std::fill(overlay.pixels.begin(), overlay.pixels.end(), uint16_t{0});
}

void PartyGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    const bool mayLoot = canLootSwitch != nullptr && canLootSwitch->isOn;
    // Text is painted over what is already there, so the overlay is wiped when the switch changes;
    // otherwise the old and new wording would lie on top of each other.
    if (mayLoot != g_LastDrawnCanLoot) {
        ClearOverlay();
        g_LastDrawnCanLoot = mayLoot;
    }
    paintSlots();
    paintTexts();
    DrawFrame(frames != nullptr ? frames[0] : nullptr, clip);
    DrawFrame(frames != nullptr ? frames[1] : nullptr, clip);
    for (CGump* child = lastChild; child != nullptr; child = child->prev) child->Draw(clip);
}

bool PartyGump::IsPointInGump(int32_t px, int32_t py) {
    if (px < 0 || py < 0 || px >= width || py >= height || frames == nullptr) return false;
    const uint16_t* frame = frames[minimized ? 1 : 0];
    // A pixel of 0 counts as a hole, so the parts of the frame that the box does not cover take no
    // clicks.
    return frame != nullptr && FramePixels(frame)[static_cast<size_t>(py) * pitch + px] != 0;
}

void PartyGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressed_ = true;
    pressX_ = px;
    pressY_ = py;
    BringToFront(1);
    if (clickState_ == 0) {
        clickState_ = 1;
        firstClickTime_ = SystemTickCount();
    } else {
        clickState_ = 2;
    }
}

void PartyGump::HandleLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    MouseManager::ReleaseCaptureOf(this);
}

void PartyGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void PartyGump::HandleMouseDrag(int32_t px, int32_t py) {
    // The offset is taken from the press point: pressed at (100, 20) and dragged to (104, 23), the
    // window is moved by 4 and 3.
    if (pressed_) Move(px - pressX_, py - pressY_, 1, nullptr, 1);
}

void PartyGump::AddKickButtons() {
    // The first entry stands for the whole set, so a repeated call adds nothing.
    // PartyList::SetLeader(true) has to come before this call.
    if (!PartyList::IsLeader() || kickButtons[0] != nullptr) return;
    for (int i = 0; i < 10; ++i)
        kickButtons[static_cast<size_t>(i)] = addButton(this, kKickFirst + i, 80, kSlotTop + kSlotStep * i,
                                                        kArtKickUp, kArtKickDown, kArtKickOver);
}

// Call it after PartyList::SetLeader(false). The repaint wipes the leader's texts, but the next
// Draw would put them back if the player still counted as leader.
void PartyGump::RemoveKickButtons() {
    for (CButtonGump*& button : kickButtons) {
        delete button;
        // The entries must return to null, both to avoid a second delete and to let AddKickButtons
        // make the set again.
        button = nullptr;
    }
    paintBackground();
}

void PartyGump::AddInviteButton() {
    if (!PartyList::IsLeader() || inviteButton != nullptr) return;
    inviteButton = addButton(this, kInvite, 70, 385, kArtInviteUp, kArtInviteDown, kArtInviteOver);
}

void PartyGump::RemoveInviteButton() {
    delete inviteButton;
    inviteButton = nullptr;
    paintBackground();
}

// The choice is always stored, but it is sent only by a party member who changed it. Opened with 1
// and switched off, chosen is 0 and is sent; switched back on before closing, nothing is sent. The
// cancel button skips this method, so the stored choice stays as it was.
void PartyGump::closeKeepingCanLoot() {
    const uint8_t chosen = canLootSwitch != nullptr && canLootSwitch->isOn ? 1 : 0;
    PartyList::SetCanLoot(chosen);
    if (PartyList::IsMember(playerSerial()) && chosen != openingCanLoot) {
        MessageBuffer message;
        PacketManager::SendPartyCanLoot(message, chosen);
        SendOnMainConnection(message);
    }
    openingCanLoot = chosen;
    CloseGumpCallback(this);
}

// Prepares the speech line rather than sending anything. The slot number is counted from 1, so
// index 2 puts "3 " in the line and the player types the message after it.
void PartyGump::tellMember(int index) {
    if (PartyList::GetMember(index)->serial == 0) return say("There is no one in that party slot.");
    if (g_pInputWindow == nullptr) return;
    const std::string number = std::to_string(index + 1) + " ";
    g_pInputWindow->SetText(std::u16string(number.begin(), number.end()));
    g_pInputWindow->SetMode(kSpeechModeParty);
    g_pInputWindow->Redraw();
}

void PartyGump::kickMember(int index) {
    // The serial is copied before the loop below, because SetMember overwrites the entry it was
    // read from.
    const uint32_t serial = PartyList::GetMember(index)->serial;
    if (serial == 0) return say("There is no one in that party slot.");
    if (!PartyList::IsLeader()) return say("You are not the party leader. You shouldn't have this button.");
    MessageBuffer message;
    PacketManager::SendPartyRemoveMember(message, serial);
    SendOnMainConnection(message);
    // The member leaves every slot at once, before the server's list says so.
    for (int i = 0; i < PartyList::kMaxMembers; ++i)
        if (PartyList::GetMember(i)->serial == serial) PartyList::SetMember(i, 0, nullptr);
    paintBackground();
}

void PartyGump::leave() {
    if (!PartyList::IsMember(playerSerial())) return say("You are not in a party.");
    MessageBuffer message;
    // Leaving is a remove request that names the player. Unlike kickMember, it leaves the local
    // list unchanged.
    PacketManager::SendPartyRemoveMember(message, playerSerial());
    SendOnMainConnection(message);
    paintBackground();
}

void PartyGump::HandleButtonPress(int32_t id) {
    if (id == kCloseKeep) return closeKeepingCanLoot();
    if (id == kCloseOnly) return CloseGumpCallback(this);
    if (id == kInvite) {
        const TargetCursor& cursor = GetTargetCursor();
        // No invitation is started while another target cursor is waiting for its answer.
        if (cursor.active != nullptr && cursor.active()) return;
        MessageBuffer message;
        PacketManager::SendPartyAddMember(message, 0);
        return SendOnMainConnection(message);
    }
    if (id == kLeave) return leave();
    if (id == kTellParty) {
        if (!PartyList::IsMember(playerSerial())) return say("You are not in a party.");
        if (g_pInputWindow == nullptr) return;
        // A message to the whole party starts with a space where tellMember would put a slot
        // number.
        g_pInputWindow->SetText(u" ");
        g_pInputWindow->SetMode(kSpeechModeParty);
        return g_pInputWindow->Redraw();
    }
    // Each block of ten ids maps to slots 0 to 9: id 12 tells index 2 and id 22 kicks the same
    // member. New ids must stay out of 10 to 29.
    if (id >= kTellFirst && id < kTellFirst + 10) return tellMember(id - kTellFirst);
    if (id >= kKickFirst && id < kKickFirst + 10) return kickMember(id - kKickFirst);
}

PartyGump* OpenPartyGump() {
    if (g_pPartyGump != nullptr) {
        g_pPartyGump->BringToFront(0);
        g_pPartyGump->ClampToScreen();
        return g_pPartyGump;
    }
    g_pPartyGump = new PartyGump();
    // The member starts at 1, so the stored value is copied in here. Left at 1 with a stored 0,
    // closing an untouched window would send a needless packet.
    g_pPartyGump->openingCanLoot = PartyList::CanLoot();
    return g_pPartyGump;
}
