// The target bars and their list.
#include "windows/windows_target_gump.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "render/render_view.h"
#include "scene/scene_mobile_frames.h"
#include "windows/windows_object_windows.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

// Keeps small bars floating by mobiles in the game view, at most one for each kind opened here. A
// bar joins a linked list when constructed and asks the server for the mobile's status; SetValues
// later finds it by serial and repaints it. Update looks the mobile up again, moves the bar along
// with it and deletes the bar once the mobile is gone. The destructor unlinks the bar, so it may
// be deleted from anywhere.
constexpr uint8_t kStatusQuery = 4;
constexpr int32_t kFillColumns = 34;
constexpr uint16_t kFillHue = 89, kPoisonedHue = 63;
constexpr uint8_t kPoisonedFlag = 4;
constexpr int32_t kDrop = 10;

// Both ends are null when no bar exists. Constructor and destructor keep them current, and the
// searches run from oldest to newest.
CTargetGump* g_Oldest = nullptr;
CTargetGump* g_Newest = nullptr;

CTargetGump* firstOfKind(int32_t kind) {
    for (CTargetGump* bar = g_Oldest; bar != nullptr; bar = bar->newer)
        if (bar->kind == kind) return bar;
    return nullptr;
}

CTargetGump* open(CMobile* mobile, int32_t kind) {
    // A null mobile returns before CloseKind, so an open bar of that kind survives a failed
    // request.
    if (mobile == nullptr) return nullptr;
    TargetGumps::CloseKind(kind);
    auto* bar = new CTargetGump(mobile);
    // The constructor doesn't know the kind, so the bar can be found by kind only from here on.
    bar->kind = kind;
    CGumpManager::AddGump(bar, nullptr, 0);
    return bar;
}

} // namespace

CTargetGump::CTargetGump(CMobile* mobile_) : CGump(0, 0, 0, nullptr, 1, 0, 0), mobile(mobile_) {
    debugName = "target gump";
    // The serial is what later lookups go by; the mobile pointer is only refreshed from it.
    serial = mobile != nullptr ? mobile->GetSerial() : 0;
    GumpArt::GetSize(kArt, &width, &height);
    pitch = width;
    AllocateFrame(0, "framedata for CTargetGump");
    Render();
    older = g_Newest;
    (g_Newest != nullptr ? g_Newest->newer : g_Oldest) = this;
    g_Newest = this;
    MessageBuffer query;
    PacketManager::SendMobileQuery(query, kStatusQuery, serial);
    SendOnMainConnection(query);
}

CTargetGump::~CTargetGump() {
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    const bool statusOpen = object != nullptr && CGumpManager::FindGumpForObject(
                                                     object, 0, 0, CGumpManager::GetTopGump(), 1) != nullptr;
    // The server is told to close the status only when no window for the object is found, since
    // such a window may still need it. An object already gone counts as having none.
    if (!statusOpen) {
        MessageBuffer close;
        PacketManager::SendCloseStatusGump(close, serial);
        SendOnMainConnection(close);
    }
    (older != nullptr ? older->newer : g_Oldest) = newer;
    (newer != nullptr ? newer->older : g_Newest) = older;
    MouseManager::ReleaseCaptureOf(this);
}

