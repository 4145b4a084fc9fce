// The look the journal, tips and profile windows share: a tall scroll of gump arts 2080 to 2083
// with a minimise button on top, a resize button at the foot and a scroll thumb on the right; the
// minimised picture; and the press, click and drag handling of such a window.
#pragma once

#include "gump/gump.h"
#include "render/render_font_manager.h"

#include <cstdint>

class CButtonGump;
class CThumbGump;

namespace ScrollFrame {

constexpr uint32_t kArtBoxTop = 2080;
constexpr uint32_t kArtUpArrow = 2084;
constexpr uint32_t kArtDownArrow = 2085;
constexpr uint32_t kArtRule = 2091;
constexpr uint32_t kArtMinimize = 2093;
constexpr uint32_t kArtResize = 2094;
constexpr uint32_t kArtResizeOver = 2095;
constexpr uint32_t kArtThumb = 31;
constexpr int32_t kFirstHeight = 300;

// Heights of the minimise art (the box starts under it) and of the resize art (the box ends over it).
int32_t TopArtHeight();
int32_t FootArtHeight();
// The box's art width rounded up to a multiple of 8, so that rows are as long as the window is wide.
int32_t BoxWidth();

// Frame index as a bitmap of the gump's pitch; empty when there is none.
BitmapBuf Frame(CGump& gump, int32_t index);
// Frame 0 made anew at the gump's size, cleared, with the scroll box painted into it.
BitmapBuf PaintBox(CGump& gump);
// Frame 1 made anew with the minimised picture at its top left; the gump's minimised size is the art's.
void PaintMinimised(CGump& gump, uint32_t art);
// A gump art into a bitmap with colour 0 left out.
void DrawArt(const BitmapBuf& bitmap, uint32_t art, int32_t x, int32_t y);

// The minimise button, the resize button (the given callback) and the thumb, added under the window.
CThumbGump* AddControls(CGump& window, void (*resize)(CGump*));
// An art button added under the window.
CButtonGump* AddButton(CGump& window, int32_t x, int32_t y, int32_t kind, void (*callback)(CGump*),
                       uint32_t art, uint32_t artDown);

// The children follow a new size: thumbs move with the right edge and stretch their track with the
// foot; other children move with the edge of the half they lie in, except one that moves with both.
void MoveChildren(CGump& window, int32_t dw, int32_t dh, const CGump* cornerChild);

// The current frame, frame 1 while minimised; the children only when not minimised.
void Draw(CGump& window, const plat::Rect& clip);

// The press, click and drag state of a scroll window.
struct Press {
    bool pressed = false;
    bool dragging = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    void Down(CGump& window, int32_t px, int32_t py);
    // True for a double click on the minimised window, which it restores.
    bool Up(CGump& window);
    void Drag(CGump& window, int32_t px, int32_t py);
    // A single click that waited past the double-click time becomes a drag while still pressed.
    void Tick();
};

} // namespace ScrollFrame
