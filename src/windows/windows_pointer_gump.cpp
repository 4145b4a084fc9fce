// The quest arrow.
#include "windows/windows_pointer_gump.h"

#include "core/game_flags.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_gump_art.h"
#include "render/render_rotate.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "windows/windows_target_gump.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <array>

namespace {

// Keeps one arrow gump and steers it toward a map tile. ShowQuestArrow creates it on the first
// call and afterwards only retargets, shows or hides it through g_QuestArrow. Update then turns
// the tile into a screen position, picks the art from the player's place and redraws the frame.
// Releasing either mouse button over the arrow sends a click packet and leaves the arrow as it is.
constexpr std::array<uint32_t, 3> kStyleArts = {CPointerGump::kBaseArt, CPointerGump::kBaseArt,
                                                CPointerGump::kBaseArt};
constexpr int32_t kFlashEvery = 11;
constexpr uint16_t kFlashHue = 34;

// Null until the first ShowQuestArrow, and null again once the arrow is destroyed.
CPointerGump* g_QuestArrow = nullptr;

void sendClick(uint8_t button) {
    MessageBuffer click;
    PacketManager::SendQuestArrowClick(click, button);
    SendOnMainConnection(click);
}

} // namespace

CPointerGump::CPointerGump(uint32_t x_, uint32_t y_, int32_t style_)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), targetX(x_), targetY(y_), style(style_) {
    debugName = "pointer gump";
    // The clamp keeps any style within the table. The frame takes its size from this art once, and
    // Update later draws the other directions into it.
    const uint32_t art = kStyleArts[static_cast<size_t>(std::clamp(style, 0, 2))];
    GumpArt::GetSize(art, &width, &height);
    pitch = width;
    AllocateFrame(0, "framedata for CPointerGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (!bitmap.pixels.empty())
        GumpArt::Draw(SpanCopyTrans, art, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

CPointerGump::~CPointerGump() {
    // Without this the next ShowQuestArrow would write to a deleted gump instead of making a new
    // one.
    if (g_QuestArrow == this) g_QuestArrow = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

uint32_t CPointerGump::ArtForDirection(int32_t direction) {
    // Direction 64 gives 64 / 32 + 1 = 3, art 4503; -63 gives -1 + 1 = 0, art 4500. Adding 8
    // before the second remainder keeps lower directions from going negative.
    return kBaseArt + static_cast<uint32_t>(((direction / 32 + 1) % 8 + 8) % 8);
}

void CPointerGump::Draw(const plat::Rect& clip) {
    if (g_bInGame) CGump::Draw(clip);
}

bool CPointerGump::IsPointInGump(int32_t px, int32_t py) {
    const uint16_t* const frame = CurrentFrame();
    if (frame == nullptr || !IsPointInOwnFrame(this, px, py)) return false;
    // Only drawn pixels count as a hit, so clicks beside the arrow's shape pass it by.
    return FramePixels(
               frame)[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] != 0;
}

void CPointerGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    sendClick(0);
}

void CPointerGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    sendClick(1);
}

void CPointerGump::Update() {
    // The counter runs 0 to 10, so a new arrow first flashes on its eleventh update.
    if (++flashCounter >= kFlashEvery) flashCounter = 0;
    const bool flash = flashCounter == 0;
    int32_t sx = 0, sy = 0;
    TileToScreen(static_cast<int32_t>(targetX), static_cast<int32_t>(targetY), &sx, &sy);
    const plat::Rect view = GameViewRect();
    // std::clamp needs its low bound not above its high one, so a view smaller than the arrow
    // skips this step.
    if (view.right - view.left >= width && view.bottom - view.top >= height) {
        sx = std::clamp(sx + view.left, view.left, view.right - width);
        sy = std::clamp(sy + view.top, view.top, view.bottom - height);
    }
    Move(sx - x, sy - y, 1, nullptr, 1);
    const CPlayerMobile* const player = g_pPlayerObject.get();
    const int32_t direction =
        player != nullptr ? DirectionFromDelta(player->GetX(), player->GetY(), static_cast<int32_t>(targetX),
                                               static_cast<int32_t>(targetY))
                          : 0;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    // The arts are drawn with transparency, so the last direction would show through without this.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    g_CurrentHueRow = kFlashHue - 1;
    GumpArt::Draw(flash ? SpanHueTrans : SpanCopyTrans, ArtForDirection(direction), 0, 0,
                  bitmap.pixels.data(), bitmap.width, bitmap.height);
    ResetSpanState();
}

void ShowQuestArrow(uint32_t x, uint32_t y, bool active) {
    if (g_QuestArrow != nullptr) {
        if (active) {
            // A hide ignores x and y, so the arrow keeps its last tile.
            g_QuestArrow->targetX = x;
            g_QuestArrow->targetY = y;
        }
        g_QuestArrow->SetVisible(active ? 1 : 0);
        return;
    }
    g_QuestArrow = new CPointerGump(x, y, active ? 1 : 0);
    CGumpManager::AddGump(g_QuestArrow, nullptr, 0);
    g_QuestArrow->SetVisible(active ? 1 : 0);
}

CPointerGump* QuestArrow() {
    return g_QuestArrow;
}
