// The draw manager's state, the window of the draw map that follows the player with its purges,
// the draw pass over one rectangle, and the walks that dirty or re-file items.
#include "scene/scene_draw_manager.h"

#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "render/render_dirty_rect.h"
#include "render/render_dirty_rect_state.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_draw_map_change.h"
#include "render/render_graphic_manager.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "render/render_view.h"
#include "scene/scene_circle_trans.h"
#include "scene/scene_services.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr DrawManager::VisibleOrder kVisibleOrder = DrawManager::BuildVisibleOrder();
static_assert(kVisibleOrder[0] == 30 * 64 + 1, "the back-most cell is (1, 30)");
static_assert(kVisibleOrder[DrawManager::kVisibleCells - 1] == 34 * 64 + 63, "the front-most is (63, 34)");

constexpr int32_t kWindow = 64;
constexpr int32_t kHalfWindow = 32;
constexpr int32_t kNoCorner = -128;
constexpr int32_t kNoRoofCut = 127;

struct DrawManagerState {
    int32_t ringBaseX = 0;
    int32_t ringBaseY = 0;
    int32_t lastCornerX = kNoCorner;
    int32_t lastCornerY = kNoCorner;
    uint32_t zClipOn = 0;
    int32_t zClipLevel = 0;
    int32_t roofCut = kNoRoofCut;
};
DrawManagerState g_DrawState;

// Inclusive edges: an item that only touches the rectangle is still drawn.
bool touches(const plat::Rect& item, const plat::Rect& r) {
    return item.top <= r.bottom && item.bottom >= r.top && item.left <= r.right && item.right >= r.left;
}

template <class Visit> void forEachCell(Visit visit) {
    for (auto& cells : DrawMapThingie::table) {
        for (CDrawItem*& head : cells) visit(head);
    }
}

void prefetchItem(const CDrawItem* item) {
    if (item == nullptr) return;
    // An object's test and draw read all of its four lines (the link and rectangle, the graphic, its
    // increment and hue); a land tile has two, and the rest is only a wasted fetch.
    const auto at = reinterpret_cast<uintptr_t>(item);
    for (uintptr_t line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(at + 64 * line));
}

CDrawItem* visibleCell(int32_t entry) {
    return DrawMapThingie::Head(g_DrawState.ringBaseX + entry, g_DrawState.ringBaseY + (entry >> 6));
}

// Every item of the visible cells, back to front.
template <class Visit> void forEachVisibleItem(Visit visit) {
    for (const int32_t e : kVisibleOrder) {
        for (CDrawItem* item = visibleCell(e); item != nullptr; item = item->GetNext()) visit(item);
    }
}

// The items touching a world rectangle, back to front; during a redraw pass only in the cells whose
// items can touch it. A cell whose box does not touch the rectangle is passed by without loading
// one of its items: they lie scattered over the heap, and most cells of the window are off screen.
// Each cell is tested when its turn comes, as a visit may file or move items; the cells found
// beforehand only say which heads to ask for two cells ahead, and each next item is asked for while
// this one is drawn (a prefetch never faults; the link is still read after the visit).
template <class Visit> void forEachVisibleItemTouching(const plat::Rect& world, Visit visit) {
    std::span<const uint16_t> passCells;
    const bool culled = PassCellsTouching(world, &passCells);
    const size_t n = culled ? passCells.size() : kVisibleOrder.size();
    const auto entryAt = [&](size_t i) -> int32_t {
        return culled ? kVisibleOrder[passCells[i]] : kVisibleOrder[i];
    };
    const auto touching = [&](int32_t cellX, int32_t cellY) {
        return DrawMapThingie::Head(cellX, cellY) != nullptr &&
               touches(DrawMapThingie::Bounds(cellX, cellY), world);
    };
    // Positions in the list of cells above: most cells hold a land tile and a static or two, too
    // little work to hide one load behind.
    constexpr size_t kCellsAhead = 2;
    std::array<uint16_t, DrawManager::kVisibleCells> ahead;
    size_t aheadCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t entry = entryAt(i);
        if (touching(g_DrawState.ringBaseX + entry, g_DrawState.ringBaseY + (entry >> 6)))
            ahead[aheadCount++] = static_cast<uint16_t>(i);
    }
    for (size_t k = 0; k < kCellsAhead && k < aheadCount; ++k) prefetchItem(visibleCell(entryAt(ahead[k])));
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t entry = entryAt(i);
        const int32_t cellX = g_DrawState.ringBaseX + entry, cellY = g_DrawState.ringBaseY + (entry >> 6);
        if (!touching(cellX, cellY)) continue;
        while (next < aheadCount && ahead[next] <= i) ++next;
        if (next + kCellsAhead - 1 < aheadCount)
            prefetchItem(visibleCell(entryAt(ahead[next + kCellsAhead - 1])));
        CDrawItem* item = DrawMapThingie::Head(cellX, cellY);
        // While nothing is filed, unlinked or given a rectangle, the rectangles read are all the
        // cell's, and the box may shrink to them.
        const uint64_t changes = DrawMapThingie::ChangeCount(), growths = DrawMapThingie::BoundsGrowths();
        plat::Rect exact = item->GetRect();
        for (; item != nullptr; item = item->GetNext()) {
            prefetchItem(item->GetNext());
            const plat::Rect& r = item->GetRect();
            plat::Enclose(&exact, r);
            if (touches(r, world)) visit(item);
        }
        if (DrawMapThingie::ChangeCount() == changes && DrawMapThingie::BoundsGrowths() == growths)
            DrawMapThingie::NarrowBounds(cellX, cellY, exact);
    }
}

