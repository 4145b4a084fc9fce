// The status bars' snapping and the clicks: a dragged bar docks against another bar's free side and
// joins its group, a group moves as one, and a bar leaving a group lets its neighbours go.
#include "core/config_file.h"
#include "core/time_source.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "platform/input.h"
#include "windows/windows_status_gump.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Turns mouse input on status windows into clicks, drags, docking and group changes. A press
// starts the click state, and a drag moves the bar or its whole group. A lone minimized bar also
// searches for a bar to snap to and keeps it in snapTarget until the release hands it to Dock. A
// group is a singly linked list through groupNext, with groupHead naming its first bar, while the
// neighbour pointers record which sides are taken. Dock and Detach change both structures
// together.
constexpr int32_t kDragDistance = 4;

// The next pointer is read before act runs, because act may delete the bar or clear its links. A
// null head makes no calls.
void forEachInGroup(CStatusGump* head, auto&& act) {
    for (CStatusGump* bar = head; bar != nullptr;) {
        CStatusGump* const next = bar->groupNext;
        act(bar);
        bar = next;
    }
}

void clearGroupFields(CStatusGump* bar) {
    bar->groupHead = bar->groupNext = nullptr;
    bar->leftmost = bar->rightmost = bar->topmost = bar->bottommost = nullptr;
}

// The head starts as all four extremes and the rest are measured against it. Comparisons are
// strict, so on equal coordinates the bar nearer the front of the list keeps the place.
void recomputeExtremes(CStatusGump* head) {
    head->leftmost = head->rightmost = head->topmost = head->bottommost = head;
    for (CStatusGump* bar = head->groupNext; bar != nullptr; bar = bar->groupNext) {
        if (bar->GetX() < head->leftmost->GetX()) head->leftmost = bar;
        if (bar->GetX() > head->rightmost->GetX()) head->rightmost = bar;
        if (bar->GetY() < head->topmost->GetY()) head->topmost = bar;
        if (bar->GetY() > head->bottommost->GetY()) head->bottommost = bar;
    }
}

bool targetCursorUp() {
    const TargetCursor& cursor = GetTargetCursor();
    return cursor.active != nullptr && cursor.active();
}

} // namespace

uint8_t CStatusGump::GetSnapSide(const CStatusGump* other) const {
    if (other == nullptr) return kNoSide;
    const int32_t dx = x - other->x, dy = y - other->y, w = BarWidth(), h = BarHeight();
    // Both offsets must be smaller than a bar, so the two have to overlap; with dx equal to w they
    // merely touch and nothing snaps.
    if (!(-w < dx && dx < w && -h < dy && dy < h)) return kNoSide;
    // The larger offset picks the axis and a tie goes to the vertical one. For overlapping bars,
    // dx 10 with dy -20 gives kAbove, and dx -30 with dy 5 gives kLeft. When that side is taken no
    // second side is tried.
    if (std::abs(dx) <= std::abs(dy)) {
        if (dy < 0) return other->upperNeighbour == nullptr ? kAbove : kNoSide;
        return other->lowerNeighbour == nullptr ? kBelow : kNoSide;
    }
    if (dx < 0) return other->leftNeighbour == nullptr ? kLeft : kNoSide;
    return other->rightNeighbour == nullptr ? kRight : kNoSide;
}

