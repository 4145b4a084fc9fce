// The drag picture and its drop: into a container window, onto a mobile, a container or a stack in
// the world, onto the ground within reach, or into a spellbook.
#include "windows/windows_drag_gump.h"

#include "core/config_file.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "media/media_sound_manager.h"
#include "net/message_fields.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_art.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_paperdoll_gump.h"
#include "world/world_items.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <cstdlib>

namespace {

// Builds a picture of the carried item, centres it on the pointer and takes the mouse capture.
// Moves shift the picture and update the paperdoll highlight, and right-button events go on to the
// game view beneath. Releasing the left button finds the gump below and branches by its kind: an
// accepted drop deletes the picture, a refused one leaves it on the pointer. What is carried is
// read from the drag state in CObjectManager, which outlives the gump.
constexpr uint16_t kFailSound = 81;
constexpr int32_t kPileOffset = 5;
constexpr uint16_t kFirstPiece = 13700, kLastPiece = 13729;
constexpr uint32_t kCensoredFleshArt = 24871;
constexpr int32_t kGroundReach = 3;
constexpr int32_t kEyeHeight = 12;

ArtRecord dragPicture(const DragState& drag) {
    const uint32_t g = drag.displayGraphic;
    uint32_t id = g + kStaticArtBase;
    // Coins have three pictures in a row: an amount of 1 takes the first, 2 to 5 the second, 6 and
    // more the third.
    if (IsCoinGraphicId(drag.displayGraphic))
        id = g + kStaticArtBase + (drag.amount < 2 ? 0 : drag.amount > 5 ? 2 : 1);
    else if (g_ConfigOptions.censorFlesh && IsFleshGraphic(drag.displayGraphic))
        id = kCensoredFleshArt;
    ArtRecord record = GetArtGraphic(id);
    // A graphic that does not decode falls back to the first static art, so the caller still has a
    // record to measure and draw.
    if (!DecodeStaticArt(record)) record = GetArtGraphic(kStaticArtBase);
    return record;
}

// Only dynamic items have a serial; the test has to come before the cast, and other objects give
// 0.
uint32_t serialOf(const CObj& object) {
    return object.IsDynamic() ? static_cast<const CDynamicItem&>(object).GetSerial() : 0;
}

void sendDrop(uint32_t serial, uint16_t x, uint16_t y, int8_t z, uint32_t container) {
    MessageBuffer message;
    PacketManager::SendDropItem(message, serial, x, y, z, container);
    SendOnMainConnection(message);
}

} // namespace

// Walks from the picked item back along the draw list until something decides the height. Anything
// that is neither land, surface nor impassable is passed over, and a list that runs out gives
// height 0 and still succeeds.
bool GroundDropZ(const CDrawItem& picked, int32_t* z) {
    for (const CDrawItem* item = &picked; item != nullptr; item = item->GetPrev()) {
        if (item->IsLandTile()) {
            // Land takes the mean of two corners in integer division: 10 and 13 give 11.
            const std::array<int8_t, 4> corners = MapManager::GetCornerZ(item->GetX(), item->GetY());
            *z = (corners[1] + corners[3]) / 2;
            return true;
        }
        if (!item->IsObj()) continue;
        const uint32_t flags = item->GetTileFlags();
        // The surface test comes before the impassable one, so an item with both flags can still
        // be dropped on. Its top is the height used: an item at z 5 with height 3 gives 8.
        if ((flags & kTileSurface) != 0) {
            *z = item->GetZ() + static_cast<const CObj*>(item)->GetHeight();
            return true;
        }
        if ((flags & kTileImpassable) != 0) return false;
    }
    *z = 0;
    return true;
}

