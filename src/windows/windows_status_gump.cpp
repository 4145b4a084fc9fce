// The status window: its making and slots, its three frames painted from the record, its drawing
// and hit test, the party buttons and the name entry. Snapping and the clicks are in
// windows_status_snap.cpp.
#include "windows/windows_status_gump.h"

#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_text_input.h"
#include "gump/gump_window_services.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_sprites.h"
#include "scene/scene_mobile_frames.h"
#include "windows/windows_party_list.h"
#include "windows/windows_player_windows.h"
#include "windows/windows_target_gump.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps status bars for mobiles and paints them from the last StatusRecord. A window has three
// frames: 0 is the full sheet, 1 the bar form, 2 an overlay with fills or numbers that Draw lays
// over whichever form is shown. OpenStatusGump finds or makes a window and sends a query;
// SetStatusRecord stores a record in the matching windows and calls Redraw, which leaves out fills
// and texts until a name is known. Windows hold a serial and look the mobile up through Mobile(),
// since it may leave the world first. In StatusBarSlots, 0 to 9 are for party members and 10 to 19
// for others.
std::array<CStatusGump*, 20> StatusBarSlots{};

namespace {
StatusWindowServices g_Services;
} // namespace

// OnEnter calls nameRejected without testing it, so the services must be set before a name can be
// entered.
void SetStatusWindowServices(const StatusWindowServices& services) {
    g_Services = services;
}
const StatusWindowServices& StatusWindows() {
    return g_Services;
}