// Expects this bar to be in no group, since its group fields are overwritten without unlinking it
// from an old list.
void CStatusGump::Dock() {
    CStatusGump* const t = snapTarget;
    if (t == nullptr) return;
    switch (snapSide) {
    case kRight:
        t->rightNeighbour = this;
        leftNeighbour = t;
        // The new place may also touch a bar diagonal to t. With A above t and B right of A, this
        // bar lands under B, so those two are linked as well. The other sides treat their corners
        // the same way.
        if (t->upperNeighbour != nullptr && t->upperNeighbour->rightNeighbour != nullptr) {
            upperNeighbour = t->upperNeighbour->rightNeighbour;
            upperNeighbour->lowerNeighbour = this;
        }
        if (t->lowerNeighbour != nullptr && t->lowerNeighbour->rightNeighbour != nullptr) {
            lowerNeighbour = t->lowerNeighbour->rightNeighbour;
            lowerNeighbour->upperNeighbour = this;
        }
        break;
    case kLeft:
        t->leftNeighbour = this;
        rightNeighbour = t;
        if (t->upperNeighbour != nullptr && t->upperNeighbour->leftNeighbour != nullptr) {
            upperNeighbour = t->upperNeighbour->leftNeighbour;
            upperNeighbour->lowerNeighbour = this;
        }
        if (t->lowerNeighbour != nullptr && t->lowerNeighbour->leftNeighbour != nullptr) {
            lowerNeighbour = t->lowerNeighbour->leftNeighbour;
            lowerNeighbour->upperNeighbour = this;
        }
        break;
    case kBelow:
        t->lowerNeighbour = this;
        upperNeighbour = t;
        if (t->leftNeighbour != nullptr && t->leftNeighbour->lowerNeighbour != nullptr) {
            leftNeighbour = t->leftNeighbour->lowerNeighbour;
            leftNeighbour->rightNeighbour = this;
        }
        if (t->rightNeighbour != nullptr && t->rightNeighbour->lowerNeighbour != nullptr) {
            rightNeighbour = t->rightNeighbour->lowerNeighbour;
            rightNeighbour->leftNeighbour = this;
        }
        break;
    case kAbove:
        t->upperNeighbour = this;
        lowerNeighbour = t;
        if (t->leftNeighbour != nullptr && t->leftNeighbour->upperNeighbour != nullptr) {
            leftNeighbour = t->leftNeighbour->upperNeighbour;
            leftNeighbour->rightNeighbour = this;
        }
        if (t->rightNeighbour != nullptr && t->rightNeighbour->upperNeighbour != nullptr) {
            rightNeighbour = t->rightNeighbour->upperNeighbour;
            rightNeighbour->leftNeighbour = this;
        }
        break;
    default:
        return;
    }
    // An existing group takes the bar at its tail. Only the newcomer has to be compared with the
    // extremes, which are kept in the head.
    if (t->groupHead != nullptr) {
        CStatusGump* const head = t->groupHead;
        groupHead = head;
        groupNext = nullptr;
        CStatusGump* last = head;
        while (last->groupNext != nullptr) last = last->groupNext;
        last->groupNext = this;
        if (x < head->leftmost->x) head->leftmost = this;
        if (x > head->rightmost->x) head->rightmost = this;
        if (y < head->topmost->y) head->topmost = this;
        if (y > head->bottommost->y) head->bottommost = this;
        return;
    }
    // A lone target becomes the head of a group of two, so one comparison per axis settles the
    // extremes. With equal x, t is leftmost and this bar rightmost.
    t->groupHead = groupHead = t;
    t->groupNext = this;
    groupNext = nullptr;
    if (x >= t->x) {
        t->leftmost = t;
        t->rightmost = this;
    } else {
        t->leftmost = this;
        t->rightmost = t;
    }
    if (y < t->y) {
        t->topmost = this;
        t->bottommost = t;
    } else {
        t->topmost = t;
        t->bottommost = this;
    }
}

void CStatusGump::Detach() {
    CStatusGump* const head = groupHead;
    if (head != nullptr) {
        CStatusGump* newHead = head;
        // When the head leaves, the next bar takes over and the remaining bars must be pointed at
        // it, or they would keep naming a bar outside the group.
        if (head == this) {
            newHead = groupNext;
            for (CStatusGump* bar = newHead; bar != nullptr; bar = bar->groupNext) bar->groupHead = newHead;
        } else {
            for (CStatusGump* bar = head; bar != nullptr; bar = bar->groupNext) {
                if (bar->groupNext != this) continue;
                bar->groupNext = groupNext;
                break;
            }
        }
        // The old extremes may name the leaving bar, and a new head has none of its own, so they
        // are worked out afresh.
        if (newHead != nullptr && newHead->groupNext != nullptr) {
            recomputeExtremes(newHead);
        } else if (newHead != nullptr) {
            // One bar left: alone again, with nothing docked beside it.
            clearGroupFields(newHead);
            newHead->leftNeighbour = newHead->rightNeighbour = nullptr;
            newHead->upperNeighbour = newHead->lowerNeighbour = nullptr;
        }
    }
    // A link back is cleared only while it still names this bar; the one-bar case above may
    // already have emptied it.
    if (leftNeighbour != nullptr && leftNeighbour->rightNeighbour == this)
        leftNeighbour->rightNeighbour = nullptr;
    if (rightNeighbour != nullptr && rightNeighbour->leftNeighbour == this)
        rightNeighbour->leftNeighbour = nullptr;
    if (upperNeighbour != nullptr && upperNeighbour->lowerNeighbour == this)
        upperNeighbour->lowerNeighbour = nullptr;
    if (lowerNeighbour != nullptr && lowerNeighbour->upperNeighbour == this)
        lowerNeighbour->upperNeighbour = nullptr;
    clearGroupFields(this);
    leftNeighbour = rightNeighbour = upperNeighbour = lowerNeighbour = nullptr;
}

void CStatusGump::HandleLButtonDown(int32_t px, int32_t py) {
    buttonDown = true;
    pressX = px;
    pressY = py;
    // A pick on the bar is a pick of its mobile, judged as the game view judges one in the world.
    CMapGump* const view = CMapGump::Instance();
    CMobile* const mobile = Mobile();
    if (targetCursorUp() && view != nullptr && mobile != nullptr) view->TargetObject(mobile);
    if (groupHead != nullptr)
        forEachInGroup(groupHead, [](CStatusGump* bar) { bar->BringToFront(0); });
    else
        BringToFront(0);
    // The first press starts the double-click clock. A second press while the state is still 1
    // makes it 2, which is acted on at the release.
    if (clickState != 1) {
        clickState = 1;
        clickTime = SystemTickCount();
    } else {
        clickState = 2;
    }
}