CDragGump::CDragGump() : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    debugName = "drag gump";
    MouseManager::SetCapture(this);
    const DragState& drag = CObjectManager::Drag();
    const uint16_t g = drag.displayGraphic;
    // Game pieces are drawn from gump art instead of static art, so they skip the coin, censoring,
    // hue and pile rules below.
    piece = g >= kFirstPiece && g <= kLastPiece;
    ArtRecord record;
    if (piece) {
        GumpArt::GetSize(g - kBoardPieceArtBase, &width, &height);
    } else {
        record = dragPicture(drag);
        GetStaticArtSize(record, &width, &height);
        // Coins show their amount by their picture, never as a pile.
        const int32_t stackGraphic = int32_t{drag.displayGraphic} + drag.increment;
        pile = !IsCoinGraphicId(g) && drag.amount > 1 &&
               (GetItemTileData(stackGraphic).flags & kTileStackable) != 0;
        // The frame grows by the offset to hold a second copy drawn lower and to the right: a 44
        // by 44 sprite needs 49 by 49.
        if (pile) {
            width += kPileOffset;
            height += kPileOffset;
        }
    }
    pitch = width;
    uint16_t* const frame = AllocateFrame(0, "framedata for CDragGump");
    // Without a frame or a size nothing is drawn, but the gump is still placed and keeps the
    // capture.
    if (frame != nullptr && width > 0 && height > 0) {
        uint16_t* const pixels = FramePixels(frame);
        if (piece) {
            GumpArt::Draw(SpanCopyTrans, g - kBoardPieceArtBase, 0, 0, pixels, pitch, height);
        } else {
            SpanFunction span = SpanCopy;
            // Censored blood takes the red tint ahead of the item's own hue.
            if (g_ConfigOptions.censorBlood && IsBloodGraphic(g)) {
                span = SpanTintRed;
            } else if (drag.drawHue != 0) {
                // Hues count from 1 and rows from 0, so hue 1 uses row 0; hue 0 means no hue and
                // never gets here.
                g_CurrentHueRow = drag.drawHue - 1;
                span = (GetItemTileData(g).flags & kTilePartialHue) != 0 ? SpanPartialHue : SpanHue;
            }
            SetDrawTarget(pixels, pitch);
            const plat::Rect all{0, 0, width, height};
            DrawRleSprite(span, record, all, 0, 0);
            if (pile) DrawRleSprite(span, record, all, kPileOffset, kPileOffset);
            ResetSpanState();
            // A game piece's gump art is converted as it is drawn; the sprite is not.
            if (g_ConfigOptions.use565)
                ConvertTo565({pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height)});
        }
    }
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    // Placing comes last because it needs the final size: a 44 wide picture with the pointer at x
    // 300 starts at 278.
    SetPosition(px - width / 2, py - height / 2);
}

// This picture does not read the drag state. It leaves greetingCard at 0, so whoever wants the
// card's way of dropping must set that field after construction.
CDragGump::CDragGump(int32_t art) : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    debugName = "generic drag gump";
    MouseManager::SetCapture(this);
    GumpArt::GetSize(static_cast<uint32_t>(art), &width, &height);
    pitch = width;
    if (uint16_t* frame = AllocateFrame(0, "framedata for CDragGump"))
        GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(art), 0, 0, FramePixels(frame), pitch, height);
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    SetPosition(px - width / 2, py - height / 2);
}

CDragGump::~CDragGump() {
    clearHighlight();
    DragState& drag = CObjectManager::Drag();
    // The shared pointer is cleared only if it still names this gump, so a newer drag picture
    // stays registered.
    if (drag.dragGump == this) drag.dragGump = nullptr;
    MouseManager::ReleaseCaptureOf(this);
}

void CDragGump::fail() {
    SoundManager::PlaySound(kFailSound, 0, 0, 0, 0, 0);
}

// The object is gone after this call. Callers return at once and must not touch a member
// afterwards.
void CDragGump::end() {
    delete this;
}

// Takes a point in this picture's coordinates and leaves its screen position in sx and sy, which
// callers then convert to the coordinates of the gump found.
CGump* CDragGump::gumpUnderPointer(int32_t x_, int32_t y_, int32_t* sx, int32_t* sy) const {
    *sx = x_;
    *sy = y_;
    GumpToScreenCoords(sx, sy);
    return CGumpManager::GetGumpAt(*sx, *sy, const_cast<CDragGump*>(this));
}

void CDragGump::passToGameView(int32_t x_, int32_t y_, void (CGump::*handler)(int32_t, int32_t)) {
    int32_t sx = 0, sy = 0;
    CGump* const under = gumpUnderPointer(x_, y_, &sx, &sy);
    if (under == nullptr || !under->IsMapGump()) return;
    under->ScreenToGumpCoords(&sx, &sy);
    // The view hears of the pointer's position before the button event that happens there.
    under->HandleMouseMove(sx, sy);
    (under->*handler)(sx, sy);
}

void CDragGump::HandleRButtonDown(int32_t x_, int32_t y_) {
    // Set even when no game view lies beneath, since HandleMouseDrag checks for the view again on
    // each move.
    rightButtonHeld = 1;
    passToGameView(x_, y_, &CGump::HandleRButtonDown);
}

void CDragGump::HandleRButtonUp(int32_t x_, int32_t y_) {
    rightButtonHeld = 0;
    passToGameView(x_, y_, &CGump::HandleRButtonUp);
}

