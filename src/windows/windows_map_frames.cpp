/*
 * Draws and hit-tests a window that is one 16-bit picture, and sorts presses into single and
 * double clicks. Press moves the click state on, and SingleRunOut takes a lone click back to 0.
 */
#include "windows/windows_map_frames.h"

#include "core/time_source.h"
#include "gump/gump.h"
#include "gump/gump_frame_art.h"
#include "platform/input.h"
#include "render/render_spans.h"

void DrawOwnPicture(const CGump& gump, std::span<const uint16_t> picture, int32_t width, int32_t height,
                    const plat::Rect& clip) {
    // A picture with fewer pixels than width x height would be read past its end by the draw.
    if (picture.size() < static_cast<size_t>(width) * static_cast<size_t>(height) || picture.empty()) return;
    int32_t sx = 0, sy = 0;
    gump.GumpToScreenCoords(&sx, &sy);
    DrawPixelsOnScreen(SpanCopyTrans, picture.data(), width, height, {sx, sy, sx + width, sy + height}, clip);
}

bool OwnPictureHit(std::span<const uint16_t> picture, int32_t width, int32_t height, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return at < picture.size() && picture[at] != 0;
}

void PressClicks::Press(CGump& gump, int32_t x, int32_t y) {
    gump.pressX = x;
    gump.pressY = y;
    gump.BringToFront(0);
    pressed = true;
    if (state == 1) {
        state = 2;
    } else {
        state = 1;
        firstTime = g_TimeSource();
    }
}

bool PressClicks::SingleRunOut() {
    // State 2 is left alone, so a double click stays counted however late this is asked.
    if (state != 1 || g_TimeSource() - firstTime <= plat::doubleClickTime()) return false;
    state = 0;
    return true;
}