void CTargetGump::Render() {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    // Looking the mobile up again at each painting drops a pointer to one that has been deleted.
    mobile = object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
    g_CurrentHueRow = GetNotorietyHue(mobile) - 1;
    GumpArt::Draw(SpanHueTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    if (mobile != nullptr) {
        // A maximum of 0, or a current above the maximum, draws a full bar, and a negative ratio
        // draws none. The fraction is cut off: 25 of 50 fills 17 of the 34 columns, and 1 of 50
        // gives 0.68, so 0.
        const double ratio = maximum == 0 || current > maximum ? 1.0 : double(current) / double(maximum);
        const auto columns = static_cast<int32_t>(kFillColumns * std::max(ratio, 0.0));
        // Hues count from 1 and rows from 0, hence the 1 taken off.
        g_CurrentHueRow = ((mobile->GetStatusFlags() & kPoisonedFlag) != 0 ? kPoisonedHue : kFillHue) - 1;
        GumpArt::DrawClipped(SpanHueTrans, kFillArt, {0, 0, columns, bitmap.height}, 0, 0,
                             bitmap.pixels.data(), bitmap.width, bitmap.height);
    }
    // The hue row is global and would otherwise colour whatever is drawn next.
    ResetSpanState();
}

plat::Rect GameViewRect() {
    const CMapGump* const view = CMapGump::Instance();
    // An empty rectangle stands for no view, and MoveTo tests for it.
    if (view == nullptr) return {};
    // The view is an invisible gump of no size of its own: it covers the screen from its place.
    return {view->GetX(), view->GetY(), view->GetX() + GraphicManager::GetScreenWidth(),
            view->GetY() + GraphicManager::GetScreenHeight()};
}

void CTargetGump::MoveTo(int32_t tx, int32_t ty) {
    const plat::Rect view = GameViewRect();
    // Without a view the place is taken as given; clamping to the empty rectangle would pin the
    // bar at 0, 0. Otherwise the upper left corner is held inside: with a view from 0 to 800, tx
    // -20 becomes 0.
    if (view.right > view.left) {
        tx = std::clamp(tx, view.left, view.right);
        ty = std::clamp(ty, view.top, view.bottom);
    }
    Move(tx - x, ty - y, 1, nullptr, 1);
}

void CTargetGump::Draw(const plat::Rect& clip) {
    const uint16_t* frame = CurrentFrame();
    uint16_t* const target = BackBufferPixels();
    if (visible == 0 || frame == nullptr || target == nullptr) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    // The clip is applied in screen coordinates and the shift added afterwards. A bar at sx 90, 40
    // wide, clipped to 100-200 with a shift of 5 gives 105 to 135.
    const plat::Rect part{std::max(sx, clip.left) + shift.dx, std::max(sy, clip.top) + shift.dy,
                          std::min(sx + width, clip.right) + shift.dx,
                          std::min(sy + height, clip.bottom) + shift.dy};
    if (part.right <= part.left || part.bottom <= part.top) return;
    // The origin passed is the bar's unclipped corner, so a clipped bar still shows the right part
    // of its frame.
    BlitBuffer16Clipped(SpanTranslucentTrans, FramePixels(frame), part, pitch, height, sx + shift.dx,
                        sy + shift.dy, target, BackBufferWidth(), BackBufferHeight());
}

// Clicks do nothing: the bar only lets the pointer go.
void CTargetGump::HandleLButtonDown(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CTargetGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CTargetGump::HandleRButtonDown(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CTargetGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CTargetGump::Update() {
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsMobile()) {
        // The bar is gone after this, so the return must follow at once.
        delete this;
        return;
    }
    // Repainting at each update picks up changes of notoriety and poison, for which SetValues
    // isn't called.
    Render();
    const plat::Rect& r = object->GetRect();
    const plat::Rect view = GameViewRect();
    // Centres the bar under the middle of the mobile's rectangle, scroll taken off. With the view
    // at 0, a bar 40 wide, scroll 100 and a rectangle from 300 to 340, x is 0 - 20 - 100 + 320 =
    // 200. Vertically the corner goes kDrop below the middle.
    MoveTo(view.left - width / 2 - RenderView::GetScrollX() + (r.left + r.right) / 2,
           view.top - RenderView::GetScrollY() + (r.top + r.bottom) / 2 + kDrop);
}

CTargetGump* TargetGumps::OpenLastTarget(CMobile* mobile) {
    return open(mobile, CTargetGump::kLastTarget);
}

CTargetGump* TargetGumps::OpenCombatant(CMobile* mobile) {
    return open(mobile, CTargetGump::kCombatant);
}

void TargetGumps::CloseKind(int32_t kind) {
    // Deleting the first match is enough, because open closes the old bar of a kind before making
    // another.
    if (CTargetGump* bar = firstOfKind(kind)) delete bar;
}

// When bars of two kinds show the same mobile, the older one is returned.
CTargetGump* TargetGumps::FindBySerial(uint32_t serial) {
    for (CTargetGump* bar = g_Oldest; bar != nullptr; bar = bar->newer)
        if (bar->serial == serial) return bar;
    return nullptr;
}

void TargetGumps::SetValues(uint32_t serial, int32_t current, int32_t maximum) {
    for (CTargetGump* bar = g_Oldest; bar != nullptr; bar = bar->newer) {
        // The loop goes on after a match, since one mobile may be last target and combatant at
        // once.
        if (bar->serial != serial) continue;
        bar->current = current;
        bar->maximum = maximum;
        bar->Render();
    }
}

CTargetGump* TargetGumps::Oldest() {
    return g_Oldest;
}

void ObjectWindows::TargetDeleted(uint32_t serial) {
    // The last target's bar names the last target: when it goes, every kind goes with it.
    const CTargetGump* const last = firstOfKind(CTargetGump::kLastTarget);
    // When another mobile is deleted nothing closes here; a bar showing it goes at its own next
    // Update.
    if (last == nullptr || last->serial != serial) return;
    for (int32_t kind = 1; kind <= 3; ++kind) TargetGumps::CloseKind(kind);
}
