// The game view's mouse: the click machines of both buttons, settled against the double-click time
// in Tick, the drag that lifts, the right button's walk, and the highlights under the pointer.
#include "gump/gump_game_view_state.h"

#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_game_view.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_targeting.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_walk.h"

#include <cstdlib>

namespace {

// A move of more than this many pixels from the press point with the button down is a drag.
constexpr int32_t kDragSlack = 4;

// The one registered game view: its constructor sets this and its destructor clears it. The
// GameView functions can be called while it is null, so each tests it first.
CMapGump* g_Instance = nullptr;

// True only when a request has installed its active callback and that callback says yes; an unset
// callback counts as no target.
bool targeting() {
    const TargetCursor& cursor = GetTargetCursor();
    return cursor.active != nullptr && cursor.active();
}

bool olderThanDoubleClick(uint32_t since) {
    return g_TimeSource() - since > plat::doubleClickTime();
}

// Each axis is tested by itself, not the distance: from the press point a move of (4, 4) is still
// a click, while (5, 0) is a drag.
bool movedBeyondSlack(int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
    return std::abs(x - fromX) > kDragSlack || std::abs(y - fromY) > kDragSlack;
}

// A highlight is a pointer into the world model, which may have let the object go meanwhile.
template <class T> T* alive(T* object) {
    // The pointer is looked up among the live objects before anyone dereferences it; a highlight
    // whose object has gone comes back as null.
    return object != nullptr && CObjectManager::IsLiveObject(object) ? object : nullptr;
}

void redraw(const CObj* object) {
    if (object != nullptr && CObjectManager::IsLiveObject(object)) object->Invalidate();
}

// One step towards the pointer, from anywhere on the screen.
void walkTowardsPointer() {
    // WalkFromMouse is given the direction plus one, here as in HandleRButtonUp.
    WalkFromMouse(MouseManager::GetMouseDirection(1) + 1, -1);
}

} // namespace

CMapGump::CMapGump() : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    VHReport::message("CMapGump::CMapGump(): begin.\n");
    // One empty frame of 0 x 0: the base drawing draws nothing.
    debugName = "map gump";
    g_Instance = this;
    CGumpManager::AddGump(this, nullptr, 1);
    // The edge frame belongs to windowed mode only, so in full screen no edge gumps are made.
    if (!IsFullScreenActive()) CreateGameAreaEdgeGumps();
}

CMapGump::~CMapGump() {
    VHReport::message("CMapGump::~CMapGump()");
    onMobile = nullptr;
    onObj = nullptr;
    // Cleared only if this view is still the registered one, so destroying an old view does not
    // unregister a newer one.
    if (g_Instance == this) g_Instance = nullptr;
}

CMapGump* CMapGump::Instance() {
    return g_Instance;
}

// The hit area is the whole game screen and not the frame, which is 0 x 0 and could never be hit.
bool CMapGump::IsPointInGump(int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < GraphicManager::GetScreenWidth() &&
           py < GraphicManager::GetScreenHeight();
}

// Left clicks run through clickState: 0 is idle, 1 means one press is waiting to be settled, 2
// means a second press came in time. The release acts on 2, Tick settles a 1 that has grown too
// old, and a drag resets it to 0. A press that cancels a placement preview goes no further.
void CMapGump::HandleLButtonDown(int32_t x, int32_t y) {
    CGumpManager::KillFocus();
    if (g_pPlacementPreview && g_pPlacementPreview->Cancel()) return;
    leftHeld = true;
    pressX = x;
    pressY = y;
    if (clickState == 1) {
        clickState = 2;
        return;
    }
    clickState = 1;
    pressTime = g_TimeSource();
    const CObj* under = CObjectManager::GetObjAtScreenLoc(x, y);
    // The serial is kept instead of the pointer, because the object may be gone by the second
    // click. 0 stands for nothing there or something without a serial.
    pendingSerial =
        under != nullptr && under->IsDynamic() ? static_cast<const CDynamicItem*>(under)->GetSerial() : 0;
}

// After a plain first click clickState stays 1 and nothing is done here: Tick sends the single
// click once no second press can follow. A click that ended in a drag is swallowed through
// suppressNextClick.
void CMapGump::HandleLButtonUp(int32_t x, int32_t y) {
    leftHeld = false;
    if (suppressNextClick) {
        suppressNextClick = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        // The object of the first press wins, even if it has moved from under the pointer since;
        // only when it cannot be found does the object at the release point count.
        CObj* object = pendingSerial != 0 ? CObjectManager::FindObject(pendingSerial) : nullptr;
        if (object == nullptr) object = CObjectManager::GetObjAtScreenLoc(x, y);
        pendingSerial = 0;
        HandleDoubleClick(object);
    } else if (!dragging && clickState == 0) {
        HandleSingleClick(x, y);
    } else if (MouseManager::GetCursor() == MouseManager::kTargetCursor) {
        clickState = 0;
        HandleSingleClick(x, y);
    }
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CMapGump::HandleMouseDrag(int32_t x, int32_t y) {
    // Moving the pointer gives up a pending right double click, so its release does not start path
    // finding.
    if (rightHeld && rightClickState != 0 && movedBeyondSlack(x, y, rightPressX, rightPressY))
        rightClickState = 0;
    if (leftHeld && clickState != 0 && movedBeyondSlack(x, y, pressX, pressY)) {
        // Must be set before DragFromWorld, which clears it again in the cases where the release
        // needs no swallowing. The drag starts at the press point, so it takes the object that was
        // pressed and not the one now under the pointer.
        suppressNextClick = true;
        clickState = 0;
        DragFromWorld(pressX, pressY);
    }
    pointerX = x;
    pointerY = y;
}

void CMapGump::Tick() {
    // One step per tick while the button is held. The walking flag, set by the press, still gives
    // a step when the button is released before the next tick.
    if (rightHeld || walking) {
        walking = false;
        walkTowardsPointer();
    }
    if (rightClickState == 1 && olderThanDoubleClick(rightPressTime)) rightClickState = 0;
    // With a double-click time of 500, a press at 1000 still waits at 1500 and is settled at 1501:
    // as a single click if the button is up, as a drag if it is still held, so holding still also
    // lifts.
    if (clickState == 1 && olderThanDoubleClick(pressTime)) {
        clickState = 0;
        pendingSerial = 0;
        if (!leftHeld) {
            HandleSingleClick(pressX, pressY);
        } else {
            suppressNextClick = true;
            DragFromWorld(pressX, pressY);
        }
    }
}

void CMapGump::HandleRButtonDown(int32_t x, int32_t y) {
    // A right click while a target is asked for gives the request up instead of walking.
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.active != nullptr && cursor.active() && cursor.cancel != nullptr) {
        cursor.cancel();
        return;
    }
    rightHeld = true;
    // A second press within the double-click time makes 2, which Tick no longer lets expire; the
    // release then walks a path.
    if (rightClickState > 0) {
        rightClickState = 2;
    } else {
        rightClickState = 1;
        rightPressTime = g_TimeSource();
    }
    rightPressX = x;
    rightPressY = y;
    walking = true;
}

