// The container window: its tables, the item renderer, hit testing, the click and drag machine and
// the drop of a carried item into it.
#include "windows/windows_container_gump.h"

#include "core/config_file.h"
#include "core/random.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "media/media_sound_manager.h"
#include "net/message_fields.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_pixels.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "windows/windows_bark_gump.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

// Keeps a container window's picture in an off-screen frame and turns mouse input on it into
// server messages. Painting, hit testing and placement share one item description from
// GetContainerItemPicture, so what is drawn is also what can be clicked. Repaints go through
// AddItem, which rebuilds a rectangle of frame 0 from the background art and the container's
// children; a nonzero value here makes it do nothing. Presses, drags and releases feed a small
// click state, and Tick settles what a lone press meant once the double-click time has passed. The
// container is looked up afresh through Container() because the object can vanish while its window
// is open.
uint32_t g_ContainerRedrawSuspended = 0;
// While this is nonzero PlaceItem still clamps and invalidates items but skips the repaint, so a
// batch of placements has to be followed by a repaint of its own.
uint32_t g_ContainerContentsInProgress = 0;
// Set by the constructor when the container lies on kBankLayer and belongs to the player, and
// cleared by that window's destructor, which also releases the container object.
CContainerGump* g_pBankBoxGump = nullptr;

namespace {

// Both ends of a range are inclusive. The tables are searched in order and the first match wins,
// so an overlapping range added later would be ignored.
struct ArtRange {
    uint16_t first, last;
    int16_t art;
};

// clang-format off
constexpr std::array<ArtRange, 44> kGumpArtByGraphic = {{
    {2480, 2480, 60}, {2482, 2482, 60}, {3701, 3701, 60}, {3705, 3705, 60},
    {3702, 3702, 61},
    {3703, 3704, 62}, {3707, 3707, 62}, {3711, 3711, 62}, {3715, 3715, 62}, {4011, 4011, 62},
    {4014, 4014, 62}, {4104, 4104, 62}, {5453, 5453, 62}, {6464, 6464, 62}, {6870, 6871, 62},
    {3706, 3706, 63},
    {2448, 2448, 65}, {2476, 2476, 65}, {2481, 2481, 65},
    {3648, 3649, 66},
    {2474, 2474, 67}, {3709, 3709, 67},
    {2473, 2473, 68}, {3644, 3647, 68}, {3710, 3710, 68},
    {11000, 11000, 71},
    {2608, 2611, 72}, {2616, 2619, 72},
    {3650, 3651, 73},
    {2475, 2475, 74}, {3708, 3708, 74},
    {2472, 2472, 75}, {3712, 3712, 75},
    {15973, 15973, 76}, {16019, 16019, 76}, {16046, 16046, 76}, {16057, 16057, 76},
    {2711, 2718, 77},
    {2636, 2637, 78}, {2640, 2641, 78},
    {2638, 2639, 79}, {2642, 2643, 79},
    {2604, 2607, 81}, {2612, 2615, 81},
}};
constexpr std::array<ArtRange, 4> kGumpArtByGraphicTail = {{
    {2620, 2635, 81}, {7774, 7774, 82}, {4006, 4006, 2330}, {3612, 3612, 2350},
}};

// The part of a container's art where items may lie, in the window's own pixels. PlaceItem keeps
// items strictly inside these edges, while DropObject lets an item touch them.
struct Area {
    int16_t art, left, top, right, bottom;
};
// For example, art 60 leaves 186 - 44 = 142 by 159 - 65 = 94 pixels for items; DropObject compares
// such sizes with the carried picture.
constexpr std::array<Area, 30> kItemAreas = {{
    {7, 30, 30, 270, 170}, {9, 20, 85, 124, 196}, {60, 44, 65, 186, 159}, {61, 29, 34, 137, 128},
    {62, 33, 36, 142, 148}, {63, 19, 47, 182, 123}, {64, 16, 38, 152, 125}, {65, 35, 38, 145, 116},
    {66, 18, 105, 162, 178}, {73, 18, 105, 162, 178}, {74, 18, 105, 162, 178},
    {67, 16, 51, 184, 124}, {75, 16, 51, 184, 124}, {68, 20, 10, 170, 100}, {71, 16, 10, 148, 138},
    {72, 16, 10, 154, 94}, {81, 16, 10, 154, 94}, {76, 46, 74, 196, 184}, {77, 76, 12, 140, 68},
    {78, 24, 96, 196, 152}, {79, 24, 96, 196, 152}, {82, 0, 0, 110, 62}, {2330, 0, 0, 282, 230},
    {2350, 0, 0, 282, 210},
    // Padding rows never match: art 0 has no entry of its own.
    {-1, 0, 0, 200, 200}, {-1, 0, 0, 200, 200}, {-1, 0, 0, 200, 200}, {-1, 0, 0, 200, 200},
    {-1, 0, 0, 200, 200}, {-1, 0, 0, 200, 200},
}};

struct Sounds {
    int16_t art;
    uint16_t open, close;
};
// Art without a row, such as the default art 9 or the boards 2330 and 2350, opens and closes
// silently.
constexpr std::array<Sounds, 19> kSounds = {{
    {60, 72, 88}, {61, 72, 88}, {62, 47, 46}, {72, 47, 46}, {77, 47, 46}, {81, 47, 46}, {63, 79, 88},
    {65, 79, 88}, {66, 45, 44}, {67, 45, 44}, {68, 45, 44}, {73, 45, 44}, {74, 45, 44}, {75, 45, 44},
    {76, 45, 44}, {78, 45, 44}, {79, 45, 44}, {-1, 0, 0}, {-1, 0, 0},
}};
// clang-format on

constexpr int32_t kBackpackArt = 60;
constexpr uint32_t kMinimisedBackpackArt = 80;
constexpr plat::Rect kBuckle{103, 161, 123, 180};
// Only this board is drawn lower than its window's top edge: the constructor makes the window 20
// pixels taller and AddItem shifts the art down by the same amount.
constexpr int32_t kBoardTopMarginArt = 2330;
constexpr int32_t kBoardTopMargin = 20;
constexpr uint8_t kBankLayer = 29;
// A zero-based row, as renderItem uses them, so the item under the pointer looks as if it had hue
// 54.
constexpr int32_t kHotHueRow = 53;
constexpr int32_t kDragDistance = 5;
constexpr uint32_t kCensoredFleshArt = 24871;
// A pile is the same sprite drawn twice, the second copy 5 pixels right and down. renderItem,
// GetItemAt and redrawItem all rely on this offset and must keep agreeing on it.
constexpr int32_t kPileOffset = 5;

void playContainerSound(int32_t art, bool open) {
    for (const Sounds& s : kSounds) {
        if (s.art == art) {
            SoundManager::PlaySound(open ? s.open : s.close, 0, 0, 0, 0, 0);
            return;
        }
    }
}

// Wearable items with quality 11 or 16 get an empty picture, which keeps them from being both
// drawn and clicked. Graphics from 16384 up are never looked up in the tile data and count as
// visible.
bool hiddenInContainers(const CObj& item) {
    const uint16_t graphic = item.GetDisplayGraphic();
    if (graphic >= 16384) return false;
    const ItemTileData& data = GetItemTileData(graphic);
    return (data.flags & kTileWearable) != 0 && (data.quality == 11 || data.quality == 16);
}

bool playerIsGhost() {
    return g_pPlayerObject != nullptr && g_pPlayerObject->IsGhostBody();
}

// Rectangles that do not overlap give a result whose right is not past its left, or bottom not
// past its top; the caller has to test for that, as AddItem does.
plat::Rect intersect(const plat::Rect& a, const plat::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Handed to the buckle button as its callback. Frame 1 exists only for the backpack, and restore()
// is the way back to frame 0.
void minimiseContainer(CGump* window) {
    window->Minimize();
    window->currentFrame = 1;
}

void sendMain(void (*build)(MessageBuffer&, uint32_t), uint32_t serial) {
    MessageBuffer message;
    build(message, serial);
    SendOnMainConnection(message);
}

} // namespace

// Walks both tables through plain pointers because arrays of different sizes are different types.
// Graphic 3702 gives art 61, for instance, and a graphic found nowhere gives art 9.
int32_t GetContainerGumpArt(uint16_t graphic) {
    for (const auto* table : {&kGumpArtByGraphic[0], &kGumpArtByGraphicTail[0]}) {
        const size_t count =
            table == &kGumpArtByGraphic[0] ? kGumpArtByGraphic.size() : kGumpArtByGraphicTail.size();
        for (size_t i = 0; i < count; ++i) {
            if (graphic >= table[i].first && graphic <= table[i].last) return table[i].art;
        }
    }
    if (graphic == 4013) return 2350;
    return 9;
}

// The outputs are filled with a 200 by 200 area first, so they are valid even when no row matches
// the art.
void GetContainerItemArea(int32_t art, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    *left = 0;
    *top = 0;
    *right = 200;
    *bottom = 200;
    for (const Area& a : kItemAreas) {
        if (a.art != art) continue;
        *left = a.left;
        *top = a.top;
        *right = a.right;
        *bottom = a.bottom;
        return;
    }
}

bool IsBoardArt(int32_t art) {
    return art == 2330 || art == 2350;
}

// An empty picture means that the item is neither drawn nor hit. Board pieces take their art from
// the gump art by graphic minus kBoardPieceArtBase, other items from the static art.
ContainerItemPicture GetContainerItemPicture(const CObj& item, bool board) {
    ContainerItemPicture picture;
    if (hiddenInContainers(item)) return picture;
    if (board) {
        // A piece whose art does not exist is refused rather than drawn from a stray index.
        const int32_t art = int32_t{item.GetGraphic()} - kBoardPieceArtBase;
        if (art < 0) return picture;
        picture.piece = true;
        picture.pieceArt = static_cast<uint32_t>(art);
        GumpArt::GetSize(picture.pieceArt, &picture.width, &picture.height);
        return picture;
    }
    // The replacement record is chosen before the size is read, so size, drawing and pixel tests
    // all follow the censored art.
    picture.record =
        g_ConfigOptions.censorFlesh && item.IsFlesh() ? GetArtGraphic(kCensoredFleshArt) : item.GetArtImage();
    GetStaticArtSize(picture.record, &picture.width, &picture.height);
    picture.pile = item.IsPile();
    return picture;
}

// Frame 0 has to be allocated before AddItem runs, since AddItem returns at once without it. The
// backpack gets a second frame whatever count was passed in, for its minimised picture.
CContainerGump::CContainerGump(int32_t x_, int32_t y_, CGump*, CObj* owner_, int32_t frameCount_,
                               int32_t width_, int32_t height_, int32_t art)
    : CGump(x_, y_, 0, owner_, art == kBackpackArt ? 2 : frameCount_, width_,
            height_ + (art == kBoardTopMarginArt ? kBoardTopMargin : 0)) {
    debugName = "container gump";
    artId = art;
    topMargin = art == kBoardTopMarginArt ? kBoardTopMargin : 0;
    if (owner != nullptr && owner->IsContainer()) static_cast<CContainerObj*>(owner)->SetOpenGump(this);
    AllocateFrame(0, "framedata for CContainerGump");
    if (art == kBackpackArt) addMinimisedFrame();
    // AddItem takes inclusive edges, hence the minus one for a rectangle that covers the whole
    // window.
    AddItem({0, 0, width - 1, height - 1});
    auto* container = Container();
    if (container != nullptr && container->GetLayer() == kBankLayer && container->GetOwner() != nullptr &&
        static_cast<CObj*>(container->GetOwner()) == static_cast<CObj*>(g_pPlayerObject.get()))
        g_pBankBoxGump = this;
    playContainerSound(artId, true);
}

void CContainerGump::addMinimisedFrame() {
    // The backpack alone shrinks to a small bag: its picture is the second frame, the buckle the
    // button that shrinks it, a double click on the bag the way back.
    GumpArt::GetSize(kMinimisedBackpackArt, &minimizedWidth, &minimizedHeight);
    // The second frame uses the window's full pitch although the bag is smaller, which lets
    // IsPointInGump index both frames in the same way.
    if (uint16_t* frame = AllocateFrame(1, "framedata for CContainerGump"))
        GumpArt::Draw(SpanCopyTrans, kMinimisedBackpackArt, 0, 0, FramePixels(frame), pitch, height);
    CGumpManager::AddGump(new CButtonGump(kBuckle.left, kBuckle.top, kBuckle.right, kBuckle.bottom, this,
                                          CButtonGump::kPush, 0, minimiseContainer, 0),
                          this, 0);
}

void CContainerGump::restore() {
    Restore();
    currentFrame = 0;
}

// Takes down what refers to the window before it goes: barks anchored to it, the container's
// contents and the container's link back. A corpse keeps its contents.
CContainerGump::~CContainerGump() {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        // The successor is read before the bark may be deleted, because the deleted gump's next
        // field can no longer be read.
        CGump* const next = g->next;
        if (g->IsBark() && static_cast<CBarkGump*>(g)->anchorGump == this) delete g;
        g = next;
    }
    CContainerObj* const container = Container();
    if (container != nullptr && !container->IsCorpse()) {
        // Releasing the contents must not repaint a window that is being destroyed. The earlier
        // value is put back rather than zero, so an outer suspension stays in force.
        const uint32_t was = g_ContainerRedrawSuspended;
        g_ContainerRedrawSuspended = 1;
        container->ReleaseContents();
        g_ContainerRedrawSuspended = was;
    }
    // The link is cleared only if it still names this window; another window may have registered
    // itself with the container since.
    if (container != nullptr && container->GetOpenGump() == this) container->SetOpenGump(nullptr);
    if (g_pBankBoxGump == this) {
        g_pBankBoxGump = nullptr;
        // The owner is dropped before the object is released, so Container() answers null from
        // here on; the local pointer is what gets released.
        owner = nullptr;
        if (container != nullptr) CObjectManager::ReleaseObject(container);
    }
    playContainerSound(artId, false);
}

