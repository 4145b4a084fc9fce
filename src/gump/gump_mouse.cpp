// The pointer and the mouse buttons: position, shape choice, busy count, capture and hover, and the
// per-frame update that hands the gumps their drag, move and tick events.
#include "core/game_flags.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_game_view.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_mouse_state.h"
#include "gump/gump_state.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "render/render_draw_item.h"
#include "render/render_graphic_manager.h"
#include "scene/scene_draw_manager.h"
#include "world/world_object_manager.h"

namespace mousestate {

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

void reset() {
    State& s = state();
    {
        // Guards just the pointer block, which is read and written under this lock elsewhere; the
        // three flags after it are atomics.
        std::lock_guard lock(s.lock);
        s.pointer = Pointer{};
    }
    s.requested.store(0);
    s.changed.store(1);
    s.softwareCursor.store(false);
    s.busy = 0;
    s.capture = nullptr;
    s.rows = {};
    s.images = {};
    s.largestWidth = 0;
    s.largestHeight = 0;
    s.systemRead = false;
    s.help = HelpHover{};
    s.underPixels.clear();
    s.underPitch = 0;
    s.underRect = {};
}

// Compares with the last system reading, not with the current pointer. If the system last read
// (10, 10) and a press then set (12, 11), the pointer stays at (12, 11) until the system position
// changes. systemRead makes the first reading count even when it equals the stored values.
bool followSystemPointer() {
    State& s = state();
    const plat::HWND window = plat::mainWindow();
    if (window == nullptr) return false;
    const plat::Point p = plat::screenToClient(window, plat::cursorPos());
    if (s.systemRead && p.x == s.systemX && p.y == s.systemY) return false;
    s.systemRead = true;
    s.systemX = p.x;
    s.systemY = p.y;
    MouseManager::SetMousePos(p.x, p.y);
    return true;
}

} // namespace mousestate

using mousestate::state;

void gumpstate::mouseForget(const CGump* gump) {
    // Goes by address alone, so it does not matter how much of the gump is still intact.
    MouseManager::ReleaseCaptureOf(gump);
}

namespace {

// No cursor shown.
constexpr int kNoRow = -1;

struct RowArts {
    int first;
    int last;
    int32_t firstArt;
};

// The two rows that show a range of arts; every other row shows one art, rows first to last taking
// one each from firstArt on.
constexpr struct {
    int row;
    int32_t firstArt;
    int32_t lastArt;
} kAnimatedRows[] = {{17, 24668, 24669}, {40, 24691, 24692}};

// Both ends are inclusive. Row 20 lies in 18 to 22 and gets 24670 + 2 = 24672. Rows 0 to 7 and 8
// to 15 start from the same art and so look alike, as do 23 to 30 and 31 to 38. With the two
// animated rows the table covers 0 to 45 without a gap.
constexpr RowArts kSingleArtRows[] = {
    {0, 7, 24659},   {8, 15, 24659},  {16, 16, 24667}, {18, 22, 24670},
    {23, 30, 24682}, {31, 38, 24682}, {39, 39, 24690}, {41, 45, 24693},
};

// Sets the arts alone; the rows' widths and heights stay as the reset left them.
void fillCursorTable() {
    mousestate::State& s = state();
    for (const RowArts& r : kSingleArtRows) {
        for (int row = r.first; row <= r.last; ++row) {
            s.rows[row].firstArt = r.firstArt + (row - r.first);
            s.rows[row].lastArt = s.rows[row].firstArt;
        }
    }
    for (const auto& r : kAnimatedRows) {
        s.rows[r.row].firstArt = r.firstArt;
        s.rows[r.row].lastArt = r.lastArt;
    }
}

// Gump-local coordinates of a client point.
void toLocal(const CGump* gump, int32_t* x, int32_t* y) {
    gump->ScreenToGumpCoords(x, y);
}

// The capture gump when it is alive; a dead one is reported in the caller's words and dropped.
CGump* liveCapture(const char* what) {
    mousestate::State& s = state();
    if (s.capture == nullptr) return nullptr;
    if (VH_GUMP_VALID(s.capture)) return s.capture;
    VHReport::error("%s: either pointer 'pCapture' is not valid, or the data it points to is not valid. "
                    "setting 'pCapture = 0'.",
                    what);
    s.capture = nullptr;
    return nullptr;
}

// A press goes to the capture gump, or to the gump under the pointer, which takes the capture.
template <typename Find, typename Press>
void pressButton(int16_t x, int16_t y, const char* what, Find&& find, Press&& press) {
    MouseManager::SetMousePos(x, y);
    mousestate::State& s = state();
    // The gump under the pointer is looked for just when nothing holds the capture, so a second
    // button pressed during a drag goes to the gump being dragged. If the capture turns out dead,
    // it is dropped and this press is lost; the next one searches again.
    if (s.capture == nullptr) s.capture = find(x, y);
    CGump* capture = liveCapture(what);
    if (capture == nullptr) return;
    int32_t lx = x, ly = y;
    toLocal(capture, &lx, &ly);
    press(capture, lx, ly);
}

bool insideHelpText(int32_t x, int32_t y) {
    CGump* help = CGumpManager::helpTextGump;
    if (help == nullptr || !VH_GUMP_VALID(help)) return false;
    int32_t sx = 0, sy = 0;
    help->GumpToScreenCoords(&sx, &sy);
    // The border pixels are outside: a window at 100 with width 50 holds x from 101 to 149.
    return x > sx && x < sx + help->width && y > sy && y < sy + help->height;
}

// True for direct children of the help window, not for the window itself or for deeper ones.
bool underHelpText(const CGump* gump) {
    return CGumpManager::helpTextGump != nullptr && gump->parent == CGumpManager::helpTextGump;
}

} // namespace