bool isFoliage(const CDrawItem* item) {
    return item->IsObj() && (item->GetTileFlags() & kTileFoliage) != 0;
}

// Hidden foliage shows see-through: its tile data row is translucent for the one draw.
void drawSeeThrough(CDrawItem* item, const plat::Rect& clip) {
    const auto* obj = static_cast<const CObj*>(item);
    ItemTileData* row = GetItemTileDataForUpdate(obj->GetGraphic() + obj->GetGraphicIncrement());
    if (row == nullptr) {
        item->Draw(clip);
        return;
    }
    struct Restore {
        ItemTileData* row;
        uint32_t flags;
        ~Restore() { row->flags = flags; }
    } restore{row, row->flags};
    row->flags |= kTileTranslucent;
    item->Draw(clip);
}

void drawPiece(const RingView& view, const plat::Rect& piece) {
    if (piece.right <= piece.left || piece.bottom <= piece.top) return;
    if (view.pixels != nullptr) SetDrawTarget(view.pixels, view.pitch, RingIndexOffset(view, piece));
    if (g_DrawState.zClipOn != 0) ClearRingRect(view, piece);
    if (view.pixels == nullptr) return;
    const int32_t sx = RenderView::GetScrollX(), sy = RenderView::GetScrollY();
    const plat::Rect world{piece.left + sx, piece.top + sy, piece.right + sx, piece.bottom + sy};
    forEachVisibleItemTouching(world, [&](CDrawItem* item) {
        if (!item->IsHidden()) {
            item->Draw(piece);
        } else if (isFoliage(item)) {
            drawSeeThrough(item, piece);
        }
    });
}

void purgeColumn(int32_t column) {
    for (int32_t cellY = 0; cellY < kWindow; ++cellY) DrawManager::PurgeCell(column, cellY);
}

void purgeRow(int32_t row) {
    for (int32_t cellX = 0; cellX < kWindow; ++cellX) DrawManager::PurgeCell(cellX, row);
}

bool isPartyMember(const CDrawItem* item) {
    return SceneIsPartyMember(static_cast<const CDynamicItem*>(item)->GetSerial());
}

} // namespace