// Returns null unless the owner is still live and really a container. The liveness test comes
// before IsContainer because calling a method on a destroyed object would read freed memory.
CContainerObj* CContainerGump::Container() const {
    if (owner == nullptr || !CObjectManager::IsLiveObject(owner) || !owner->IsContainer()) return nullptr;
    return static_cast<CContainerObj*>(owner);
}

plat::Rect CContainerGump::ItemRect(const CObj& item) const {
    const ContainerItemPicture picture = GetContainerItemPicture(item, board());
    return {item.GetX(), item.GetY(), item.GetX() + picture.width, item.GetY() + picture.height};
}

// Draws one item into the given buffer, which is the frame itself or, in 5-6-5 mode, AddItem's
// separate layer. Coordinates are the same for both.
void CContainerGump::renderItem(const CDynamicItem& item, const plat::Rect& clip, uint16_t* pixels) {
    const ContainerItemPicture picture = GetContainerItemPicture(item, board());
    if (!picture) return;
    const int32_t ix = static_cast<int16_t>(item.GetX());
    const int32_t iy = static_cast<int16_t>(item.GetY());
    const bool hot = &item == hotItem;
    const uint16_t hue = item.GetDrawHue();
    // Stays -1 for an unhued item. Hues count from 1 and rows from 0, so hue 34 uses row 33; hues
    // above 60000 use row 1, and the item under the pointer overrides its own hue.
    int32_t row = -1;
    if (hot)
        row = kHotHueRow;
    else if (hue != 0)
        row = hue > 60000 ? 1 : hue - 1;
    if (picture.piece) {
        // The hue row is read through the bounded table row; a piece is never hued.
        GumpArt::DrawClipped(SpanCopyTrans, picture.pieceArt, clip, ix, iy, pixels, pitch, height);
        return;
    }
    SpanFunction span = SpanCopy;
    // The blood tint is tested first and so wins over both the item's hue and the highlight.
    if (g_ConfigOptions.censorBlood && item.IsBlood()) {
        span = SpanTintRed;
    } else if (row >= 0) {
        g_CurrentHueRow = row;
        // A highlighted item is hued in full even if its tile asks for partial hue, so the whole
        // sprite lights up.
        span = !hot && (item.GetTileFlags() & kTilePartialHue) != 0 ? SpanPartialHue : SpanHue;
    }
    SetDrawTarget(pixels, pitch);
    DrawRleSprite(span, picture.record, clip, ix, iy);
    if (picture.pile) DrawRleSprite(span, picture.record, clip, ix + kPileOffset, iy + kPileOffset);
    ResetSpanState();
}

