// Where gumps stand: moving with the keep-on-surface rule, stacking order, clamping, the place
// beside the game area, and minimising with the arrangement grid.
#include "core/config_file.h"
#include "gump/gump.h"
#include "gump/gump_state.h"
#include "gump/gump_window_services.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"

#include <algorithm>
#include <vector>

namespace {

// At least this much of a moved gump stays on the surface.
constexpr int32_t kKeepVisible = 50;
// The arrangement grid: the first cell is at 16,16, and cells follow 96 apart across and 64 apart
// down.
constexpr int32_t kSlotLeft = 16;
constexpr int32_t kSlotTop = 16;
constexpr int32_t kSlotWidth = 96;
constexpr int32_t kSlotHeight = 64;
// Each margin is one cell plus 16, so a cell that starts before the limit ends more than 16 short
// of the surface's edge.
constexpr int32_t kSlotMarginX = 112;
constexpr int32_t kSlotMarginY = 80;

// One taken cell by its top left corner. The owner is compared as a pointer and not read through.
struct Slot {
    int32_t x, y;
    const CGump* owner;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::vector<Slot> g_Slots;

// The functions below reach the grid through here.
std::vector<Slot>& slots() {
    return g_Slots;
}

// The status bars of a group keep the group's extreme bars on the surface, each where it stood
// before the move.
void clampGroup(CGump& bar, const CGump& head, int32_t oldX, int32_t oldY, int32_t dx, int32_t dy) {
    // Move has already put the dragged bar in its new place, so for that bar the old place comes
    // from oldX and oldY; another bar is read where it stands.
    const auto before = [&](const CGump* extreme, bool horizontal) {
        if (extreme == &bar) return horizontal ? oldX : oldY;
        return horizontal ? extreme->x : extreme->y;
    };
    // The entries stay null when no service is installed, and the test below then leaves the move
    // unclamped.
    const CGump* extremes[4] = {};
    if (GumpWindows().statusGroupExtremes != nullptr) GumpWindows().statusGroupExtremes(&head, extremes);
    const CGump *leftmost = extremes[0], *rightmost = extremes[1], *topmost = extremes[2],
                *bottommost = extremes[3];
    if (rightmost == nullptr || leftmost == nullptr || topmost == nullptr || bottommost == nullptr) return;
    const int32_t w = bar.ShownWidth(), h = bar.ShownHeight();
    const int32_t right = before(rightmost, true), left = before(leftmost, true);
    const int32_t bottom = before(bottommost, false), top = before(topmost, false);
    // The limit applies to the extreme bar, and the dragged bar gets the shortened step. On a
    // surface 800 wide the limit is 749: with the rightmost bar at 700, a step of 80 becomes 49.
    if (right + dx > g_GameAreaWidth - kKeepVisible - 1)
        bar.x = oldX + (g_GameAreaWidth - kKeepVisible - 1) - right;
    // A bar may hang out on the left until 50 of its width is left, so at a width of 200 the
    // leftmost bar may reach -150.
    if (left + dx < kKeepVisible - w) bar.x += kKeepVisible - w - left - dx;
    if (bottom + dy > g_GameAreaHeight - kKeepVisible - 1)
        bar.y = oldY + (g_GameAreaHeight - kKeepVisible - 1) - bottom;
    if (top + dy < kKeepVisible - h) bar.y += kKeepVisible - h - top - dy;
}

// A gump smaller than 50 must stay on whole: at width 30 x runs from 0 to the surface width less
// 30, at width 200 from -150 to the surface width less 50.
void keepOnSurface(CGump& gump) {
    const int32_t w = gump.ShownWidth(), h = gump.ShownHeight();
    const int32_t keepW = std::min(w, kKeepVisible), keepH = std::min(h, kKeepVisible);
    gump.x = std::max(std::min(gump.x, g_GameAreaWidth - keepW), keepW - w);
    gump.y = std::max(std::min(gump.y, g_GameAreaHeight - keepH), keepH - h);
}

// Gives back the gump itself when it is an overhead text standing over anchor, otherwise null, so
// callers can test and use it in one step.
CGump* barkAnchoredTo(CGump* gump, const CGump* anchor) {
    if (!gump->IsBark() || GumpWindows().barkAnchor == nullptr) return nullptr;
    return GumpWindows().barkAnchor(gump) == anchor ? gump : nullptr;
}

// Null for a gump that is no status bar or when no service is installed; Move then clamps the gump
// by itself.
CGump* statusGroupHead(const CGump& gump) {
    if (!gump.IsStatusGump() || GumpWindows().statusGroupHead == nullptr) return nullptr;
    return GumpWindows().statusGroupHead(&gump);
}

} // namespace

// The dirty rectangle is not used: the frame redraws every gump.
void CGump::Move(int32_t dx, int32_t dy, int isTop, plat::Rect*, int clamp) {
    // Without isTop nothing moves, neither the gump nor the texts over it.
    if (isTop == 0) return;
    const int32_t oldX = x, oldY = y;
    x += dx;
    y += dy;
    if (clamp != 0) {
        // A grouped status bar is limited by the reach of its whole group, a lone gump by its own
        // size.
        CGump* head = statusGroupHead(*this);
        if (head != nullptr && VH_GUMP_VALID(head)) {
            clampGroup(*this, *head, oldX, oldY, dx, dy);
        } else {
            keepOnSurface(*this);
        }
    }
    // Measured after the clamping, so the overhead texts take the step really made. If a step of
    // -30 was cut to -10, they move by -10 and keep their distance.
    const int32_t movedX = x - oldX, movedY = y - oldY;
    gumpstate::walkList(gumpstate::state().head, "CGump::Move", [&](CGump* g) {
        if (CGump* bark = barkAnchoredTo(g, this)) {
            bark->x += movedX;
            bark->y += movedY;
        }
    });
}

void CGump::BringToFront(int keepFocus) {
    if (IsCharCreationGump() || RefusesBringToFront()) return;
    gumpstate::ManagerState& s = gumpstate::state();
    // The focus survives when it lies in a child of this gump, or when the caller asks to keep it.
    if (keepFocus == 0 && !(s.focus != nullptr && s.focus->IsChildOf(this))) CGumpManager::KillFocus();
    // The first gump of a list is its top one, so a gump already there is not linked again.
    CGump* const first = parent != nullptr ? parent->firstChild : s.head;
    if (first != this) {
        linkAtTop(parent);
        // Overhead texts stay above the window they stand over.
        if (!IsBark()) {
            // Walked from the back, so texts raised one after another keep their order among
            // themselves. The walk ends at this gump, with the raised ones ahead of it.
            CGump* g = s.tail;
            while (g != nullptr && g != this) {
                if (!VH_GUMP_VALID(g)) break;
                // Taken before the raise, because BringToFront links the text elsewhere and its
                // prev no longer leads on through this walk.
                CGump* above = g->prev;
                // The nested call does not start a walk of its own, since the text is itself a
                // bark.
                if (CGump* bark = barkAnchoredTo(g, this)) bark->BringToFront(0);
                g = above;
            }
        }
    }
    // Raised after the shop window, so the bill comes to lie in front of it, even when the shop
    // window was on top already.
    if (IsShopGump() && GumpWindows().shopBill != nullptr) {
        CGump* bill = GumpWindows().shopBill(this);
        if (bill != nullptr && VH_GUMP_VALID(bill)) bill->BringToFront(keepFocus);
    }
}

// Unlike the clamping in Move, this brings the gump's full extent onto the surface. These window
// kinds use a fixed size here instead of width and height; others with art use the size of the
// art.
void CGump::ClampToScreen() {
    int32_t w = width, h = height;
    if (IsOptionsGump() || IsPartyGump()) {
        w = 500;
        h = 400;
    } else if (IsHuePicker()) {
        w = 290;
        h = 170;
    } else if (IsChatGump()) {
        w = 300;
        h = 200;
    } else if (artId >= 0) {
        GumpArt::GetSize(static_cast<uint32_t>(artId), &w, &h);
    }
    if (x < 0) {
        x = 0;
    } else if (x + w > g_GameAreaWidth) {
        // At 800 wide, a gump of width 500 at x 400 goes back to 300.
        x = g_GameAreaWidth - w;
    }
    if (y < 0) {
        y = 0;
    } else if (y + h > g_GameAreaHeight) {
        y = g_GameAreaHeight - h;
    }
}

void CGump::PlaceBesideGameArea() {
    const int32_t ex = GraphicManager::GetScreenWidth() + 5;
    const int32_t ey = GraphicManager::GetScreenHeight() + 5;
    int32_t w = 0, h = 0;
    if (artId >= 0) GumpArt::GetSize(static_cast<uint32_t>(artId), &w, &h);
    // Compares how far the gump's middle is from the right and the bottom edge and pushes it over
    // the nearer one. With ex 645 and ey 485, a gump of 100 by 100 at 500,100 has 95 to go right
    // and 335 down, so it goes to the right.
    if (ex - w / 2 - x > ey - h / 2 - y) {
        y = ey;
    } else {
        x = ex;
    }
    // The place beside the game area may lie beyond the surface, so the result is pulled back onto
    // it.
    ClampToScreen();
}

void CGump::Minimize() {
    // A slot of 0,0 means no cell yet; it can't be a real one, as cells start at 16,16. When the
    // grid is full the gump keeps its earlier minimised place.
    if (slotX == 0 && slotY == 0 && g_ConfigOptions.autoArrangeMinimized) {
        int32_t cellX = 0, cellY = 0;
        if (AllocMinimizeSlot(this, &cellX, &cellY)) {
            slotX = cellX;
            slotY = cellY;
            minimizedX = cellX;
            minimizedY = cellY;
        }
    }
    // Saved before x and y are overwritten, because Restore goes back to this place.
    normalX = x;
    normalY = y;
    minimized = 1;
    x = minimizedX;
    y = minimizedY;
}

// The cell stays the gump's: minimised again, it returns there, and no other gump takes it meanwhile.
void CGump::Restore() {
    // A gump dragged while minimised comes back to where it was left, while its reserved cell
    // stays the one first taken.
    minimizedX = x;
    minimizedY = y;
    minimized = 0;
    x = normalX;
    y = normalY;
}

// Fills a column downwards before starting the next. A surface of 800 by 600 gives 7 columns of 8
// cells, 56 in all. When they are used up, x and y stay untouched and the result is false.
bool AllocMinimizeSlot(const CGump* owner, int32_t* x, int32_t* y) {
    std::vector<Slot>& grid = slots();
    for (int32_t cx = kSlotLeft; cx < g_GameAreaWidth - kSlotMarginX; cx += kSlotWidth) {
        for (int32_t cy = kSlotTop; cy < g_GameAreaHeight - kSlotMarginY; cy += kSlotHeight) {
            const bool taken =
                std::any_of(grid.begin(), grid.end(), [&](const Slot& s) { return s.x == cx && s.y == cy; });
            if (taken) continue;
            grid.push_back({cx, cy, owner});
            *x = cx;
            *y = cy;
            return true;
        }
    }
    return false;
}

// Frees the cell for the next search; an owner without a cell changes nothing.
void ReleaseMinimizeSlot(const CGump* owner) {
    std::vector<Slot>& grid = slots();
    const auto it = std::find_if(grid.begin(), grid.end(), [&](const Slot& s) { return s.owner == owner; });
    if (it != grid.end()) grid.erase(it);
}

int32_t MinimizeSlotCount() {
    return static_cast<int32_t>(slots().size());
}

// Empties the record of taken cells; the gumps keep their places and their own slotX and slotY.
void ResetMinimizeSlots() {
    slots().clear();
}
