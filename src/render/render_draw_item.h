// Draw items and the draw map. Everything the world view shows is a draw item, filed in one cell
// list of the 64 x 64 draw map (indexed by tile x and y modulo 64) while it is on screen. Each list
// is kept in sort-key order, so that walking the cells in the visible order and each list from head
// to tail paints back to front, and the other way round picks front to back.
//
// Rectangles are in world pixels, right and bottom exclusive; a world pixel minus the scroll offset
// is a back-buffer pixel.
//
// The class is split over two rooms: the base's members that need the world (the column from the
// map's width, the ranges from the player) have their bodies in scene/scene_draw_item_filing.cpp.
#pragma once

#include "core/validated_object.h"
#include "platform/window.h"

#include <cstdint>

class CContainerObj;

class CDrawItem : public CValidatedObject {
public:
    CDrawItem() = default;
    // Leaves its cell list first when it is still in one.
    ~CDrawItem() override;
    CDrawItem(const CDrawItem&) = delete;
    CDrawItem& operator=(const CDrawItem&) = delete;

    // The one way to dispose of a draw item: deletes it (pooled classes take it back instead).
    virtual void Release();
    // Paints the item inside clip (back-buffer pixels) into the draw target.
    virtual void Draw(const plat::Rect& clip);
    virtual void ComputeRect();
    // (Re)files the item under its cell in key order, computes its rectangle and dirties it. Also
    // the way to move an item or to refresh its key.
    virtual void AddToDrawList();
    // Dirties the rectangle (unless hidden) and unlinks the item.
    virtual void RemoveFromDrawList();

    virtual bool IsObj() const { return false; }
    virtual bool IsLandTile() const { return false; }
    virtual bool IsStretchedLand() const { return false; }
    virtual bool IsMobile() const { return false; }
    virtual bool IsPlayer() const { return false; }
    // False only for statics and preview objects, which the draw manager never purges.
    virtual bool IsDynamic() const { return true; }
    virtual bool IsContainer() const { return false; }
    virtual bool IsEffect() const { return false; }
    virtual bool IsBigMobComponent() const { return false; }
    virtual bool IsHidden() const { return linked == 0; }
    virtual uint32_t GetTileFlags() const { return 0; }
    virtual int32_t GetTopZ() const { return z; }
    virtual int32_t GetLowZ() const { return z; }
    virtual int32_t GetCornerZ(int32_t corner) const;
    virtual void RemoveFromWorld() {}
    // |x - item x| <= range and |y - item y| <= range, without wrapping around the map.
    virtual bool InRange(int32_t range, int32_t atX, int32_t atY) const;
    virtual bool InRangeOfPlayer(int32_t range) const;
    virtual bool InUpdateRange() const;

    // The rectangle on screen goes to the dirty list while the item is linked.
    void Invalidate() const;

    // The cells of containers are shifted this many steps along their screen row.
    virtual int32_t GetCellShift() const { return 0; }

    int16_t GetX() const { return x; }
    int16_t GetY() const { return y; }
    int16_t GetZ() const { return z; }
    void SetPosition(int16_t newX, int16_t newY, int16_t newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    uint16_t GetGraphic() const { return graphic; }
    // Keeps the cell's seat count right when a filed item changes graphic.
    void SetGraphic(uint16_t value);
    const plat::Rect& GetRect() const { return rect; }
    CDrawItem* GetNext() const { return next; }
    CDrawItem* GetPrev() const { return prev; }
    bool IsLinked() const { return linked != 0; }
    int32_t GetSortKey() const { return sortKey; }
    int32_t GetColumn() const { return column; }
    int32_t GetRow() const { return row; }

    // Unlinks the item from the cell whose head is head without dirtying anything: the draw
    // manager's purge.
    void DetachSilently(CDrawItem*& head);

protected:
    // The insertion shared by every rule: key, column and row, then the sorted walk of the cell.
    // Among equal keys an arriving land tile goes before every item that is not one (when
    // landTieBreak); anything else goes after all items with its key.
    void SetKeyColumnRow(int32_t key);
    void InsertIntoCell(int32_t cellX, int32_t cellY, bool landTieBreak);
    // The base insertion with a key: filed under (x, y), shifted for containers; linked, its
    // rectangle computed and dirtied.
    void FileByKey(int32_t key);
    // Unlinks from the cell list; when the item has no previous item it should be the head of
    // (cellX, cellY), else warning is logged and every head equal to it is repaired.
    void UnlinkFromCell(int32_t cellX, int32_t cellY, const char* warning);
    // Takes the item out of its cell's key index, before its links change.
    void LeaveKeyGroup();
    // Counts the filed item in its cell when it passes the seat test, or takes it out of the count.
    void CountSeat();
    void UncountSeat();

    // The one way to change the rectangle: the cell the item is filed in keeps a box around all of
    // its items' rectangles, and grows it here.
    void SetRect(const plat::Rect& value);

    CDrawItem* next = nullptr;
    CDrawItem* prev = nullptr;
    uint32_t linked = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t sortKey = 0;
    uint16_t graphic = 0;
    // The cell (y * 64 + x) whose key index knows the item; -1 while it is in none.
    int16_t filedCell = -1;
    // The clearing of the map during which the item was counted as a seat; 0 when it is not counted.
    uint32_t seatEpoch = 0;

private:
    plat::Rect rect;
};

// One band of a creature or corpse sprite taller than its tile: it stands one or more cells in
// front of its owner, so that the band paints after the tiles in front of the owner's foot.
class CBigMobComponent : public CDrawItem {
public:
    // Linked at the head of the owner's part list; rectangle, key and column from the owner.
    CBigMobComponent(int16_t cellX, int16_t cellY, int32_t top, int32_t bottom, CContainerObj* owner);
    ~CBigMobComponent() override;