namespace DrawManager {

std::span<const int32_t, kVisibleCells> GetVisibleOrder() {
    return kVisibleOrder;
}

void ClearMap() {
    forEachCell([](CDrawItem*& head) { head = nullptr; });
    DrawMapThingie::ClearKeyGroups();
    g_DrawState.ringBaseX = 0;
    g_DrawState.ringBaseY = 0;
    g_DrawState.lastCornerX = kNoCorner;
    g_DrawState.lastCornerY = kNoCorner;
}

void startup() {
    VHReport::message("DrawManager::startup: begin.\n");
    g_DrawState.zClipOn = 0;
    // Before the configuration is read, whose keys move and size the circle.
    CircleTrans::Init();
}

int32_t GetRingBaseX() {
    return g_DrawState.ringBaseX;
}
int32_t GetRingBaseY() {
    return g_DrawState.ringBaseY;
}
// The kit's blitters read the offset too: it is kept beside them.
int32_t GetScrollX() {
    return RenderView::GetScrollX();
}
int32_t GetScrollY() {
    return RenderView::GetScrollY();
}
void SetScroll(int32_t x, int32_t y) {
    RenderView::SetScroll(x, y);
}
bool IsZClipOn() {
    return g_DrawState.zClipOn != 0;
}
int32_t GetZClipLevel() {
    return g_DrawState.zClipLevel;
}
void SetZClip(bool on, int32_t level) {
    g_DrawState.zClipOn = on ? 1 : 0;
    g_DrawState.zClipLevel = level;
}
int32_t GetRoofCut() {
    return g_DrawState.roofCut;
}
void SetRoofCut(int32_t z) {
    g_DrawState.roofCut = z;
}

void Recentre() {
    const MapManager::PlayerPosition& player = MapManager::GetPlayerPosition();
    const int32_t nx = player.x - kHalfWindow, ny = player.y - kHalfWindow;
    int32_t ox = g_DrawState.lastCornerX, oy = g_DrawState.lastCornerY;
    if (nx == ox && ny == oy) return;
    // Across the wrap seam the old corner is taken to the side the new one is on.
    const int32_t wrapW = MapManager::GetWrapWidth(), wrapH = MapManager::GetWrapHeight();
    if (ox + kHalfWindow < wrapW) {
        if (ox >= wrapW - kWindow && nx < 0) {
            ox -= wrapW;
        } else if (ox < 0 && nx > wrapW - kWindow) {
            ox += wrapW;
        }
        if (oy >= wrapH - kWindow && ny < 0) {
            oy -= wrapH;
        } else if (oy < 0 && ny > wrapH - kWindow) {
            oy += wrapH;
        }
    }
    const int32_t dx = nx - ox, dy = ny - oy;
    if (std::abs(dx) >= kWindow || std::abs(dy) >= kWindow) {
        PurgeAll();
    } else {
        for (int32_t c = std::min(ox, nx); c < std::max(ox, nx); ++c) purgeColumn(c);
        for (int32_t r = std::min(oy, ny); r < std::max(oy, ny); ++r) purgeRow(r);
    }
    g_DrawState.lastCornerX = nx;
    g_DrawState.lastCornerY = ny;
    g_DrawState.ringBaseX = nx & DrawMapThingie::kCellMask;
    g_DrawState.ringBaseY = ny & DrawMapThingie::kCellMask;
}

void PurgeCell(int32_t cellX, int32_t cellY) {
    CDrawItem*& head = DrawMapThingie::Head(cellX, cellY);
    // Taken out first, then let go: releasing one item may delete another of the same cell (a
    // creature's own band), so each is checked to be alive before it is touched.
    std::vector<CDrawItem*> purged;
    for (CDrawItem* item = head; item != nullptr;) {
        CDrawItem* const after = item->GetNext();
        if (item->IsDynamic() || item->IsLandTile()) {
            item->DetachSilently(head);
            purged.push_back(item);
        }
        item = after;
    }
    CDrawItem* player = nullptr;
    for (CDrawItem* item : purged) {
        if (!PointerRegistry::IsLivePtr(item) || item->IsLinked()) continue;
        if (item->IsPlayer()) {
            player = item;
            InvalidateAll();
        } else if (!item->IsMobile() || !isPartyMember(item)) {
            item->Release();
        }
    }
    if (player != nullptr) player->AddToDrawList();
}

void PurgeAll() {
    for (int32_t cellY = 0; cellY < kWindow; ++cellY) {
        for (int32_t cellX = 0; cellX < kWindow; ++cellX) PurgeCell(cellX, cellY);
    }
}

// No background image is ever loaded, so dropping it leaves only the game view to clear.
void ClearBackground() {
    CApp::ClearScreenRing();
}

void DrawRect(const plat::Rect& rect) {
    const RingView view = CurrentRingView();
    const plat::Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, view.width),
                       std::min(rect.bottom, view.viewHeight)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    SplitAtRingWrap(view, r, [&view](const plat::Rect& piece) { drawPiece(view, piece); });
}

void DirtyRangeChanges(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                       int32_t newRange, int force) {
    const int32_t sx = RenderView::GetScrollX(), sy = RenderView::GetScrollY();
    const plat::Rect world{sx, sy, sx + GraphicManager::GetScreenWidth(),
                           sy + GraphicManager::GetScreenHeight()};
    forEachVisibleItemTouching(world, [&](const CDrawItem* item) {
        if (item->IsHidden() && !isFoliage(item)) return;
        const bool before = item->InRange(oldRange, oldX, oldY);
        const bool after = item->InRange(newRange, newX, newY);
        if (before != after || (force != 0 && !after)) Invalidate(item);
    });
}

CDrawItem* GetCellTail(int32_t x, int32_t y) {
    CDrawItem* tail = DrawMapThingie::Head(x, y);
    while (tail != nullptr && tail->GetNext() != nullptr) tail = tail->GetNext();
    return tail;
}

void DirtyLandByArt(uint16_t artId) {
    forEachCell([artId](CDrawItem* head) {
        for (const CDrawItem* item = head; item != nullptr; item = item->GetNext()) {
            if (item->IsLandTile() &&
                ((MapManager::GetLandTileId(item->GetX(), item->GetY()) ^ artId) & 0x7FFF) == 0)
                Invalidate(item);
        }
    });
}

void ReAddByGraphic(uint16_t graphic) {
    // Collected first: re-filing moves items between and within cells.
    std::vector<CObj*> found;
    forEachCell([&found, graphic](CDrawItem* head) {
        for (CDrawItem* item = head; item != nullptr; item = item->GetNext()) {
            if (!item->IsObj() || item->IsMobile()) continue;
            auto* obj = static_cast<CObj*>(item);
            if (obj->GetGraphic() + obj->GetGraphicIncrement() == graphic) found.push_back(obj);
        }
    });
    for (CObj* obj : found) {
        obj->RemoveFromDrawList();
        obj->AddToDrawList();
    }
}

} // namespace DrawManager

void ResetDrawMapForTests() {
    DrawManager::ClearMap();
    g_DrawState = DrawManagerState{};
    DrawManager::SetScroll(0, 0);
    EndRedrawPass();
    ResetDirtyRectsForTests();
}
