// The roof cut, its flood fill over the roof tiles and the hiding rules.
#include "scene/scene_roof.h"

#include "core/version_text.h"
#include "render/render_dirty_rect.h"
#include "render/render_draw_item.h"
#include "scene/scene_draw_manager.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Tiles with this flag neither cut a roof nor carry one.
constexpr uint32_t kTileThin = 0x4;

// Indexed by the low six bits of each coordinate, so tiles 64 apart share a cell: x 70 uses column
// 6, and x -1 uses column 63.
std::array<std::array<uint8_t, 64>, 64> g_RoofVisited{};
// The lowest roof height the last ComputeRoofCut found, before the minimum above the player is
// applied; kNoRoof when there was none.
int32_t g_RoofFill = kNoRoof;
// Set while the roof computation asks foliage afresh; otherwise drawing reads the stored answer.
uint32_t g_FoliageRefresh = 0;

bool isRoof(uint32_t flags) {
    return (flags & kTileRoof) != 0;
}

bool isWorldItem(const CDrawItem& item) {
    return !item.IsLandTile() && !item.IsStretchedLand() && !item.IsMobile();
}

// Takes the first roof tile less than 7 from the reference height: for 20, one at 14 to 26.
const CDrawItem* roofTileAt(int32_t x, int32_t y, int32_t referenceZ) {
    for (const CDrawItem* item = DrawMapThingie::Head(x, y); item != nullptr; item = item->GetNext()) {
        if (item->IsObj() && !item->IsMobile() && isRoof(item->GetTileFlags()) &&
            std::abs(item->GetZ() - referenceZ) < 7)
            return item;
    }
    return nullptr;
}

// One cell of the fill: the height of the roof tile found there, and the neighbour to try next, 0
// to 3, with 4 meaning all are done.
struct FillFrame {
    int32_t x, y, z;
    int next;
};

constexpr std::array<std::array<int32_t, 2>, 4> kNeighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Marks the cell; the roof tile found there, or null.
const CDrawItem* visit(int32_t x, int32_t y, int32_t referenceZ) {
    uint8_t& seen = g_RoofVisited[static_cast<size_t>(y & 63)][static_cast<size_t>(x & 63)];
    // A cell is marked even if no roof is found in it, so it is not tried again from another side.
    // With 4096 cells in all, this also guarantees that the fill ends.
    if (seen != 0) return nullptr;
    seen = 1;
    return roofTileAt(x, y, referenceZ);
}

// Looks back through the items filed before this one for land that reaches the level. Objects ask
// with orEqual and mobiles without: at level 20, land at 20 hides an object but not a mobile.
bool landBeforeReaches(const CDrawItem& item, int32_t level, bool orEqual) {
    for (const CDrawItem* p = item.GetPrev(); p != nullptr; p = p->GetPrev()) {
        if (!p->IsLandTile()) continue;
        if (orEqual ? p->GetZ() >= level : p->GetZ() > level) return true;
    }
    return false;
}

// An inclusive range of graphics that are parts of one plant. The difference between two numbers
// serves as the distance between the parts.
struct FoliageGroup {
    uint16_t first, last;
};
constexpr std::array<FoliageGroup, 9> kFoliageGroups{{{0xD45, 0xD4C},
                                                      {0xD4D, 0xD53},
                                                      {0xD5C, 0xD62},
                                                      {0xD63, 0xD69},
                                                      {0xD73, 0xD79},
                                                      {0xD7A, 0xD7F},
                                                      {0xD87, 0xD8B},
                                                      {0xD8C, 0xD90},
                                                      {0x12BE, 0x12C7}}};

const FoliageGroup* groupOf(uint16_t graphic) {
    for (const FoliageGroup& g : kFoliageGroups)
        if (graphic >= g.first && graphic <= g.last) return &g;
    return nullptr;
}

// Every item that can cover is filed with a key of at most one below its height, so the walk starts
// at that key instead of the cell's head.
bool hasCover(int32_t x, int32_t y, int32_t aboveZ) {
    for (const CDrawItem* item = DrawMapThingie::FirstFrom(x, y, aboveZ - 1); item != nullptr;
         item = item->GetNext()) {
        // Mobiles are passed over before IsHidden is asked, so the cover test of one mobile never
        // leads into that of another. An item that is itself hidden, such as a roof already cut
        // away, covers nothing.
        if (item->GetZ() < aboveZ || item->IsMobile() || item->IsLandTile() || item->IsBigMobComponent() ||
            item->IsHidden())
            continue;
        if ((item->GetTileFlags() & (kTileRoof | kTileSurface)) != 0) return true;
    }
    return false;
}

} // namespace