// Adds nothing to the container: it repaints one rectangle of frame 0 by clearing it, drawing the
// art and then drawing the items clipped to it. Items overlapping the rectangle are therefore
// restored in their right order.
void CContainerGump::AddItem(const plat::Rect& rect) {
    if (g_ContainerRedrawSuspended != 0 || frames == nullptr || frames[0] == nullptr) return;
    uint16_t* const pixels = FramePixels(frames[0]);
    const plat::Rect whole{0, 0, width, height};
    // The rectangle is inclusive; the blitters take right and bottom exclusive.
    plat::Rect clip = intersect({rect.left, rect.top, rect.right + 1, rect.bottom + 1}, whole);
    // With a top margin any request, however small, repaints the whole window.
    if (topMargin != 0) clip = whole;
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    // The art is drawn with transparency, so without this clearing old item pixels would remain
    // where the art has holes. Zero is also what IsPointInGump takes as outside the window.
    for (int32_t row = clip.top; row < clip.bottom; ++row)
        std::fill_n(pixels + static_cast<size_t>(row) * static_cast<size_t>(pitch) + clip.left,
                    clip.right - clip.left, uint16_t{0});
    GumpArt::DrawClipped(SpanCopyTrans, static_cast<uint32_t>(artId), clip, 0, topMargin, pixels, pitch,
                         height);
    const CContainerObj* const container = Container();
    if (container == nullptr) return;
    // The first child is drawn last, on top.
    const CDynamicItem* last = container->GetFirstChild();
    while (last != nullptr && last->sibling.next != nullptr) last = last->sibling.next;
    if (!g_ConfigOptions.use565) {
        for (const CDynamicItem* item = last; item != nullptr; item = item->sibling.prev)
            renderItem(*item, clip, pixels);
        return;
    }
    // The items' sprites come out 5-5-5 while the art is already 5-6-5: they are drawn apart,
    // converted, then laid over the art.
    std::vector<uint16_t> layer(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
    for (const CDynamicItem* item = last; item != nullptr; item = item->sibling.prev)
        renderItem(*item, clip, layer.data());
    ConvertTo565(layer);
    // Index of the clip's top left pixel: with a pitch of 200, top 10 and left 5 it is 2005.
    const size_t at =
        static_cast<size_t>(clip.top) * static_cast<size_t>(pitch) + static_cast<size_t>(clip.left);
    CopyKeyedRows(clip.bottom - clip.top, clip.right - clip.left, pixels + at, layer.data() + at, pitch,
                  pitch);
}

void ConvertTo565(std::span<uint16_t> pixels) {
    // Zero is left alone because it is the key that CopyKeyedRows skips.
    for (uint16_t& p : pixels)
        if (p != 0) p = pixel::to565(p);
}

// The pointer may be a remembered hover item that has since been destroyed, so it is checked for
// life before its position is read. The rectangle always includes the pile offset, whether or not
// the item is a pile.
void CContainerGump::redrawItem(const CDynamicItem* item) {
    if (item == nullptr || !CObjectManager::IsLiveObject(item)) return;
    const plat::Rect r = ItemRect(*item);
    AddItem({r.left, r.top, r.right + kPileOffset, r.bottom + kPileOffset});
}

// Moves the item strictly inside the area of the window's art. In art 60, whose area runs from 44
// to 186, an item 20 wide at x 180 ends at 186 - 1 - 20 = 165, and one at x 10 moves to 45.
void CContainerGump::PlaceItem(CDynamicItem& item) {
    const ContainerItemPicture picture = GetContainerItemPicture(item, board());
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    GetContainerItemArea(artId, &left, &top, &right, &bottom);
    int32_t x_ = static_cast<int16_t>(item.GetX());
    int32_t y_ = static_cast<int16_t>(item.GetY());
    if (x_ <= left) x_ = left + 1;
    if (x_ + picture.width >= right) x_ = right - 1 - picture.width;
    if (y_ <= top) y_ = top + 1;
    if (y_ + picture.height >= bottom) y_ = bottom - 1 - picture.height;
    item.SetPosition(static_cast<int16_t>(x_), static_cast<int16_t>(y_), item.GetZ());
    item.Invalidate();
    if (g_ContainerContentsInProgress == 0) redrawItem(&item);
}

// Tests actual sprite pixels, not rectangles, so a click through a hole in one item reaches the
// item beneath it. Both copies of a pile count.
CDynamicItem* CContainerGump::GetItemAt(int32_t px, int32_t py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
    const CContainerObj* const container = Container();
    if (container == nullptr) return nullptr;
    for (CDynamicItem* item = container->GetFirstChild(); item != nullptr; item = item->sibling.next) {
        const ContainerItemPicture picture = GetContainerItemPicture(*item, board());
        if (!picture) continue;
        const int32_t ix = static_cast<int16_t>(item->GetX());
        const int32_t iy = static_cast<int16_t>(item->GetY());
        if (picture.piece) {
            if (GumpArt::GetPixel(picture.pieceArt, px - ix, py - iy) != 0) return item;
            continue;
        }
        if (GetArtPixel(picture.record, px - ix, py - iy) != 0) return item;
        if (picture.pile && GetArtPixel(picture.record, px - ix - kPileOffset, py - iy - kPileOffset) != 0)
            return item;
    }
    return nullptr;
}

// Only nonzero pixels of the shown frame belong to the window, so clicks on transparent corners
// pass to whatever lies behind.
bool CContainerGump::IsPointInGump(int32_t px, int32_t py) {
    const uint16_t* frame = CurrentFrame();
    if (frame == nullptr || px < 0 || py < 0 || px >= ShownWidth() || py >= ShownHeight()) return false;
    return FramePixels(
               frame)[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] != 0;
}

// clickState is 0 when idle, 1 after a first press and 2 after a second press that came before
// Tick ended the wait. The press point and the item under it are kept for the drag and release
// handlers.
void CContainerGump::HandleLButtonDown(int32_t px, int32_t py) {
    (parent != nullptr ? parent : this)->BringToFront(0);
    buttonDown = 1;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = SystemTickCount();
    }
    pressPointX = px;
    pressPointY = py;
    // A minimised window has no item to grab, so dragging it moves the window.
    hotItem = minimized != 0 ? nullptr : GetItemAt(px, py);
}