namespace {

constexpr size_t kFirstOtherSlot = 10;
constexpr uint8_t kStatusQuery = 4;
constexpr uint8_t kPoisonedFlag = 4, kYellowFlag = 8;
constexpr int32_t kBarX = 34, kBarWidth = 109, kBarHeight = 11;
constexpr int32_t kNameClip = 138;
constexpr uint16_t kTextHue = 902, kSelfHue = 1153;
constexpr uint8_t kCastCommand = 86;
constexpr const char* kCastTexts[2] = {"29", "11"};

uint32_t serialOf(const CMobile* mobile) {
    return mobile != nullptr ? mobile->GetSerial() : 0;
}

bool isPlayer(const CMobile* mobile) {
    return mobile != nullptr && mobile == g_pPlayerObject.get();
}

// The player's own bar takes a slot only while the player is listed as a party member. A member's
// bar that finds the first ten slots taken is left without one and pushes nobody out.
void registerBar(CStatusGump* bar, const CMobile* mobile) {
    const uint32_t serial = serialOf(mobile);
    const bool member = PartyList::IsMember(serial);
    if (!isPlayer(mobile) && !member) {
        for (size_t i = kFirstOtherSlot; i < StatusBarSlots.size(); ++i) {
            if (StatusBarSlots[i] != nullptr) continue;
            StatusBarSlots[i] = bar;
            return;
        }
        // Every slot taken: the newest slot's bar gives way.
        delete StatusBarSlots.back();
        // Stored after the delete because the destructor empties the slot that held the old bar;
        // the new pointer has to go in last.
        StatusBarSlots.back() = bar;
        ShowGumpSystemText(
            0, 3, "You have too many non-party status bars open, reusing old status bar for new one.");
        return;
    }
    if (!member) return;
    for (size_t i = 0; i < kFirstOtherSlot; ++i) {
        if (StatusBarSlots[i] != nullptr) continue;
        StatusBarSlots[i] = bar;
        return;
    }
}

// Gives an empty bitmap when the frame is not there, which the drawing helpers test for. Rows are
// pitch pixels long, not width, so the span covers pitch times height.
BitmapBuf frameBitmap(CStatusGump& gump, int32_t index) {
    if (gump.frames == nullptr || index < 0 || index >= gump.frameCount || gump.frames[index] == nullptr)
        return {};
    return {static_cast<uint16_t>(gump.pitch),
            static_cast<uint16_t>(gump.height),
            {FramePixels(gump.frames[index]),
             static_cast<size_t>(gump.pitch) * static_cast<size_t>(gump.height)}};
}

void clear(const BitmapBuf& bitmap) {
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
}

void drawArt(const BitmapBuf& bitmap, uint32_t art, int32_t x, int32_t y) {
    if (bitmap.pixels.empty()) return;
    GumpArt::Draw(SpanCopyTrans, art, x, y, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

void drawText(const BitmapBuf& bitmap, int32_t x, int32_t y, int font, uint16_t hue, const char* text,
              int32_t clipWidth) {
    if (bitmap.pixels.empty()) return;
    // The clip is also held to the bitmap's width, so a wide limit cannot let text run past the
    // row.
    FontManager::DrawStringLine(x, y, font, hue, text, bitmap.pixels.data(), bitmap.width,
                                {0, 0, std::min<int32_t>(clipWidth, bitmap.width), bitmap.height});
}

// The fill art the mobile's flags choose: poisoned, then the yellow state, else the plain one.
uint32_t fillFor(const CMobile* mobile) {
    const uint8_t flags = mobile != nullptr ? mobile->GetStatusFlags() : 0;
    if ((flags & kPoisonedFlag) != 0) return CStatusGump::kPoisonFillArt;
    if ((flags & kYellowFlag) != 0) return CStatusGump::kYellowFillArt;
    return CStatusGump::kFillArt;
}

// The bar form and the full form show the screen through the frame's transparent key.
void blitFrame(const CStatusGump& gump, const uint16_t* frame, const plat::Rect& clip) {
    uint16_t* const target = BackBufferPixels();
    if (frame == nullptr || target == nullptr) return;
    int32_t sx = 0, sy = 0;
    gump.GumpToScreenCoords(&sx, &sy);
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    // The visible part is worked out in unshifted screen coordinates and then moved by the draw
    // shift, as is the frame's origin; shifting only one would slide the picture inside its
    // window. With sx 100, a shown width of 150 and a clip from 120 to 200, columns 120 to 200 are
    // painted before the shift.
    const plat::Rect part{std::max(sx, clip.left) + shift.dx, std::max(sy, clip.top) + shift.dy,
                          std::min(sx + gump.ShownWidth(), clip.right) + shift.dx,
                          std::min(sy + gump.ShownHeight(), clip.bottom) + shift.dy};
    if (part.right <= part.left || part.bottom <= part.top) return;
    BlitBuffer16Clipped(SpanCopyTrans, FramePixels(frame), part, gump.pitch, gump.height, sx + shift.dx,
                        sy + shift.dy, target, BackBufferWidth(), BackBufferHeight());
}

void sendQuery(uint32_t serial) {
    MessageBuffer query;
    PacketManager::SendMobileQuery(query, kStatusQuery, serial);
    SendOnMainConnection(query);
}

} // namespace

// The order matters: sizes come first, then the pitch, position and form, then the frames, and
// only then the painting. The record is still empty here, so the first Redraw paints background
// art at most.
CStatusGump::CStatusGump(CMobile* mobile, bool barForm) : CGump(0, 0, 0, mobile, 3, 0, 0) {
    debugName = "status gump";
    registerBar(this, mobile);
    serial = serialOf(mobile);
    if (mobile != nullptr) {
        // A mobile can point at two windows: the first takes gump, and a further one takes
        // secondGump, replacing what was there.
        if (mobile->gump == nullptr)
            mobile->gump = this;
        else
            mobile->secondGump = this;
    }
    artId = -1;
    const uint32_t barArt = isPlayer(mobile) ? kPlayerBarArt : kOtherBarArt;
    minimizedWidth = GumpArt::Width(barArt);
    minimizedHeight = GumpArt::Height(barArt);
    // The frames hold either form: a bar art larger than the sheet must not be cut.
    width = std::max(GumpArt::Width(kSheetArt), minimizedWidth);
    height = std::max(GumpArt::Height(kSheetArt), minimizedHeight);
    // Rounds the row length up to a multiple of 8: a width of 270 gives 272, and 272 stays 272.
    pitch = (width + 7) / 8 * 8;

    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    // Centres the bar form on the mouse, then pushes the window back inside the right and bottom
    // edges using the size of the form being opened. On an 800 wide screen with the mouse at 790
    // and both widths 150, x starts at 715 and ends at 649.
    x = std::max(px - minimizedWidth / 2, 0);
    y = std::max(py - minimizedHeight / 2, 0);
    const int32_t w = barForm ? minimizedWidth : width, h = barForm ? minimizedHeight : height;
    if (x + w >= BackBufferWidth() - 1) x = BackBufferWidth() - w - 1;
    if (y + h >= BackBufferHeight() - 1) y = BackBufferHeight() - h - 1;
    normalX = minimizedX = x;
    normalY = minimizedY = y;
    minimized = barForm ? 1 : 0;

    for (int32_t i = 0; i < 3; ++i) AllocateFrame(i, "framedata for CStatusGump");
    AddPartyButtons();
    Redraw();
    auto* minimise =
        new CButtonGump(240, 112, 263, 136, this, CButtonGump::kPush, 0, MinimizeStatusCallback, 0);
    CGumpManager::AddGump(minimise, this, 0);
}

CStatusGump::~CStatusGump() {
    // The close message is held back while a target gump for the same serial exists.
    if (serial != 0 && TargetGumps::FindBySerial(serial) == nullptr) {
        MessageBuffer close;
        PacketManager::SendCloseStatusGump(close, serial);
        SendOnMainConnection(close);
    }
    // The slots are plain pointers, so the bar must take itself out or registerBar would later
    // delete it again.
    for (CStatusGump*& slot : StatusBarSlots)
        if (slot == this) slot = nullptr;
    Detach();
    MouseManager::ReleaseCaptureOf(this);
}

// The player is tested first and by serial; others are looked up anew on each call. Null means
// that the serial is unknown or is not a mobile, and callers must expect it.
CMobile* CStatusGump::Mobile() const {
    if (g_pPlayerObject != nullptr && serial == g_pPlayerObject->GetSerial()) return g_pPlayerObject.get();
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

void CStatusGump::Update() {
    if (serial == 0 || Mobile() != nullptr) return;
    // The mobile left the world: its pointer must not be used again. A party member's bar stays.
    owner = nullptr;
    // The object ends here, so nothing that reads a member may follow.
    if (!IsPartyBar()) delete this;
}

// Asks the party list each time instead of storing the answer, so a bar changes its look at the
// next repaint after somebody joins or leaves.
bool CStatusGump::IsPartyBar() const {
    return serial != 0 && PartyList::IsMember(serial);
}

bool CStatusGump::IsPlayerBar() const {
    return g_pPlayerObject != nullptr && serial == g_pPlayerObject->GetSerial();
}

void CStatusGump::AddPartyButtons() {
    // A bar that has its buttons is passed over, which lets AddPartyButtonsToStatusBars run over
    // the open windows repeatedly without adding a second pair.
    if (!IsPartyBar() || partyButton0 != nullptr) return;
    const auto add = [this](uint32_t id, int32_t bx, int32_t by, uint32_t up) {
        auto* button = new CButtonGump(bx, by, this, CButtonGump::kPush, 0, ButtonPressCallback, up, 2362, 1);
        button->id = id;
        button->reportsId = true;
        CGumpManager::AddGump(button, this, 0);
        return button;
    };
    partyButton0 = add(0, 16, 20, 2360);
    partyButton1 = add(1, 16, 33, 2361);
    Redraw();
}

// Sends the command for button 0 or 1 and leaves partyCastPending set; the target is supplied
// later by Redraw, once a new cursor appears. If the mobile is no longer in the party, a pending
// cast is dropped instead.
void CStatusGump::HandleButtonPress(int32_t id) {
    if (!IsPartyBar()) {
        partyCastPending = false;
        return;
    }
    // The id indexes kCastTexts, which has two entries.
    if (id != 0 && id != 1) return;
    Outgoing().TextCommand(kCastCommand, kCastTexts[id]);
    partyCastPending = true;
    const TargetCursor& cursor = GetTargetCursor();
    castCursorWasUp = cursor.active != nullptr && cursor.active();
}

// Besides painting, this completes a pending party cast, so the cast gets its target only when the
// bar is repainted.
void CStatusGump::Redraw() {
    CMobile* const mobile = Mobile();
    if (partyCastPending) {
        // Only a cursor raised after the press is the cast's; one already up belongs to something else.
        const TargetCursor& cursor = GetTargetCursor();
        const bool up = cursor.active != nullptr && cursor.active();
        // Once the old cursor has been seen down, the next one counts. Up at the press, then down,
        // then up again picks on the last step; a cursor that stays up is left alone.
        if (!up) castCursorWasUp = false;
        if (up && !castCursorWasUp && cursor.pickInWorld != nullptr) {
            // Cleared before the pick, so a repaint set off by pickInWorld cannot pick a second
            // time.
            partyCastPending = false;
            WorldTarget picked;
            picked.kind = WorldTarget::Kind::Mobile;
            picked.serial = serial;
            // With the mobile out of the world, the target carries just its kind and serial.
            if (mobile != nullptr) {
                picked.x = mobile->GetX();
                picked.y = mobile->GetY();
                picked.z = mobile->GetZ();
                picked.graphic = mobile->GetGraphic();
            }
            cursor.pickInWorld(&picked);
            if (cursor.end != nullptr) cursor.end();
        }
    }
    const BitmapBuf sheet = frameBitmap(*this, 0), bar = frameBitmap(*this, 1),
                    overlay = frameBitmap(*this, 2);
    drawArt(sheet, kSheetArt, 0, 0);
    const bool party = IsPartyBar(), player = IsPlayerBar();
    if (!party) {
        if (player) {
            const CPlayerMobile* const self = g_pPlayerObject.get();
            drawArt(bar, self != nullptr && self->IsWarMode() ? kWarBarArt : kPlayerBarArt, 0, 0);
        } else if (!bar.pixels.empty()) {
            const uint16_t hue = GetNotorietyHue(mobile);
            const int32_t notoriety = mobile != nullptr ? mobile->GetNotoriety() : 0;
            // Hue 0 means no tint and must not reach the branch below, where hue - 1 would be -1.
            // Notoriety 3 and 4 are drawn untinted whatever their hue.
            if (hue == 0 || notoriety == 3 || notoriety == 4) {
                drawArt(bar, kOtherBarArt, 0, 0);
            } else {
                g_CurrentHueRow = hue - 1;
                GumpArt::Draw(SpanHueTrans, kOtherBarArt, 0, 0, bar.pixels.data(), bar.width, bar.height);
                // The hue row is global drawing state; it is reset so that later art is not
                // affected by it.
                ResetSpanState();
            }
        }
    }
    // An empty name normally means that no record has come yet. While a rename field is open the
    // name is blank on purpose, so the painting goes on.
    if (status.name[0] == '\0' && renameField == nullptr) return;
    // Must come before the texts, because it clears the overlay into which the full form writes
    // its numbers.
    DrawBars();
    int w = 0, h = 0, d = 0;
    // Measuring one fixed sample gives the lines the same vertical offset, whatever letters they
    // contain.
    FontManager::CalcInfo(1, "Aq", &w, &h, &d);
    char text[64];
    if (minimized == 0) {
        const auto line = [&](int32_t tx, int32_t ty, const char* s) {
            drawText(overlay, tx, d + ty, 1, kTextHue, s, overlay.width);
        };
        line(86, 43, status.name);
        const auto number = [&](int32_t tx, int32_t ty, uint32_t value) {
            std::snprintf(text, sizeof text, "%u", value);
            line(tx, ty, text);
        };
        const auto pair = [&](int32_t tx, int32_t ty, uint32_t current, uint32_t maximum) {
            std::snprintf(text, sizeof text, "%u/%u", current, maximum);
            line(tx, ty, text);
        };
        number(86, 62, status.strength);
        number(86, 74, status.dexterity);
        number(86, 86, status.intelligence);
        line(86, 98, status.sex == 0 ? "M" : "F");
        number(86, 110, status.armour);
        pair(173, 62, status.hits, status.maxHits);
        pair(173, 74, status.mana, status.maxMana);
        pair(173, 86, status.stamina, status.maxStamina);
        number(173, 98, status.gold);
        number(173, 110, status.weight);
        return;
    }
    if (party) {
        // A party bar has no background art to paint over the old name, so the frame is emptied
        // first.
        clear(bar);
        if (player)
            drawText(bar, 16, d + 4, 3, kSelfHue, "[* SELF *]", kNameClip);
        else
            drawText(bar, 16, d + 4, 3, GetNotorietyHue(mobile), status.name, kNameClip);
    } else if (!player) {
        drawText(bar, 16, d + 14, 1, kTextHue, status.name, kNameClip);
    }
}

// Clears the overlay in both forms but fills it only in the bar form. Party and own bars get hits,
// mana and stamina, 13 rows apart for bars 11 high; another mobile's bar shows hits alone.
void CStatusGump::DrawBars() {
    const BitmapBuf overlay = frameBitmap(*this, 2);
    clear(overlay);
    if (minimized == 0) return;
    const CMobile* const mobile = Mobile();
    if (IsPartyBar()) {
        const uint8_t flags = mobile != nullptr ? mobile->GetStatusFlags() : 0;
        // Poison wins over the yellow state: flags 12 has both bits and gives 368. Hue 0 makes
        // DrawBar use the art's own colours.
        const uint16_t hitsHue = (flags & kPoisonedFlag) != 0 ? 368 : (flags & kYellowFlag) != 0 ? 53 : 0;
        DrawBar(kBarX, 20, kBarWidth, kBarHeight, status.hits, status.maxHits, 2, kPartyFillArt, hitsHue);
        DrawBar(kBarX, 33, kBarWidth, kBarHeight, status.mana, status.maxMana, 2, kPartyFillArt, 1153);
        DrawBar(kBarX, 46, kBarWidth, kBarHeight, status.stamina, status.maxStamina, 2, kPartyFillArt, 16);
    } else if (IsPlayerBar()) {
        DrawBar(kBarX, 12, kBarWidth, kBarHeight, status.hits, status.maxHits, 2, fillFor(mobile), 0);
        DrawBar(kBarX, 25, kBarWidth, kBarHeight, status.mana, status.maxMana, 2, kFillArt, 0);
        DrawBar(kBarX, 38, kBarWidth, kBarHeight, status.stamina, status.maxStamina, 2, kFillArt, 0);
    } else {
        DrawBar(kBarX, 38, kBarWidth, kBarHeight, status.hits, status.maxHits, 2, fillFor(mobile), 0);
    }
}

// Paints the groove and then as much of the fill art as the ratio allows, cutting the art rather
// than stretching it. The hue counts only on party bars.
void CStatusGump::DrawBar(int32_t bx, int32_t by, int32_t barWidth, int32_t barHeight, int32_t current,
                          int32_t maximum, int32_t frame, uint32_t fillArt, uint16_t hue) {
    const BitmapBuf bitmap = frameBitmap(*this, frame);
    if (bitmap.pixels.empty()) return;
    // A maximum of 0 knows no health: the groove alone; the fill never passes the groove.
    double ratio = maximum <= 0 ? 0.0 : double(current) / double(maximum);
    ratio = std::clamp(ratio, 0.0, 1.0);
    // Rounds down: 45 of 60 in a width of 109 is 81.75, so 81 columns are filled. A current value
    // above the maximum fills the full 109.
    const auto fill = static_cast<int32_t>(barWidth * ratio);
    const plat::Rect clip{bx, by, bx + fill, by + barHeight};
    const bool party = IsPartyBar();
    drawArt(bitmap, party ? kPartyGrooveArt : kGrooveArt, bx, by);
    if (fill <= 0) return;
    if (party && hue != 0) {
        g_CurrentHueRow = hue - 1;
        GumpArt::DrawClipped(SpanHueTrans, fillArt, clip, bx, by, bitmap.pixels.data(), bitmap.width,
                             bitmap.height);
        ResetSpanState();
        return;
    }
    GumpArt::DrawClipped(SpanCopyTrans, fillArt, clip, bx, by, bitmap.pixels.data(), bitmap.width,
                         bitmap.height);
}

void CStatusGump::Draw(const plat::Rect& clip) {
    if (visible == 0) return;
    blitFrame(*this, frames[minimized != 0 ? 1 : 0], clip);
    blitFrame(*this, frames[2], clip);
    // Walks from lastChild back through prev, so children nearer the head of the list are painted
    // later and end up on top. The first invalid child ends the walk.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!VH_GUMP_VALID(child)) return;
        if (child->IsButtonGump()) {
            // Buttons appear only in the form they were made for; other children, such as the
            // rename field, appear only in the bar form.
            if (static_cast<CButtonGump*>(child)->shownWhileMinimized != minimized) continue;
        } else if (minimized == 0) {
            continue;
        }
        child->Draw(clip);
    }
}

bool CStatusGump::IsPointInGump(int32_t px, int32_t py) {
    // A party member's bar may outlast its mobile; it is still drawn then, but takes no mouse
    // input.
    if (Mobile() == nullptr) return false;
    // The pitch and height tests keep the pixel index below inside the frame, even if the shown
    // size is larger.
    if (px < 0 || py < 0 || px >= ShownWidth() || py >= ShownHeight() || px >= pitch || py >= height)
        return false;
    const uint16_t* const frame = frames[minimized != 0 ? 1 : 0];
    if (frame != nullptr &&
        FramePixels(frame)[static_cast<size_t>(py) * pitch + static_cast<size_t>(px)] != 0)
        return true;
    // A party bar's frame is mostly empty pixels, so in the bar form its whole rectangle counts as
    // a hit.
    return IsPartyBar() && minimized != 0;
}

void CStatusGump::BeginRename() {
    if (renameField != nullptr) return;
    renameField = new CInputControlGump(13, 12, this, 0, 0, 0, 29, 1, 14, true, false, BarWidth() - 32);
    // The field has no art to take its height from: its frame is made again at the bar's height.
    renameField->height = 16;
    renameField->AllocateFrame(0, "inpctrl frame0");
    renameField->alphanumericOnly = true;
    renameField->SetText(status.name);
    renameField->Render();
    CGumpManager::AddGump(renameField, this, 0);
    // Blanked after the text went into the field, so that Redraw does not also write the old name
    // beneath it.
    status.name[0] = '\0';
}

// A refused name leaves the focus on the field so that it can be corrected; an accepted one is
// sent and the focus dropped. The stored record is not changed here.
void CStatusGump::OnEnter() {
    if (renameField == nullptr) return;
    const std::string name(renameField->text.data(), static_cast<size_t>(renameField->TextLength()));
    if (StatusWindows().nameRejected(name.c_str())) {
        CGumpManager::CreateWaitingGump("Unacceptable name.", nullptr, 0, 0, 0);
        return;
    }
    MessageBuffer rename;
    PacketManager::SendRenameMobile(rename, serial, name);
    SendOnMainConnection(rename);
    CGumpManager::KillFocus();
}

CStatusGump* FindStatusGump(const CMobile* mobile) {
    if (mobile == nullptr) return nullptr;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsStatusGump() && static_cast<CStatusGump*>(g)->serial == mobile->GetSerial())
            return static_cast<CStatusGump*>(g);
    return nullptr;
}

// Updates every top-level status window with this serial. The record goes in before BeginRename,
// which takes its starting text from it, and Redraw comes last to show both.
void SetStatusRecord(const CMobile* mobile, const StatusRecord& record, bool renamable) {
    if (mobile == nullptr) return;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (!g->IsStatusGump()) continue;
        auto* bar = static_cast<CStatusGump*>(g);
        if (bar->serial != mobile->GetSerial()) continue;
        bar->status = record;
        if (renamable) bar->BeginRename();
        bar->Redraw();
    }
}