// Needed before each separate fill: with its starting cell still marked, FloodFillRoof would stop
// at once and return lowest unchanged.
void ClearRoofVisited() {
    g_RoofVisited = {};
}

int32_t GetRoofFill() {
    return g_RoofFill;
}

// Depth first in the order left, right, up, down, as a recursion would go, on a stack of its own:
// a roof of a thousand tiles must not run out of call stack.
int32_t FloodFillRoof(int32_t lowest, int32_t x, int32_t y, int32_t referenceZ) {
    const CDrawItem* first = visit(x, y, referenceZ);
    if (first == nullptr) return lowest;
    lowest = std::min<int32_t>(lowest, first->GetZ());
    std::vector<FillFrame> stack{{x, y, first->GetZ(), 0}};
    while (!stack.empty()) {
        // The reference is good only until the push_back below, which may move the stack's
        // storage; nothing reads it after that.
        FillFrame& top = stack.back();
        if (top.next == 4) {
            stack.pop_back();
            continue;
        }
        const auto& n = kNeighbours[static_cast<size_t>(top.next++)];
        const int32_t nx = top.x + n[0], ny = top.y + n[1];
        // Compared with the height of the cell being left, not of the start, so the fill can
        // follow a slope: heights 20, 26 and 32 join up, though 32 is 12 above the first.
        const CDrawItem* found = visit(nx, ny, top.z);
        if (found == nullptr) continue;
        lowest = std::min<int32_t>(lowest, found->GetZ());
        stack.push_back({nx, ny, found->GetZ(), 0});
    }
    return lowest;
}

namespace {

// Trees whose answer changed are drawn again, see-through or solid.
void refreshFoliage() {
    // While this is set, IsHidden works out the answer for foliage and stores it; it must go back
    // to 0, or each draw would repeat the whole search.
    g_FoliageRefresh = 1;
    for (CObj* obj = CObjectManager::FoliageListHead(); obj != nullptr; obj = obj->foliage.next) {
        if (!obj->IsLinked()) continue;
        // Has to be read before IsHidden, which may overwrite the stored answer.
        const bool before = obj->GetFoliageHidden() != 0;
        if (obj->IsHidden() != before) obj->Invalidate();
    }
    g_FoliageRefresh = 0;
}

} // namespace

namespace DrawManager {

// Takes the cut from the lowest ceiling above the player's tile, then looks for a lower sloping
// roof one tile down the diagonal and follows it to its lowest edge. Needs the player's current
// position, and redraws the whole view only if the cut or the fill changed.
void ComputeRoofCut() {
    const int32_t oldCut = GetRoofCut();
    const int32_t oldFill = g_RoofFill;
    int32_t cut = kNoRoof;
    g_RoofFill = kNoRoof;
    SetRoofCut(kNoRoof);
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr || !player->IsLinked()) {
        // Without a player there is no cut; the view is redrawn only if the last computation had
        // left one.
        if (oldCut != kNoRoof || oldFill != kNoRoof) InvalidateAll();
        return;
    }
    const int32_t px = player->GetX(), py = player->GetY(), pz = player->GetZ();
    for (const CDrawItem* item = DrawMapThingie::Head(px, py); item != nullptr; item = item->GetNext()) {
        if (!isWorldItem(*item) || item->GetZ() <= pz + 14 || item->GetZ() >= cut) continue;
        const uint32_t flags = item->GetTileFlags();
        if ((flags & (kTileFoliage | kTileThin)) != 0) continue;
        // A roof tile counts here only if it is a surface too; plain roof tiles are left to the
        // second walk. For a player at height 0 with floors at 20 and 40, the cut becomes 20.
        if (!isRoof(flags) || (flags & kTileSurface) != 0) cut = item->GetZ();
    }
    g_RoofFill = cut;
    for (const CDrawItem* item = DrawMapThingie::Head(px + 1, py + 1); item != nullptr;
         item = item->GetNext()) {
        if (!isWorldItem(*item) || item->GetZ() <= pz + 14 || item->GetZ() >= cut) continue;
        const uint32_t flags = item->GetTileFlags();
        if ((flags & (kTileSurface | kTileThin)) != 0 || !isRoof(flags)) continue;
        cut = item->GetZ();
        // Each lower roof found starts a fill of its own, and its result replaces the one before.
        ClearRoofVisited();
        g_RoofFill = FloodFillRoof(item->GetZ(), item->GetX(), item->GetY(), item->GetZ());
    }
    // Set before the foliage is refreshed, because the hiding rule reads the cut.
    SetRoofCut(cut);
    refreshFoliage();
    // The fill may run down to the eaves, so the cut is kept at least 16 above the player: at
    // height 0, a lowest roof of 12 gives 16, and one of 20 gives 20.
    cut = std::max(g_RoofFill, pz + 16);
    SetRoofCut(cut);
    if (cut != oldCut || g_RoofFill != oldFill) InvalidateAll();
}

} // namespace DrawManager

