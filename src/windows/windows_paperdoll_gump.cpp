// The paperdoll's figure: the layer tables, the rebuild of its frame, hit testing, and the gump
// factory's paperdoll kind.
#include "windows/windows_paperdoll_gump.h"

#include "core/config_file.h"
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "render/render_draw_item.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_drag_gump.h"
#include "windows/windows_object_windows.h"
#include "world/world_defs.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <cstring>

// clang-format off
const std::array<uint8_t, 25> kPaperdollDrawOrder = {
    20, 5, 4, 3, 24, 19, 13, 17, 8, 9, 14, 15, 7, 23, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 25};
// Layer 19 is the only one that moves. In the first order it lies under 13, 17, 8, 9, 14 and 15;
// here it is drawn after them and covers them.
const std::array<uint8_t, 25> kPaperdollAltDrawOrder = {
    20, 5, 4, 3, 24, 13, 17, 8, 9, 14, 15, 19, 7, 23, 22, 12, 10, 11, 16, 18, 6, 1, 2, 21, 25};
// clang-format on

namespace {

constexpr uint32_t kPlayerSheet = 2000, kOtherSheet = 2001, kMinimizedArt = 2030, kProfileIcon = 2002;
constexpr uint32_t kMaleBody = 12, kFemaleBody = 13, kElfOverlay = 50987;
// Worn art is 50000 plus the item's animation number, and a female variant lies 10000 further:
// animation 538 gives 50538, and 60538 for the female figure.
constexpr uint32_t kItemArtBase = 50000, kFemaleArtShift = 10000;
// Redraw adds this offset and GetLayerAt subtracts it, so both must use the same pair or clicks
// miss the drawn items.
constexpr int32_t kFigureX = 8, kFigureY = 19;
constexpr int32_t kTitleFont = 1, kTitleHue = 902, kTitleX = 39, kTitleWidth = 186;
constexpr int32_t kProfileX = 23, kPartyX = 37, kIconY = 196, kMailbagX = 80, kMailbagY = 4;
constexpr int32_t kLayerHair = 11, kLayerBeard = 16, kLayerBackpack = 21, kLayerRobe = 22;
constexpr int32_t kLayerShirt = 13, kLayerArms = 19, kLayerSkirt = 24;
constexpr uint16_t kHoodedRobe = 8270;
constexpr uint16_t kSleevedShirtArt = 538, kLongArmsArt = 528;
constexpr uint16_t kFirstBadArt = 65526;
constexpr uint16_t kElfBody = 987;
// Already a row, not a hue: it goes straight into g_CurrentHueRow without hueRowOf.
constexpr int32_t kElfBodyHueRow = 1001;
constexpr uint8_t kFemaleFlag = 0x02;

// Uses the display graphic, so drawing, hit testing and the choice of draw order agree on one art
// number.
uint16_t gumpIdOf(const CDynamicItem& item) {
    return GetItemTileData(item.GetDisplayGraphic()).animation;
}

// Hues count from 1 and rows from 0; the mask drops the top two bits. Hue 1 gives row 0, hue 1002
// row 1001. Hue 0 would wrap to row 16383, so callers handle it before coming here.
int32_t hueRowOf(uint16_t hue) {
    // The span reads the row through the bounded table, so a row past its end is row 0.
    return (int32_t{hue} - 1) & 0x3FFF;
}

CDynamicItem* worn(const CMobile& mobile, int32_t layer) {
    return mobile.GetLayer(layer);
}

// Zero means no figure, which Redraw takes as "draw only the backpack". The flags decide only for
// body 987; the other four bodies fix the art by themselves.
uint32_t bodyArt(uint16_t body, uint8_t flags) {
    if (body == 400 || body == 402) return kMaleBody;
    if (body == 401 || body == 403) return kFemaleBody;
    if (body == kElfBody) return (flags & kFemaleFlag) != 0 ? kFemaleBody : kMaleBody;
    return 0;
}

} // namespace

