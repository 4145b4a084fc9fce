/*
 * Turns mouse events into a choice of art and a release notice. The mouse handlers set or clear
 * pressed and hover, then run Refresh, which settles the art that the next Draw puts on screen. A
 * release also gives up the mouse capture before the listener hears of it.
 */
#include "gump/gump_simple_button.h"

#include "gump/gump_button.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"

SimpleButtonGump::SimpleButtonGump(int32_t x, int32_t y, uint32_t normalArt, uint32_t overArt,
                                   uint32_t pressedArt, ControlListener* listener, int32_t argument)
    : CGump(x, y, 0, nullptr, 1, 0, 0), normalArt(normalArt), overArt(overArt), pressedArt(pressedArt),
      listener(listener), argument(argument), shownArt(normalArt) {
    debugName = "Simple button gump";
    int32_t w = 0, h = 0;
    // Only the normal art is measured: at 44 by 20 it gives a button of 54 by 27, the art's offset
    // included.
    GumpArt::GetSize(normalArt, &w, &h);
    width = kArtX + w;
    height = kArtY + h;
    pitch = width;
    artId = static_cast<int32_t>(normalArt);
}

void SimpleButtonGump::Refresh() {
    shownArt = pressed ? pressedArt : hover ? overArt : normalArt;
}

void SimpleButtonGump::Draw(const plat::Rect& clip) {
    if (!visible || shownArt == 0) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    DrawGumpArtOnScreen(SpanCopyTrans, shownArt, sx + kArtX, sy + kArtY, clip);
}

// Column 0 and row 0 lie outside: a 54 by 27 button answers for x 1 to 53 and y 1 to 26.
bool SimpleButtonGump::IsPointInGump(int32_t px, int32_t py) {
    return visible && px >= 1 && px < width && py >= 1 && py < height;
}

void SimpleButtonGump::HandleLButtonDown(int32_t, int32_t) {
    pressed = 1;
    Refresh();
}

void SimpleButtonGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = 0;
    Refresh();
    MouseManager::SetCapture(nullptr);
    // Last: the listener may delete the button.
    if (listener != nullptr) listener->OnControlChanged(argument);
}

void SimpleButtonGump::HandleMouseMove(int32_t px, int32_t py) {
    hover = 1;
    Refresh();
    CGump::HandleMouseMove(px, py);
}

void SimpleButtonGump::HandleMouseMoveAway() {
    hover = 0;
    Refresh();
}