void CDragGump::HandleMouseMove(int32_t x_, int32_t y_) {
    // A plain move takes the capture again and then counts as a drag, so the picture follows with
    // or without a button held.
    MouseManager::SetCapture(this);
    HandleMouseDrag(x_, y_);
}

void CDragGump::clearHighlight() {
    // The paperdoll may have closed since it was highlighted, so the pointer is forgotten first
    // and the gump touched only if still valid.
    CPaperdollGump* const doll = highlightedPaperdoll;
    highlightedPaperdoll = nullptr;
    if (doll == nullptr || !VH_GUMP_VALID(doll)) return;
    doll->highlightedLayer = -1;
    doll->showsDraggedItem = false;
    doll->SetNeedsRedraw();
}

void CDragGump::highlightPaperdoll(CGump* under) {
    if (greetingCard != 0) return;
    if (under == nullptr || !under->IsPaperdollGump()) return clearHighlight();
    auto* const doll = static_cast<CPaperdollGump*>(under);
    if (doll == highlightedPaperdoll) return;
    const DragState& drag = CObjectManager::Drag();
    const ItemTileData& data = GetItemTileData(drag.displayGraphic);
    const CMobile* const mobile = doll->Mobile();
    // The tile's quality serves as the layer number, so it must be checked against kLayerSlots
    // before the lookup. A layer already in use gets no highlight.
    if ((data.flags & kTileWearable) == 0 || mobile == nullptr || data.quality >= CMobile::kLayerSlots ||
        mobile->GetLayer(data.quality) != nullptr)
        return;
    clearHighlight();
    highlightedPaperdoll = doll;
    doll->highlightedLayer = data.quality;
    doll->showsDraggedItem = true;
    doll->SetNeedsRedraw();
}

void CDragGump::HandleMouseDrag(int32_t x_, int32_t y_) {
    // Moves by the pointer's distance from the centre: in a 44 wide picture, a pointer at x 30
    // moves it 8 to the right.
    Move(x_ - width / 2, y_ - height / 2, 1, nullptr, 0);
    int32_t sx = 0, sy = 0;
    // After the move the pointer is over the centre, so that point is looked up; x_ and y_ were
    // relative to the old position.
    CGump* const under = gumpUnderPointer(width / 2, height / 2, &sx, &sy);
    highlightPaperdoll(under);
    if (rightButtonHeld == 0) return;
    if (under == nullptr || !under->IsMapGump()) return;
    under->ScreenToGumpCoords(&sx, &sy);
    under->HandleMouseDrag(sx, sy);
}

void CDragGump::Tick() {
    if (CMapGump* view = CMapGump::Instance()) view->Tick();
}

void CDragGump::dropOnGround(CGump* view, int32_t vx, int32_t vy) {
    const DragState& drag = CObjectManager::Drag();
    // The picked point depends on the picture's size: 44 by 44 picks exactly at vx, vy, while a
    // width of 60 picks 8 pixels further right.
    const CDrawItem* const picked = DrawManager::PickObject(vx + width / 2 - 22, vy + height / 2 - 22, 0);
    (void)view;
    // Nothing picked means no message and no sound; the item stays on the pointer.
    if (picked == nullptr) return;
    const int32_t cx = picked->GetX(), cy = picked->GetY();
    const CPlayerMobile* const player = g_pPlayerObject.get();
    if (player == nullptr) return fail();
    // Reach is a square, not a circle: from x 100, y 100 the tile 103, 97 is within it and 104,
    // 100 is not. The line of sight starts at eye height above the player's z.
    if (std::abs(cx - player->GetX()) > kGroundReach || std::abs(cy - player->GetY()) > kGroundReach ||
        !MapManager::IsLineClear(player->GetX(), player->GetY(), player->GetZ() + kEyeHeight, cx, cy, 0,
                                 MapManager::kLineBlockingFlags))
        return fail();
    int32_t z = 0;
    if (!GroundDropZ(*picked, &z)) return fail();
    // The all-ones container value marks a drop on the ground, so here the coordinates and z
    // count.
    sendDrop(drag.serial, static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), static_cast<int8_t>(z),
             0xFFFFFFFF);
    end();
}

