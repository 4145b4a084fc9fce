/*
 * Shows a rubber-band outline over a target window and resizes the target once, when the left
 * button is released. The constructor makes four thin child gumps, each long enough for the
 * largest size allowed, and captures the mouse. Drags then go through sizeTo, which limits the
 * size, shifts the right and bottom edges and repaints all four. The release gives up the capture,
 * passes the size to the target if that is still in the gump list, and deletes the outline.
 */
#include "windows/windows_resize_gump.h"

#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_graphic_manager.h"
#include "windows/windows_dumb_gump.h"

#include <algorithm>

namespace {

// The number is given to each edge gump as its art graphic, which is how paintEdge and sizeTo tell
// the edges apart.
enum Edge : uint32_t { kTop = 1, kRight = 2, kBottom = 3, kLeft = 4 };
constexpr int32_t kThickness = 2;

int32_t even(int32_t value) {
    // Rounds an odd value up: 101 gives 102. Both width limits go through this as well, so
    // rounding a limited width cannot pass the maximum.
    return value + (value & 1);
}

int32_t limit(int32_t value, int32_t low, int32_t high) {
    return std::min(std::max(value, low), high);
}

void paintEdge(CDumbGump* edge, int32_t width, int32_t height) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(edge);
    if (bitmap.pixels.empty()) return;
    // The bitmap keeps its largest size while the white part varies, so a shrinking outline would
    // leave its old end behind without this.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
    const uint16_t white = GraphicManager::RGBto16(255, 255, 255);
    const bool across = edge->artGraphic == kTop || edge->artGraphic == kBottom;
    if (across) {
        FillRectBuf(0, 0, width - 1, kThickness - 1, white, bitmap);
    } else {
        FillRectBuf(0, 0, kThickness - 1, height - 1, white, bitmap);
    }
}

// Compares pointers only: a target that went is not read.
bool isTopLevel(const CGump* gump) {
    // Walks the live list instead of asking the pointer, which may no longer lead to an object.
    for (const CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
        if (g == gump) return true;
    return false;
}

CGump* makeOutline(const ResizeOutline& o) {
    if (o.target == nullptr) return nullptr;
    return new CResizeGump(o.x, o.y, o.width, o.height, o.minWidth, o.minHeight, o.maxWidth, o.maxHeight,
                           o.target, o.mode);
}

} // namespace

CResizeGump::CResizeGump(int32_t x_, int32_t y_, int32_t w, int32_t h, int32_t minW, int32_t minH,
                         int32_t maxW, int32_t maxH, CGump* target, int32_t mode)
    : CGump(x_, y_, 0, nullptr, 0, even(maxW), maxH), minWidth_(even(minW)), minHeight_(minH),
      maxWidth_(even(maxW)), maxHeight_(maxH), target_(target), mode_(mode) {
    debugName = "resize gump";
    // Limits that cross would let the outline turn inside out.
    maxWidth_ = std::max(maxWidth_, minWidth_);
    maxHeight_ = std::max(maxHeight_, minHeight_);
    // The gump takes the largest size, so the outline can grow without new frames.
    width = maxWidth_;
    height = maxHeight_;
    outlineWidth_ = even(limit(w, minWidth_, maxWidth_));
    outlineHeight_ = limit(h, minHeight_, maxHeight_);
    const struct {
        Edge edge;
        int32_t x, y, w, h;
    } places[] = {
        {kTop, 0, 0, maxWidth_, kThickness},
        {kRight, outlineWidth_ - kThickness, 0, kThickness, maxHeight_},
        {kBottom, 0, outlineHeight_ - kThickness, maxWidth_, kThickness},
        {kLeft, 0, 0, kThickness, maxHeight_},
    };
    for (size_t i = 0; i < edges_.size(); ++i) {
        const auto& p = places[i];
        edges_[i] = new CDumbGump(p.x, p.y, 0, p.w, p.h, p.edge, nullptr, -1);
        CGumpManager::AddGump(edges_[i], this, 0);
        paintEdge(edges_[i], outlineWidth_, outlineHeight_);
    }
    // The button that made the outline was pressed under the pointer: start from there.
    int32_t px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    // Drag positions are compared with sizes directly, so the pointer is first brought into the
    // target's coordinates, where its offset from the corner is the wanted size.
    target->ScreenToGumpCoords(&px, &py);
    sizeTo(px, py);
    MouseManager::SetCapture(this);
}

void CResizeGump::sizeTo(int32_t px, int32_t py) {
    outlineWidth_ = even(limit(px, minWidth_, maxWidth_));
    outlineHeight_ = limit(py, minHeight_, maxHeight_);
    for (CDumbGump* edge : edges_) {
        if (edge->artGraphic == kRight) edge->x = outlineWidth_ - kThickness;
        if (edge->artGraphic == kBottom) edge->y = outlineHeight_ - kThickness;
        paintEdge(edge, outlineWidth_, outlineHeight_);
    }
}

void CResizeGump::SaveBackground(const plat::Rect& clip) {
    for (CDumbGump* edge : edges_) edge->SaveBackground(clip);
}

void CResizeGump::Draw(const plat::Rect& clip) {
    for (CDumbGump* edge : edges_) edge->Draw(clip);
}

void CResizeGump::HandleMouseDrag(int32_t px, int32_t py) {
    sizeTo(px, py);
}

void CResizeGump::HandleLButtonUp(int32_t, int32_t) {
    // The capture must go before the object does, or later mouse events would be sent to a deleted
    // gump. The delete comes last because the members are read until then.
    MouseManager::ReleaseCaptureOf(this);
    // The target may have gone while the outline was up (closing the disposable windows takes it).
    if (isTopLevel(target_)) target_->Resize(outlineWidth_, outlineHeight_, mode_);
    delete this;
}

void InstallResizeFrame() {
    SetResizeFrameFactory(makeOutline);
}