// Turns a held press into picking up the item. If that is refused, dragStarted stays set, and the
// coming release then ends the press without counting as a click.
void CContainerGump::lift() {
    dragStarted = 1;
    clickState = 0;
    // Items in the other party's trade pane cannot be taken.
    if (tradeWindow != nullptr && !ownOfferPane) {
        hotItem = nullptr;
        return;
    }
    if (hotItem != nullptr && CObjectManager::Drag().dragGump == nullptr && !playerIsGhost()) {
        // The item is moved to a local and the click state reset first, so the window is already
        // idle when GetObject takes over.
        CDynamicItem* const item = hotItem;
        hotItem = nullptr;
        buttonDown = dragStarted = clickState = 0;
        CObjectManager::GetObject(item, 0);
    }
}

// True means the target cursor has consumed the click and the caller must not treat it as an
// ordinary one. The record passed on is a local, valid only during the call.
bool PickForTarget(const CDynamicItem* item) {
    const TargetCursor& cursor = GetTargetCursor();
    if (item == nullptr || cursor.active == nullptr || !cursor.active() || cursor.pickInWorld == nullptr)
        return false;
    WorldTarget picked;
    picked.kind = WorldTarget::Kind::Object;
    picked.serial = item->GetSerial();
    picked.x = item->GetX();
    picked.y = item->GetY();
    picked.z = item->GetZ();
    picked.graphic = item->GetGraphic();
    cursor.pickInWorld(&picked);
    return true;
}