// Asks only what else is worn, not whether the layer itself holds an item. Any item on layer 22
// hides 13 and 19, but hair goes only under graphic 8270; layers 3 and 4 go under anything on 24.
bool PaperdollLayerHidden(const CMobile& mobile, int32_t layer) {
    const CDynamicItem* const robe = worn(mobile, kLayerRobe);
    if ((layer == 3 || layer == 4) && worn(mobile, kLayerSkirt) != nullptr) return true;
    if (layer == kLayerHair && robe != nullptr && robe->GetGraphic() == kHoodedRobe) return true;
    return (layer == kLayerShirt || layer == kLayerArms) && robe != nullptr;
}

// One match is enough: art 538 on layer 13 or art 528 on layer 19. The art number is compared, not
// the graphic, so different items sharing that art choose the same order.
const std::array<uint8_t, 25>& PaperdollDrawOrder(const CMobile& mobile) {
    const CDynamicItem* const shirt = worn(mobile, kLayerShirt);
    const CDynamicItem* const arms = worn(mobile, kLayerArms);
    if ((shirt != nullptr && gumpIdOf(*shirt) == kSleevedShirtArt) ||
        (arms != nullptr && gumpIdOf(*arms) == kLongArmsArt))
        return kPaperdollAltDrawOrder;
    return kPaperdollDrawOrder;
}

// The size comes from sheet 2000 even for another mobile's paperdoll. Frame 1, the minimised
// picture, is painted once here; frame 0 stays unpainted until the first Draw, because needsRedraw
// starts out true.
CPaperdollGump::CPaperdollGump(int32_t x_, int32_t y_, CGump*, CObj* owner_, int32_t, int32_t, int32_t,
                               const char* title_, uint8_t flags)
    : CGump(x_, y_, 0, owner_, 2, GumpArt::Width(kPlayerSheet), GumpArt::Height(kPlayerSheet)) {
    debugName = "paperdoll gump";
    if (g_ConfigOptions.enableMessenger) mailbagArt = 4001;
    isPlayer = owner != nullptr && static_cast<const void*>(owner) == g_pPlayerObject.get();
    artId = static_cast<int32_t>(kPlayerSheet);
    GumpArt::GetSize(kMinimizedArt, &minimizedWidth, &minimizedHeight);
    AllocateFrame(0, "framedata for CPaperdollGump");
    if (uint16_t* frame = AllocateFrame(1, "framedata for CPaperdollGump"))
        GumpArt::Draw(SpanCopyTrans, kMinimizedArt, 0, 0, FramePixels(frame), pitch, height);
    if (title_ != nullptr) {
        // A longer title is cut so that the field always ends in its terminator.
        std::strncpy(title, title_, sizeof(title) - 1);
        title[sizeof(title) - 1] = '\0';
    }
    addButtons(flags);
    // Only the player's paperdoll is saved, so only it takes the saved place.
    DesktopPendingRow row;
    // isPlayer is tested first, so another mobile's paperdoll never asks for the saved row. The
    // row is read only after the call has filled it.
    if (isPlayer && IsDesktopPending() && TakeDesktopPendingRow(DSK_PAPERDOLL, &row)) {
        placedByDesktop = true;
        if (row.minimised) Minimize();
        SetPosition(row.x, row.y);
    }
}

// Others may still point at this window: barks anchored to it are deleted, and a drag picture
// highlighting it forgets it, so neither is left with a dangling pointer.
CPaperdollGump::~CPaperdollGump() {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        // Read before the delete, since g may be gone afterwards.
        CGump* const next = g->next;
        if (g->IsBark() && static_cast<CBarkGump*>(g)->anchorGump == this) delete g;
        g = next;
    }
    CGump* const drag = CObjectManager::Drag().dragGump;
    if (drag != nullptr && VH_GUMP_VALID(drag) && drag->IsDragGump() &&
        static_cast<CDragGump*>(drag)->highlightedPaperdoll == this)
        static_cast<CDragGump*>(drag)->highlightedPaperdoll = nullptr;
}

CMobile* CPaperdollGump::Mobile() const {
    // The player is kept apart from the object list.
    if (owner != nullptr && static_cast<const void*>(owner) == g_pPlayerObject.get())
        return g_pPlayerObject.get();
    // The owner may already be destroyed, so the object list is asked about the pointer before
    // IsMobile is called through it.
    if (owner == nullptr || !CObjectManager::IsLiveObject(owner) || !owner->IsMobile()) return nullptr;
    return static_cast<CMobile*>(owner);
}