void CDragGump::dropOnGameView(CGump* view, int32_t sx, int32_t sy) {
    const DragState& drag = CObjectManager::Drag();
    int32_t vx = sx, vy = sy;
    view->ScreenToGumpCoords(&vx, &vy);
    CObj* const object = CObjectManager::GetObjAtScreenLoc(vx, vy);
    if (object == nullptr) return dropOnGround(view, vx, vy);
    // Reach is tested before the object's kind, so everything below may assume it.
    if (!object->IsWithinReach()) return fail();
    if (object->IsMobile() || object->IsContainer()) {
        // Coordinates of 0xFFFF name no place inside the receiver.
        sendDrop(drag.serial, 0xFFFF, 0xFFFF, 0, serialOf(*object));
        return end();
    }
    // Dropping on a matching stack sends the stack's own position and its serial as the container.
    if (IsSameStack(*object, drag)) {
        sendDrop(drag.serial, object->GetX(), object->GetY(), static_cast<int8_t>(object->GetZ()),
                 serialOf(*object));
        return end();
    }
    // An object with a surface takes the item on top: the ground path works out the height and
    // makes its own distance and sight checks.
    if ((object->GetTileFlags() & kTileSurface) != 0) return dropOnGround(view, vx, vy);
    fail();
}

void CDragGump::dropOnPaperdoll(CPaperdollGump& doll, int32_t sx, int32_t sy) {
    const DragState& drag = CObjectManager::Drag();
    int32_t wx = sx, wy = sy;
    doll.ScreenToGumpCoords(&wx, &wy);
    CMobile* const mobile = doll.Mobile();
    const int32_t layer = doll.GetLayerAt(wx, wy, true);
    CDynamicItem* const onLayer = mobile != nullptr && layer >= 0 ? mobile->GetLayer(layer) : nullptr;
    // A container worn on the layer under the pointer takes the item first, even when the
    // paperdoll is highlighted for wearing it.
    if (onLayer != nullptr && onLayer->IsContainer()) {
        clearHighlight();
        sendDrop(drag.serial, 0xFFFF, 0xFFFF, 0, onLayer->GetSerial());
        return end();
    }
    // The highlight stands for the earlier checks that the item is wearable and its layer empty.
    // It has to be compared before clearHighlight resets the pointer.
    if (&doll != highlightedPaperdoll || mobile == nullptr) return fail();
    clearHighlight();
    MessageBuffer message;
    PacketManager::SendEquipItem(message, drag.serial, GetItemTileData(drag.graphic).quality,
                                 mobile->GetSerial());
    SendOnMainConnection(message);
    end();
}

std::string g_MessengerTargetName;

void CDragGump::dropGreetingCard(CGump* target, int32_t sx, int32_t sy) {
    if (g_ConfigOptions.enableMessenger && target != nullptr && target->IsMapGump()) {
        int32_t vx = sx, vy = sy;
        target->ScreenToGumpCoords(&vx, &vy);
        CObj* const object = CObjectManager::GetObjAtScreenLoc(vx, vy);
        if (object != nullptr && object->IsMobile()) {
            MessageBuffer message;
            PacketManager::SendMessengerTarget(message, serialOf(*object));
            SendOnMainConnection(message);
            g_MessengerTargetName = object->GetName();
        }
    }
    // The card goes on every release, whether or not a mobile was found and a message sent.
    end();
}

void CDragGump::HandleLButtonUp(int32_t x_, int32_t y_) {
    int32_t sx = 0, sy = 0;
    CGump* const target = gumpUnderPointer(x_, y_, &sx, &sy);
    // The card is a picture only: it is never dropped as an item, wherever it lands.
    if (greetingCard != 0) return dropGreetingCard(target, sx, sy);
    // A gump that takes no drops leaves the item on the pointer without the refusal sound.
    if (target == nullptr || !target->AcceptsDrop()) return;
    const DragState& drag = CObjectManager::Drag();
    if (target->IsMapGump()) return dropOnGameView(target, sx, sy);
    if (target->IsPaperdollGump()) return dropOnPaperdoll(*static_cast<CPaperdollGump*>(target), sx, sy);
    if (target->IsContainerGump()) {
        auto* const window = static_cast<CContainerGump*>(target);
        CContainerObj* const container = window->Container();
        // A window whose container went while the item was carried refuses; the item stays on the
        // pointer until it is dropped somewhere that still exists.
        if (container == nullptr || !container->IsWithinReach()) return fail();
        int32_t wx = sx, wy = sy;
        window->ScreenToGumpCoords(&wx, &wy);
        // DropObject gets window coordinates, and its result decides whether the drag is over.
        if (window->DropObject(wx, wy)) return end();
        return fail();
    }
    // The book's owner is checked against the live objects before its serial is read, because the
    // pointer may outlast the object.
    if (target->IsSpellbookGump() && IsScrollGraphic(drag.graphic) && target->owner != nullptr &&
        CObjectManager::IsLiveObject(target->owner)) {
        sendDrop(drag.serial, 0xFFFF, 0xFFFF, 0, serialOf(*target->owner));
        return end();
    }
    fail();
}