    void Release() override;
    // Files the band under its own cell with the owner's key (no shift, no land tie-break), and
    // dirties it unless hidden.
    void FileUnderOwnerKey();
    // Draws the owner clipped to this band's rows.
    void Draw(const plat::Rect& clip) override { DrawClip(clip); }
    void DrawClip(const plat::Rect& clip);
    // The rectangle was set at construction.
    void ComputeRect() override {}
    bool IsBigMobComponent() const override { return true; }
    bool IsHidden() const override;

    CContainerObj* GetOwner() const { return owner_; }
    CBigMobComponent* GetNextPart() const { return nextPart_; }
    int32_t GetTop() const { return top_; }
    int32_t GetBottom() const { return bottom_; }

private:
    int32_t top_;
    int32_t bottom_;
    CContainerObj* owner_;
    CBigMobComponent* nextPart_ = nullptr;
    CBigMobComponent* prevPart_ = nullptr;
};

// True only while a band has its owner drawn: the owner's draw then skips its own cut at the anchor.
extern uint32_t g_DrawingSpritePart;

namespace DrawMapThingie {

constexpr int32_t kCells = 64;
constexpr int32_t kCellMask = kCells - 1;

// The cell heads, [y mod 64][x mod 64]. It owns nothing.
extern CDrawItem* table[kCells][kCells];

inline CDrawItem*& Head(int32_t cellX, int32_t cellY) {
    return table[cellY & kCellMask][cellX & kCellMask];
}

// A box around the rectangle of every item filed in the cell, possibly larger (inclusive edges, as
// the draw walk tests them): a walk for the items touching a rectangle passes by a cell whose box
// does not touch it without loading one item. Meaningless while the cell is empty.
const plat::Rect& Bounds(int32_t cellX, int32_t cellY);
// Moves whenever any box grows (an item filed, or a filed item's rectangle set).
uint64_t BoundsGrowths();
// Narrows a box to exact, the union of the rectangles of every item of the cell as read by a walk
// during which BoundsGrowths did not move.
void NarrowBounds(int32_t cellX, int32_t cellY, const plat::Rect& exact);

// Forgets the per-cell key index; called with the heads zeroed.
void ClearKeyGroups();

// The first item of the cell whose key is at least key (its list is in key order), or null.
CDrawItem* FirstFrom(int32_t cellX, int32_t cellY, int32_t key);

// Items something can be sat on, as the scene tells them apart. Each cell counts those filed in it,
// never fewer than it holds, so a crowded cell without one answers without a walk.
using SeatTest = bool (*)(const CDrawItem& item);
// Must be set before the first item is filed; the default knows no seat.
void SetSeatTest(SeatTest test);
uint32_t SeatCount(int32_t cellX, int32_t cellY);

} // namespace DrawMapThingie

// A pointer that is null or holds one of the freed-memory fills counts as no item.
bool IsDrawItemPointer(const CDrawItem* item);
// Dirties a valid, linked item's rectangle.
void Invalidate(const CDrawItem* item);
// 1 when a and b overlap (right and bottom exclusive), else 0.
int RectsIntersect(const plat::Rect& a, const plat::Rect& b);