int32_t CPaperdollGump::GetLayerAt(int32_t px, int32_t py, bool includeBackpack) {
    const CMobile* const mobile = Mobile();
    if (minimized != 0 || mobile == nullptr || px < kFigureX || py < kFigureY) return -1;
    // Walking the order backwards goes from the topmost layer down, so the first opaque pixel
    // belongs to the item in front.
    for (auto it = kPaperdollAltDrawOrder.rbegin(); it != kPaperdollAltDrawOrder.rend(); ++it) {
        const int32_t layer = *it;
        if (layer == kLayerHair || layer == kLayerBeard) continue;
        if (layer == kLayerBackpack && !includeBackpack) continue;
        const CDynamicItem* const item = worn(*mobile, layer);
        if (item == nullptr) continue;
        const uint16_t g = gumpIdOf(*item);
        if (g < 1 || g >= kFirstBadArt) continue;
        // The window point becomes an art point: (50, 60) reads pixel (42, 41). A zero pixel is
        // transparent and lets the search go on to the layer below.
        if (GumpArt::GetPixel(kItemArtBase + g, px - kFigureX, py - kFigureY) != 0) return layer;
    }
    return -1;
}

// Paints from back to front: sheet, title, icons, body, then the worn layers. Without a live
// mobile it stops after the title, leaving an empty sheet.
void CPaperdollGump::Redraw() {
    if (frames == nullptr || frames[0] == nullptr) return;
    uint16_t* const pixels = FramePixels(frames[0]);
    // Zero is the transparent pixel, and IsPointInGump relies on it to tell which points lie
    // outside the window's shape.
    std::fill_n(pixels, static_cast<size_t>(pitch) * static_cast<size_t>(height), uint16_t{0});
    const auto draw = [&](SpanFunction span, uint32_t art, int32_t ax, int32_t ay) {
        GumpArt::Draw(span, art, ax, ay, pixels, pitch, height);
    };
    const auto drawHued = [&](uint32_t art, uint16_t hue, bool partial) {
        if (hue < 1) return draw(SpanCopyTrans, art, kFigureX, kFigureY);
        // The hue spans take their row from this global, so it must be set before the draw call.
        g_CurrentHueRow = hueRowOf(hue);
        draw(partial ? SpanPartialHueTrans : SpanHueTrans, art, kFigureX, kFigureY);
    };
    CMobile* const mobile = Mobile();
    draw(SpanCopyTrans, isPlayer ? kPlayerSheet : kOtherSheet, 0, 0);
    const plat::Rect titleClip{kTitleX, 0, kTitleX + kTitleWidth, height};
    FontManager::DrawStringBufEllips(kTitleX, isPlayer ? 264 : 263, kTitleFont, kTitleHue, title, pixels,
                                     pitch, titleClip);
    if (mobile == nullptr) return;
    draw(SpanCopyTrans, kProfileIcon, kProfileX, kIconY);
    if (isPlayer) draw(SpanCopyTrans, kProfileIcon, kPartyX, kIconY);
    if (isPlayer && mailbagArt != 0)
        draw(SpanCopyTrans, static_cast<uint32_t>(mailbagArt), kMailbagX, kMailbagY);

    uint16_t body = mobile->GetBody();
    uint16_t bodyHue = mobile->GetHue();
    if (const DefTable* remap = DefManager::Table(kDefBody); remap != nullptr && remap->Contains(body)) {
        // The table's hue only fills in for a mobile without one of its own, and it must be
        // fetched before body is overwritten on the next line.
        if (bodyHue == 0) bodyHue = static_cast<uint16_t>(remap->GetValue(body));
        body = remap->Lookup(body, mobile->GetSerial());
    }
    const uint32_t figure = bodyArt(body, mobile->GetStatusFlags());
    if (figure != 0) {
        if (body == kElfBody) {
            g_CurrentHueRow = kElfBodyHueRow;
            draw(bodyHue == 0 ? SpanCopyTrans : SpanPartialHueTrans, figure, kFigureX, kFigureY);
            // The overlay takes the mobile's own hue, not one supplied by the body table.
            drawHued(kElfOverlay, mobile->GetHue(), true);
        } else {
            drawHued(figure, bodyHue, true);
        }
    }
    const DragState& drag = CObjectManager::Drag();
    for (const uint8_t layer : PaperdollDrawOrder(*mobile)) {
        // Another body draws nothing but its backpack.
        if (figure == 0 && layer != kLayerBackpack) continue;
        const CDynamicItem* const item = worn(*mobile, layer);
        if (item == nullptr) {
            // An empty layer is drawn only as a preview of the dragged item, and only while that
            // layer is highlighted and the mailbag is not pressed.
            if (layer != highlightedLayer || mailbagPressed || !showsDraggedItem) continue;
            const ItemTileData& data = GetItemTileData(drag.displayGraphic);
            const uint32_t art = kItemArtBase + data.animation;
            if (drag.drawHue == 0) {
                draw(SpanTranslucentTrans, art, kFigureX, kFigureY);
                continue;
            }
            g_CurrentHueRow = hueRowOf(drag.drawHue);
            draw((data.flags & kTilePartialHue) != 0 ? SpanPartialHueTranslucentTrans
                                                     : SpanHueTranslucentTrans,
                 art, kFigureX, kFigureY);
            continue;
        }
        if (PaperdollLayerHidden(*mobile, layer)) continue;
        uint32_t art = kItemArtBase + gumpIdOf(*item);
        // A width above zero shows that the female variant exists; otherwise the common art is
        // kept.
        if (figure == kFemaleBody && GumpArt::Width(art + kFemaleArtShift) > 0) art += kFemaleArtShift;
        drawHued(art, item->GetDrawHue(), (item->GetTileFlags() & kTilePartialHue) != 0);
    }
    ResetSpanState();
    mobile->Invalidate();
}

void CPaperdollGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    if (needsRedraw) {
        // Cleared before the rebuild, so a request raised during it survives to the next Draw. A
        // hidden window returns earlier and keeps its flag.
        needsRedraw = false;
        Redraw();
    }
    currentFrame = minimized != 0 ? 1 : 0;
    CGump::Draw(clip);
}

bool CPaperdollGump::IsPointInGump(int32_t px, int32_t py) {
    const uint16_t* frame = CurrentFrame();
    if (frame == nullptr || px < 0 || py < 0 || px >= ShownWidth() || py >= ShownHeight()) return false;
    // Rows are pitch pixels apart, not width, and the bounds test above keeps the index inside the
    // frame.
    return FramePixels(
               frame)[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] != 0;
}

// Compares addresses only and never reads the mobile, so it also works for one being destroyed.
// Passing null would match a paperdoll whose owner was cleared.
CPaperdollGump* FindPaperdoll(const CObj* mobile) {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsPaperdollGump() && g->owner == mobile) return static_cast<CPaperdollGump*>(g);
    return nullptr;
}

void ClosePaperdollsOf(const CObj* mobile) {
    if (mobile == nullptr) return;
    // Searches from the top again after each delete, because the destructor may also remove barks
    // from the same list.
    while (CPaperdollGump* doll = FindPaperdoll(mobile)) {
        // The mobile is half gone: nothing may read it again.
        doll->owner = nullptr;
        delete doll;
    }
}

void ObjectWindows::WornItemsChanged(CMobile& mobile) {
    // Only marks the windows; however many items change before the next Draw, frame 0 is rebuilt
    // once.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g->IsPaperdollGump() && g->owner == &mobile) static_cast<CPaperdollGump*>(g)->SetNeedsRedraw();
}

namespace {

CGump* makePaperdoll(const CGumpManager::GumpOpenRequest& request) {
    CObj* const object = request.object;
    if (object == nullptr || !object->IsMobile()) return nullptr;
    // The name need only last for this call, as the constructor copies up to 59 characters into
    // its own title field.
    return new CPaperdollGump(request.x, request.y, nullptr, object, 2, 0, 0, object->GetName().c_str(), 0);
}

} // namespace

void InstallPaperdollWindows() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Paperdoll, makePaperdoll);
}
