// The draw item base: the cell lists, their sorted insertion and their removal with the repair of a
// wrong cell head, and the range test. The members that need the world (the column and row from the
// map's width, the ranges from the player) have their bodies in scene/scene_draw_item_filing.cpp.
#include "render/render_draw_item.h"

#include "core/memory_manager.h"
#include "core/report_log.h"
#include "render/render_dirty_rect.h"
#include "render/render_draw_map_change.h"
#include "render/render_view.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

CDrawItem* DrawMapThingie::table[DrawMapThingie::kCells][DrawMapThingie::kCells] = {};

namespace {

plat::Rect g_bounds[DrawMapThingie::kCells * DrawMapThingie::kCells];
uint64_t g_boundsGrowths = 0;

void growBounds(int16_t cell, const plat::Rect& r) {
    plat::Enclose(&g_bounds[static_cast<size_t>(cell)], r);
    ++g_boundsGrowths;
}

constexpr uintptr_t kFreedHeapFill = 0xFEEEFEEE;

// Beside each cell list, the last item of every key in it, by key: the insertion point of a crowded
// cell is a binary search instead of a walk of the whole list.
struct KeyGroup {
    int32_t key;
    CDrawItem* last;
};
// Never freed: an item still filed at exit may leave its cell after this file's statics are gone.
std::vector<KeyGroup>* const g_keyGroups =
    new std::vector<KeyGroup>[DrawMapThingie::kCells * DrawMapThingie::kCells];

int16_t cellIndex(int32_t cellX, int32_t cellY) {
    return static_cast<int16_t>((cellY & DrawMapThingie::kCellMask) * DrawMapThingie::kCells +
                                (cellX & DrawMapThingie::kCellMask));
}

uint64_t g_changeCount = 0;

bool noSeat(const CDrawItem&) {
    return false;
}
DrawMapThingie::SeatTest g_seatTest = noSeat;
std::array<uint32_t, DrawMapThingie::kCells * DrawMapThingie::kCells> g_seatCount{};
// Moves on every clearing of the map, so an item counted before it leaves no count behind.
uint32_t g_seatEpoch = 1;

std::vector<KeyGroup>::iterator firstGroupFrom(std::vector<KeyGroup>& groups, int32_t key) {
    return std::lower_bound(groups.begin(), groups.end(), key,
                            [](const KeyGroup& g, int32_t k) { return g.key < k; });
}

constexpr const char* kBaseRemoveWarning =
    "CDrawItem::RemoveFromDrawList(): code would have asserted because "
    "'DrawMapThingie::table[locY][locX] == this' evaluates to 0. The item is unlinked from every "
    "cell that had it as head.\n";

} // namespace

bool IsDrawItemPointer(const CDrawItem* item) {
    const auto bits = reinterpret_cast<uintptr_t>(item);
    return item != nullptr && bits != kFreedHeapFill && bits != MemoryManager::FREED_MEMORY_PATTERN;
}

void Invalidate(const CDrawItem* item) {
    if (!IsDrawItemPointer(item) || !item->IsLinked()) return;
    const plat::Rect& r = item->GetRect();
    const int32_t sx = RenderView::GetScrollX(), sy = RenderView::GetScrollY();
    const plat::Rect onScreen{r.left - sx, r.top - sy, r.right - sx, r.bottom - sy};
    DirtyRect(&onScreen);
}

int RectsIntersect(const plat::Rect& a, const plat::Rect& b) {
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom ? 1 : 0;
}

CDrawItem::~CDrawItem() {
    if (linked != 0) CDrawItem::RemoveFromDrawList();
    LeaveKeyGroup();
    SetRect({});
    next = nullptr;
    prev = nullptr;
}

void CDrawItem::Release() {
    delete this;
}

void CDrawItem::Draw(const plat::Rect&) {}

void CDrawItem::ComputeRect() {}

void CDrawItem::Invalidate() const {
    ::Invalidate(this);
}

int32_t CDrawItem::GetCornerZ(int32_t) const {
    return z;
}

bool CDrawItem::InRange(int32_t range, int32_t atX, int32_t atY) const {
    return std::abs(x - atX) <= range && std::abs(y - atY) <= range;
}

uint64_t DrawMapThingie::ChangeCount() {
    return g_changeCount;
}

void DrawMapThingie::NoteChange() {
    ++g_changeCount;
}

void DrawMapThingie::ClearKeyGroups() {
    ++g_changeCount;
    for (int32_t i = 0; i < DrawMapThingie::kCells * DrawMapThingie::kCells; ++i) g_keyGroups[i].clear();
    g_seatCount = {};
    ++g_seatEpoch;
}

CDrawItem* DrawMapThingie::FirstFrom(int32_t cellX, int32_t cellY, int32_t key) {
    CDrawItem* const head = Head(cellX, cellY);
    if (head == nullptr) return nullptr;
    std::vector<KeyGroup>& groups = g_keyGroups[cellIndex(cellX, cellY)];
    const auto group = firstGroupFrom(groups, key);
    return group == groups.begin() ? head : std::prev(group)->last->GetNext();
}

const plat::Rect& DrawMapThingie::Bounds(int32_t cellX, int32_t cellY) {
    return g_bounds[static_cast<size_t>(cellIndex(cellX, cellY))];
}

uint64_t DrawMapThingie::BoundsGrowths() {
    return g_boundsGrowths;
}