void AddPartyButtonsToStatusBars() {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsStatusGump()) static_cast<CStatusGump*>(g)->AddPartyButtons();
}

void RedrawPlayerStatusGumps(const CPlayerMobile* player) {
    if (player == nullptr) return;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsStatusGump() && static_cast<CStatusGump*>(g)->serial == player->GetSerial())
            static_cast<CStatusGump*>(g)->Redraw();
}

CStatusGump* OpenStatusGump(uint32_t serial) {
    CMobile* mobile = nullptr;
    if (g_pPlayerObject != nullptr && g_pPlayerObject->GetSerial() == serial) {
        mobile = g_pPlayerObject.get();
    } else if (CDynamicItem* object = CObjectManager::FindObject(serial);
               object != nullptr && object->IsMobile()) {
        mobile = static_cast<CMobile*>(object);
    }
    if (mobile == nullptr) return nullptr;
    CStatusGump* bar = FindStatusGump(mobile);
    if (bar != nullptr) {
        // Only the player's own bar is opened back to the full form; the bars of others keep their
        // form. Its minimise slot is given up because the window no longer sits there.
        if (bar->IsPlayerBar() && bar->minimized != 0) {
            bar->Restore();
            ReleaseMinimizeSlot(bar);
            bar->slotX = bar->slotY = 0;
        }
        bar->ClampToScreen();
        bar->BringToFront(0);
        bar->Redraw();
    } else {
        bar = new CStatusGump(mobile, !isPlayer(mobile));
        CGumpManager::AddGump(bar, nullptr, 0);
    }
    // Sent for a reused window as well, so opening it again asks for fresh values.
    sendQuery(serial);
    return bar;
}

namespace {

// Makes a new window without looking for one already open and without sending a query, unlike
// OpenStatusGump. Null is returned for a missing object or one that is not a mobile.
CGump* makeStatusWindow(const CGumpManager::GumpOpenRequest& request) {
    CObj* const object = request.object;
    if (object == nullptr || !object->IsMobile()) return nullptr;
    return new CStatusGump(static_cast<CMobile*>(object), request.otherForm);
}

} // namespace

void InstallStatusWindows() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Status, makeStatusWindow);
}