void CStatusGump::Tick() {
    // A first click older than the double-click time is forgotten. With the button still held it
    // becomes a drag, so the release won't count as a click.
    if (clickState != 1 || SystemTickCount() - clickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (buttonDown) dragStarted = true;
}

void CStatusGump::moveWithGroup(int32_t dx, int32_t dy) {
    const int32_t oldX = x, oldY = y;
    Move(dx, dy, 1, nullptr, 1);
    // The others follow by the distance this bar really travelled, not the one asked for, so the
    // group keeps its shape if Move stops short.
    const int32_t movedX = x - oldX, movedY = y - oldY;
    forEachInGroup(groupHead, [&](CStatusGump* bar) {
        if (bar != this) bar->Move(movedX, movedY, 1, nullptr, 0);
    });
}

void CStatusGump::snapWhileDragged() {
    // Forgetting the target at each step means that pulling the bar away before the release
    // cancels the docking.
    snapTarget = nullptr;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (g == this || !g->IsStatusGump() || g->minimized == 0) continue;
        auto* other = static_cast<CStatusGump*>(g);
        const uint8_t side = GetSnapSide(other);
        if (side == kNoSide) continue;
        snapTarget = other;
        snapSide = side;
        // Starting from the other bar's corner lines up the free axis exactly. With other at x 100
        // and 60 wide, a bar on its right goes to x 160 at the same y.
        int32_t nx = other->x, ny = other->y;
        if (side == kRight) nx = other->x + other->BarWidth();
        if (side == kLeft) nx = other->x - BarWidth();
        if (side == kBelow) ny = other->y + other->BarHeight();
        if (side == kAbove) ny = other->y - BarHeight();
        Move(nx - x, ny - y, 1, nullptr, 0);
        return;
    }
}

void CStatusGump::HandleMouseDrag(int32_t px, int32_t py) {
    // Four pixels of movement still leave a click; five on either axis start a drag.
    if (clickState == 1 && (std::abs(px - pressX) > kDragDistance || std::abs(py - pressY) > kDragDistance)) {
        dragStarted = true;
        clickState = 0;
    }
    // A bar that the game view made mid-drag holds the capture without having seen the press.
    if (!buttonDown && MouseManager::GetCapture() == this) buttonDown = dragStarted = true;
    if (!buttonDown) return;
    // Grouped bars return before the snapping search, which keeps Dock to bars that have no group.
    if (groupHead != nullptr) {
        moveWithGroup(px - pressX, py - pressY);
        return;
    }
    Move(px - pressX, py - pressY, 1, nullptr, 1);
    if (minimized != 0) snapWhileDragged();
}

void CStatusGump::HandleLButtonUp(int32_t, int32_t) {
    // Alt at the release takes the bar out of its group. This comes before docking, which would
    // otherwise be undone at once.
    if ((plat::keyState(plat::VK_MENU) & 0x8000) != 0) Detach();
    if (snapTarget != nullptr) {
        Dock();
        snapTarget = nullptr;
    }
    MouseManager::ReleaseCaptureOf(this);
    buttonDown = false;
    // A drag also resets the click state. A plain first release leaves it at 1, so that the next
    // press can complete a double click.
    if (dragStarted) {
        dragStarted = false;
        clickState = 0;
        return;
    }
    if (clickState == 2) {
        clickState = 0;
        HandleDoubleClick();
    }
}

void CStatusGump::HandleDoubleClick() {
    if (minimized == 0) {
        Detach();
        return;
    }
    // The player's bar opens into the full sheet and leaves its group, as only minimized windows
    // are snap targets. Redraw follows Restore so that it works on the restored form.
    if (IsPlayerBar()) {
        Restore();
        if (frames[2] != nullptr)
            std::fill_n(FramePixels(frames[2]), static_cast<size_t>(pitch) * height, uint16_t{0});
        Detach();
        Redraw();
        return;
    }
    CMapGump* const view = CMapGump::Instance();
    if (view != nullptr && Mobile() != nullptr) view->HandleDoubleClick(Mobile());
}

// Closes the whole group at once. This bar is among those deleted, so its members must not be
// touched after the loop.
void CStatusGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    if (groupHead == nullptr) {
        delete this;
        return;
    }
    forEachInGroup(groupHead, [](CStatusGump* bar) { delete bar; });
}

void CStatusGump::HandleMouseMove(int32_t, int32_t) {
    MouseManager::SetCursor(targetCursorUp() ? MouseManager::kTargetCursor : MouseManager::kNormalCursor);
    CPlayerMobile* const player = g_pPlayerObject.get();
    // The mobile is invalidated only when the pointer reaches a bar with another serial; further
    // moves over the same bar stop here.
    if (player == nullptr || player->GetStatusBarMobile() == serial) return;
    player->SetStatusBarMobile(serial);
    if (CMobile* mobile = Mobile()) mobile->Invalidate();
}