bool IsFoliageCoveringPlayer(const CObj& foliage) {
    const CPlayerMobile* player = g_pPlayerObject.get();
    if (player == nullptr) return false;
    const plat::Rect& pr = player->GetRect();
    const int32_t playerSum = player->GetX() + player->GetY();
    const int32_t ownSum = foliage.GetX() + foliage.GetY();
    const FoliageGroup* group = groupOf(foliage.GetGraphic());
    // Foliage outside the groups is judged alone: it must overlap the player on screen and stand
    // in front, that is, have the larger sum of x and y.
    if (group == nullptr) return RectsIntersect(pr, foliage.GetRect()) != 0 && playerSum < ownSum;
    // A part of the group that covers the player hides every part on its anti-diagonal.
    const MapManager::Position own{foliage.GetX(), foliage.GetY(), 0};
    for (const CObj* part = CObjectManager::FoliageListHead(); part != nullptr; part = part->foliage.next) {
        if (!part->IsLinked()) continue;
        const uint16_t g = part->GetGraphic();
        if (g < group->first || g > group->last) continue;
        const int32_t sum = part->GetX() + part->GetY();
        if (sum <= playerSum || sum != ownSum || RectsIntersect(pr, part->GetRect()) == 0) continue;
        const int32_t distance = MapManager::GetDistance(own, {part->GetX(), part->GetY(), 0});
        // Tells parts of this plant from those of another of the same kind: graphics 0xD46 and
        // 0xD48 belong together only at a distance of 2. The foliage itself passes with 0 and 0.
        if (distance == std::abs(int32_t{g} - int32_t{foliage.GetGraphic()})) return true;
    }
    return false;
}

bool IsObjHiddenByView(const CObj& obj) {
    // Without a player there is nothing to judge the view by, so every object counts as hidden.
    if (!obj.IsLinked() || g_pPlayerObject == nullptr) return true;
    if (DrawManager::IsZClipOn()) {
        const int32_t level = DrawManager::GetZClipLevel();
        if (landBeforeReaches(obj, level, true) || obj.GetZ() >= level) return true;
    }
    const uint32_t flags = obj.GetTileFlags();
    const int32_t cut = DrawManager::GetRoofCut();
    // Once there is a cut, roof tiles go at any height; other objects go only at or above it.
    if ((isRoof(flags) && cut != kNoRoof) || obj.GetZ() >= cut) return true;
    if ((flags & kTileNoDraw) != 0 && !IsPrivilegedClient()) return true;
    // Foliage hidden by an earlier rule has returned already, so its stored answer is left alone.
    if ((flags & kTileFoliage) == 0) return false;
    if (g_FoliageRefresh == 0) return obj.GetFoliageHidden() != 0;
    const bool covering = IsFoliageCoveringPlayer(obj);
    // The answer is a cache of the object's, kept for the draws until the next computation.
    const_cast<CObj&>(obj).SetFoliageHidden(covering ? 1 : 0);
    return covering;
}

bool IsMobileHiddenByView(const CMobile& mobile) {
    if (!mobile.IsLinked() || mobile.GetZ() >= DrawManager::GetRoofCut()) return true;
    if (DrawManager::IsZClipOn() && landBeforeReaches(mobile, DrawManager::GetZClipLevel(), false))
        return true;
    const int32_t x = mobile.GetX(), y = mobile.GetY(), above = mobile.GetZ() + 20;
    // All five tiles must be covered at 20 or more above the mobile. One open tile is enough to
    // keep it shown, so a mobile near the edge of a roof stays visible.
    return hasCover(x, y, above) && hasCover(x + 1, y + 1, above) && hasCover(x + 1, y, above) &&
           hasCover(x, y + 1, above) && hasCover(x + 2, y + 2, above);
}

bool CObj::IsHidden() const {
    return IsObjHiddenByView(*this);
}

bool CMobile::IsHidden() const {
    return IsMobileHiddenByView(*this);
}