void DrawMapThingie::NarrowBounds(int32_t cellX, int32_t cellY, const plat::Rect& exact) {
    g_bounds[static_cast<size_t>(cellIndex(cellX, cellY))] = exact;
}

void DrawMapThingie::SetSeatTest(SeatTest test) {
    g_seatTest = test != nullptr ? test : noSeat;
}

uint32_t DrawMapThingie::SeatCount(int32_t cellX, int32_t cellY) {
    return g_seatCount[static_cast<size_t>(cellIndex(cellX, cellY))];
}

void CDrawItem::CountSeat() {
    if (filedCell < 0 || seatEpoch != 0 || !g_seatTest(*this)) return;
    seatEpoch = g_seatEpoch;
    ++g_seatCount[static_cast<size_t>(filedCell)];
}

void CDrawItem::UncountSeat() {
    if (filedCell >= 0 && seatEpoch == g_seatEpoch) --g_seatCount[static_cast<size_t>(filedCell)];
    seatEpoch = 0;
}

void CDrawItem::SetGraphic(uint16_t value) {
    UncountSeat();
    graphic = value;
    CountSeat();
}

void CDrawItem::SetRect(const plat::Rect& value) {
    rect = value;
    if (filedCell >= 0) growBounds(filedCell, rect);
}

void CDrawItem::InsertIntoCell(int32_t cellX, int32_t cellY, bool landTieBreak) {
    CDrawItem*& head = DrawMapThingie::Head(cellX, cellY);
    // A count left in a cell the item was never taken out of only overstates that cell.
    UncountSeat();
    filedCell = cellIndex(cellX, cellY);
    ++g_changeCount;
    // An empty cell's box starts again from the item's rectangle; a filled one grows by it.
    if (head == nullptr) g_bounds[static_cast<size_t>(filedCell)] = rect;
    growBounds(filedCell, rect);
    std::vector<KeyGroup>& groups = g_keyGroups[filedCell];
    // A head cleared behind the index's back leaves nothing the index may point to.
    if (head == nullptr) groups.clear();
    // The list is in key order: an item goes after every item of a lower key and, unless it is a
    // land tile breaking the tie, after every item of its own key; a land tile goes before the first
    // item of its key that is not land.
    const auto group = firstGroupFrom(groups, sortKey);
    const bool keyPresent = group != groups.end() && group->key == sortKey;
    CDrawItem* passed = nullptr;
    if (keyPresent && !landTieBreak) {
        passed = group->last;
    } else {
        passed = group == groups.begin() ? nullptr : std::prev(group)->last;
        if (landTieBreak) {
            for (CDrawItem* p = passed != nullptr ? passed->next : head;
                 p != nullptr && p->sortKey == sortKey && p->IsLandTile(); p = p->next)
                passed = p;
        }
    }
    prev = passed;
    next = passed != nullptr ? passed->next : head;
    if (next != nullptr) next->prev = this;
    (passed != nullptr ? passed->next : head) = this;
    if (!keyPresent)
        groups.insert(group, KeyGroup{sortKey, this});
    else if (group->last == passed)
        group->last = this;
    CountSeat();
}

void CDrawItem::LeaveKeyGroup() {
    ++g_changeCount;
    UncountSeat();
    if (filedCell < 0) return;
    std::vector<KeyGroup>& groups = g_keyGroups[filedCell];
    filedCell = -1;
    const auto group = firstGroupFrom(groups, sortKey);
    if (group == groups.end() || group->key != sortKey || group->last != this) return;
    if (prev != nullptr && prev->sortKey == sortKey)
        group->last = prev;
    else
        groups.erase(group);
}

void CDrawItem::FileByKey(int32_t key) {
    if (linked != 0) RemoveFromDrawList();
    SetKeyColumnRow(key);
    const int32_t shift = IsContainer() ? GetCellShift() : 0;
    InsertIntoCell(x + shift, y - shift, IsLandTile());
    linked = 1;
    ComputeRect();
    if (!IsHidden()) Invalidate();
}

void CDrawItem::AddToDrawList() {
    FileByKey(z);
}

void CDrawItem::RemoveFromDrawList() {
    const int32_t shift = IsContainer() ? GetCellShift() : 0;
    UnlinkFromCell(x + shift, y - shift, kBaseRemoveWarning);
}

void CDrawItem::UnlinkFromCell(int32_t cellX, int32_t cellY, const char* warning) {
    // An item in no list has nothing to leave; walking on would only report a false repair.
    if (linked == 0) return;
    if (!IsHidden()) Invalidate();
    LeaveKeyGroup();
    CDrawItem* const after = next;
    CDrawItem* const before = prev;
    next = nullptr;
    prev = nullptr;
    linked = 0;
    if (after != nullptr) after->prev = before;
    if (before != nullptr) {
        before->next = after;
        return;
    }
    CDrawItem*& head = DrawMapThingie::Head(cellX, cellY);
    if (head == this) {
        head = after;
        return;
    }
    VHReport::warning("%s", warning);
    for (auto& cells : DrawMapThingie::table) {
        for (CDrawItem*& cell : cells) {
            if (cell == this) cell = after;
        }
    }
}

void CDrawItem::DetachSilently(CDrawItem*& head) {
    LeaveKeyGroup();
    if (next != nullptr) next->prev = prev;
    (prev != nullptr ? prev->next : head) = next;
    next = nullptr;
    prev = nullptr;
    linked = 0;
}
