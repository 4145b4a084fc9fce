/*
 * Paints a tall box from stacked gump arts and runs a scroll bar made of child gumps. Clicks
 * travel upwards: an arrow stores its id, ButtonPressCallback hands it to the bar's
 * HandleButtonPress, and the bar passes it to its parent through OptScrollBarOwner; thumb drags
 * take the same last step. Presses on the bare track are forwarded to an arrow and so join that
 * path. The constructor only builds the parts, so Layout has to run before the bar has a real
 * size, and SetValue after it.
 */
#include "gump/gump_helpers.h"

#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_gump_art.h"

namespace {

// A press or release on the bar, in the arrow's own coordinates.
void pointIn(const CGump& from, const CGump& to, int32_t* x, int32_t* y) {
    from.GumpToScreenCoords(x, y);
    to.ScreenToGumpCoords(x, y);
}

} // namespace

void DrawGumpArtBox(uint32_t topArt, int32_t middleCount, const BitmapBuf& frame, int32_t y,
                    int32_t bottomMargin) {
    if (frame.pixels.size() < size_t{frame.width} * frame.height) return;
    uint16_t* pixels = frame.pixels.data();
    int32_t wTop = 0, hTop = 0, wBottom = 0, hBottom = 0, wMiddle = 0, hMiddle = 0;
    GumpArt::GetSize(topArt, &wTop, &hTop);
    const uint32_t bottomArt = topArt + static_cast<uint32_t>(middleCount) + 1;
    GumpArt::GetSize(bottomArt, &wBottom, &hBottom);
    // The bottom art is drawn from bottomY - 1, over the last middle row. With a height of 200, a
    // bottom art of 30 and a margin of 10, bottomY is 160 and the art covers rows 159 to 188.
    const int32_t bottomY = frame.height - hBottom - bottomMargin;

    GumpArt::Draw(SpanCopyTrans, topArt, 0, y, pixels, frame.width, frame.height);
    GumpArt::GetSize(topArt + 1, &wMiddle, &hMiddle);
    const int32_t middleX = wMiddle < wTop ? (wTop - wMiddle) / 2 : 0;
    // This return must stay ahead of the loop, which advances only by the heights of the middle
    // arts.
    if (wMiddle == 0) return;

    // The first middle piece overlaps the top art's last row.
    const plat::Rect cut{0, hTop, frame.width, bottomY + 1};
    int32_t piece = 0;
    for (int32_t cur = y + hTop - 1; cur < bottomY;) {
        const uint32_t art = topArt + 1 + static_cast<uint32_t>(piece);
        const int32_t h = GumpArt::Height(art);
        if (cur + h <= bottomY) {
            GumpArt::Draw(SpanCopyTrans, art, middleX, cur, pixels, frame.width, frame.height);
        } else {
            GumpArt::DrawClipped(SpanCopyTrans, art, cut, middleX, cur, pixels, frame.width, frame.height);
        }
        cur += h;
        if (++piece >= middleCount) piece = 0;
    }
    // A bottom art as wide as the top lines up with it; one of another width takes the middle
    // pieces' indent.
    const int32_t bottomX = wBottom == wTop ? 0 : middleX;
    GumpArt::Draw(SpanCopyTrans, bottomArt, bottomX, bottomY - 1, pixels, frame.width, frame.height);
}

void ButtonPressCallback(CGump* window) {
    if (window != nullptr) window->HandleButtonPress(window->lastPressedButton);
}

OptScrollBar::OptScrollBar(CGump* parent) : CGump(0, 0, 0, nullptr, 1, 1, 1) {
    debugName = "OptScrollBar";
    pitch = 1;
    AllocateFrame(0, "OptScrollBar frame0");
    upArrow =
        new CButtonGump(0, 0, this, CButtonGump::kRepeat, 0, ButtonPressCallback, kArtUp, kArtUp + 1, 0);
    upArrow->id = 0;
    upArrow->reportsId = true;
    downArrow =
        new CButtonGump(0, 0, this, CButtonGump::kRepeat, 0, ButtonPressCallback, kArtDown, kArtDown + 1, 0);
    downArrow->id = 1;
    downArrow->reportsId = true;
    thumb = new CThumbGump(0, 0, true, 0, this, kArtThumb);
    CGumpManager::AddGump(upArrow, this, 0);
    CGumpManager::AddGump(downArrow, this, 0);
    CGumpManager::AddGump(thumb, this, 0);
    CGumpManager::AddGump(this, parent, 0);
}