namespace MouseManager {

void startup() {
    VHReport::message("MouseManager::startup: begin.");
    mousestate::reset();
    fillCursorTable();
}

void shutdown() {
    mousestate::reset();
}

const CursorRow& GetCursorRow(int index) {
    static const CursorRow none;
    // An index outside the table yields a shared empty row, so callers get a valid reference for
    // any number.
    return index >= 0 && index < kCursorRows ? state().rows[index] : none;
}

// The 1 lets the press pass through barks that are not solid. Update searches with 0, so those
// texts still receive hover and ticks.
void OnLButtonDown(int16_t x, int16_t y) {
    pressButton(
        x, y, "MouseManager::OnLButtonDown",
        [](int32_t px, int32_t py) { return CGumpManager::GetGumpAt(px, py, nullptr, 1); },
        [](CGump* g, int32_t lx, int32_t ly) { g->HandleLButtonDown(lx, ly); });
}

void OnRButtonDown(int16_t x, int16_t y) {
    pressButton(
        x, y, "MouseManager::OnRButtonDown",
        [](int32_t px, int32_t py) { return CGumpManager::GetGumpAtForRightButton(px, py); },
        [](CGump* g, int32_t lx, int32_t ly) { g->HandleRButtonDown(lx, ly); });
}

// The capture stays: the gump releases it, most in its button-up.
void OnLButtonUp(int16_t x, int16_t y) {
    SetMousePos(x, y);
    CGump* capture = liveCapture("MouseManager::OnLButtonUp");
    if (capture == nullptr) return;
    if (underHelpText(capture)) {
        // Children of the help window get the client point unconverted, and their capture is
        // dropped here instead of by the gump. The gump is not touched after its handler returns,
        // as the handler may delete it.
        capture->HandleLButtonUp(x, y);
        state().capture = nullptr;
        return;
    }
    int32_t lx = x, ly = y;
    toLocal(capture, &lx, &ly);
    capture->HandleLButtonUp(lx, ly);
}

void OnRButtonUp(int16_t x, int16_t y) {
    SetMousePos(x, y);
    if (CGump* capture = liveCapture("MouseManager::OnRButtonUp")) {
        if (underHelpText(capture)) {
            // Unlike the left button, the child is not told of the release.
            state().capture = nullptr;
        } else {
            int32_t lx = x, ly = y;
            toLocal(capture, &lx, &ly);
            capture->HandleRButtonUp(lx, ly);
        }
    }
    // Tested last and from a fresh read of the pointer, since the handler above may have closed
    // the window. It applies with or without a capture.
    if (insideHelpText(x, y)) delete CGumpManager::helpTextGump;
}

void Update() {
    mousestate::State& s = state();
    // A pointer that moved is drawn anew before the next frame.
    if (mousestate::followSystemPointer()) RequestCursorRefresh();
    UpdateHelpHovering();
    int32_t px = 0, py = 0;
    GetMousePos(&px, &py);
    if (CGump* capture = liveCapture("MouseManager::Update")) {
        int32_t lx = px, ly = py;
        toLocal(capture, &lx, &ly);
        // Sent on each update while a capture lasts, even when the pointer has not moved.
        capture->HandleMouseDrag(lx, ly);
    }
    // Searched after the drag, which may have moved or deleted gumps.
    CGump* g = CGumpManager::GetGumpAt(px, py, nullptr, 0);
    if (CGump* highlighted = GameView::HighlightedObjectGump(); highlighted != nullptr && highlighted != g)
        GameView::ClearHighlightedObject();
    // A reference, so that changes the handlers make to the hover gump are seen in the tests
    // below.
    CGump*& hover = CGumpManager::mouseonGump;
    if (hover != nullptr && hover != g) {
        if (VH_GUMP_VALID(hover)) {
            hover->HandleMouseMoveAway();
        } else {
            VHReport::error(
                "MouseManager::Update: either pointer 'CGumpManager::mouseonGump' is not valid, or "
                "the data it points to is not valid. setting 'CGumpManager::mouseonGump = 0'.");
        }
    }
    // What the hover gump left behind may have taken g with it.
    if (g != nullptr && !VH_GUMP_VALID(g)) {
        VHReport::error(
            "MouseManager::Update: either pointer 'pGump' is not valid, or the data it points to is "
            "not valid. setting 'pGump = 0' and 'CGumpManager::mouseonGump = 0'.");
        g = nullptr;
    }
    // Set before the move handler runs, which lets the check after it notice a handler that
    // changed the hover gump or deleted g; in either case the tick is skipped.
    hover = g;
    CGump* ticked = nullptr;
    if (g != nullptr) {
        int32_t lx = px, ly = py;
        toLocal(g, &lx, &ly);
        g->HandleMouseMove(lx, ly);
        if (hover == g && VH_GUMP_VALID(g)) {
            g->Tick();
            ticked = g;
        }
    }
    // A capture gump under the pointer has had its tick.
    if (s.capture != nullptr && s.capture != ticked) {
        if (CGump* capture = liveCapture("MouseManager::Update")) capture->Tick();
    }
}

void SetCapture(CGump* gump) {
    mousestate::State& s = state();
    // Stored first and checked after, so a dead gump is reported and dropped at once. Null
    // releases the capture.
    s.capture = gump;
    liveCapture("MouseManager::SetCapture");
}

CGump* GetCapture() {
    return state().capture;
}

void ReleaseCaptureOf(const CGump* gump) {
    if (state().capture == gump) state().capture = nullptr;
}

// Outside the world any request, the busy one included, becomes the normal cursor. Asking for the
// busy cursor at count 0 raises the count to 1, so it holds until a PopWaitCursor. While the count
// is above 0, other shapes asked for are replaced by the busy one.
void SetCursor(int index) {
    mousestate::State& s = state();
    if (!g_bInWorld) index = kNormalCursor;
    if (index == kBusyCursor && s.busy == 0) ++s.busy;
    const int request = s.busy > 0 ? kBusyCursor : index;
    if (s.requested.exchange(request) != request) s.changed.store(1);
}

int GetCursor() {
    return state().requested.load();
}

int GetCursorShape() {
    mousestate::State& s = state();
    std::lock_guard lock(s.lock);
    return s.pointer.currentRow;
}

int IsCursorChanged() {
    return state().changed.load();
}

void PushWaitCursor() {
    // Changes the count alone; the request follows at the next SetCursor.
    ++state().busy;
}

void PopWaitCursor() {
    mousestate::State& s = state();
    // A surplus pop leaves the count at 0 instead of driving it negative, which would swallow a
    // later push.
    if (s.busy > 0) --s.busy;
}

int GetWaitCount() {
    return state().busy;
}

void GetMousePos(int32_t* x, int32_t* y) {
    mousestate::State& s = state();
    std::lock_guard lock(s.lock);
    if (x != nullptr) *x = s.pointer.x;
    if (y != nullptr) *y = s.pointer.y;
}

void SetMousePos(int32_t x, int32_t y) {
    mousestate::State& s = state();
    {
        std::lock_guard lock(s.lock);
        s.pointer.x = x;
        s.pointer.y = y;
    }
    // Called after the lock is released, because it takes the same lock itself, also by way of
    // GetMousePos.
    UpdateCursorShape();
}

void GetCursorSize(int32_t* width, int32_t* height) {
    mousestate::State& s = state();
    std::lock_guard lock(s.lock);
    if (width != nullptr) *width = s.pointer.width;
    if (height != nullptr) *height = s.pointer.height;
}

namespace {

// The pointer from the centre of the game view, and whether it lies on the view.
bool fromViewCentre(int32_t* dx, int32_t* dy) {
    int32_t px = 0, py = 0;
    GetMousePos(&px, &py);
    const int32_t w = GraphicManager::GetScreenWidth(), h = GraphicManager::GetScreenHeight();
    const int32_t left = g_GameAreaOffsetX, top = g_GameAreaOffsetY;
    *dx = px - (left + w / 2);
    *dy = py - (top + h / 2);
    // The far edges are excluded: with an offset of 100 and a width of 800, x from 100 to 899 is
    // on the view and the centre is 500.
    return px >= left && px < left + w && py >= top && py < top + h;
}

} // namespace

// Numbers the directions clockwise from 0 for up, with y growing downwards, and cuts the sectors
// at slopes of 2 and 1/2. For (100, -100), -100 is not below -200 but -200 is below -100, giving
// 1, up and right. Off the view the answer is -1 unless anywhere is set.
int GetMouseDirection(int anywhere) {
    int32_t dx = 0, dy = 0;
    if (!fromViewCentre(&dx, &dy) && anywhere == 0) return -1;
    if (dx > 0) {
        if (dy < -2 * dx) return 0;
        if (2 * dy < -dx) return 1;
        if (2 * dy < dx) return 2;
        if (dy < 2 * dx) return 3;
        return 4;
    }
    // Takes dx = 0 as well: (0, 50) gives 4, (0, -50) gives 0, and the exact centre ends at 0.
    if (dy > -2 * dx) return 4;
    if (2 * dy > -dx) return 5;
    if (2 * dy > dx) return 6;
    if (dy <= 2 * dx) return 0;
    return 7;
}

// About 213 pixels across and 160 down on each side of the centre.
bool IsMouseInWalkEllipse() {
    int32_t dx = 0, dy = 0;
    fromViewCentre(&dx, &dy);
    // 409600 is 640 squared, hence 640 / 3 across and 640 / 4 down. (100, 100) sums to 250000 and
    // is inside, (200, 100) to 520000 and is outside. The 64-bit products keep far-off points from
    // overflowing.
    return 9 * int64_t{dx} * dx + 16 * int64_t{dy} * dy <= 409600;
}

void UpdateCursorShape() {
    mousestate::State& s = state();
    // Direction and ellipse are worked out before the lock is taken, since both read the position
    // through GetMousePos, which locks too.
    const int direction = GetMouseDirection(0);
    const bool inEllipse = IsMouseInWalkEllipse();
    const bool peace = g_pPlayerObject == nullptr || !g_pPlayerObject->IsWarMode();
    std::lock_guard lock(s.lock);
    int index = s.requested.load();
    // A request of 0 leaves the choice to the pointer: direction 3 gives row 3 outside the ellipse
    // and row 11 inside it, before the peace offset. Without a player object, peace is assumed.
    if (index == 0) index = direction == -1 ? kNormalCursor : direction + (inEllipse ? 8 : 0);
    if (peace) index += kPeaceRowOffset;
    // An unchanged row returns here, so small pointer moves do not restart its animation at frame
    // 0.
    if (index < kNoRow || index >= kCursorRows || index == s.pointer.currentRow) return;
    s.changed.store(1);
    mousestate::Pointer& p = s.pointer;
    p.currentRow = index;
    p.frame = 0;
    if (index == kNoRow) {
        p.currentArt = -1;
        p.width = p.height = 0;
        return;
    }
    p.currentArt = s.rows[index].firstArt;
    p.width = s.rows[index].width;
    p.height = s.rows[index].height;
}

void EnableSoftwareCursor(bool on) {
    state().softwareCursor.store(on);
}

} // namespace MouseManager

bool GetObjectTileAtScreen(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) {
    const CDrawItem* land = DrawManager::PickLandTile(x, y);
    // No tile under the point is reported as -1 in both coordinates as well as by the false
    // result; either pointer may be null.
    if (tileX != nullptr) *tileX = land != nullptr ? land->GetX() : -1;
    if (tileY != nullptr) *tileY = land != nullptr ? land->GetY() : -1;
    return land != nullptr;
}