void CMapGump::HandleRButtonUp(int32_t x, int32_t y) {
    rightHeld = false;
    if (rightClickState == 2) {
        rightClickState = 0;
        PathfindTo(x, y);
    } else if (walking && rightClickState == 0 && GetWalkState().count == 0) {
        walking = false;
        const int direction = MouseManager::GetMouseDirection(0);
        if (direction != -1) WalkFromMouse(direction + 1, -1);
    }
    // The capture is let go unless the gump being dragged holds it, so that drag keeps receiving
    // the mouse.
    if (MouseManager::GetCapture() != CObjectManager::Drag().dragGump) MouseManager::SetCapture(nullptr);
}

void CMapGump::WalkTowardCursor() {
    CMapGump* view = g_Instance;
    if (view != nullptr && view->rightHeld) walkTowardsPointer();
}

void CMapGump::HandleMouseMove(int32_t x, int32_t y) {
    const bool aiming = targeting();
    MouseManager::SetCursor(aiming ? MouseManager::kTargetCursor : 0);
    pointerX = x;
    pointerY = y;
    CObj* under = CObjectManager::GetObjAtScreenLoc(x, y);
    const bool war = g_pPlayerObject != nullptr && g_pPlayerObject->IsWarMode();

    CMobile* mobile = nullptr;
    // Mobiles are highlighted only in war mode or while aiming, and the player's own never is.
    if ((war || aiming) && under != nullptr && under->IsMobile() && !under->IsPlayer())
        mobile = static_cast<CMobile*>(under);
    // The stale pointer is dropped before the comparison below, so that a gone mobile is not taken
    // for the current highlight.
    if (onMobile != nullptr && alive(onMobile) == nullptr) {
        VHReport::error("CMapGump::HandleMouseMove: ! onMobile->IsMobile()");
        onMobile = nullptr;
    }
    if (mobile != onMobile) {
        redraw(onMobile);
        redraw(mobile);
        onMobile = mobile;
    }

    CObj* item = under != nullptr && under->IsDynamic() && under->CanLift() ? under : nullptr;
    if (onObj != nullptr && alive(onObj) == nullptr) {
        VHReport::error(
            "CMapGump::HandleMouseMove: either pointer 'onObj' is not valid, or the data it points "
            "to is not valid. object 'onObj' is corrupted. code would have crashed. setting "
            "'onObj = 0'");
        onObj = nullptr;
    }
    // Only a change redraws, both the object losing the highlight and the one gaining it; moving
    // within one object costs nothing.
    if (item != onObj) {
        redraw(onObj);
        redraw(item);
        onObj = item;
    }
}

void CMapGump::HandleMouseMoveAway() {
    ClearHighlights();
}

void CMapGump::ClearHighlights() {
    // One that is gone meanwhile is dropped without drawing.
    redraw(onMobile);
    redraw(onObj);
    onMobile = nullptr;
    onObj = nullptr;
}

CObj* CMapGump::HighlightedObject() const {
    return alive(onObj);
}

CMobile* CMapGump::HighlightedMobile() const {
    return alive(onMobile);
}

// --- what the rest of the client asks of the game view -------------------------------------------

bool g_GameViewWarningText = true;

void GameView::ClearHighlightedObject() {
    if (g_Instance != nullptr) g_Instance->ClearHighlights();
}

CGump* GameView::HighlightedObjectGump() {
    CMapGump* view = g_Instance;
    if (view == nullptr) return nullptr;
    // Either kind of highlight yields the view itself, since objects in the world have no gump of
    // their own here.
    return view->HighlightedObject() != nullptr || view->HighlightedMobile() != nullptr ? view : nullptr;
}

void GameView::ClearHoveredObject() {
    if (g_Instance != nullptr) g_Instance->ForgetHighlightedObject();
}

const CObj* GameView::GetHighlightedObject() {
    return g_Instance != nullptr ? g_Instance->HighlightedObject() : nullptr;
}

const CMobile* GameView::GetHighlightedMobile() {
    return g_Instance != nullptr ? g_Instance->HighlightedMobile() : nullptr;
}

bool GameView::IsTargeting() {
    return targeting();
}

void GameView::SetActive(bool active) {
    if (g_Instance != nullptr) g_Instance->SetVisible(active ? 1 : 0);
}
