// The family's top-level windows: hit testing and drawing through their children.
#include "chat/chat_window.h"

#include "chat/chat_list_panel.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_mouse_manager.h"

// Gives top-level chat windows their hit testing, drawing, scrolling and dragging. While open, a
// window is hit and drawn through its children; while minimised, its own frame serves for both.
// Scroll messages run both ways through the pane, from box to bar and from bar to box, and are
// dropped when there is no pane.
CChatWindowGump::CChatWindowGump(int32_t atX, int32_t atY, int32_t w, int32_t h)
    : CGump(atX, atY, 0, nullptr, 1, w, h) {}

CGump* CChatWindowGump::GetGumpAt(int32_t px, int32_t py, CGump* skip) {
    if (!IsPointInGump(px, py)) return nullptr;
    if (minimized) return this;
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        // skip applies to direct children only. The first visible child in list order that
        // contains the point wins, and its own hit may lie deeper.
        if (child == skip || !child->IsVisible()) continue;
        const int32_t cx = px - child->GetX(), cy = py - child->GetY();
        if (!child->IsPointInGump(cx, cy)) continue;
        CGump* hit = child->GetGumpAt(cx, cy, nullptr);
        return hit != nullptr ? hit : child;
    }
    return this;
}

bool CChatWindowGump::IsPointInGump(int32_t px, int32_t py) {
    if (!minimized) return ChatAnyChildHit(this, px, py);
    if (px < 0 || py < 0 || px >= minimizedWidth || py >= minimizedHeight) return false;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    const size_t at = static_cast<size_t>(py) * bitmap.width + static_cast<size_t>(px);
    // Pixels of value 0 count as holes, so a minimised window is hit only where its picture shows.
    return px < bitmap.width && at < bitmap.pixels.size() && bitmap.pixels[at] != 0;
}

void CChatWindowGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    if (minimized) {
        CGump::Draw(clip);
        return;
    }
    // Drawn from last to first, so the child that GetGumpAt tries first ends up on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) child->Draw(clip);
}

void CChatWindowGump::OnScrollPosChanged(int32_t pos, int32_t range, int32_t) {
    if (scrollPane != nullptr) scrollPane->ScrollPosChanged(pos, range);
}

void CChatWindowGump::OnThumbMoved(int32_t pos, int32_t max, CGump*) {
    if (scrollPane != nullptr) scrollPane->ThumbMoved(pos, max);
}

void CChatWindowGump::OnScrollStep(bool down, CGump*) {
    if (scrollPane != nullptr) scrollPane->ScrollStep(down);
}

void CChatWindowGump::beginDrag(int32_t px, int32_t py) {
    dragging = true;
    pressX = px;
    pressY = py;
}

void CChatWindowGump::dragTo(int32_t px, int32_t py) {
    // Drag events do nothing until beginDrag has stored a press point.
    if (dragging) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CChatWindowGump::raiseAndDrag(int32_t px, int32_t py) {
    BringToFront(1);
    beginDrag(px, py);
}

void CChatWindowGump::endDrag() {
    dragging = false;
    MouseManager::SetCapture(nullptr);
}