void CContainerGump::singleClick() {
    // This can run from Tick well after the press, when the item may already be gone.
    if (hotItem == nullptr || !CObjectManager::IsLiveObject(hotItem)) return;
    if (PickForTarget(hotItem)) return;
    sendMain(PacketManager::SendSingleClick, hotItem->GetSerial());
}

void CContainerGump::HandleMouseDrag(int32_t px, int32_t py) {
    // A press on bare background drags the window, or the window it is embedded in, by the
    // distance from the press point.
    if (hotItem == nullptr && buttonDown != 0) {
        (parent != nullptr ? parent : this)->Move(px - pressPointX, py - pressPointY, 1, nullptr, 1);
        return;
    }
    if (hotItem == nullptr || buttonDown == 0 || clickState <= 0) return;
    // Reaching 5 pixels on either axis is enough: from a press at 40, 40 the point 44, 43 does
    // nothing, while 45, 40 lifts the item.
    if (std::abs(px - pressPointX) < kDragDistance && std::abs(py - pressPointY) < kDragDistance) return;
    lift();
}

// Decides a first press once no second one has followed in time: a button still held becomes a
// lift, a released one becomes a single click.
void CContainerGump::Tick() {
    if (clickState != 1 || SystemTickCount() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonDown != 0) {
        lift();
        return;
    }
    singleClick();
}