void OptScrollBar::Layout(int32_t newX, int32_t newY, int32_t newHeight) {
    x = newX;
    y = newY;
    width = GumpArt::Width(kArtTrackTop);
    pitch = width;
    height = newHeight;
    // AllocateFrame is given no size, so width, pitch and height have to be set before it.
    const BitmapBuf bitmap = FrameBitmap(AllocateFrame(0, "OptScrollBar frame0"));
    if (!bitmap.pixels.empty()) {
        uint16_t* pixels = bitmap.pixels.data();
        const int32_t hBottom = GumpArt::Height(kArtTrackBottom);
        const int32_t hTrack = GumpArt::Height(kArtTrack);
        const int32_t trackEnd = height - hBottom;
        GumpArt::Draw(SpanCopy, kArtTrackTop, 0, 0, pixels, bitmap.width, bitmap.height);
        if (hTrack > 0) {
            const plat::Rect cut{0, 0, width, trackEnd};
            // With a height of 200, end arts of 30 and a track art of 50, pieces start at 30, 80
            // and 130, and the last is cut at row 170.
            for (int32_t c = GumpArt::Height(kArtTrackTop); c < trackEnd; c += hTrack) {
                if (c + hTrack > trackEnd) {
                    GumpArt::DrawClipped(SpanCopy, kArtTrack, cut, 0, c, pixels, bitmap.width, bitmap.height);
                } else {
                    GumpArt::Draw(SpanCopy, kArtTrack, 0, c, pixels, bitmap.width, bitmap.height);
                }
            }
        }
        GumpArt::Draw(SpanCopy, kArtTrackBottom, 0, trackEnd, pixels, bitmap.width, bitmap.height);
    }
    downArrow->y = height - downArrow->height;
    // The thumb gets its travel, the span between the arrows, when it is made. Pointers to the old
    // thumb are dead after this, and its value is not carried over.
    delete thumb;
    thumb = new CThumbGump(0, upArrow->height, true, height - downArrow->height, this, kArtThumb);
    CGumpManager::AddGump(thumb, this, 0);
}

void OptScrollBar::SetValue(int32_t value, int32_t range) {
    if (thumb != nullptr) thumb->SetValue(value, range == 0 ? 1 : range);
}

void OptScrollBar::HandleLButtonDown(int32_t px, int32_t py) {
    // A press level with the thumb's top or lower counts as down.
    pressedArrow = thumb != nullptr && py < thumb->y ? upArrow : downArrow;
    pointIn(*this, *pressedArrow, &px, &py);
    pressedArrow->HandleLButtonDown(px, py);
    pressed = true;
}

// The release goes to the arrow that got the press, wherever the pointer is now.
void OptScrollBar::HandleLButtonUp(int32_t px, int32_t py) {
    pressed = false;
    MouseManager::SetCapture(nullptr);
    if (pressedArrow == nullptr) return;
    pointIn(*this, *pressedArrow, &px, &py);
    pressedArrow->HandleLButtonUp(px, py);
}

void OptScrollBar::Tick() {
    if (pressed && pressedArrow != nullptr) pressedArrow->Tick();
}

void OptScrollBar::OnThumbDrag(int32_t position, int32_t range, CGump*) {
    if (OptScrollBarOwner* window = owner()) window->SetScrollFromThumb(position, range, this);
}

void OptScrollBar::HandleButtonPress(int32_t id) {
    if (OptScrollBarOwner* window = owner()) window->ScrollByLine(id, this);
}

// Null when the parent does not implement the interface; thumb drags and arrow clicks are then
// dropped.
OptScrollBarOwner* OptScrollBar::owner() const {
    return dynamic_cast<OptScrollBarOwner*>(GetParent());
}
