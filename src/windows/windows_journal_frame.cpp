/*
 * Paints and runs a scroll-shaped window that can be minimised, resized and dragged. The picture
 * lives in the window's own frames: frame 0 holds the full box and frame 1 the minimised art, and
 * drawing picks one by the minimised flag. PaintBox comes first, as it sets the pitch that both
 * frames are described with. The controls are children of the window, placed from its height and
 * shifted when its size changes. A press record kept between mouse events tells a click, a double
 * click and a drag apart, and relies on a regular tick to let a first click expire.
 */
#include "windows/windows_journal_frame.h"

#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/input.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

#include <algorithm>

namespace ScrollFrame {

namespace {

constexpr int32_t kDragStart = 5;
constexpr int32_t kMiddleArts = 2;

} // namespace

int32_t TopArtHeight() {
    return GumpArt::Height(kArtMinimize);
}

int32_t FootArtHeight() {
    return GumpArt::Height(kArtResize);
}

// Rounded up to a multiple of 8 and at least 8: an art 275 wide gives 280, a missing one of width
// 0 gives 8.
int32_t BoxWidth() {
    return (std::max(GumpArt::Width(kArtBoxTop), 8) + 7) / 8 * 8;
}

// A view into the gump's pixels, not a copy, so it holds no longer than the frame does. A frame
// that is not there gives an empty bitmap, which the painters test for. Frame 1 is described with
// the full window's pitch and height too.
BitmapBuf Frame(CGump& gump, int32_t index) {
    if (gump.frames == nullptr || index < 0 || index >= gump.frameCount || gump.frames[index] == nullptr)
        return {};
    return {static_cast<uint16_t>(gump.pitch),
            static_cast<uint16_t>(gump.height),
            {FramePixels(gump.frames[index]),
             static_cast<size_t>(gump.pitch) * static_cast<size_t>(gump.height)}};
}

BitmapBuf PaintBox(CGump& gump) {
    gump.pitch = (gump.width + 7) / 8 * 8;
    gump.AllocateFrame(0, "framedata for scroll window");
    const BitmapBuf frame = Frame(gump, 0);
    if (!frame.pixels.empty())
        DrawGumpArtBox(kArtBoxTop, kMiddleArts, frame, TopArtHeight() - 1, FootArtHeight());
    return frame;
}

void PaintMinimised(CGump& gump, uint32_t art) {
    gump.AllocateFrame(1, "framedata for minimised scroll window");
    GumpArt::GetSize(art, &gump.minimizedWidth, &gump.minimizedHeight);
    DrawArt(Frame(gump, 1), art, 0, 0);
}

void DrawArt(const BitmapBuf& bitmap, uint32_t art, int32_t x, int32_t y) {
    if (bitmap.pixels.empty()) return;
    GumpArt::Draw(SpanCopyTrans, art, x, y, bitmap.pixels.data(), bitmap.width, bitmap.height);
}

CButtonGump* AddButton(CGump& window, int32_t x, int32_t y, int32_t kind, void (*callback)(CGump*),
                       uint32_t art, uint32_t artDown) {
    auto* button = new CButtonGump(x, y, &window, kind, 0, callback, art, artDown, 0);
    CGumpManager::AddGump(button, &window, 0);
    return button;
}

// The window's height must be set before this call, since the lower places are counted up from the
// foot: with height 300 and a foot of 20 the resizer goes to 277.
CThumbGump* AddControls(CGump& window, void (*resize)(CGump*)) {
    const int32_t foot = FootArtHeight();
    auto* thumb = new CThumbGump(256, 72, true, window.height - foot - 56, &window, kArtThumb);
    CGumpManager::AddGump(thumb, &window, 0);
    AddButton(
        window, 137, 0, CButtonGump::kPush, [](CGump* w) { w->Minimize(); }, kArtMinimize, kArtMinimize);
    CButtonGump* resizer =
        AddButton(window, 137, window.height - foot - 3, CButtonGump::kPush, resize, kArtResize, kArtResize);
    resizer->artOver = kArtResizeOver;
    return thumb;
}

// Shifts the children by the change in size, dw and dh. The corner child moves both ways; others
// move only along an axis where they lie past the middle of the window's current size.
void MoveChildren(CGump& window, int32_t dw, int32_t dh, const CGump* cornerChild) {
    for (CGump* child = window.firstChild; child != nullptr; child = child->next) {
        if (child->IsThumbGump()) {
            auto* thumb = static_cast<CThumbGump*>(child);
            thumb->x += dw;
            thumb->minX += dw;
            thumb->maxX += dw;
            // The track's top stays and its lower end moves, but never above the top: with minY
            // 72, maxY 224 and dh -200, maxY becomes 72 rather than 24, and the thumb is pulled up
            // to it.
            thumb->maxY = std::max(thumb->minY, thumb->maxY + dh);
            thumb->y = std::min(thumb->y, thumb->maxY);
            continue;
        }
        if (child == cornerChild) {
            child->x += dw;
            child->y += dh;
            continue;
        }
        if (child->x > window.width / 2) child->x += dw;
        if (child->y > window.height / 2) child->y += dh;
    }
}

void Draw(CGump& window, const plat::Rect& clip) {
    if (!window.visible || window.frames == nullptr) return;
    window.DrawFrame(window.frames[window.minimized ? 1 : 0], clip);
    if (window.minimized) return;
    // Drawn from last to first, so the first child ends up on top.
    for (CGump* child = window.lastChild; child != nullptr; child = child->prev) child->Draw(clip);
}

void Press::Down(CGump& window, int32_t px, int32_t py) {
    pressed = true;
    x = px;
    y = py;
    window.pressRepeatCount = 1;
    window.BringToFront(1);
    // The first press starts the double-click time; a press while state 1 still lasts is the
    // second one.
    if (clickState == 0) {
        clickState = 1;
        firstClickTime = SystemTickCount();
    } else {
        clickState = 2;
    }
}

bool Press::Up(CGump& window) {
    pressed = false;
    bool restored = false;
    // A drag ends without counting as a click. After a plain first click the state stays 1,
    // waiting for a second press or for Tick; the window is restored on the second release.
    if (dragging) {
        dragging = false;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        if (window.minimized) {
            window.Restore();
            restored = true;
        }
    }
    MouseManager::ReleaseCaptureOf(&window);
    return restored;
}

void Press::Drag(CGump& window, int32_t px, int32_t py) {
    MouseManager::SetCursor(MouseManager::kNormalCursor);
    // A shift of 5 on either axis makes it a drag: from x 40, 44 is still a click and 45 is not.
    // The window follows even below that.
    if (clickState != 0 && (std::abs(px - x) >= kDragStart || std::abs(py - y) >= kDragStart))
        dragging = true;
    if (pressed) window.Move(px - x, py - y, 1, nullptr, 1);
}

// Once the double-click time has passed, the first click is forgotten. A button still held then
// counts as a drag, so its release does nothing more.
void Press::Tick() {
    if (clickState != 1 || SystemTickCount() - firstClickTime <= plat::doubleClickTime()) return;
    clickState = 0;
    if (pressed) dragging = true;
}

} // namespace ScrollFrame