// A quick first release leaves clickState at 1 and sends nothing, since a second press may follow;
// Tick sends the single click later.
void CContainerGump::HandleLButtonUp(int32_t, int32_t) {
    buttonDown = 0;
    if (dragStarted != 0) {
        dragStarted = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        const TargetCursor& cursor = GetTargetCursor();
        // During targeting a double click neither restores the window nor uses the item.
        if (!(cursor.active != nullptr && cursor.active())) {
            if (minimized != 0)
                restore();
            else if (hotItem != nullptr && CObjectManager::IsLiveObject(hotItem) && !playerIsGhost())
                UseObject(hotItem);
        }
    } else if (clickState == 0 && hotItem != nullptr) {
        singleClick();
    }
    MouseManager::ReleaseCaptureOf(this);
}

void CContainerGump::HandleRButtonUp(int32_t px, int32_t py) {
    if (parent != nullptr) {
        // The point goes through screen coordinates because parent and child each have their own
        // origin. The parent then decides about closing.
        int32_t sx = px, sy = py;
        GumpToScreenCoords(&sx, &sy);
        parent->ScreenToGumpCoords(&sx, &sy);
        parent->HandleRButtonUp(sx, sy);
        return;
    }
    MouseManager::ReleaseCaptureOf(this);
    // The window no longer exists after this, so nothing may touch its members.
    delete this;
}

void CContainerGump::HandleMouseMove(int32_t px, int32_t py) {
    if (minimized != 0) return;
    CDynamicItem* const old = hotItem;
    CDynamicItem* const now = GetItemAt(px, py);
    if (now == old) return;
    // hotItem changes before the two repaints because renderItem compares against it: the old item
    // loses its highlight and the new one gains it.
    hotItem = now;
    redrawItem(old);
    redrawItem(now);
}

void CContainerGump::HandleMouseMoveAway() {
    CDynamicItem* const old = hotItem;
    // Cleared before the repaint, or the item would be drawn highlighted again.
    hotItem = nullptr;
    redrawItem(old);
}

void CContainerGump::Update() {
    if (artId != 9) return;
    static int32_t threshold = 20;
    if (++animationCounter != threshold) return;
    threshold = 5 + GetRandom(20);
    animationCounter = 0;
    // Flips between 0 and 1, so art 69 and 70 take turns at the same spot, drawn straight into
    // frame 0.
    animationFrame = 1 - animationFrame;
    if (frames != nullptr && frames[0] != nullptr)
        GumpArt::Draw(SpanCopyTrans, static_cast<uint32_t>(69 + animationFrame), 45, 30,
                      FramePixels(frames[0]), pitch, height);
}

// Returns false when the drop is refused and nothing was sent; true means only that the message
// went out. The choices are tried in order: into a container under the pointer, onto a matching
// stack, else onto free space.
bool CContainerGump::DropObject(int32_t px, int32_t py) {
    (parent != nullptr ? parent : this)->BringToFront(0);
    DragState& drag = CObjectManager::Drag();
    // Raised after the window, so the carried picture stays above it.
    if (drag.dragGump != nullptr) drag.dragGump->BringToFront(0);
    if (tradeWindow != nullptr && !ownOfferPane) return false;
    CContainerObj* const container = Container();
    if (container == nullptr) return false;
    const int32_t w = drag.dragGump != nullptr ? drag.dragGump->GetWidth() : 0;
    const int32_t h = drag.dragGump != nullptr ? drag.dragGump->GetHeight() : 0;
    CDynamicItem* const target = GetItemAt(px, py);
    MessageBuffer message;
    if (target != nullptr && target->IsContainer()) {
        int32_t l = 0, t = 0, r = 0, b = 0;
        GetContainerItemArea(GetContainerGumpArt(target->GetGraphic()), &l, &t, &r, &b);
        // The carried picture has to fit the inner container's own area. Graphic 3702 has art 61
        // with 108 by 94 pixels, so a picture 110 wide is refused.
        if (r - l < w || b - t < h) return false;
        PacketManager::SendDropItem(message, drag.serial, 0xFFFF, 0xFFFF, 0, target->GetSerial());
        SendOnMainConnection(message);
        return true;
    }
    // The target's own serial is sent as the destination, so the drop is addressed to the stack
    // and not to the surrounding container.
    if (target != nullptr && IsSameStack(*target, drag)) {
        PacketManager::SendDropItem(message, drag.serial, target->GetX(), target->GetY(),
                                    static_cast<int8_t>(target->GetZ()), target->GetSerial());
        SendOnMainConnection(message);
        return true;
    }
    int32_t l = 0, t = 0, r = 0, b = 0;
    GetContainerItemArea(GetContainerGumpArt(container->GetGraphic()), &l, &t, &r, &b);
    // Centres the picture on the pointer, then clamps it. In art 60 a 40 by 30 picture dropped at
    // 180, 70 starts at 160, 55; the right edge pulls x back to 146 and the top pushes y to 65.
    int32_t dx = px - w / 2, dy = py - h / 2;
    if (dx + w > r) dx = r - w;
    if (dy + h > b) dy = b - h;
    // Left and top are applied last, so they win for an oversized picture and keep the values from
    // being negative before the cast to uint16_t.
    dx = std::max(dx, l);
    dy = std::max(dy, t);
    PacketManager::SendDropItem(message, drag.serial, static_cast<uint16_t>(dx), static_cast<uint16_t>(dy), 0,
                                container->GetSerial());
    SendOnMainConnection(message);
    return true;
}

// Both sides must be stackable, have a nonzero amount and agree in graphic and hue. The target's
// tile flags are read at its graphic plus increment, while the comparison uses the plain graphic.
bool IsSameStack(const CObj& target, const DragState& drag) {
    if (target.GetAmount() == 0 || drag.amount == 0) return false;
    const int32_t targetGraphic = int32_t{target.GetGraphic()} + target.GetGraphicIncrement();
    if ((GetItemTileData(targetGraphic).flags & kTileStackable) == 0) return false;
    if ((drag.tileFlags & kTileStackable) == 0) return false;
    return target.GetGraphic() == drag.graphic && target.GetHue() == drag.hue;
}
